// The binding of host libraries up to version 22: ANSI texts under the plain names. Each
// text is converted into one of up to four buffers of 520 bytes that the binding keeps
// for its lifetime, the size the libraries of that generation were written against.
#pragma once

#include "dl_dll_generation.h"

#include <memory>

class CDLDllOld1 final : public CDLDllGeneration<char> {
public:
    static constexpr std::size_t kConversionBufferBytes = 520;

    // The first 23 entry points are always required; for versions above 20 the later
    // ones too. Older libraries may lack those, and calls through them are skipped.
    bool Bind(HMODULE module, int version) override;

protected:
    // None when a buffer cannot be had or a text does not convert into its buffer
    // (including a text whose ANSI form needs more than 519 bytes).
    std::optional<Texts> PrepareTexts(std::initializer_list<const wchar_t*> texts) override;

private:
    bool EnsureBuffers(std::size_t count) noexcept;
    static bool ConvertInto(const wchar_t* text, char* buffer) noexcept;

    std::array<std::unique_ptr<char[]>, kMaxTextArguments> buffers_;
};
