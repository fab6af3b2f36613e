/*
 * Each failure text is stored as a wide literal and narrowed to Shift-JIS bytes on every call
 * through the one helper below, so the caller gets a fresh string in the byte form the standard
 * exceptions carry.
 */
#include "texts.h"

#include "velm/text.h"

namespace velm_file_proxy::texts {
namespace {

// This is the only conversion point, so changing the code page here changes the bytes of every
// text in this file.
std::string sjis(const wchar_t* text) { return velm::narrow(text, velm::cp_shift_jis); }

}  // namespace

std::string cannot_delete() { return sjis(L"ファイルを削除できません。"); }
std::string unreachable() { return sjis(L"ここには来ないはず。"); }
std::string broker_not_started() {
    return sjis(L"ファイルアクセス用ブローカープロセスのサーバーを生成できません。");
}
std::string broker_not_connected() {
    return sjis(L"ファイルアクセス用ブローカープロセスのサーバーに接続できません。");
}
std::string cannot_open() { return sjis(L"ファイルを開けません。"); }
std::string cannot_create() { return sjis(L"ファイルを作成できません。"); }
std::string read_failed() { return sjis(L"読み込み時にエラーが発生しました。"); }
std::string write_failed() { return sjis(L"書き出し時にエラーが発生しました。"); }
std::string source_closed() { return sjis(L"すでにソースは閉じられています。"); }
std::string sink_closed() { return sjis(L"すでにシンクは閉じられています。"); }
std::string bad_seek_direction() { return sjis(L"ヘッド移動方向の指定がおかしいです。"); }

}  // namespace velm_file_proxy::texts
