// The resolution's order, fallbacks and memory, worked through with scripted answers.
#include "velm/paths/app_data.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace velm::paths;
using text = std::optional<std::wstring>;

// Answers as scripted, and records which strategies and fallbacks were asked, in order.
class scripted_sources final : public app_data_sources {
public:
    // The scripted answers: an empty optional is a source that gives nothing, an empty string one
    // that gives an empty value.
    bool container = false;
    std::optional<std::uint32_t> use_desktop;
    std::optional<std::uint32_t> user_mode;
    std::optional<std::uint32_t> machine_mode;
    text shell_folders;
    text image_folder;
    text expanded;
    std::wstring system_dir = L"C:\\windows\\system32";
    text shell;
    text shfolder;
    bool throw_in_expansion = false;

    // Labels in call order: "1" for the shell-folders value, "2" for the image folder, "env" for
    // each expansion, and "shell" and "shfolder" for the two fallbacks. Strategies 3 and 4 both
    // expand, so "env" can appear twice.
    std::vector<std::wstring> asked;
    // Counts user_folder_mode calls, so a test can show that one resolver reads the settings only
    // once.
    int mode_reads = 0;

    bool in_app_container() override { return container; }
    std::optional<std::uint32_t> use_desktop_data_folder() override { return use_desktop; }
    std::optional<std::uint32_t> user_folder_mode() override {
        ++mode_reads;
        return user_mode;
    }
    std::optional<std::uint32_t> machine_folder_mode() override { return machine_mode; }
    // Always the NT family, so the default mode here is 0 and the default order is 4, 1, 3.
    bool nt_family() override { return true; }
    text shell_folders_app_data() override { return note(L"1", shell_folders); }
    text image_app_data_folder() override { return note(L"2", image_folder); }
    text expanded_app_data() override {
        // Makes the expansion throw, to show that an exception ends resolve with failure.
        if (throw_in_expansion) {
            throw std::bad_alloc();
        }
        return note(L"env", expanded);
    }
    std::wstring system_directory() override { return system_dir; }
    text shell_app_data() override { return note(L"shell", shell); }
    text shfolder_app_data() override { return note(L"shfolder", shfolder); }

private:
    // Logs the label, then hands back the scripted answer as it is.
    text note(const wchar_t* what, const text& answer) {
        asked.emplace_back(what);
        return answer;
    }
};

using asked_list = std::vector<std::wstring>;

// With no FolderMode values, mode 0 tries strategy 4, the environment, first. It answers, so shell
// folders are never asked, and the mode becomes 4, the winning strategy.
TEST(AppDataResolver, DefaultOrderTakesTheEnvironmentFirst) {
    scripted_sources s;
    s.shell_folders = L"C:\\from-shell-folders";
    s.expanded = L"C:\\users\\u\\AppData\\Roaming";
    app_data_resolver resolver(s);
    VelmFilePath folder;
    ASSERT_TRUE(resolver.resolve(folder));
    EXPECT_EQ(folder.text(), L"C:\\users\\u\\AppData\\Roaming");
    EXPECT_EQ(s.asked, asked_list{L"env"});
    EXPECT_EQ(resolver.current_mode(), 4);
}

// A user mode of 2 puts the image folder first, and its answer ends the search before the
// environment is asked.
TEST(AppDataResolver, FolderMode2MakesTheImageFolderTheFirstChoice) {
    scripted_sources s;
    s.user_mode = 2;
    s.image_folder = L"D:\\image\\AppData";
    s.expanded = L"C:\\users\\u\\AppData\\Roaming";
    app_data_resolver resolver(s);
    VelmFilePath folder;
    ASSERT_TRUE(resolver.resolve(folder));
    EXPECT_EQ(folder.text(), L"D:\\image\\AppData");
    EXPECT_EQ(s.asked, asked_list{L"2"});
}

// The user's 7 does not count, yet it hides the machine's 2, so the default order runs and the
// environment wins.
TEST(AppDataResolver, FolderMode7IsIgnored) {
    scripted_sources s;
    s.user_mode = 7;
    s.machine_mode = 2;
    s.image_folder = L"D:\\image\\AppData";
    s.expanded = L"C:\\users\\u\\AppData\\Roaming";
    app_data_resolver resolver(s);
    VelmFilePath folder;
    ASSERT_TRUE(resolver.resolve(folder));
    EXPECT_EQ(folder.text(), L"C:\\users\\u\\AppData\\Roaming");
    EXPECT_EQ(s.asked, asked_list{L"env"});
}

