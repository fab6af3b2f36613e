// The dictionary probes over small fixture files: what each reads, and what an unreadable,
// short or missing file gives.
#include "dic_probes.h"

#include "velm/test/header_builder.h"
#include "velm/test/process_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

using velm::test::header_builder;

// Chooses which of the four probe classes a row drives; MakeProbe maps each value to exactly one
// class.
enum class probe_kind { dic, dar, dsy, drt };

// Returns the probe through its common base class, so one loop can call SetFilePath, GetFormatCode
// and GetTitle on any kind.
std::unique_ptr<CDicComsBase> MakeProbe(probe_kind kind) {
    switch (kind) {
    case probe_kind::dic:
        return std::make_unique<CDicComs>();
    case probe_kind::dar:
        return std::make_unique<CDarComs>();
    case probe_kind::dsy:
        return std::make_unique<CDsyComs>();
    case probe_kind::drt:
        return std::make_unique<CDrtComs>();
    }
    // Reached only for a value outside the four enumerators, since each of them returns inside the
    // switch.
    return nullptr;
}

// A DAR header that passes the probe's checks: file id, header identifier, user flag 0.
header_builder DarHeader() { return velm::test::dic_family_header().sjis(8, 8, L"DAR3"); }

// Text as the DSY header holds it: UTF-16 big-endian.
std::vector<std::uint8_t> Utf16BigEndian(const std::wstring& text) {
    // Each character becomes two bytes, high byte first, so n characters fill 2n bytes: the 32
    // characters of kThirtyTwo fill the 64-byte title field exactly.
    std::vector<std::uint8_t> bytes;
    for (wchar_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    }
    return bytes;
}

// 32 characters: all 64 bytes of the field, no NUL.
const std::wstring kThirtyTwo = L"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ０１２３４５６７８９あいうえおか";

struct ProbeRow {
    const char* what;
    probe_kind kind;
    std::optional<header_builder> file;  // none: the file does not exist
    // Bytes written to the file, used to cut a header short: 127 bytes still hold the code byte at
    // offset 19 but end one byte before the end of the title field that runs from offset 64 to
    // 127.
    std::uint32_t length;
    // Expected results; a std::nullopt title means the probe must report no title at all, not an
    // empty one.
    unsigned formatCode;
    std::optional<std::wstring> title;
};

// The length rows follow from the builder offsets: the code byte at 19 needs at least 20 bytes and
// the title field at 64 needs 128, so 19 bytes give nothing, 127 give only the code and 128 give
// both; the 100-byte DSY row likewise ends before its title field.
TEST(Probes, FormatCodeAndTitleOfEachKind) {
    // The DSY NUL row gives its text an explicit length of 5, so the NUL and the characters after
    // it reach the file and the probe must stop at the NUL. Each bad DAR row breaks one check
    // (identifier bytes at 60, flag at 812, no family header, 200 bytes ending before offset 816)
    // and expects code 0 and no title.
    const ProbeRow rows[] = {
        {"common-format DIC", probe_kind::dic,
         velm::test::dic_family_header().u8(19, 160).sjis(64, 64, L"共通辞書"), 1024, 160, L"共通辞書"},
        {"DIC for version 21, title in code page 932", probe_kind::dic,
         header_builder().u8(19, 16).sjis(64, 64, L"ＶＥＬＭ用語辞書・第２版"), 1024, 16,
         L"ＶＥＬＭ用語辞書・第２版"},
        {"DIC title of all 64 bytes", probe_kind::dic,
         header_builder().u8(19, 13).bytes(64, std::vector<std::uint8_t>(64, 'A')), 1024, 13,
         std::wstring(64, L'A')},
        {"DIC of 127 bytes: code, no title", probe_kind::dic, header_builder().u8(19, 14), 127, 14,
         std::nullopt},
        {"DIC of 128 bytes: code and title", probe_kind::dic,
         header_builder().u8(19, 14).sjis(64, 64, L"題"), 128, 14, L"題"},
        {"DIC of 19 bytes: nothing", probe_kind::dic, header_builder().u8(19, 14), 19, 0, std::nullopt},
        {"missing DIC", probe_kind::dic, std::nullopt, 0, 0, std::nullopt},
        {"DSY title of 32 characters without NUL", probe_kind::dsy,
         header_builder().u8(19, 7).bytes(64, Utf16BigEndian(kThirtyTwo)), 1024, 7, kThirtyTwo},
        {"DSY title ends at its NUL", probe_kind::dsy,
         header_builder().bytes(64, Utf16BigEndian(std::wstring(L"記号\0後ろ", 5))), 1024, 0, L"記号"},
        {"DSY of 100 bytes", probe_kind::dsy, header_builder(), 100, 0, std::nullopt},
        {"DRT title in code page 932", probe_kind::drt,
         header_builder().u8(19, 3).sjis(64, 64, L"電子辞典").u16(774, 1), 1024, 3, L"電子辞典"},
        {"DAR: type version and title", probe_kind::dar,
         DarHeader().u16(816, 16).sjis(64, 64, L"省入力辞書"), 1024, 16, L"省入力辞書"},
        {"DAR with a wrong header identifier", probe_kind::dar,
         DarHeader().u16(816, 15).bytes(60, {0x19, 0x89, 0x02, 0x23}).sjis(64, 64, L"題"), 1024, 0,
         std::nullopt},
        {"DAR with a user flag set", probe_kind::dar,
         DarHeader().u16(816, 15).u16(812, 1).sjis(64, 64, L"題"), 1024, 0, std::nullopt},
        {"DAR that is not of the DIC family", probe_kind::dar,
         header_builder().u16(816, 15).sjis(64, 64, L"題"), 1024, 0, std::nullopt},
        {"DAR cut short", probe_kind::dar, DarHeader().u16(816, 15), 200, 0, std::nullopt},
    };
    velm::test::scratch_folder folder(L"probes");
    int n = 0;
    for (const ProbeRow& row : rows) {
        // Each row gets its own numbered file name, so a row without a file never finds the file
        // of an earlier row.
        const std::wstring path = folder.file(L"f" + std::to_wstring(++n) + L".dic");
        if (row.file) {
            row.file->write(path, row.length);
        }
        auto probe = MakeProbe(row.kind);
        // SetFilePath succeeds even for the missing DIC row; the missing file shows up only as
        // code 0 and no title.
        ASSERT_TRUE(probe->SetFilePath(path.c_str())) << row.what;
        EXPECT_EQ(probe->GetFormatCode(), row.formatCode) << row.what;
        EXPECT_EQ(probe->GetTitle(), row.title) << row.what;
        // Each probe closes its file: the fixture can be replaced at once.
        EXPECT_TRUE(DeleteFileW(path.c_str()) || !row.file) << row.what;
    }
}

