// The binding of host libraries from version 23 on: UTF-16 texts under the W names, and
// every one of the 33 entry points required.
#pragma once

#include "dl_dll_generation.h"

class CDLDllCur final : public CDLDllGeneration<wchar_t> {
public:
    bool Bind(HMODULE module, int version) override;

protected:
    std::optional<Texts> PrepareTexts(std::initializer_list<const wchar_t*> texts) override;
};
