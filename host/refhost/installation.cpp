/*
 * Carries out a handed request by copying each dictionary list into its user folder and, where the
 * copy worked, adding it to the matching profile list or registering it as an electronic
 * dictionary. Installation runs the lists in a fixed order and keeps going after a failure,
 * recording it in one flag. It gathers an item for each dictionary handed. Only when nothing
 * failed and the request asks for it are those items passed on as uninstall information.
 */
#include "host_request.h"

#include "uninstall_information.h"
#include "user_lists.h"

#include "velm/paths/folders.h"
#include "velm/profile/product_item.h"

#include <windows.h>

namespace refhost {
namespace {

namespace folder_type = velm::paths::folder_type;
namespace item_kind = velm::profile::item_kind;

// A dictionary set number handed with the entry wins over the request's; without
// either the dictionary goes into the first set.
int SetOf(const HandedDictionary& dic, const HostRequest& request) {
    // Numbers 0 to 9 name a set, so number 3 gives set 3. Number -1 or 12 falls back to the
    // request's dicSetNo, and when that is -1 too, to set 1.
    if (dic.number >= 0 && dic.number <= 9) {
        return dic.number;
    }
    return request.dicSetNo >= 0 ? request.dicSetNo : 1;
}

// Copies the dictionary into the user folder of the type (created when missing) and
// returns its new full path; empty when that fails.
std::wstring CopyIntoUserFolder(const HostRequest& request, const HandedDictionary& dic, int type) {
    velm::paths::VelmFilePath target = velm::paths::folder_of_type(type, true);
    if (target.empty() || !target.append_component(dic.fileName)) {
        return L"";
    }
    const std::wstring source = request.sourceFolder + dic.fileName;
    // FALSE lets the copy replace a file already at the target. The source is the source folder
    // joined directly with the name, so the folder must already end in a backslash.
    return ::CopyFileW(source.c_str(), target.c_str(), FALSE) ? target.text() : L"";
}

class Installation {
public:
    Installation(int version, const HostRequest& request) : version_(version), request_(request) {}

    // The && runs the listing only when the copy succeeded. A failure clears ok_, yet the
    // remaining dictionaries are still tried.
    bool Run() {
        for (const auto& dic : request_.dics) {
            Place(dic, folder_type::user_dic, item_kind::dic) &&
                Note(AddToDictionarySet(version_, SetOf(dic, request_), folder_type::user_dic,
                                        dic.fileName, dic.title));
        }
        // These dictionaries are copied but listed in no profile.
        for (const auto& dic : request_.exmDics) {
            Place(dic, folder_type::user_dic, item_kind::dic);
        }
        for (const auto& dic : request_.abbDics) {
            Place(dic, folder_type::user_dar, item_kind::dar) &&
                Note(AddToAbbreviationData(version_, folder_type::user_dar, dic.fileName,
                                           dic.title));
        }
        for (const auto& dic : request_.acsDics) {
            Place(dic, folder_type::user_dic, item_kind::dsy) &&
                Note(AddToAssociationDictionaries(version_, folder_type::user_dic, dic.fileName,
                                                  dic.title));
        }
        for (const auto& dic : request_.drtDics) {
            // Electronic dictionaries are copied here rather than through Place so that the new
            // path can be registered. Their item is added even when the copy fails.
            const std::wstring path = CopyIntoUserFolder(request_, dic, folder_type::user_drt);
            Note(!path.empty()) && Note(AddElectronicDictionary(path, dic.title, dic.number));
            items_.push_back({folder_type::user_drt, dic.fileName, item_kind::drt, 0});
        }
        // Uninstall information is left only when every earlier step succeeded.
        if (ok_ && request_.useUninstaller) {
            Note(LeaveUninstallInformation(version_, request_, items_));
        }
        return ok_;
    }

private:
    bool Place(const HandedDictionary& dic, int type, int32_t kind) {
        // The item is noted before the copy, so a failed copy still appears among the items.
        items_.push_back({type, dic.fileName, kind, 0});
        return Note(!CopyIntoUserFolder(request_, dic, type).empty());
    }

    // ok_ only ever turns false. Returning done lets a caller chain the next step with &&.
    bool Note(bool done) {
        ok_ = ok_ && done;
        return done;
    }

    int version_;
    const HostRequest& request_;
    // Items accumulate on every call, so a second Run on the same object would list each one
    // twice.
    velm::profile::ProductItems items_;
    bool ok_ = true;
};

}  // namespace

bool PerformInstallation(int version, const HostRequest& request) {
    return Installation(version, request).Run();
}

}  // namespace refhost
