/*
 * Exercises CSettingParser::Load against setup descriptions written to SETUP.INI in a scratch
 * folder, in ANSI unless a case picks another encoding. Each case reports whether the load
 * succeeded and which message was recorded last. The message's code and its "line N: text" detail
 * name the first line the reader rejected. On success the tests inspect the global items and the
 * version sections, kept in file order. On failure they check that nothing is kept. One parser
 * serves every case, so each load is also checked for replacing what the previous one kept.
 */
#include "setting_parser.h"

#include "message_list.h"

#include "description_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using setup_test::encoding;

// Holds both results of one Load so a case can check them together; message is empty when nothing
// was recorded.
struct Outcome {
    bool loaded;
    std::optional<MessageRecord> message;  // the last one recorded
};

class SettingParser : public ::testing::Test {
protected:
    // Clearing on both sides keeps a message recorded by another test from being read as this
    // one's, and leaves none behind for the next.
    void SetUp() override { ClearMessages(); }
    void TearDown() override { ClearMessages(); }

    // Clears the record and rewrites SETUP.INI with text in encoding e on every call, so the
    // returned message can only come from this load.
    Outcome Load(const std::wstring& text, encoding e = encoding::ansi) {
        ClearMessages();
        const auto path = setup_test::write_text(folder_, L"SETUP.INI", text, e);
        const bool loaded = parser_.Load(path);
        return {loaded, GetRecordedMessage(kLastRecord)};
    }

    velm::test::scratch_folder folder_{L"parser"};
    CSettingParser parser_;
};


TEST_F(SettingParser, SectionOpeners) {
    const std::wstring body = L"\r\nSetDic=a.dic\r\n</Version>\r\n";
    const struct {
        std::wstring opener;
        int condition;  // -1: rejected on line 1
    } cases[] = {
        {L"<Version=20>", 20},
        {L"<Version=-20>", 0x1000 + 20},
        {L"<Version=20->", 0x2000 + 20},
        {L"<Version=18>", 18},
        {L"<Version=0021>", 21},
        // N reads as any number of the description: blanks, a sign, text after the digits.
        {L"<Version=20 >", 20},
        {L"<Version=+20>", 20},
        {L"<Version= 21->", 0x2000 + 21},
        {L"<Version=-\t22>", 0x1000 + 22},
        {L"<Version=20x>", 20},
        {L"<Version=4095->", 0x2000 + 4095},
        {L"<Version=17>", -1},
        {L"<Version=-20->", -1},  // the trailing minus counts first: N would be -20
        {L"<Version=--20>", -1},
        {L"<Version=-17>", -1},
        {L"<Version=abc>", -1},
        {L"<Version=x20>", -1},
        {L"<Version=>", -1},
        {L"<Version=->", -1},
        {L"<Version=4096>", -1},
        {L"<Version=4294967316>", -1},  // beyond 32 bits: held, not wrapped to 20
        {L"< Version=20>", -1},
        {L"<version=20>", -1},
        {L"<Version=20> ", -1},
        {L"<Version 20>", -1},
        {L"<Version=20", -1},
        {L"</Version=20>", -1},
    };
    // Per the accepted rows, a plain opener yields the version itself, a leading minus adds 0x1000
    // and a trailing minus adds 0x2000, so <Version=20-> gives 0x2014. Versions 18 to 4095 pass.
    // Refused are 17, 4096 and a value too large for 32 bits, any change to the tag's spelling,
    // spacing or case, and anything after the closing bracket.
    for (const auto& c : cases) {
        const Outcome out = Load(c.opener + body);
        if (c.condition < 0) {
            EXPECT_FALSE(out.loaded) << c.opener;
            ASSERT_TRUE(out.message) << c.opener;
            EXPECT_EQ(out.message->code, 6) << c.opener;
            // The detail quotes the whole rejected line after its number, exactly as it was
            // written.
            EXPECT_EQ(out.message->detail, L"line 1: " + c.opener);
            EXPECT_TRUE(parser_.GetSections().empty());
        } else {
            ASSERT_TRUE(out.loaded) << c.opener;
            ASSERT_EQ(parser_.GetSections().size(), 1u) << c.opener;
            EXPECT_EQ(parser_.GetSections()[0]->GetVersionCondition(), c.condition) << c.opener;
            EXPECT_FALSE(out.message) << c.opener;
        }
    }
}