// Strategy 4 refuses an expansion inside system_dir, compared without case ("C:\Windows\System32"
// against "C:\windows\system32"). Strategy 1 then answers and becomes the mode.
TEST(AppDataResolver, Strategy4RefusesTheSystemDirectoryAndStrategy1Supplies) {
    scripted_sources s;
    s.expanded = L"C:\\Windows\\System32\\config\\systemprofile\\AppData\\Roaming";
    s.shell_folders = L"C:\\users\\u\\AppData\\Roaming";
    app_data_resolver resolver(s);
    VelmFilePath folder;
    ASSERT_TRUE(resolver.resolve(folder));
    EXPECT_EQ(folder.text(), L"C:\\users\\u\\AppData\\Roaming");
    EXPECT_EQ(s.asked, (asked_list{L"env", L"1"}));
    EXPECT_EQ(resolver.current_mode(), 1);
}

// With no shell-folders value, strategy 3 expands again and accepts the system-directory path, so
// "env" is asked twice and the mode is 3.
TEST(AppDataResolver, Strategy3AcceptsTheSystemDirectoryWhenNothingBeforeItAnswers) {
    scripted_sources s;
    s.expanded = L"C:\\Windows\\System32\\config\\systemprofile\\AppData\\Roaming";
    app_data_resolver resolver(s);
    VelmFilePath folder;
    ASSERT_TRUE(resolver.resolve(folder));
    EXPECT_EQ(folder.text(), *s.expanded);
    EXPECT_EQ(s.asked, (asked_list{L"env", L"1", L"env"}));
    EXPECT_EQ(resolver.current_mode(), 3);
}

// An empty value fails only its own strategy; the search goes on to the next one and,
// when every strategy fails, to the shell.
TEST(AppDataResolver, AnEmptyValueFailsOnlyItsStrategy) {
    {
        // The empty image folder fails strategy 2 alone, and the environment then answers as
        // strategy 4.
        scripted_sources s;
        s.user_mode = 2;
        s.image_folder = L"";
        s.expanded = L"C:\\users\\u\\AppData\\Roaming";
        app_data_resolver resolver(s);
        // The stale starting text is replaced by the answer.
        VelmFilePath folder(L"stale");
        ASSERT_TRUE(resolver.resolve(folder));
        EXPECT_EQ(folder.text(), L"C:\\users\\u\\AppData\\Roaming");
        EXPECT_EQ(s.asked, (asked_list{L"2", L"env"}));
        EXPECT_EQ(resolver.current_mode(), 4);
    }
    {
        // Mode 1 gives the order 1, 4, 3, and all three fail on empty values before the shell
        // answers. A fallback leaves the mode at 1.
        scripted_sources s;
        s.user_mode = 1;
        s.shell_folders = L"";
        s.expanded = L"";
        s.shell = L"C:\\from-the-shell";
        app_data_resolver resolver(s);
        VelmFilePath folder(L"stale");
        ASSERT_TRUE(resolver.resolve(folder));
        EXPECT_EQ(folder.text(), L"C:\\from-the-shell");
        EXPECT_EQ(s.asked, (asked_list{L"1", L"env", L"env", L"shell"}));
        EXPECT_EQ(resolver.current_mode(), 1);
    }
}

// The unexpanded "%APPDATA%" is refused, so strategy 1 supplies the folder.
TEST(AppDataResolver, UnexpandedVariableIsNoAnswer) {
    scripted_sources s;
    s.expanded = L"%APPDATA%";
    s.shell_folders = L"C:\\from-shell-folders";
    app_data_resolver resolver(s);
    VelmFilePath folder;
    ASSERT_TRUE(resolver.resolve(folder));
    EXPECT_EQ(folder.text(), L"C:\\from-shell-folders");
}

