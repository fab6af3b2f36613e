#include "drt_registrations_key.h"

#include "velm/unique_resource.h"

#include <windows.h>

namespace {

constexpr wchar_t kDrtRegistrationsKey[] = L"Software\\Orvane\\VELM\\DRT\\1.0";

}  // namespace

// A plain create through the key holder: it opens the key where it exists.
bool OpenOrCreateDrtRegistrationsKey() {
    velm::unique_key key;
    const LSTATUS status = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kDrtRegistrationsKey, 0, nullptr,
                                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                             key.put(), nullptr);
    return status == ERROR_SUCCESS;
}