TEST_F(SettingParser, SyntaxErrorsNameTheLineAndTheTextAsRead) {
    const struct {
        std::wstring text;
        std::wstring detail;
    } cases[] = {
        // dictionary keys only inside a section
        {L"SetDic=a.dic", L"line 1: SetDic=a.dic"},
        {L"Folder=x\r\nSetAbbDic=a.dar", L"line 2: SetAbbDic=a.dar"},
        {L"SetAcsDic=a", L"line 1: SetAcsDic=a"},
        {L"SetDrtDic=a", L"line 1: SetDrtDic=a"},
        {L"SetExmDic=a", L"line 1: SetExmDic=a"},
        // sections do not nest; closers only close
        {L"<Version=20>\r\n<Version=21>\r\n</Version>\r\n</Version>", L"line 2: <Version=21>"},
        {L"<Version=20>\r\n</Version >", L"line 2: </Version >"},
        {L"</Version>", L"line 1: </Version>"},
        {L"<Version=20>\r\n</Version>\r\n</Version>", L"line 3: </Version>"},
        // key lines
        {L"Folder=", L"line 1: Folder="},
        {L"=x", L"line 1: =x"},
        {L"Folder", L"line 1: Folder"},
        {L"Unknown=1", L"line 1: Unknown=1"},
        {L"folder=x", L"line 1: folder=x"},
        {L"  Folder=x", L"line 1:   Folder=x"},
        {L"\tFolder=x", L"line 1: \tFolder=x"},
        {L"Folder =x", L"line 1: Folder =x"},
        // comments and blank lines count
        {L"! comment\r\n\r\n  \t \r\n!\r\nFolder=x\r\nbad", L"line 6: bad"},
        // a comment mark after a blank is no comment
        {L" ! comment", L"line 1:  ! comment"},
        // returns before a line feed make one line end; a return alone ends a line
        {L"Folder=x\r\r\n! c\r\r\r\nbad", L"line 3: bad"},
        {L"Folder=x\r\rbad", L"line 3: bad"},
    };
    for (const auto& c : cases) {
        const Outcome out = Load(c.text);
        EXPECT_FALSE(out.loaded) << c.text;
        ASSERT_TRUE(out.message) << c.text;
        EXPECT_EQ(out.message->code, 6) << c.text;
        EXPECT_EQ(out.message->detail, c.detail);
        EXPECT_TRUE(parser_.GetGlobalItems().empty()) << "nothing of a failed load is kept";
    }
}

TEST_F(SettingParser, ValueForms) {
    const struct {
        std::wstring line;
        bool accepted;
    } cases[] = {
        {L"UpdateOnly=true", true},       {L"UpdateOnly=false", true},
        {L"UpdateOnly=TRUE", false},      {L"UpdateOnly=True", false},
        {L"UpdateOnly=,", false},         {L"UpdateOnly=,true", true},
        {L"UpdateOnly=true,x", true},     {L"UpdateOnly= true", false},
        {L"ForceUserDir=yes", false},     {L"UseAdminMode=false", true},
        {L"UseUninstaller=1", false},     {L"DicSetNo=0", true},
        {L"DicSetNo=9", true},            {L"DicSetNo=10", false},
        {L"DicSetNo=x", false},           {L"DicSetNo=00", false},
        {L"DicSetNo=-1", false},          {L"DicSetNo=3x", true},
        {L"DicSetNoEx=5", true},          {L"DicSetNoEx=99999999999", false},
        {L"SelectorMode=-1", true},       {L"SelectorMode=0", true},
        {L"SelectorMode=1", true},        {L"SelectorMode=2", false},
        {L"SelectorMode=-2", false},      {L"SelectorMode=-0", false},
        {L"Folder=,", true},              {L"ProductID=any text", true},
        {L"OrvaneOnlineUpdate=MIRSEL.XML", true},
    };
    // Read from the rows: booleans accept only lowercase true and false. The first non-empty value
    // is what gets judged, so "=,true" and "=true,x" pass. DicSetNo takes one digit from 0 to 9;
    // "3x" passes while "00" fails. SelectorMode takes -1, 0 or 1 but not -0. Free-text keys take
    // anything, even a lone comma.
    for (const auto& c : cases) {
        const Outcome out = Load(c.line);
        EXPECT_EQ(out.loaded, c.accepted) << c.line;
        if (!c.accepted) {
            ASSERT_TRUE(out.message) << c.line;
            EXPECT_EQ(out.message->code, 6);
            EXPECT_EQ(out.message->detail, L"line 1: " + c.line);
        }
    }
}

