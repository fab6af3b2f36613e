/*
 * Tests VelmFilePath, a path text capped at 520 characters, and VelmProfilePath, a registry
 * location text under the same cap. Covered are truncation on every way in, how append_component
 * joins parts with backslashes, assigning and appending a path to itself, absolute-path
 * recognition, trailing-backslash removal, and existence checks against a real scratch folder.
 */
#include "velm/paths/velm_file_path.h"

#include "velm/test/process_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using velm::paths::VelmFilePath;
using velm::paths::VelmProfilePath;

TEST(VelmFilePath, EveryAssignmentAndAppendIsCutAt520Characters) {
    const std::wstring long_text(600, L'a');
    EXPECT_EQ(VelmFilePath(long_text).length(), 520u);

    VelmFilePath assigned;
    assigned = long_text;
    EXPECT_EQ(assigned.text(), std::wstring(520, L'a'));

    // 510 plus 16 characters would be 526, so only the first 10 appended characters fit.
    VelmFilePath appended(std::wstring(510, L'b'));
    appended.append(L"0123456789ABCDEF");
    EXPECT_EQ(appended.text(), std::wstring(510, L'b') + L"0123456789");

    // With 519 characters only the separator fits; the component itself is dropped, yet the call
    // still returns true.
    VelmFilePath component(std::wstring(519, L'c'));
    EXPECT_TRUE(component.append_component(L"dir"));
    EXPECT_EQ(component.text(), std::wstring(519, L'c') + L"\\");

    // A full path takes nothing more: append drops the x, and append_component returns true
    // without adding even a separator.
    VelmFilePath full(std::wstring(520, L'd'));
    full.append(L"x");
    EXPECT_TRUE(full.append_component(L"y"));
    EXPECT_EQ(full.text(), std::wstring(520, L'd'));
}

TEST(VelmFilePath, AppendComponentHandlesSeparators) {
    struct row {
        const wchar_t* path;
        const wchar_t* component;
        bool separator;
        const wchar_t* expected;
    };
    // With the separator flag, exactly one backslash ends up between the parts, and at most one
    // leading backslash is taken off the component. Without the flag, the texts are simply
    // concatenated. An empty path takes the component as it is.
    const row rows[] = {
        {L"", L"\\dir\\file", true, L"\\dir\\file"},  // empty path: assigned as it is
        {L"C:\\a", L"b", true, L"C:\\a\\b"},
        {L"C:\\a\\", L"b", true, L"C:\\a\\b"},
        {L"C:\\a", L"\\b", true, L"C:\\a\\b"},
        {L"C:\\a\\", L"\\b", true, L"C:\\a\\b"},
        {L"C:\\a\\", L"\\\\b", true, L"C:\\a\\\\b"},  // only one leading backslash goes
        {L"C:\\a", L"", true, L"C:\\a\\"},
        {L"C:\\a", L"b", false, L"C:\\ab"},
        {L"C:\\a", L"\\b", false, L"C:\\a\\b"},
        {L"C:\\a\\", L"\\b", false, L"C:\\a\\\\b"},
    };
    for (const row& r : rows) {
        VelmFilePath path(r.path);
        EXPECT_TRUE(path.append_component(r.component, r.separator));
        EXPECT_EQ(path.text(), r.expected) << r.path << " + " << r.component;

        // The overload taking another VelmFilePath must give the same results as the one taking
        // text.
        VelmFilePath as_path(r.path);
        EXPECT_TRUE(as_path.append_component(VelmFilePath(r.component), r.separator));
        EXPECT_EQ(as_path.text(), r.expected);
    }
}

TEST(VelmFilePath, MissingComponentFailsAndChangesNothing) {
    VelmFilePath path(L"C:\\a");
    EXPECT_FALSE(path.append_component(static_cast<const wchar_t*>(nullptr)));
    EXPECT_EQ(path.text(), L"C:\\a");
}

TEST(VelmFilePath, AppendingOrAssigningItselfIsSafe) {
    VelmFilePath path(L"C:\\a");
    // Appending the path to itself must use its text from before the call, giving the doubled
    // path.
    EXPECT_TRUE(path.append_component(path));
    EXPECT_EQ(path.text(), L"C:\\a\\C:\\a");

    path = path.text();
    EXPECT_EQ(path.text(), L"C:\\a\\C:\\a");
    // This assigns a view into the path's own text: substr(5) of C:\a\C:\a skips five characters
    // and leaves C:\a.
    path = std::wstring_view(path.text()).substr(5);
    EXPECT_EQ(path.text(), L"C:\\a");

    const VelmFilePath& same = path;
    path = same;
    EXPECT_EQ(path.text(), L"C:\\a");
}

TEST(VelmFilePath, EmptyPathReadsAsEmptyText) {
    const VelmFilePath path;
    // c_str() of a default path is not null but points to an empty string.
    ASSERT_NE(path.c_str(), nullptr);
    EXPECT_STREQ(path.c_str(), L"");
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(path.length(), 0u);
    EXPECT_FALSE(path.exists());
    EXPECT_FALSE(path.is_directory());
}

TEST(VelmFilePath, AbsolutePaths) {
    struct row {
        const wchar_t* text;
        bool absolute;
    };
    const row rows[] = {
        {L"C:\\", true},        {L"c:\\dir\\f.dic", true}, {L"\\\\", true},
        {L"\\\\server\\share", true}, {L"C:", false},     {L"C:dir", false},
        {L"\\dir", false},      {L"\\", false},           {L"", false},
        {L"dir\\f.dic", false}, {L"C:/dir", false},       {L"1:\\", true},
    };
    for (const row& r : rows) {
        EXPECT_EQ(VelmFilePath(r.text).is_absolute(), r.absolute) << r.text;
    }
}

TEST(VelmFilePath, StripRemovesOneTrailingBackslash) {
    VelmFilePath path(L"C:\\a\\\\");
    path.strip_trailing_backslash();
    EXPECT_EQ(path.text(), L"C:\\a\\");
    path.strip_trailing_backslash();
    EXPECT_EQ(path.text(), L"C:\\a");
    path.strip_trailing_backslash();
    EXPECT_EQ(path.text(), L"C:\\a");
    VelmFilePath empty;
    empty.strip_trailing_backslash();
    EXPECT_TRUE(empty.empty());
}

TEST(VelmFilePath, DirectoryAndExistenceTestsAskTheFileSystem) {
    velm::test::scratch_folder folder(L"pv");
    const std::wstring file = folder.file(L"f.dic");
    velm::test::write_file(file, "x");

    EXPECT_TRUE(VelmFilePath(folder.path()).is_directory());
    EXPECT_TRUE(VelmFilePath(folder.path()).exists());
    EXPECT_TRUE(VelmFilePath(file).exists());
    EXPECT_FALSE(VelmFilePath(file).is_directory());
    EXPECT_FALSE(VelmFilePath(folder.file(L"missing")).exists());
    EXPECT_FALSE(VelmFilePath(folder.file(L"missing")).is_directory());
}

TEST(VelmProfilePath, SetAppendAndClear) {
    VelmProfilePath location;
    location.append(L"HKEY_CURRENT_USER\\");  // an empty location takes the text
    EXPECT_EQ(location.text(), L"HKEY_CURRENT_USER\\");
    location.append(L"Software");
    EXPECT_EQ(location.text(), L"HKEY_CURRENT_USER\\Software");
    location.set(static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(location.empty());
    // set cuts at 520 characters as VelmFilePath does, here from 700.
    location.set(std::wstring(700, L'p'));
    EXPECT_EQ(location.text().size(), 520u);
}

}  // namespace
