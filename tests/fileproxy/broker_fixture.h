// The broker stand-in registered where the file proxy looks for it, a scratch folder in
// the served application-data folder, and the broker closed again when the test program
// ends (it outlives single tests, as it outlives the streams of a real process).
#pragma once

#include "velm/test/process_fixture.h"
#include "velm/test/registry_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velm::test {

inline constexpr wchar_t kVelmFolders[] = L"Software\\Orvane\\Velm\\SETUP\\Folder";
inline constexpr wchar_t kBrokerPolicy[] =
    L"SOFTWARE\\Microsoft\\Internet Explorer\\Low Rights\\ElevationPolicy\\"
    L"{8E14B6D2-0F9C-4A57-B3E1-6D2C95F07A38}";

// Registers the test's own folder (where VMFSVR34.EXE lies) as VELM 34's program folder
// and as the broker's AppPath.
class broker_registration {
public:
    broker_registration();

private:
    registry_sandbox sandbox_;
};

// A fresh folder under the user's application-data folder, removed with the object.
class served_scratch {
public:
    served_scratch();
    ~served_scratch();
    std::wstring file(const std::wstring& name) const { return path_ + name; }
    const std::wstring& path() const { return path_; }

private:
    std::wstring path_;
};

// Closes a running broker and waits for it to end.
void stop_broker();

// The broker's record of requests ("broker <message> -> <reply>"), next to it.
std::string broker_record();
void clear_broker_record();

}  // namespace velm::test
