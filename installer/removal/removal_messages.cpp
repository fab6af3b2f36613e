/*
 * Looks up a removal message in a fixed table of text and icon and shows it in an OK box titled as
 * the removal run; a message missing from the table shows nothing.
 */
#include "removal_messages.h"

#include "message_catalogue.h"

#include <iterator>

namespace {

struct MessageEntry {
    removal_message message;
    const wchar_t* text;
    UINT icon;
};

// Entries are found by their message value, not by position, so the gaps in the enum's numbers
// need no empty rows.
constexpr MessageEntry kMessages[] = {
    {removal_message::records_unreadable, L"アンインストール情報の読み出しに失敗しました。",
     MB_ICONERROR},
    {removal_message::nothing_installed, L"VELM辞書・辞典はインストールされていません。",
     MB_ICONINFORMATION},
    {removal_message::nothing_selected, L"製品名が選択されていません。", MB_ICONWARNING},
    {removal_message::not_removed, L"削除できませんでした。", MB_ICONERROR},
    {removal_message::removal_done, L"削除を完了しました。", MB_ICONINFORMATION},
    {removal_message::record_not_deleted, L"アンインストール情報の削除に失敗しました。",
     MB_ICONERROR},
    {removal_message::tool_not_removed, L"アンインストールツールの削除に失敗しました。",
     MB_ICONERROR},
};

}  // namespace

void ShowRemovalMessage(HWND owner, removal_message message) {
    for (const MessageEntry& entry : kMessages) {
        if (entry.message == message) {
            ::MessageBoxW(owner, entry.text, kRemovalTitle, MB_OK | entry.icon);
            return;
        }
    }
}
