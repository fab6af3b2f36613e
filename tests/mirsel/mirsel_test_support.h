// Shared pieces of the library's tests: the library loaded as outside callers load it,
// setting files written into a scratch folder, and the update service's registry keys.
#pragma once

#include "mirsel/ravisk_interface.h"
#include "velm/test/process_fixture.h"
#include "velm/test/registry_fixture.h"
#include "velm/unique_resource.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace mirsel_test {

inline const std::wstring update_key = L"SOFTWARE\\Orvane\\OrvaneOnlineUpdate";
inline const std::wstring info_key = update_key + L"\\UpdateInfoKey";
inline std::wstring target_key(const std::wstring& name) { return info_key + L"\\" + name; }

// The error texts of the result record, as callers compare them.
inline const std::wstring text_empty = L"設定ファイルが見つからなかった.";
inline const std::wstring text_xml = L"設定ファイルのXML解析に失敗.";
inline const std::wstring text_no_description =
    L"設定ファイルを解析した結果、対応するバージョンの記述が見つからなかった.";
inline const std::wstring text_not_set_up = L"設定を書き込む対象がセットアップされていない環境である.";
inline const std::wstring text_unknown = L"不明なエラーが発生.";

// MIRSEL.DLL from the binaries folder, bound by LoadLibraryW and GetProcAddress.
class mirsel_library {
public:
    mirsel_library();
    HMODULE module() const { return module_.get(); }

    ravisk_result_w add(const std::wstring& path, int32_t version) const;
    ravisk_result_a add_ansi(const std::string& path, int32_t version) const;
    void remove(const std::wstring& text) const;
    void remove_ansi(const std::string& text) const;

    add_ravisk_infoW_fn add_w = nullptr;
    add_ravisk_info_fn add_a = nullptr;
    remove_ravisk_infoW_fn remove_w = nullptr;
    remove_ravisk_info_fn remove_a = nullptr;

private:
    velm::unique_module module_;
};

std::wstring association_of(const ravisk_result_w& r);
std::wstring message_of(const ravisk_result_w& r);

// Setting-file building blocks.
std::string target_xml(std::string_view name, std::string_view module_id, bool create_and_delete);
std::string info_xml(std::string_view version, std::string_view body, std::string_view greater = {});
std::string setting_xml(std::string_view caption, std::string_view body);
// A setting document of exactly total bytes: the body, then empty elements spaced out
// (one long run of white space would meet the parser's own text-size limit first).
std::string padded_setting(std::string_view body, size_t total);

// True under Wine, whose DOM parser lacks some of the code pages Windows' parser reads.
bool running_on_wine();

// Creates a key (and its parents) with no values.
void create_key(HKEY root, const std::wstring& path);

// Every key and string value below path as sorted "key|value=data" lines, for comparing
// a whole tree before and after.
std::vector<std::wstring> tree_snapshot(HKEY root, const std::wstring& path);

// A test that owns the update service's key: it starts and ends without it, and has a
// scratch folder for setting files.
class update_registry_test : public ::testing::Test {
protected:
    // Writes MIRSEL.XML with the content and registers it for the version.
    ravisk_result_w register_content(const std::string& content, int32_t version);

    mirsel_library mirsel;
    velm::test::registry_sandbox sandbox{{{HKEY_LOCAL_MACHINE, update_key}}};
    velm::test::scratch_folder folder{L"mirsel"};
};

// Failure records carry no association and exactly the code's text.
void expect_failure(const ravisk_result_w& r, int32_t code, const std::wstring& text);

}  // namespace mirsel_test
