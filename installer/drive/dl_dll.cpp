/*
 * Fills the entry-point table by name lookup, unbinding first so that Entry yields null until
 * SetBound is called.
 */
#include "dl_dll.h"

#include "velm/proc_address.h"

void CDLDll::ResolveAll(HMODULE module, const char* const (&names)[kVelmdlEntryCount]) {
    bound_ = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entries_[i] = velm::proc_address<EntryPoint>(module, names[i]);
    }
}
