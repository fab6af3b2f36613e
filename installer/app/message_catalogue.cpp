#include "message_catalogue.h"

#include <array>

namespace {

// Index = message code. Code 19 is unassigned; 20 and 21 are built with the version.
constexpr std::array<const wchar_t*, kMessageCodeCount> kTexts = {
    L"初期化処理に失敗しました。",
    L"リソースの確保に失敗しました。",
    L"必要なパラメータが指定されていません。",
    L"パラメータの書式が不正です。",
    L"設定ファイルが見つかりません。",
    L"バージョンの指定が不正です。",
    L"設定ファイルの記述が不正です。",
    L"お使いのVELMにはインストールできません。",
    L"使用許諾契約書が見つかりません。",
    L"ファイルアクセスに失敗しました。",
    L"他の辞書インストールツール、またはVELM辞書・辞典の削除ツールが動作中のため実行できません。\n"
    L"終了した後に再度実行してください。",
    L"インストールには管理者権限が必要です。",
    L"マニュアルが表示できませんでした。",
    L"インストールに失敗しました。",
    L"ファイルが見つかりません。",
    L"辞書が不正です。",
    L"VMDELIB.DLLが見つかりません。",
    L"VMDELIB.DLLのロードに失敗しました。",
    L"辞書ダウンロードツールが動作中のため実行できません。\n終了した後に再度実行してください。",
    nullptr,
    L"DL.DLLが見つかりません。",
    L"DL.DLLのロードに失敗しました。",
    L"削除できませんでした。",
    L"辞書製品の削除には管理者権限が必要です。",
    L"辞書製品IDが指定されていません。",
    L"辞書製品名が指定されていません。",
    L"辞書製品IDの記述が不正です。",
    L"辞書製品名の記述が不正です。",
    L"オンメモリ辞書の使用中はアンインストールを実行できません。\n"
    L"オンメモリ辞書の設定をオフにしてWindowsを再起動した後に再度実行してください。",
    L"アンインストール情報を登録する場合は共通形式の辞書以外はインストールできません。",
    L"Orvaneオンラインアップデート設定ファイルが見つかりません。",
    L"Orvaneオンラインアップデート設定ライブラリが見つかりません。",
};

}  // namespace

std::optional<std::wstring> MessageText(int code, int versionParam) {
    if (code < 0 || code >= kMessageCodeCount || kTexts[static_cast<size_t>(code)] == nullptr) {
        return std::nullopt;
    }
    const std::wstring text = kTexts[static_cast<size_t>(code)];
    if (code == 20 || code == 21) {
        const std::wstring version = versionParam == -1 ? L"" : std::to_wstring(versionParam);
        return L"VELM" + version + text;
    }
    return text;
}
