#include "road_package.h"

#include "velm/test/header_builder.h"
#include "velm/test/window_driver.h"
#include "velm/text.h"

#include <algorithm>
#include <chrono>

namespace road_test {
namespace {

using namespace velm::test;
using namespace std::chrono_literals;

const std::wstring kAnswers = L"Software\\VelmTest\\";
constexpr int kVersionList = 1003;    // the version dialog's list box
constexpr int kAgreementText = 1000;  // the agreement dialog's text box

// LB_GETTEXTLEN counts without the terminator, so the buffer gets one extra slot for the NUL that
// LB_GETTEXT writes, and resizing to the returned length drops it again; a row "21" gets a 3-slot
// buffer cut back to 2.
std::vector<std::wstring> ListBoxRows(HWND list) {
    std::vector<std::wstring> rows;
    const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::wstring row(static_cast<size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
        row.resize(static_cast<size_t>(
            ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(row.data()))));
        rows.push_back(row);
    }
    return rows;
}

// Answers one window of the run as a user would and notes what it was.
void Answer(HWND window, int agreementButton, road_run& run) {
    // The version list is tested first, then the agreement text, then a message box; any other
    // window is simply closed.
    if (HWND list = ::GetDlgItem(window, kVersionList)) {
        run.versionRows = ListBoxRows(list);
        press_button(window, IDOK);
    } else if (::GetDlgItem(window, kAgreementText)) {
        run.agreementShown = true;
        press_button(window, agreementButton);
    } else if (auto box = read_message_box(window)) {
        run.boxes.push_back(box->text);
        dismiss_message_box(window);
    } else {
        close_window(window);
    }
    // Waits up to five seconds for the window to go before the caller's polling loop looks at the
    // windows again.
    wait_until_closed(window, 5s);
}

// A file name with a folder part gets its folder first.
std::wstring Prepared(const scratch_folder& package, const std::wstring& name) {
    // Only the last backslash counts and one folder level is made: for L"DIC\\A.DIC" the folder
    // DIC is created; a failure because it already exists is ignored.
    const size_t slash = name.rfind(L'\\');
    if (slash != std::wstring::npos) {
        ::CreateDirectoryW(package.file(name.substr(0, slash)).c_str(), nullptr);
    }
    return package.file(name);
}

}  // namespace

// package_ is declared first, so the folder exists before the answer keys are opened and the three
// files are copied in.
road_package::road_package()
    : vmdelibAnswers_(HKEY_CURRENT_USER, kAnswers + L"vmdelib"),
      velmlibAnswers_(HKEY_CURRENT_USER, kAnswers + L"velmlib"),
      velmdlAnswers_(HKEY_CURRENT_USER, kAnswers + L"velmdl") {
    for (const wchar_t* name : {L"LEXINST.EXE", L"velmlib.dll", L"vmdelib.dll"}) {
        package_.copy_from_bin(name);
    }
}

road_package::~road_package() = default;

void road_package::installed(const std::wstring& versions) {
    write_string(HKEY_CURRENT_USER, kAnswers + L"vmdelib", L"Versions", versions);
}

void road_package::host_library(int version) {
    package_.copy_from_bin(version >= 23 ? L"velmdl_wide.dll" : L"velmdl_ansi.dll",
                           L"VELM" + std::to_wstring(version) + L"DL.DLL");
}

void road_package::host_answer(const std::wstring& name, const std::wstring& list) {
    write_string(HKEY_CURRENT_USER, kAnswers + L"velmdl", name, list);
}

// Same key as the string overload, stored as a DWORD value instead.
void road_package::host_answer(const std::wstring& name, uint32_t value) {
    write_dword(HKEY_CURRENT_USER, kAnswers + L"velmdl", name, value);
}

// Every line, the last included, ends with CR LF; the bytes are written unchanged, so callers pass
// text already in the ANSI code page.
void road_package::setup(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    write_file(package_.file(L"SETUP.INI"), text);
}

// dic, dar and drt all start from the same header and differ only in the fields they set before
// writing.
void road_package::dic(const std::wstring& name, uint8_t formatCode, const std::wstring& title) {
    dic_family_header().u8(19, formatCode).sjis(64, 64, title).write(Prepared(package_, name));
}

void road_package::dar(const std::wstring& name, uint16_t type, const std::wstring& title) {
    dic_family_header()
        .sjis(8, 8, L"DAR3")
        .u16(816, type)
        .sjis(64, 64, title)
        .write(Prepared(package_, name));
}

void road_package::drt(const std::wstring& name, uint16_t value, const std::wstring& title) {
    dic_family_header().u16(774, value).sjis(64, 64, title).write(Prepared(package_, name));
}

void road_package::file(const std::wstring& name, const std::string& bytes) {
    write_file(Prepared(package_, name), bytes);
}

// Deleting an old log first means a log found afterwards was written by this run.
road_run road_package::run(const std::wstring& args, int agreementButton) {
    road_run run;
    ::DeleteFileW(package_.file(L"log.txt").c_str());
    child_process process(package_.file(L"LEXINST.EXE"), args, package_.path());
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // wait returns the exit code once the process has ended; on reaching the deadline exitCode
    // stays empty.
    while (!(run.exitCode = process.wait(20ms)) && std::chrono::steady_clock::now() < deadline) {
        for (HWND window : visible_windows(process.id())) {
            Answer(window, agreementButton, run);
        }
    }
    // The first 20 bytes are the time stamp; a log of 20 bytes or fewer leaves log empty.
    if (const auto log = read_file(package_.file(L"log.txt")); log && log->size() > 20) {
        run.log = velm::widen(log->substr(20), velm::cp_shift_jis);
    }
    return run;
}

std::vector<std::string> road_package::calls() const {
    std::vector<std::string> lines;
    const std::string text = read_file(package_.file(L"hostcalls.log")).value_or("");
    size_t start = 0;
    // Only lines ended by CR LF are kept: "a\r\nb\r\nc" gives {"a", "b"}, and a missing log gives
    // none.
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

bool holds_in_order(const std::vector<std::string>& calls, const std::vector<std::string>& lines) {
    auto at = calls.begin();
    for (const auto& line : lines) {
        // Each search starts just after the previous match, so a repeated wanted line needs its
        // own occurrence: {"A","B","A"} holds {"A","A"} but not {"B","B"}; an empty list always
        // holds.
        at = std::find(at, calls.end(), line);
        if (at == calls.end()) {
            return false;
        }
        ++at;
    }
    return true;
}

std::vector<std::string> calls_starting(const std::vector<std::string>& calls,
                                        const std::string& prefix) {
    std::vector<std::string> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return found;
}

}  // namespace road_test