TEST_F(SettingParser, ValueSplitting) {
    const struct {
        std::wstring line;
        std::vector<std::wstring> values;
    } cases[] = {
        {L"SetDic=a\\,b.dic", {L"a,b.dic"}},
        {L"SetDic=a.dic,,1", {L"a.dic", L"1"}},
        {L"SetDic=,a,,b,", {L"a", L"b"}},
        {L"SetDic= a , b", {L" a ", L" b"}},
        {L"SetDic=a\\b\\,c", {L"a\\b,c"}},
        {L"SetDic=x\\", {L"x\\"}},
        {L"SetDic=\\,", {L","}},
        {L"SetDic=a=b", {L"a=b"}},
        {L"SetDic=,,", {}},
    };
    // Traced on the rows: a backslash escapes only a following comma, so the file text a\b\,c
    // reads as a\b,c, and a trailing backslash stays. Empty values are dropped, blanks are kept,
    // and an equals sign after the first is part of the value. A line of only commas still makes
    // one SetDic item, with no values.
    for (const auto& c : cases) {
        // Each line is wrapped in a version 20 section because dictionary keys are refused outside
        // one.
        ASSERT_TRUE(Load(L"<Version=20>\r\n" + c.line + L"\r\n</Version>").loaded) << c.line;
        const auto& items = parser_.GetSections().at(0)->GetItems();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0]->GetKind(), kKindSetDic);
        EXPECT_EQ(items[0]->GetValues(), c.values) << c.line;
    }
}

TEST_F(SettingParser, ItemsOutsideSectionsAreGlobalInFileOrder) {
    // Folder=s1 sits inside the first section and belongs to it. Only g1, License and
    // UseUninstaller are global, in the order they appear.
    const Outcome out = Load(
        L"Folder=g1\r\n"
        L"<Version=20>\r\n"
        L"SetDic=a.dic,3\r\n"
        L"Folder=s1\r\n"
        L"</Version>\r\n"
        L"License=lic.txt\r\n"
        L"<Version=21->\r\n"
        L"SetAbbDic=b.dar\r\n"
        L"</Version>\r\n"
        L"UseUninstaller=true\r\n");
    ASSERT_TRUE(out.loaded);
    const auto& globals = parser_.GetGlobalItems();
    ASSERT_EQ(globals.size(), 3u);
    EXPECT_EQ(globals[0]->GetKind(), kKindFolder);
    EXPECT_EQ(globals[0]->GetFirstValue(), L"g1");
    EXPECT_EQ(globals[1]->GetKind(), kKindLicense);
    EXPECT_EQ(globals[2]->GetKind(), kKindUseUninstaller);
    const auto& sections = parser_.GetSections();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->GetVersion(), 20);
    // A section with neither minus is for exactly version 20, while 21- is read as 21 and later.
    EXPECT_FALSE(sections[0]->IsAndEarlier() || sections[0]->IsAndLater());
    ASSERT_EQ(sections[0]->GetItems().size(), 2u);
    EXPECT_EQ(sections[0]->GetItems()[0]->GetValues(), (std::vector<std::wstring>{L"a.dic", L"3"}));
    EXPECT_EQ(sections[0]->GetItems()[1]->GetFirstValue(), L"s1");
    EXPECT_EQ(sections[1]->GetVersion(), 21);
    EXPECT_TRUE(sections[1]->IsAndLater());
    EXPECT_EQ(sections[1]->GetItems()[0]->GetKind(), kKindSetAbbDic);
}

TEST_F(SettingParser, EmptyAndCommentOnlyFilesLoadEmpty) {
    // The text after ! is a comment, so the version 17 in <Version=17> is never read. Blank and
    // whitespace-only lines are skipped as well.
    for (const std::wstring text : {L"", L"! only a comment\r\n\r\n \t\r\n!<Version=17>"}) {
        const Outcome out = Load(text);
        EXPECT_TRUE(out.loaded);
        EXPECT_FALSE(out.message);
        EXPECT_TRUE(parser_.GetSections().empty());
        EXPECT_TRUE(parser_.GetGlobalItems().empty());
    }
}

TEST_F(SettingParser, UnclosedSectionFailsWithoutDetailAndKeepsNothing) {
    const Outcome out = Load(L"Folder=x\r\n<Version=20>\r\nSetDic=a.dic\r\n");
    EXPECT_FALSE(out.loaded);
    ASSERT_TRUE(out.message);
    EXPECT_EQ(out.message->code, 6);
    EXPECT_FALSE(out.message->detail);
    EXPECT_TRUE(parser_.GetGlobalItems().empty());
}

