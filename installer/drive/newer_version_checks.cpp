/*
 * Checks what a request for version 21 or later needs beyond the setup description. When the
 * uninstaller is requested, the product ID and name must be non-empty and every ConvertDics entry
 * must be in the common format. A setting file, whether named or found beside the program, must be
 * readable, and the update library must also be found there. The uninstall checks run first, and
 * each failure records its own message.
 */
#include "request_build.h"

#include "message_list.h"
#include "program_folder.h"
#include "property_list.h"

namespace {

inline constexpr wchar_t kUpdateSettingFile[] = L"MIRSEL.XML";
inline constexpr wchar_t kUpdateLibrary[] = L"MIRSEL.DLL";

// A text that is present but empty counts as missing.
bool HasText(const std::optional<std::wstring>& text) { return text && !text->empty(); }

bool CheckUninstallInformation(const CPropertyListW& request) {
    if (!request.useUninstaller) {
        return true;
    }
    if (!HasText(request.productID)) {
        RecordMessage(message_code::product_id_missing);
        return false;
    }
    if (!HasText(request.productName)) {
        RecordMessage(message_code::product_name_missing);
        return false;
    }
    for (const auto& entry : request.dicList.ConvertDics()) {
        if (!entry->isCommonFormat) {
            RecordMessage(message_code::common_format_required);
            return false;
        }
    }
    return true;
}

// A package that carries the setting file next to the program registers with it even
// when no key names it.
bool CheckOnlineUpdate(CPropertyListW& request) {
    // A setting file found here is written into the request, so it reaches the library.
    if (request.raviskSettingFile.empty()) {
        std::wstring found;
        if (FindNextToProgram(kUpdateSettingFile, found)) {
            request.raviskSettingFile = found;
        }
    }
    if (request.raviskSettingFile.empty()) {
        return true;
    }
    if (!IsReadableFile(request.raviskSettingFile)) {
        RecordMessage(message_code::update_setting_file_missing);
        return false;
    }
    std::wstring library;
    if (!FindNextToProgram(kUpdateLibrary, library)) {
        RecordMessage(message_code::update_library_missing);
        return false;
    }
    return true;
}

}  // namespace

bool CheckNewerVersionRequirements(CPropertyListW& request) {
    return CheckUninstallInformation(request) && CheckOnlineUpdate(request);
}
