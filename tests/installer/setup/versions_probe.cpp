// Asks for the installed versions once, in a process of its own, so a test can choose
// which libraries lie next to it. Exit code: 200 + the number of versions on success,
// else the code of the message recorded, or 99 when none was.
//
// With the argument "choose" it lets SelectVersion ask among versions 20 and 21 instead.
// The probe carries no dialog templates, so the choice dialog cannot be created. Exit
// code: the chosen version, else the code of the message recorded, or 99 when none was.
#include "installed_versions.h"
#include "select_version.h"

#include "message_list.h"
#include "run_settings.h"

#include <cstring>
#include <vector>

namespace {

int LastMessageCode() {
    const auto last = GetRecordedMessage(kLastRecord);
    return last ? last->code : 99;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "choose") == 0) {
        const int chosen = SelectVersion(VERSION_ASK, {20, 21});
        return chosen >= 0 ? chosen : LastMessageCode();
    }
    std::vector<VMDELIB_VERSION_ENTRY> versions;
    if (GetInstalledVersions(versions)) {
        return 200 + static_cast<int>(versions.size());
    }
    return LastMessageCode();
}
