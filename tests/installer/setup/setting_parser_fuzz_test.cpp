// Mutated setup descriptions, from a fixed seed: every load must end in success or in
// one of the reader's own failures, never in a crash or a hang, and a failed load keeps
// nothing.
#include "setting_parser.h"

#include "message_list.h"

#include "description_files.h"
#include "velm/test/mutation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace {

using setup_test::encoding;

const std::wstring kBase =
    L"! 辞書パッケージの設定\r\n"
    L"Folder=dic\r\n"
    L"License=LICENSE.TXT\r\n"
    L"DicSetNo=3\r\n"
    L"SelectorMode=-1\r\n"
    L"UseUninstaller=true\r\n"
    L"ProductID=ORV-0001\r\n"
    L"ProductName=専門用語辞書\r\n"
    L"<Version=20>\r\n"
    L"SetDic=main.dic,2\r\n"
    L"SetAbbDic=abbr.dar\r\n"
    L"</Version>\r\n"
    L"\r\n"
    L"<Version=21->\r\n"
    L"SetDic=a\\,b.dic,,1\r\n"
    L"SetDrtDic=drt.dic\r\n"
    L"UpdateOnly=false\r\n"
    L"</Version>\r\n";

// What a loaded description may hold: known keys only, dictionary keys only in sections,
// sections of version 18 or more.
void ExpectWellFormed(const CSettingParser& parser) {
    for (const auto& item : parser.GetGlobalItems()) {
        EXPECT_GE(item->GetKind(), kKindFolder);
        EXPECT_LE(item->GetKind(), kKindOrvaneOnlineUpdate);
        EXPECT_FALSE(IsDictionaryKind(item->GetKind()));
    }
    for (const auto& section : parser.GetSections()) {
        EXPECT_GE(section->GetVersion(), 18);
        EXPECT_FALSE(section->IsOpen());
        for (const auto& item : section->GetItems()) {
            EXPECT_GE(item->GetKind(), kKindFolder);
            EXPECT_LE(item->GetKind(), kKindOrvaneOnlineUpdate);
        }
    }
}

TEST(SettingParserFuzz, MutatedDescriptionsEndInSuccessOrADocumentedFailure) {
    std::mt19937 rng(20240611u);
    velm::test::scratch_folder folder(L"fuzz");
    const std::wstring path = folder.file(L"SETUP.INI");
    const encoding encodings[] = {encoding::ansi, encoding::utf8, encoding::utf16le};
    const auto started = std::chrono::steady_clock::now();
    int loaded = 0;
    int failed[10] = {};
    for (int i = 0; i < 400; ++i) {
        const encoding e = encodings[i % 3];
        const std::string bytes =
            velm::test::mutate_description(setup_test::encode(kBase, e), rng);
        velm::test::write_file(path, bytes);
        ClearMessages();
        CSettingParser parser;
        const bool ok = parser.Load(path);
        const auto message = GetRecordedMessage(kLastRecord);
        if (ok) {
            ++loaded;
            EXPECT_FALSE(message) << "case " << i;
            ExpectWellFormed(parser);
        } else {
            ASSERT_TRUE(message) << "case " << i;
            EXPECT_TRUE(message->code == 1 || message->code == 6 || message->code == 9)
                << "case " << i << " code " << message->code;
            ++failed[message->code];
            EXPECT_TRUE(parser.GetSections().empty() && parser.GetGlobalItems().empty()) << "case " << i;
            if (message->detail) {
                EXPECT_EQ(message->detail->rfind(L"line ", 0), 0u) << "case " << i;
                EXPECT_LE(message->detail->size(), 1023u);
            }
        }
    }
    ClearMessages();
    // The mutations reach both outcomes; a generator that only ever broke the file (or
    // never did) would test nothing.
    EXPECT_GT(loaded, 10);
    EXPECT_GT(failed[6], 100);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_LT(elapsed, std::chrono::seconds(60));
    std::printf("fuzz: %d loaded, %d message 6, %d message 9, %d message 1\n", loaded, failed[6],
                failed[9], failed[1]);
}

}  // namespace
