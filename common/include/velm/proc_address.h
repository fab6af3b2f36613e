// Entry points looked up at run time, for functions that older systems lack or that live
// in libraries loaded only when needed.
#pragma once

#include <windows.h>

namespace velm {

// The export as a pointer of the given function type, or null. The detour through a
// plain function pointer type is the sanctioned way to change a function pointer's type.
template <typename Function>
Function proc_address(HMODULE module, const char* name) {
    if (module == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

}  // namespace velm
