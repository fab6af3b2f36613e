// LEXCHECK.EXE /H over one header of each kind and over a damaged one.
#include "checker_run.h"

#include "velm/test/header_builder.h"
#include "velm/test/process_fixture.h"
#include "velm/text.h"

#include <gtest/gtest.h>

namespace {

using checker_test::run_checker;
using velm::test::dic_family_header;
using velm::test::header_builder;

// file is the name in the scratch folder, kindLine the text expected after the kind label,
// codeLines lines expected somewhere in that file's block.
struct kind_case {
    const wchar_t* file;
    header_builder header;
    const wchar_t* kindLine;
    const wchar_t* codeLines;
};

// Only the tag at 8, the format code at 19, the three bytes at 21, the title at 64 and the words
// at 812, 814 and 816 are set here; the rest comes from dic_family_header.
header_builder Kind(const wchar_t* tag, uint8_t code, uint16_t user, uint16_t sub,
                    uint16_t version) {
    return dic_family_header()
        .sjis(8, 8, tag)
        .u8(19, code)
        .bytes(21, {0x24, 0x05, 0x31})
        .sjis(64, 64, L"見出し")
        .u16(812, user)
        .u16(814, sub)
        .u16(816, version);
}

TEST(HeaderPrint, EachKindIsRecognisedWithItsChecksAndFields) {
    velm::test::scratch_folder folder(L"hdr");
    // Code lines show the arguments in decimal: 0x1D prints as 29, 0xA0 as 160 and 0xA000 as
    // 40960. Only CURRENT.DAR sets the word at 858.
    const std::vector<kind_case> cases = {
        {L"USER.DIC", Kind(L"VELM34", 0x1D, 1, 0x00FF, 34), L"1 user_dic (dic_access)",
         L"format code   29\n  type_version  34\n"},
        {L"COMMON.DIC", Kind(L"VELM", 0xA0, 0, 0x0000, 0xA000),
         L"2 system_common_dic (dic_access)", L"format code   160\n  type_version  40960\n"},
        {L"VERSION.DIC", Kind(L"VELM34", 0x1D, 0, 0x00E5, 34),
         L"4 system_version_dic (dic_access)", L"format code   29\n"},
        {L"CURRENT.DAR", Kind(L"DAR3", 0x0C, 0, 0x1234, 17).u16(858, 1),
         L"8 system_common_dar (dar_access)", L"type_version  17\n"},
        {L"USER.DAR", Kind(L"DAR2", 0x0B, 1, 0x00DF, 16),
         L"16 legacy_user_dar (legacy_dar_access)", L"format code   11\n"},
        {L"SYSTEM.DAR", Kind(L"VELM15", 0x0A, 0, 0x00D3, 15),
         L"32 legacy_system_dar (legacy_dar_access)", L"type_version  15\n"},
    };
    // One run checks all six files; each path is quoted in case the scratch folder holds spaces.
    std::wstring args = L"/H";
    for (const auto& c : cases) {
        c.header.write(folder.file(c.file));
        args += L" \"" + folder.file(c.file) + L"\"";
    }
    const auto out = run_checker(args);
    ASSERT_EQ(out.exitCode, 0u) << velm::narrow(out.text, 65001);
    const std::wstring allPassed =
        L"  checks                    file_id ok  type_tag ok  type_code ok  unique_id ok  "
        L"user_flag ok  sub_kind ok  type_version ok  \n";
    for (const auto& c : cases) {
        SCOPED_TRACE(velm::narrow(c.file, 65001));
        // A block runs from the file's path line to the first blank line and keeps one newline: at
        // 100 with "\n\n" at 180 it takes 81 units, 100 through 180.
        const size_t at = out.text.find(folder.file(c.file) + L"\n");
        ASSERT_NE(at, std::wstring::npos);
        const std::wstring block = out.text.substr(at, out.text.find(L"\n\n", at) - at + 1);
        EXPECT_NE(block.find(std::wstring(L"  kind          ") + c.kindLine + L"\n"),
                  std::wstring::npos) << velm::narrow(block, 65001);
        // All seven checks must pass for the recognised kind.
        EXPECT_NE(block.find(allPassed), std::wstring::npos) << velm::narrow(block, 65001);
        EXPECT_NE(block.find(c.codeLines), std::wstring::npos) << velm::narrow(block, 65001);
        EXPECT_NE(block.find(L"  title         \"見出し\"\n"), std::wstring::npos);
        EXPECT_NE(block.find(L"  made          24-05-31\n  unique id     19 89 02 22\n"),
                  std::wstring::npos);
        // The word at 858 set to 1 is what the checker reports as the kept flag.
        const bool kept = std::wstring(c.file) == L"CURRENT.DAR";
        EXPECT_NE(block.find(kept ? L"kept flag     set" : L"kept flag     clear"),
                  std::wstring::npos);
    }
}

TEST(HeaderPrint, DamagedHeaderShowsWhichChecksFailForEveryKind) {
    velm::test::scratch_folder folder(L"hdr");
    // A current DAR whose header identifier is wrong: every kind refuses it.
    Kind(L"DAR3", 0x0C, 0, 0, 17).bytes(60, {0x19, 0x89, 0x02, 0x23}).write(folder.file(L"BAD.DAR"));
    // A file too short to hold the identifier cannot pass that check either.
    header_builder().sjis(0, 8, L"DIC").write(folder.file(L"SHORT.DIC"), 40);
    // The identifier at offset 60 differs in its last byte, and the short file is written 40 bytes
    // long; with a file not recognised the run must end with 1.
    const auto out = run_checker(L"/H \"" + folder.file(L"BAD.DAR") + L"\" \"" +
                                 folder.file(L"SHORT.DIC") + L"\"");
    EXPECT_EQ(out.exitCode, 1u);
    EXPECT_NE(out.text.find(L"  kind          not recognised\n"), std::wstring::npos);
    // For the current DAR's own kind only the changed identifier fails; the checks before it still
    // pass.
    EXPECT_NE(out.text.find(L"  checks system_common_dar  file_id ok  type_tag ok  type_code ok  "
                            L"unique_id FAILED(2)"),
              std::wstring::npos)
        << velm::narrow(out.text, 65001);
    // The short file is matched against user_dic as well, failing from type_tag on.
    EXPECT_NE(out.text.find(L"  checks user_dic           file_id ok  type_tag FAILED(2)  "
                            L"type_code FAILED(2)  unique_id FAILED(0)  user_flag FAILED(0)"),
              std::wstring::npos)
        << velm::narrow(out.text, 65001);
    // No title line anywhere: a file no kind recognises prints no fields.
    EXPECT_EQ(out.text.find(L"  title"), std::wstring::npos);
}

TEST(HeaderPrint, JsonNamesKindAndChecks) {
    velm::test::scratch_folder folder(L"hdr");
    Kind(L"DAR3", 0x0C, 0, 0, 17).write(folder.file(L"A.DAR"));
    const auto out = run_checker(L"/H /JSON \"" + folder.file(L"A.DAR") + L"\"");
    ASSERT_EQ(out.exitCode, 0u);
    // The answer is an array with one entry per file; kind 8 matches the plain "8
    // system_common_dar", and kept is false since the word at 858 is not set here.
    const auto headers = checker_test::parse_json(out.text);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0][L"kind"].number(), 8);
    EXPECT_TRUE(headers[0][L"checks"][0][L"results"][L"unique_id"].boolean());
    EXPECT_EQ(headers[0][L"type_version"].number(), 17);
    EXPECT_FALSE(headers[0][L"kept"].boolean());
}

}  // namespace
