// The install request record and its dictionary lists: empty values, the copy rules of
// the add operations, ownership.
#include "property_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A null fileName or title leaves that field without a value, which is how the rows model an entry
// with no file name or the missing title of an unreadable file.
CDicDataW Entry(const wchar_t* fileName, const wchar_t* title, int32_t kind) {
    CDicDataW entry;
    if (fileName) {
        entry.fileName = fileName;
    }
    if (title) {
        entry.title = title;
    }
    entry.listKind = kind;
    return entry;
}

TEST(RequestRecord, AFreshRequestHoldsTheEmptyValues) {
    const CPropertyListW request;
    EXPECT_FALSE(request.useNetDic);
    EXPECT_FALSE(request.updateOnly);
    EXPECT_FALSE(request.forceUserDir);
    EXPECT_FALSE(request.useUninstaller);
    // -1 marks numbers not yet chosen; the switches start false, the text fields empty and the
    // product fields without a value.
    EXPECT_EQ(request.dicSetNo, -1);
    EXPECT_EQ(request.dicSetNoEx, -1);
    EXPECT_EQ(request.selectorMode, -1);
    EXPECT_EQ(request.productID, std::nullopt);
    EXPECT_EQ(request.productName, std::nullopt);
    EXPECT_TRUE(request.folder.empty() && request.license.empty() && request.manual.empty() &&
                request.raviskSettingFile.empty());
    const CDicListW& lists = request.dicList;
    EXPECT_TRUE(lists.ConvertDics().empty() && lists.AbbDics().empty() && lists.AcsDics().empty() &&
                lists.DrtDics().empty() && lists.ExmDics().empty());

    const CConvertDicDataW convert;
    const CElectronicDicDataW electronic;
    EXPECT_EQ(convert.listKind, -1);
    EXPECT_EQ(convert.isCommonFormat, 0);
    EXPECT_EQ(convert.dicSetNumber, -1);
    EXPECT_EQ(electronic.drtValue, -1);
    // Neither name nor title holds a value, which is not the same as holding an empty string.
    EXPECT_FALSE(convert.fileName || convert.title);
}

TEST(RequestRecord, EachListTakesACopyInItsOwnEntryClass) {
    CDicListW lists;
    CConvertDicDataW convert;
    // Assigning through the base reference fills only the CDicDataW part, so isCommonFormat and
    // dicSetNumber stay at their defaults until set below.
    static_cast<CDicDataW&>(convert) = Entry(L"common.dic", L"共通辞書", dic_list_kind::set_dic);
    convert.isCommonFormat = 1;
    convert.dicSetNumber = 4;
    CElectronicDicDataW electronic;
    static_cast<CDicDataW&>(electronic) = Entry(L"sub\\e.drt", L"電子辞典", dic_list_kind::set_drt_dic);
    electronic.drtValue = -1;
    const CDicDataW abb = Entry(L"a.dar", L"省入力", dic_list_kind::set_abb_dic);
    const CDicDataW acs = Entry(L"s.dsy", L"", dic_list_kind::set_acs_dic);  // an empty title is a title
    const CDicDataW exm = Entry(L"x.dic", L"例文", dic_list_kind::set_exm_dic);

    // Each add takes a pointer and stores its own copy in the list's entry class, keeping the
    // derived fields such as dicSetNumber and drtValue.
    ASSERT_TRUE(lists.AddConvertDic(&convert));
    ASSERT_TRUE(lists.AddDrtDic(&electronic));
    ASSERT_TRUE(lists.AddAbbDic(&abb));
    ASSERT_TRUE(lists.AddAcsDic(&acs));
    ASSERT_TRUE(lists.AddExmDic(&exm));
    ASSERT_TRUE(lists.AddExmDic(&abb));  // any entry fits the plain lists

    // The source changes after it was added; the stored copy keeps the old title, so the list owns
    // a copy rather than pointing at the caller's object.
    convert.title = L"changed afterwards";
    const CConvertDicDataW& c = *lists.ConvertDics().at(0);
    EXPECT_EQ(c.fileName, L"common.dic");
    EXPECT_EQ(c.title, L"共通辞書");
    EXPECT_EQ(c.listKind, dic_list_kind::set_dic);
    EXPECT_EQ(c.isCommonFormat, 1);
    EXPECT_EQ(c.dicSetNumber, 4);
    const CElectronicDicDataW& e = *lists.DrtDics().at(0);
    EXPECT_EQ(e.fileName, L"sub\\e.drt");
    EXPECT_EQ(e.drtValue, -1);
    EXPECT_EQ(e.listKind, dic_list_kind::set_drt_dic);
    EXPECT_EQ(lists.AbbDics().at(0)->title, L"省入力");
    EXPECT_EQ(lists.AcsDics().at(0)->title, L"");
    // The exm list holds both entries in the order they were added.
    ASSERT_EQ(lists.ExmDics().size(), 2u);
    EXPECT_EQ(lists.ExmDics()[1]->fileName, L"a.dar");
    EXPECT_EQ(lists.ExmDics()[1]->listKind, dic_list_kind::set_abb_dic);  // copied, not assigned

    // ClearAll empties all five lists in one call.
    lists.ClearAll();
    EXPECT_TRUE(lists.ConvertDics().empty() && lists.AbbDics().empty() && lists.AcsDics().empty() &&
                lists.DrtDics().empty() && lists.ExmDics().empty());
}

