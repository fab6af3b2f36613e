// Loads the version-21 host library from wherever it is found and asks it for the
// authority check, in a process of its own, so a test can choose what lies next to the
// program. Exit code: 201 allowed, 200 refused, else the code of the message recorded.
#include "host_library.h"

#include "message_list.h"

int main() {
    HostLibraryList list;
    if (!list.GetOrLoad(21)) {
        const auto last = GetRecordedMessage(kLastRecord);
        return last ? last->code : 99;
    }
    return list.CheckAdminAuthority(21, true) ? 201 : 200;
}
