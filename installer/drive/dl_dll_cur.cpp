#include "dl_dll_cur.h"

#include <algorithm>

// This generation looks up the wide names, ignores the version, and is bound only when every slot
// resolves.
bool CDLDllCur::Bind(HMODULE module, int) {
    ResolveAll(module, kVelmdlWideNames);
    bool complete = true;
    for (int slot = 0; slot < kVelmdlEntryCount; ++slot) {
        complete = complete && Has(static_cast<velmdl_slot>(slot));
    }
    SetBound(complete);
    return complete;
}

// Copies at most the array's capacity of pointers; unused slots stay null and any extras are
// dropped.
std::optional<CDLDllCur::Texts> CDLDllCur::PrepareTexts(std::initializer_list<const wchar_t*> texts) {
    Texts passed{};
    std::copy_n(texts.begin(), std::min(texts.size(), passed.size()), passed.begin());
    return passed;
}
