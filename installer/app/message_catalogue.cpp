/*
 * Maps each numbered message code to its fixed text through a table indexed by the code itself. A
 * compile-time check keeps every entry at the index of its own code, so the lookup in MessageText
 * is a plain index after a range test. Codes without text yield no value, and the two host-library
 * codes get the VELM version put in front of their text.
 */
#include "message_catalogue.h"

#include <array>

namespace {

// One table row; the code is stored only so that the static_assert below can prove the row order.
struct CatalogueEntry {
    message_code code;
    const wchar_t* text;  // none: the code has no text
};

// Index = message code. Code 19 is unassigned; 20 and 21 are built with the version.
constexpr std::array<CatalogueEntry, kMessageCodeCount> kTexts = {{
    {message_code::initialisation_failed,
     L"初期化処理に失敗しました。"},
    {message_code::resources,
     L"リソースの確保に失敗しました。"},
    {message_code::parameter_missing,
     L"必要なパラメータが指定されていません。"},
    {message_code::parameter_malformed,
     L"パラメータの書式が不正です。"},
    {message_code::setting_file_missing,
     L"設定ファイルが見つかりません。"},
    {message_code::version_invalid,
     L"バージョンの指定が不正です。"},
    {message_code::setting_file_invalid,
     L"設定ファイルの記述が不正です。"},
    {message_code::not_installable,
     L"お使いのVELMにはインストールできません。"},
    {message_code::agreement_missing,
     L"使用許諾契約書が見つかりません。"},
    {message_code::file_access_failed,
     L"ファイルアクセスに失敗しました。"},
    {message_code::installer_running,
     L"他の辞書インストールツール、またはVELM辞書・辞典の削除ツールが動作中のため実行できません。\n"
     L"終了した後に再度実行してください。"},
    {message_code::admin_rights_needed,
     L"インストールには管理者権限が必要です。"},
    {message_code::manual_not_shown,
     L"マニュアルが表示できませんでした。"},
    {message_code::install_failed,
     L"インストールに失敗しました。"},
    {message_code::dictionary_file_missing,
     L"ファイルが見つかりません。"},
    {message_code::dictionary_invalid,
     L"辞書が不正です。"},
    {message_code::vmdelib_missing,
     L"VMDELIB.DLLが見つかりません。"},
    {message_code::vmdelib_load_failed,
     L"VMDELIB.DLLのロードに失敗しました。"},
    {message_code::download_tool_running,
     L"辞書ダウンロードツールが動作中のため実行できません。\n終了した後に再度実行してください。"},
    {static_cast<message_code>(19),
     nullptr},
    {message_code::host_library_missing,
     L"DL.DLLが見つかりません。"},
    {message_code::host_library_load_failed,
     L"DL.DLLのロードに失敗しました。"},
    {message_code::removal_failed,
     L"削除できませんでした。"},
    {message_code::removal_rights_needed,
     L"辞書製品の削除には管理者権限が必要です。"},
    {message_code::product_id_missing,
     L"辞書製品IDが指定されていません。"},
    {message_code::product_name_missing,
     L"辞書製品名が指定されていません。"},
    {message_code::product_id_invalid,
     L"辞書製品IDの記述が不正です。"},
    {message_code::product_name_invalid,
     L"辞書製品名の記述が不正です。"},
    {message_code::on_memory_dictionary_in_use,
     L"オンメモリ辞書の使用中はアンインストールを実行できません。\n"
     L"オンメモリ辞書の設定をオフにしてWindowsを再起動した後に再度実行してください。"},
    {message_code::common_format_required,
     L"アンインストール情報を登録する場合は共通形式の辞書以外はインストールできません。"},
    {message_code::update_setting_file_missing,
     L"Orvaneオンラインアップデート設定ファイルが見つかりません。"},
    {message_code::update_library_missing,
     L"Orvaneオンラインアップデート設定ライブラリが見つかりません。"},
}};

// Evaluated at compile time: a row added, removed or moved out of order makes the build fail
// instead of showing the wrong text for a stored code.
constexpr bool TableFollowsCodes() {
    for (size_t i = 0; i < kTexts.size(); ++i) {
        if (static_cast<size_t>(kTexts[i].code) != i) {
            return false;
        }
    }
    return true;
}
static_assert(TableFollowsCodes(), "every catalogue entry sits at its own code");

}  // namespace

std::optional<std::wstring> MessageText(int code, int versionParam) {
    // The range test comes first so that a stored -1 (an empty record) or any out-of-range number
    // never indexes the table; code 19 is refused by its null text.
    if (code < 0 || code >= kMessageCodeCount || kTexts[static_cast<size_t>(code)].text == nullptr) {
        return std::nullopt;
    }
    const std::wstring text = kTexts[static_cast<size_t>(code)].text;
    if (code == static_cast<int>(message_code::host_library_missing) ||
        code == static_cast<int>(message_code::host_library_load_failed)) {
        // With versionParam 21 the result is VELM21 followed by the catalogue text, naming that
        // version's host library; with -1 only VELM is put in front.
        const std::wstring version = versionParam == -1 ? L"" : std::to_wstring(versionParam);
        return L"VELM" + version + text;
    }
    return text;
}
