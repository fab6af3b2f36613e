#include "standin_fixture.h"

#include <windows.h>

namespace setup_test {
namespace {

const std::wstring kVmdelibKey = L"Software\\VelmTest\\vmdelib";
const std::wstring kVelmlibKey = L"Software\\VelmTest\\velmlib";

}  // namespace

standin_answers::standin_answers(std::wstring folder)
    : record_(folder + L"hostcalls.log"),
      vmdelib_(HKEY_CURRENT_USER, kVmdelibKey),
      velmlib_(HKEY_CURRENT_USER, kVelmlibKey) {
    // The record is deleted before any test runs, so calls() returns only the calls made while
    // this fixture lives. If there is no file to delete, the failure is ignored.
    DeleteFileW(record_.c_str());
}

standin_answers::~standin_answers() { DeleteFileW(record_.c_str()); }

void standin_answers::installed(const std::wstring& versions) {
    velm::test::write_string(HKEY_CURRENT_USER, kVmdelibKey, L"Versions", versions);
}

void standin_answers::display_name(int version, const std::wstring& name) {
    velm::test::write_string(HKEY_CURRENT_USER, kVmdelibKey, L"Name" + std::to_wstring(version), name);
}

void standin_answers::vmdelib_switch(const std::wstring& name) {
    velm::test::write_dword(HKEY_CURRENT_USER, kVmdelibKey, name, 1);
}

void standin_answers::reported_count(int32_t count) {
    // A negative count is stored as its two's-complement DWORD, so -1 is written as 0xFFFFFFFF.
    velm::test::write_dword(HKEY_CURRENT_USER, kVmdelibKey, L"Count", static_cast<uint32_t>(count));
}

std::vector<std::string> standin_answers::calls() const {
    std::vector<std::string> lines;
    const std::string text = velm::test::read_file(record_).value_or("");
    size_t start = 0;
    // Only lines that end in CRLF are returned, so a trailing fragment with no line end is
    // dropped. For example, "a\r\nb" gives {"a"}, and a missing record gives an empty vector.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

}  // namespace setup_test