// The values 0, 1 and -1 come back as written, while any other value, a file cut inside the
// two-byte field at 774 (775 bytes hold only its first byte) and a missing file all give 256.
TEST(Probes, DrtValue) {
    const struct {
        const char* what;
        std::optional<std::uint16_t> value;  // none: the file does not exist
        std::uint32_t length;
        std::int32_t expected;
    } rows[] = {
        {"00 00", 0x0000, 1024, 0},     {"00 01", 0x0001, 1024, 1},
        {"FF FF", 0xFFFF, 1024, -1},    {"00 02", 0x0002, 1024, 256},
        {"01 00", 0x0100, 1024, 256},   {"cut inside the field", 0x0001, 775, 256},
        {"missing file", std::nullopt, 0, 256},
    };
    velm::test::scratch_folder folder(L"drt");
    for (const auto& row : rows) {
        const std::wstring path = folder.file(L"e.drt");
        // Every row uses the same file name, so it is deleted first; otherwise the missing-file
        // row would read the previous row's file.
        DeleteFileW(path.c_str());
        if (row.value) {
            header_builder().u16(774, *row.value).write(path, row.length);
        }
        CDrtComs probe;
        ASSERT_TRUE(probe.SetFilePath(path.c_str())) << row.what;
        EXPECT_EQ(probe.GetDrtValue(), row.expected) << row.what;
    }
}

// Without any SetFilePath the getters give 0 and no title; GetDrtValue gives 0 here but 256 for a
// path whose file is missing.
TEST(Probes, WithoutAPathNothingIsRead) {
    CDrtComs drt;
    EXPECT_EQ(drt.GetDrtValue(), 0);
    EXPECT_EQ(drt.GetFormatCode(), 0u);
    EXPECT_EQ(drt.GetTitle(), std::nullopt);
    CDarComs dar;
    EXPECT_EQ(dar.GetFormatCode(), 0u);
    EXPECT_EQ(dar.GetTitle(), std::nullopt);
}

TEST(Probes, ARejectedPathKeepsThePreviousOne) {
    velm::test::scratch_folder folder(L"paths");
    const std::wstring path = folder.file(L"kept.dic");
    header_builder().u8(19, 15).write(path);
    CDicComs probe;
    ASSERT_TRUE(probe.SetFilePath(path.c_str()));
    // The accepted limit sits exactly at 259 characters; one more is refused.
    const std::wstring longest = L"C:\\" + std::wstring(256, L'a');  // 259 characters
    const std::wstring tooLong = longest + L"b";
    // Each refused call returns false and keeps the earlier path, so the format code still comes
    // from kept.dic.
    EXPECT_FALSE(probe.SetFilePath(nullptr));
    EXPECT_FALSE(probe.SetFilePath(L""));
    EXPECT_FALSE(probe.SetFilePath(tooLong.c_str()));
    EXPECT_EQ(probe.GetFormatCode(), 15u);
    EXPECT_TRUE(probe.SetFilePath(longest.c_str()));
    // The longest path is accepted although no such file exists, so the code drops to 0.
    EXPECT_EQ(probe.GetFormatCode(), 0u);
}

}  // namespace