TEST_F(SettingParser, TheThreeEncodingsReadTheSame) {
    const std::wstring text =
        L"! 辞書パッケージ\r\nProductName=日本語の製品名\r\n<Version=20->\r\n"
        L"SetDic=辞書.dic,1\r\n</Version>\r\n";
    for (encoding e : {encoding::ansi, encoding::utf8, encoding::utf16le}) {
        ASSERT_TRUE(Load(text, e).loaded) << name_of(e);
        ASSERT_EQ(parser_.GetGlobalItems().size(), 1u);
        EXPECT_EQ(parser_.GetGlobalItems()[0]->GetFirstValue(), L"日本語の製品名") << name_of(e);
        ASSERT_EQ(parser_.GetSections().size(), 1u);
        EXPECT_EQ(parser_.GetSections()[0]->GetItems()[0]->GetValues(),
                  (std::vector<std::wstring>{L"辞書.dic", L"1"}))
            << name_of(e);
    }
    // UTF-16 big-endian is not read at all: it fails with message 9 and no detail, the same code
    // as a missing file below.
    const Outcome be = Load(text, encoding::utf16be);
    EXPECT_FALSE(be.loaded);
    ASSERT_TRUE(be.message);
    EXPECT_EQ(be.message->code, 9);
    EXPECT_FALSE(be.message->detail);
}

TEST_F(SettingParser, MissingFileFailsWithMessage9) {
    ClearMessages();
    // Called directly because the Load helper always writes the file first.
    EXPECT_FALSE(parser_.Load(folder_.file(L"NONE.INI")));
    ASSERT_TRUE(GetRecordedMessage(kLastRecord));
    EXPECT_EQ(GetRecordedMessage(kLastRecord)->code, 9);
}

// A line too long for the line buffer fails the load where it stands, whatever follows;
// the rest of the description is never dropped in silence.
TEST_F(SettingParser, OverlongLinesFailTheLoadWithTheirLineNumber) {
    for (encoding e : {encoding::ansi, encoding::utf8}) {
        const std::wstring longLine = L"ProductName=" + std::wstring(1012, L'名');  // 1024 characters
        const Outcome out = Load(L"Folder=x\r\n! note\r\n" + longLine + L"\r\n<Version=20>\r\nSetDic=a\r\n", e);
        EXPECT_FALSE(out.loaded) << name_of(e);
        ASSERT_TRUE(out.message);
        EXPECT_EQ(out.message->code, 6);
        ASSERT_TRUE(out.message->detail);
        EXPECT_EQ(out.message->detail->substr(0, 20), L"line 3: ProductName=") << name_of(e);
        EXPECT_EQ(out.message->detail->size(), 1023u);
    }
    // 1023 characters still fit, and a long comment in UTF-8 stays one line.
    const std::wstring fits = L"ProductName=" + std::wstring(1011, L'名');
    // 901 characters of comment. In UTF-8 each 注 takes three bytes, so the line is about 2701
    // bytes, yet it must neither fail the load nor split into several lines.
    const std::wstring comment = L"!" + std::wstring(900, L'注');
    for (encoding e : {encoding::ansi, encoding::utf8}) {
        ASSERT_TRUE(Load(comment + L"\r\n" + fits + L"\r\n", e).loaded) << name_of(e);
        // The value is the 1011 characters after ProductName=, so 12 + 1011 = 1023 characters is
        // the longest line kept whole.
        EXPECT_EQ(parser_.GetGlobalItems().at(0)->GetFirstValue()->size(), 1011u);
    }
}

// However long a comment is, it is skipped as one line in every encoding, and the lines
// after it keep their numbers.
TEST_F(SettingParser, OverlongCommentsAreSkippedAsOneLine) {
    // 2501 characters, more than twice the 1023 that fit in the line buffer.
    const std::wstring comment = L"!" + std::wstring(2500, L'注');
    for (encoding e : {encoding::ansi, encoding::utf8, encoding::utf16le}) {
        const Outcome ok = Load(L"Folder=x\r\n" + comment + L"\r\nManual=m.pdf\r\n", e);
        EXPECT_TRUE(ok.loaded) << name_of(e);
        EXPECT_FALSE(ok.message) << name_of(e);
        EXPECT_EQ(parser_.GetGlobalItems().size(), 2u) << name_of(e);

        const Outcome bad = Load(comment + L"\r\n" + comment + L"\r\nbad\r\n", e);
        EXPECT_FALSE(bad.loaded) << name_of(e);
        ASSERT_TRUE(bad.message) << name_of(e);
        EXPECT_EQ(bad.message->detail, L"line 3: bad") << name_of(e);
    }
}

TEST_F(SettingParser, ReloadingStartsAfresh) {
    // The first load keeps one global item and one empty section. After the second load, only its
    // own Manual item remains.
    ASSERT_TRUE(Load(L"Folder=a\r\n<Version=20>\r\n</Version>").loaded);
    ASSERT_TRUE(Load(L"Manual=m.pdf").loaded);
    EXPECT_EQ(parser_.GetGlobalItems().size(), 1u);
    EXPECT_TRUE(parser_.GetSections().empty());
}

}  // namespace
