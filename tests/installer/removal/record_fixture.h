// A clean DUS key for each test, and records written into it the way installations
// write them.
#pragma once

#include "velm/test/registry_fixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace removal_test {

// The paths as the tests spell them, independently of the library.
inline const std::wstring velm_path = L"Software\\Orvane\\VELM";
// Each record is a subkey of this DUS key, named after the record.
inline const std::wstring dus_path = L"Software\\Orvane\\VELM\\DUS";

// For example, "k0000001" gives "Software\\Orvane\\VELM\\DUS\\k0000001" under HKEY_LOCAL_MACHINE.
inline std::wstring record_path(const std::wstring& name) { return dus_path + L"\\" + name; }

inline void write_record(const std::wstring& name, const std::wstring& id,
                         const std::wstring& product_name, const std::wstring& date,
                         const std::vector<std::wstring>& items) {
    const std::wstring key = record_path(name);
    velm::test::write_string(HKEY_LOCAL_MACHINE, key, L"ProductID", id);
    velm::test::write_string(HKEY_LOCAL_MACHINE, key, L"ProductName", product_name);
    // An empty date writes no Date value at all, so a test can make a record that has no date.
    if (!date.empty()) {
        velm::test::write_string(HKEY_LOCAL_MACHINE, key, L"Date", date);
    }
    // Items are numbered from 1. Items {a, b} become Data1=a and Data2=b.
    for (std::size_t i = 0; i < items.size(); ++i) {
        velm::test::write_string(HKEY_LOCAL_MACHINE, key, L"Data" + std::to_wstring(i + 1),
                                 items[i]);
    }
}

inline void write_multi(const std::wstring& name, const std::wstring& value,
                        const std::wstring& block) {
    // Only block.size() characters are written, so the block must hold its own separating and
    // closing nulls.
    const auto* p = reinterpret_cast<const uint8_t*>(block.data());
    velm::test::write_raw(HKEY_LOCAL_MACHINE, record_path(name), value, REG_MULTI_SZ,
                          std::vector<uint8_t>(p, p + block.size() * sizeof(wchar_t)));
}

class DusKey : public ::testing::Test {
protected:
    // Each test gets its own sandbox over the DUS key under HKEY_LOCAL_MACHINE.
    velm::test::registry_sandbox dus_{{{HKEY_LOCAL_MACHINE, dus_path}}};
};

}  // namespace removal_test
