/*
 * Exercises the broker route of the file proxy end to end against the broker program in the test's
 * folder. It covers streams, attributes, folders, the source and sink devices, and the path limit
 * of the shared memory. It also covers the broker's refusals, its launch-token check, and the
 * fallback to direct reads when no broker starts. Each BrokerRoute test registers the broker and
 * gets a fresh served scratch folder. Log checks take the record before an action and compare only
 * what was added after it.
 */
#include "broker/broker_client.h"
#include "broker_fixture.h"
#include "entry_points.h"
#include "velm/file_proxy.h"
#include "velm/file_proxy/broker_devices.h"
#include "velm/text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace {

using namespace velm_file_proxy;
using velm::test::read_file;
using velm::test::write_file;

// Converting to code page 932 makes the expected texts byte-comparable with the narrow what()
// strings.
std::string sjis(const wchar_t* text) { return velm::narrow(text, velm::cp_shift_jis); }

// Because 31 is odd, the pattern repeats only every 256 bytes, so data read from a wrong offset
// shows up as a mismatch unless it is off by a multiple of 256.
std::string patterned(std::size_t n) {
    std::string bytes(n, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        bytes[i] = static_cast<char>(i * 31 + 7);
    }
    return bytes;
}

// What the broker recorded since `before`.
std::string recorded_since(const std::string& before) {
    // This only works while the log grows by appending: before must stay a prefix of the new
    // record.
    return velm::test::broker_record().substr(before.size());
}

class BrokerRoute : public testing::Test {
protected:
    // Stopping once per suite lets one broker serve every test in it, as it would serve many
    // streams of one process.
    static void TearDownTestSuite() { velm::test::stop_broker(); }

    // Declared before scratch_, the registration is made first and removed last.
    velm::test::broker_registration registration_;
    velm::test::served_scratch scratch_;
};

TEST_F(BrokerRoute, StreamsReadSeekAndWriteThroughTheBroker) {
    const std::wstring path = scratch_.file(L"in.dic");
    const std::string content = patterned(2000);  // four chunks of 552 bytes and a rest
    write_file(path, content);
    const std::string before = velm::test::broker_record();
    {
        auto in = open_input_stream(path, broker);
        ASSERT_NE(in, nullptr);
        // Asking for 2100 runs into the end of the file. gcount is 2000 and the stream's fail
        // state is set, which is why clear() comes before seeking.
        std::string got(2100, '\0');
        in->read(got.data(), 2100);
        EXPECT_EQ(in->gcount(), 2000);
        EXPECT_EQ(got.substr(0, 2000), content);
        in->clear();
        in->seekg(1500, std::ios_base::beg);
        char four[4];
        in->read(four, 4);
        EXPECT_EQ(std::string(four, 4), content.substr(1500, 4));
        // After reading 1500..1503 the position is 1504; moving back 10 gives 1494.
        in->seekg(-10, std::ios_base::cur);
        in->read(four, 4);
        EXPECT_EQ(std::string(four, 4), content.substr(1494, 4));
        // The end minus 3 is 1997, so a 4-byte read yields only the last 3 bytes.
        in->seekg(-3, std::ios_base::end);
        in->read(four, 4);
        EXPECT_EQ(in->gcount(), 3);
        EXPECT_EQ(std::string(four, 3), content.substr(1997));
    }
    // Several read requests were answered: the file came in chunks.
    const std::string log = recorded_since(before);
    EXPECT_NE(log.find("broker 1126 -> 0"), std::string::npos);
    EXPECT_GE(std::count(log.begin(), log.end(), '\n'), 6);

    const std::wstring out_path = scratch_.file(L"out.dic");
    // Without the create flag, a missing file gives no stream.
    EXPECT_EQ(open_output_stream(out_path, broker, false), nullptr);  // never creates
    EXPECT_FALSE(velm::test::file_exists(out_path));
    {
        auto out = open_output_stream(out_path, broker, true);
        ASSERT_NE(out, nullptr);
        out->write(content.data(), 1200);
        // Seeking back to 2 overwrites bytes 2 and 3 only, so the file stays 1200 bytes long.
        out->seekp(2);
        out->write("XY", 2);
        out->flush();
        EXPECT_TRUE(out->good());
    }
    std::string expected = content.substr(0, 1200);
    expected.replace(2, 2, "XY");
    EXPECT_EQ(read_file(out_path), expected);
    {
        // Opening without create keeps the contents, and seeking to the end appends.
        auto out = open_output_stream(out_path, broker, false);  // update in place
        ASSERT_NE(out, nullptr);
        out->seekp(0, std::ios_base::end);
        out->write("END", 3);
    }
    EXPECT_EQ(read_file(out_path), expected + "END");
    {
        auto out = open_output_stream(out_path, broker, true);  // truncation through deletion
        ASSERT_NE(out, nullptr);
        out->write("new", 3);
    }
    EXPECT_EQ(read_file(out_path), "new");

    // After removal through the broker, opening the same path for input gives no stream.
    remove_file(out_path, broker);
    EXPECT_FALSE(velm::test::file_exists(out_path));
    EXPECT_EQ(open_input_stream(out_path, broker), nullptr);
}

