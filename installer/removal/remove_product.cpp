/*
 * Takes the record's items out of both hives' profiles and the common registrations, then deletes
 * its files; with no items only the files go.
 */
#include "removal_procedure.h"

#include "velm/profile/dictionary_storage.h"

bool RemoveProduct(const ProductRecord& record) {
    if (!record.items.empty()) {
        if (!velm::profile::RemoveFromProfiles(HKEY_LOCAL_MACHINE, record.items) ||
            !velm::profile::RemoveFromProfiles(HKEY_CURRENT_USER, record.items) ||
            !velm::profile::RemoveCommonRegistrations(record.items)) {
            return false;
        }
    }
    return DeleteProductFiles(record);
}
