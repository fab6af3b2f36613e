// The answers of the velmlib.dll and vmdelib.dll stand-ins (HKCU\Software\VelmTest\...)
// and the record of the calls they received (hostcalls.log next to them). Every test
// starts and ends without answers and without a record.
#pragma once

#include "velm/test/process_fixture.h"
#include "velm/test/registry_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace setup_test {

class standin_answers {
public:
    // `folder`: where the stand-ins lie (with a trailing backslash).
    explicit standin_answers(std::wstring folder = velm::test::bin_folder());
    ~standin_answers();

    // The installed versions vmdelib.dll reports, in its order, e.g. L"20,21,22".
    void installed(const std::wstring& versions);
    void display_name(int version, const std::wstring& name);
    // A switch of vmdelib.dll: "RefuseInterface", "RefuseCount", "FailFill".
    void vmdelib_switch(const std::wstring& name);
    // The number vmdelib.dll's count query reports, whatever is installed.
    void reported_count(int32_t count);

    // The calls both stand-ins received, in order, one per line.
    std::vector<std::string> calls() const;

private:
    std::wstring record_;
    velm::test::scoped_key vmdelib_;
    velm::test::scoped_key velmlib_;
};

}  // namespace setup_test