// Mode 2 gives the order 2, 4, 1, 3, and none of them answers. The shell answers, so shfolder is
// never asked.
TEST(AppDataResolver, TheShellAnswersWhenEveryStrategyFails) {
    scripted_sources s;
    s.user_mode = 2;
    s.shell = L"C:\\from-the-shell";
    s.shfolder = L"C:\\from-shfolder";
    app_data_resolver resolver(s);
    VelmFilePath folder;
    ASSERT_TRUE(resolver.resolve(folder));
    EXPECT_EQ(folder.text(), L"C:\\from-the-shell");
    EXPECT_EQ(s.asked, (asked_list{L"2", L"env", L"1", L"env", L"shell"}));
    EXPECT_EQ(resolver.current_mode(), 2);  // a fallback success keeps the mode
}

// shfolder is asked only after the shell gives nothing or an empty string.
TEST(AppDataResolver, ShfolderAnswersWhenTheShellFailsOrIsEmpty) {
    for (const text& shell : {text(), text(L"")}) {
        scripted_sources s;
        s.shell = shell;
        s.shfolder = L"C:\\from-shfolder";
        app_data_resolver resolver(s);
        VelmFilePath folder;
        ASSERT_TRUE(resolver.resolve(folder));
        EXPECT_EQ(folder.text(), L"C:\\from-shfolder");
        EXPECT_EQ(s.asked.back(), L"shfolder");
    }
}

// When shfolder also gives nothing or an empty string, resolve returns false and leaves the folder
// empty.
TEST(AppDataResolver, NothingAnywhereFails) {
    for (const text& shfolder : {text(), text(L"")}) {
        scripted_sources s;
        s.shfolder = shfolder;
        app_data_resolver resolver(s);
        VelmFilePath folder;
        EXPECT_FALSE(resolver.resolve(folder));
        EXPECT_TRUE(folder.empty());
    }
}

// The first resolve is won by strategy 1, so the next call asks only "1". Three resolves still
// leave mode_reads at 1.
TEST(AppDataResolver, TheWinningStrategyIsTriedFirstNextTime) {
    scripted_sources s;
    s.expanded = L"C:\\Windows\\System32\\config\\systemprofile\\AppData\\Roaming";
    s.shell_folders = L"C:\\users\\u\\AppData\\Roaming";
    app_data_resolver resolver(s);
    VelmFilePath folder;
    ASSERT_TRUE(resolver.resolve(folder));
    s.asked.clear();
    ASSERT_TRUE(resolver.resolve(folder));
    EXPECT_EQ(s.asked, asked_list{L"1"});
    // The settings are read only once: changing them later changes nothing.
    s.user_mode = 2;
    s.image_folder = L"D:\\image";
    ASSERT_TRUE(resolver.resolve(folder));
    EXPECT_EQ(folder.text(), L"C:\\users\\u\\AppData\\Roaming");
    EXPECT_EQ(s.mode_reads, 1);
}

// In an app container without a desktop-folder request, mode 5 puts the environment first despite
// the user's mode 2.
TEST(AppDataResolver, InsideAnAppContainerTheEnvironmentComesFirstOnEveryCall) {
    scripted_sources s;
    s.container = true;
    s.user_mode = 2;
    s.image_folder = L"D:\\image";
    s.expanded = L"C:\\users\\u\\AppData\\Local\\Packages\\x\\AC";
    app_data_resolver resolver(s);
    VelmFilePath folder;
    ASSERT_TRUE(resolver.resolve(folder));
    EXPECT_EQ(folder.text(), *s.expanded);
    EXPECT_EQ(resolver.current_mode(), 5);

    // With the desktop folder asked for, the user's FolderMode applies again.
    s.use_desktop = 1;
    s.asked.clear();
    app_data_resolver desktop(s);
    ASSERT_TRUE(desktop.resolve(folder));
    EXPECT_EQ(folder.text(), L"D:\\image");
    EXPECT_EQ(s.asked, asked_list{L"2"});
}

// The exception comes from strategy 4, the first tried. It fails the whole resolve even though the
// shell would have answered, and it clears the stale folder.
TEST(AppDataResolver, AnExceptionCountsAsFailure) {
    scripted_sources s;
    s.throw_in_expansion = true;
    s.shell = L"C:\\from-the-shell";
    app_data_resolver resolver(s);
    VelmFilePath folder(L"stale");
    EXPECT_FALSE(resolver.resolve(folder));
    EXPECT_TRUE(folder.empty());
}

}  // namespace
