// Asks for the installed versions once, in a process of its own, so a test can choose
// which libraries lie next to it. Exit code: 200 + the number of versions on success,
// else the code of the message recorded, or 99 when none was.
#include "installed_versions.h"

#include "message_list.h"

#include <vector>

int main() {
    std::vector<VMDELIB_VERSION_ENTRY> versions;
    if (GetInstalledVersions(versions)) {
        return 200 + static_cast<int>(versions.size());
    }
    const auto last = GetRecordedMessage(kLastRecord);
    return last ? last->code : 99;
}
