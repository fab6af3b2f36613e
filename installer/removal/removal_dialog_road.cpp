#include "removal_dialog_road.h"

#include "message_list.h"
#include "product_record_store.h"
#include "removal_procedure.h"
#include "run_settings.h"
#include "vmlsunst_dlg.h"

int RunRemovalDialog() {
    GetRunSettings().removalTitle = true;
    if (!CheckRemovalRights()) {
        RecordMessage(message_code::removal_rights_needed);
        return 1;
    }
    if (IsOnMemoryDictionaryInUse()) {
        RecordMessage(message_code::on_memory_dictionary_in_use);
        return 1;
    }
    // Listing and removal go on whatever the consolidation achieved: records it could not
    // merge are still listed, each on its own. How the dialog was closed does not matter;
    // a dialog that could not be created at all is a failure, not a closed dialog.
    try {
        ProductRecordList records;
        ConsolidateProductRecords(records);
        CVmlsunstDlg dialog;
        if (dialog.DoModal() == -1) {
            RecordMessage(message_code::resources);
            return 1;
        }
    } catch (...) {
        RecordMessage(message_code::removal_failed);
        return 1;
    }
    return 0;
}