TEST(RequestRecord, AnEntryThatCannotBeCopiedIsNotAppended) {
    // 260 characters is the longest file name an entry copy accepts; 261 makes the copy fail.
    const std::wstring longest(260, L'n');
    const std::wstring tooLong(261, L'n');
    const struct {
        const char* what;
        const wchar_t* fileName;
        const wchar_t* title;
        bool added;
    } rows[] = {
        {"complete", L"d.dic", L"題", true},
        {"file name of 260 characters", longest.c_str(), L"題", true},
        {"file name of 261 characters", tooLong.c_str(), L"題", false},
        {"no file name", nullptr, L"題", false},
        {"no title (an unreadable file)", L"d.dic", nullptr, false},
    };
    // All five add operations must agree on each row: either every one accepts the entry or every
    // one refuses it, so the total count is 5 or 0.
    for (const auto& row : rows) {
        CDicListW lists;
        CConvertDicDataW convert;
        // Only the file name and title differ between rows, so they alone decide whether an add
        // succeeds.
        static_cast<CDicDataW&>(convert) = Entry(row.fileName, row.title, 0);
        CElectronicDicDataW electronic;
        static_cast<CDicDataW&>(electronic) = Entry(row.fileName, row.title, 4);
        const CDicDataW plain = Entry(row.fileName, row.title, 2);
        EXPECT_EQ(lists.AddConvertDic(&convert), row.added) << row.what;
        EXPECT_EQ(lists.AddDrtDic(&electronic), row.added) << row.what;
        EXPECT_EQ(lists.AddAbbDic(&plain), row.added) << row.what;
        EXPECT_EQ(lists.AddAcsDic(&plain), row.added) << row.what;
        EXPECT_EQ(lists.AddExmDic(&plain), row.added) << row.what;
        const size_t expected = row.added ? 1 : 0;
        EXPECT_EQ(lists.ConvertDics().size() + lists.DrtDics().size() + lists.AbbDics().size() +
                      lists.AcsDics().size() + lists.ExmDics().size(),
                  5 * expected)
            << row.what;
    }
    CDicListW lists;
    // A null pointer is refused by every add operation.
    EXPECT_FALSE(lists.AddConvertDic(nullptr));
    EXPECT_FALSE(lists.AddAbbDic(nullptr));
    EXPECT_FALSE(lists.AddAcsDic(nullptr));
    EXPECT_FALSE(lists.AddDrtDic(nullptr));
    EXPECT_FALSE(lists.AddExmDic(nullptr));
}

// A failed copy stops where it failed: the file name is already in, the rest is not.
TEST(RequestRecord, AFailedCopyLeavesTheTargetPartlyFilled) {
    // The target starts fully set so the test can see which fields the failed copy overwrote.
    CDicDataW target = Entry(L"old.dic", L"old", 5);
    const CDicDataW source = Entry(L"new.dic", nullptr, 2);
    // Because listKind stays 5 rather than taking the source's 2, nothing after the title check
    // runs; a caller cannot treat a target that failed to copy as either old or new.
    EXPECT_FALSE(target.CopyFrom(source));
    EXPECT_EQ(target.fileName, L"new.dic");
    EXPECT_EQ(target.title, L"old");
    EXPECT_EQ(target.listKind, 5);
}

}  // namespace