TEST_F(BrokerRoute, AttributesAndFoldersThroughTheBroker) {
    const std::wstring file = scratch_.file(L"a.dic");
    write_file(file, "x");
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    const std::uint32_t attributes = broker_file_attributes(file);
    EXPECT_EQ(attributes, ::GetFileAttributesW(file.c_str()));
    EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
    // 0xFFFFFFFF is what GetFileAttributesW returns for a missing path.
    EXPECT_EQ(broker_file_attributes(scratch_.file(L"missing.dic")), 0xFFFFFFFFu);
    const std::wstring folder = scratch_.file(L"sub");
    EXPECT_TRUE(broker_create_directory(folder));
    EXPECT_NE(broker_file_attributes(folder) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_FALSE(broker_create_directory(folder));  // exists already
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(BrokerRoute, DevicesRaiseTheirTexts) {
    const std::wstring path = scratch_.file(L"d.dic");
    write_file(path, "abcdef");
    source in(path);
    char buffer[16];
    // The source reports the bytes read, then -1 once nothing is left.
    EXPECT_EQ(in.read(buffer, 16), 6);
    EXPECT_EQ(in.read(buffer, 16), -1);  // the end of the file
    EXPECT_EQ(in.seek(1, std::ios_base::beg), std::streampos(1));
    try {
        // 7 is outside beg, cur and end.
        in.seek(0, static_cast<std::ios_base::seekdir>(7));
        ADD_FAILURE() << "an unknown direction was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), sjis(L"ヘッド移動方向の指定がおかしいです。"));
    }
    in.close();
    EXPECT_THROW(in.read(buffer, 1), std::logic_error);

    // Without create, the sink opens the existing file at its start, so 'Z' replaces 'a'.
    sink out(path, false);
    EXPECT_EQ(out.write("Z", 1), 1);
    EXPECT_TRUE(out.flush());
    out.close();
    try {
        out.write("Z", 1);
        ADD_FAILURE() << "a closed sink wrote";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), sjis(L"すでにシンクは閉じられています。"));
    }
    EXPECT_EQ(read_file(path), "Zbcdef");
    try {
        // With create false and no file, the constructor throws and makes nothing.
        sink missing(scratch_.file(L"none.dic"), false);
        ADD_FAILURE() << "a sink without create made a file";
    } catch (const std::ios_base::failure& e) {
        EXPECT_EQ(std::string(e.what()), sjis(L"ファイルを作成できません。"));
    }
    EXPECT_FALSE(velm::test::file_exists(scratch_.file(L"none.dic")));
}

