#include "roads.h"

#include "removal_dialog_road.h"
#include "removal_procedure.h"

int RunRemovalRoad(const ParsedCommandLine& parsed) {
    if (GetRunSettings().silentMode && !parsed.productId.empty()) {
        // The silent removal's code is the run's result as it stands; it records no message.
        return RemoveProductSilently(parsed.productId);
    }
    return RunRemovalDialog();
}
