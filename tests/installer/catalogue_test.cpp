/*
 * Checks MessageText and the fixed title and notice strings. Each assigned code must return its
 * exact text, and codes 20 and 21 build a library name from a version argument. Unassigned codes
 * return an empty optional.
 */
#include "message_catalogue.h"

#include <gtest/gtest.h>

namespace {

// Codes 19 to 21 are left out here: 19 has no text, and 20 and 21 are checked with a version
// below.
TEST(MessageCatalogue, EveryCodeHasItsExactText) {
    const struct {
        int code;
        const wchar_t* text;
    } cases[] = {
        {0, L"初期化処理に失敗しました。"},
        {1, L"リソースの確保に失敗しました。"},
        {2, L"必要なパラメータが指定されていません。"},
        {3, L"パラメータの書式が不正です。"},
        {4, L"設定ファイルが見つかりません。"},
        {5, L"バージョンの指定が不正です。"},
        {6, L"設定ファイルの記述が不正です。"},
        {7, L"お使いのVELMにはインストールできません。"},
        {8, L"使用許諾契約書が見つかりません。"},
        {9, L"ファイルアクセスに失敗しました。"},
        {10, L"他の辞書インストールツール、またはVELM辞書・辞典の削除ツールが動作中のため実行できません。\n終了した後に再度実行してください。"},
        {11, L"インストールには管理者権限が必要です。"},
        {12, L"マニュアルが表示できませんでした。"},
        {13, L"インストールに失敗しました。"},
        {14, L"ファイルが見つかりません。"},
        {15, L"辞書が不正です。"},
        {16, L"VMDELIB.DLLが見つかりません。"},
        {17, L"VMDELIB.DLLのロードに失敗しました。"},
        {18, L"辞書ダウンロードツールが動作中のため実行できません。\n終了した後に再度実行してください。"},
        {22, L"削除できませんでした。"},
        {23, L"辞書製品の削除には管理者権限が必要です。"},
        {24, L"辞書製品IDが指定されていません。"},
        {25, L"辞書製品名が指定されていません。"},
        {26, L"辞書製品IDの記述が不正です。"},
        {27, L"辞書製品名の記述が不正です。"},
        {28, L"オンメモリ辞書の使用中はアンインストールを実行できません。\nオンメモリ辞書の設定をオフにしてWindowsを再起動した後に再度実行してください。"},
        {29, L"アンインストール情報を登録する場合は共通形式の辞書以外はインストールできません。"},
        {30, L"Orvaneオンラインアップデート設定ファイルが見つかりません。"},
        {31, L"Orvaneオンラインアップデート設定ライブラリが見つかりません。"},
    };
    // SCOPED_TRACE tags any failure with its code, and the ASSERT stops before an empty optional
    // is dereferenced.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(MessageText(c.code).has_value());
        EXPECT_EQ(*MessageText(c.code), c.text);
    }
}

// The version number goes between VELM and DL; -1 gives the name with no number, and 100 shows the
// number is not limited to two digits.
TEST(MessageCatalogue, HostLibraryMessagesCarryTheVersion) {
    EXPECT_EQ(MessageText(20, 25).value(), L"VELM25DL.DLLが見つかりません。");
    EXPECT_EQ(MessageText(21, 25).value(), L"VELM25DL.DLLのロードに失敗しました。");
    EXPECT_EQ(MessageText(20, -1).value(), L"VELMDL.DLLが見つかりません。");
    EXPECT_EQ(MessageText(21, -1).value(), L"VELMDL.DLLのロードに失敗しました。");
    EXPECT_EQ(MessageText(20, 100).value(), L"VELM100DL.DLLが見つかりません。");
    EXPECT_EQ(MessageText(4, 25).value(), L"設定ファイルが見つかりません。");  // others ignore it
}

TEST(MessageCatalogue, UnassignedCodesHaveNoText) {
    // Code 19 lies inside the assigned range, 32 and 33 lie just past its top, and negative codes
    // are rejected too.
    for (int code : {19, 32, 33, 1000, -1, -2}) {
        EXPECT_FALSE(MessageText(code).has_value()) << code;
    }
}

// The window titles and the two notices are plain constants rather than catalogue codes.
TEST(MessageCatalogue, DirectTexts) {
    EXPECT_STREQ(kInstallerTitle, L"VELM辞書インストールツール");
    EXPECT_STREQ(kRemovalTitle, L"VELM辞書・辞典の削除");
    EXPECT_STREQ(kCancellationNotice, L"インストールを中止しました。");
    EXPECT_STREQ(kNothingSelected, L"項目が選択されていません。");
}

}  // namespace