// 556 bytes hold a path of at most 520 bytes beside the open request's 36: a longer one is
// never sent.
TEST_F(BrokerRoute, PathTooLongForTheSharedMemoryIsNotSent) {
    detail::broker_client client;
    ASSERT_TRUE(client.connect(556));
    const std::string before = velm::test::broker_record();
    // fits is 260 wide characters in all: 260 * 2 + 36 = 556 fills the memory exactly, and one
    // more character needs 558.
    const std::wstring fits = scratch_.file(std::wstring(260 - scratch_.path().size(), L'f'));
    const std::wstring too_long = fits + L"g";
    ASSERT_EQ(fits.size() * 2 + 36, 556u);
    EXPECT_FALSE(client.open_file(too_long, GENERIC_READ));
    EXPECT_EQ(client.last_result(), 12u);
    // The empty log shows the long path was refused on this side and never sent.
    EXPECT_EQ(recorded_since(before), "");
    // This one reaches the broker, so the failure is the broker's answer for the missing file.
    EXPECT_FALSE(client.open_file(fits, GENERIC_READ));  // sent, and the file is missing
    EXPECT_EQ(client.last_result(), static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
}

// The broker serves only registered clients and the served folder, refuses what it cannot
// read, and goes on serving.
TEST_F(BrokerRoute, BrokerRefusesAndKeepsServing) {
    // This folder lies outside the served application-data folder.
    velm::test::scratch_folder outside(L"broker");
    const std::wstring outside_file = outside.file(L"x.dic");
    write_file(outside_file, "secret");
    EXPECT_EQ(open_input_stream(outside_file, broker), nullptr);
    // The path starts inside the served folder but climbs out of it with .. segments; it must be
    // refused like any path outside.
    const std::wstring climbing = scratch_.file(L"..\\..\\..\\..\\..\\..\\velmtest\\x.dic");
    EXPECT_EQ(open_input_stream(climbing, broker), nullptr);
    EXPECT_EQ(broker_file_attributes(outside_file), 0xFFFFFFFFu);
    EXPECT_THROW(remove_file(outside_file, broker), std::ios_base::failure);
    EXPECT_EQ(read_file(outside_file), "secret");

    const HWND window = ::FindWindowW(L"VELM34_FileProxy_WindowClass", L"VELM34 File Proxy Server");
    ASSERT_NE(window, nullptr);
    std::uint8_t data[64] = {};
    // Three bytes are shorter than any connection request.
    COPYDATASTRUCT copy{0, 3, data};  // shorter than any connection request
    EXPECT_EQ(::SendMessageW(window, WM_COPYDATA, ::GetCurrentProcessId(),
                             reinterpret_cast<LPARAM>(&copy)),
              ERROR_INVALID_PARAMETER);
    copy.cbData = sizeof data;
    EXPECT_EQ(::SendMessageW(window, WM_COPYDATA, 0xFFFFFFF0u, reinterpret_cast<LPARAM>(&copy)),
              ERROR_ACCESS_DENIED);  // never registered
    EXPECT_EQ(::SendMessageW(window, 1129, 0, 0x7FFFFFFF), ERROR_ACCESS_DENIED);  // no connection

    // After every refusal, an ordinary request inside the served folder still succeeds.
    const std::wstring inside = scratch_.file(L"ok.dic");
    write_file(inside, "fine");
    auto in = open_input_stream(inside, broker);
    ASSERT_NE(in, nullptr);
    std::string got(4, '\0');
    in->read(got.data(), 4);
    EXPECT_EQ(got, "fine");
}

// Only a proof made with the shared table starts the broker.
TEST(BrokerProgram, RefusesToRunWithoutAValidLaunchToken) {
    const std::wstring program = velm::test::bin_folder() + L"VMFSVR34.EXE";
    // An empty argument, 56 characters of 'G', and free text each make the program exit with 1.
    EXPECT_EQ(velm::test::run_and_wait(program, L""), 1u);
    EXPECT_EQ(velm::test::run_and_wait(program, std::wstring(56, L'G')), 1u);
    EXPECT_EQ(velm::test::run_and_wait(program, L"not a token"), 1u);
}

// Without a broker to start, mode 1 reads the file itself.
TEST(BrokerFallback, BrokerThenDirectReadsDirectlyWhenNoBrokerStarts) {
    // Stops any broker left by earlier tests, and the sandbox hides the broker policy key so none
    // can be started.
    velm::test::stop_broker();
    velm::test::registry_sandbox no_broker(
        {{HKEY_LOCAL_MACHINE, velm::test::kBrokerPolicy}});
    velm::test::scratch_folder folder(L"broker");
    const std::wstring path = folder.file(L"f.dic");
    write_file(path, "direct");
    // broker_then_direct falls back to a direct read; plain broker mode gives no stream.
    auto in = detail::open_input_decided(path, broker_then_direct);
    ASSERT_NE(in, nullptr);
    std::string got(6, '\0');
    in->read(got.data(), 6);
    EXPECT_EQ(got, "direct");
    EXPECT_EQ(detail::open_input_decided(path, broker), nullptr);
}

}  // namespace
