/*
 * Copies a dictionary entry's base fields, checking the file name before the title, so a missing
 * title leaves the new file name already stored.
 */
#include "dic_data.h"

#include <new>

bool CDicDataW::CopyFrom(const CDicDataW& source) noexcept {
    try {
        if (!source.fileName || source.fileName->size() > kMaxFileNameChars) {
            return false;
        }
        fileName = source.fileName;
        if (!source.title) {
            return false;
        }
        title = source.title;
        listKind = source.listKind;
        isCommonFormat = source.isCommonFormat;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
