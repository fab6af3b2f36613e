#include "dl_dll_old1.h"

#include "velm/text.h"

#include <cstring>
#include <new>

namespace {

// Required by every library of the generation: GetDicSetNo through SetLocalDistributorDir.
constexpr int kAlwaysRequired = static_cast<int>(velmdl_slot::SetLocalDistributorDir) + 1;
// Libraries of versions above this one have every entry point.
constexpr int kLastVersionWithOptionalEntries = 20;

}  // namespace

bool CDLDllOld1::Bind(HMODULE module, int version) {
    ResolveAll(module, kVelmdlAnsiNames);
    const int required = version > kLastVersionWithOptionalEntries ? kVelmdlEntryCount : kAlwaysRequired;
    bool complete = true;
    for (int slot = 0; slot < required; ++slot) {
        complete = complete && Has(static_cast<velmdl_slot>(slot));
    }
    SetBound(complete);
    return complete;
}

std::optional<CDLDllOld1::Texts> CDLDllOld1::PrepareTexts(std::initializer_list<const wchar_t*> texts) {
    if (texts.size() > buffers_.size() || !EnsureBuffers(texts.size())) {
        return std::nullopt;
    }
    Texts converted{};
    std::size_t i = 0;
    for (const wchar_t* text : texts) {
        if (text) {
            if (!ConvertInto(text, buffers_[i].get())) {
                return std::nullopt;
            }
            converted[i] = buffers_[i].get();
        }
        ++i;
    }
    return converted;
}

bool CDLDllOld1::EnsureBuffers(std::size_t count) noexcept {
    for (std::size_t i = 0; i < count; ++i) {
        if (!buffers_[i]) {
            buffers_[i].reset(new (std::nothrow) char[kConversionBufferBytes]);
            if (!buffers_[i]) {
                return false;
            }
        }
    }
    return true;
}

bool CDLDllOld1::ConvertInto(const wchar_t* text, char* buffer) noexcept {
    try {
        const std::wstring_view wide(text);
        const std::string ansi = velm::narrow(wide);
        // An empty result of a non-empty text is a failed conversion; a result that leaves
        // no room for the terminator does not fit the library's buffer.
        if ((ansi.empty() && !wide.empty()) || ansi.size() >= kConversionBufferBytes) {
            return false;
        }
        std::memcpy(buffer, ansi.c_str(), ansi.size() + 1);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
