// The installer's fixed texts: numbered failure messages and the texts shown directly.
#pragma once

#include <optional>
#include <string>

inline constexpr wchar_t kInstallerTitle[] = L"VELM辞書インストールツール";
inline constexpr wchar_t kRemovalTitle[] = L"VELM辞書・辞典の削除";
inline constexpr wchar_t kCancellationNotice[] = L"インストールを中止しました。";
inline constexpr wchar_t kNothingSelected[] = L"項目が選択されていません。";

constexpr int kMessageCodeCount = 32;  // codes 0 to 31

// The text of a message code; none for code 19, negative codes and codes above 31.
// Codes 20 and 21 name the host library of `versionParam` (omitted when it is -1).
std::optional<std::wstring> MessageText(int code, int versionParam = -1);
