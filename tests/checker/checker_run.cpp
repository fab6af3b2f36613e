/*
 * Starts LEXCHECK.EXE from the program folder with its standard output and error sent to a fresh
 * temporary file, waits for it, then reads the file back as UTF-8 text with carriage returns
 * dropped. The json accessors reach into the variant with std::get, so asking a value for the
 * wrong kind throws std::bad_variant_access. A private reader walks the text with one cursor, and
 * parse_json turns a failed number conversion into std::runtime_error.
 */
#include "checker_run.h"

#include "velm/module_path.h"
#include "velm/text.h"
#include "velm/unique_resource.h"

#include <stdexcept>

namespace checker_test {

// The exit code stays empty when the program cannot start or outruns the wait; an output file that
// cannot be made or reopened throws.
checker_output run_checker(const std::wstring& args) {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    // A name of its own per run: Wine may hold the last run's handle a little longer.
    static int runs = 0;
    // The process id and the static counter keep names apart, e.g. lexcheck_out_4242_3.txt for the
    // third run in process 4242.
    const std::wstring outPath = std::wstring(temp) + L"lexcheck_out_" +
                                 std::to_wstring(::GetCurrentProcessId()) + L"_" +
                                 std::to_wstring(++runs) + L".txt";
    // Inheritable so the child gets this handle as its output; CreateProcessW must be told to
    // inherit handles as well.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    checker_output result;
    {
        // The inner scope closes this writing handle and the process handles before the file is
        // opened again for reading.
        velm::unique_file out(::CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                            &inherit, CREATE_ALWAYS, 0, nullptr));
        if (!out) {
            throw std::runtime_error("no file for the checker's output: " +
                                     std::to_string(::GetLastError()));
        }
        // Without a program folder the bare name is used, which CreateProcessW resolves against
        // the current directory.
        const std::wstring program = velm::program_folder().value_or(L"") + L"LEXCHECK.EXE";
        // Only the program path is quoted; args go in as typed. The buffer is non-const because
        // CreateProcessW may write into it.
        std::wstring commandLine = L"\"" + program + L"\" " + args;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = out.get();
        startup.hStdError = out.get();
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        PROCESS_INFORMATION process{};
        if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                              CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
            return result;
        }
        velm::unique_handle processHandle(process.hProcess);
        velm::unique_handle threadHandle(process.hThread);
        // Two minutes at most; a program still running then is terminated with code 99 and no exit
        // code is reported.
        if (::WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0) {
            DWORD code = 0;
            ::GetExitCodeProcess(process.hProcess, &code);
            result.exitCode = code;
        } else {
            ::TerminateProcess(process.hProcess, 99);
        }
    }
    velm::unique_file in(::CreateFileW(outPath.c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                       OPEN_EXISTING, 0, nullptr));
    if (!in) {
        throw std::runtime_error("the checker's output cannot be read back: " +
                                 std::to_string(::GetLastError()));
    }
    std::string bytes(::GetFileSize(in.get(), nullptr), '\0');
    DWORD read = 0;
    ::ReadFile(in.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    in.reset();
    ::DeleteFileW(outPath.c_str());
    // Each CR is dropped, so "a\r\nb" comes back as "a\nb".
    for (const wchar_t c : velm::widen(bytes, velm::cp_utf8)) {
        if (c != L'\r') {
            result.text += c;
        }
    }
    return result;
}

const json& json::operator[](const std::wstring& key) const {
    const auto& members = *std::get<std::shared_ptr<object>>(value);
    const auto found = members.find(key);
    if (found == members.end()) {
        throw std::runtime_error("missing member " + velm::narrow(key, velm::cp_utf8));
    }
    return found->second;
}

const json& json::operator[](size_t index) const {
    return std::get<std::shared_ptr<array>>(value)->at(index);
}

size_t json::size() const { return std::get<std::shared_ptr<array>>(value)->size(); }

namespace {

// Holds a reference to the text, which must outlive it; the cursor at_ only moves forward.
class reader {
public:
    explicit reader(const std::wstring& text) : text_(text) {}

    // The whole text must be one value: "1 2" fails with "text after the value".
    json document() {
        json result = value();
        skip_blanks();
        if (at_ != text_.size()) {
            fail("text after the value");
        }
        return result;
    }

private:
    [[noreturn]] void fail(const char* what) { throw std::runtime_error(what); }

    void skip_blanks() {
        while (at_ < text_.size() && std::wstring(L" \t\r\n").find(text_[at_]) != std::wstring::npos) {
            ++at_;
        }
    }

    bool take(wchar_t c) {
        skip_blanks();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // No blanks are skipped here, as value() already did. Only the prefix is matched, so "truex"
    // leaves x for whoever reads next to refuse.
    bool take_word(const wchar_t* word) {
        const std::wstring w = word;
        if (text_.compare(at_, w.size(), w) == 0) {
            at_ += w.size();
            return true;
        }
        return false;
    }

    json value() {
        skip_blanks();
        if (at_ >= text_.size()) {
            fail("unexpected end");
        }
        const wchar_t c = text_[at_];
        if (c == L'{') return object_value();
        if (c == L'[') return array_value();
        if (c == L'"') return json{string_value()};
        if (take_word(L"true")) return json{true};
        if (take_word(L"false")) return json{false};
        if (take_word(L"null")) return json{nullptr};
        return number_value();
    }

    // The opening brace is taken here because value() only looked at it. A repeated key keeps its
    // last value.
    json object_value() {
        auto members = std::make_shared<json::object>();
        take(L'{');
        if (!take(L'}')) {
            do {
                skip_blanks();
                const std::wstring key = string_value();
                if (!take(L':')) fail("missing colon");
                (*members)[key] = value();
            } while (take(L','));
            if (!take(L'}')) fail("unclosed object");
        }
        return json{members};
    }

    // A trailing comma sends "]" to number_value, so "[1,]" ends as "not a number".
    json array_value() {
        auto items = std::make_shared<json::array>();
        take(L'[');
        if (!take(L']')) {
            do {
                items->push_back(value());
            } while (take(L','));
            if (!take(L']')) fail("unclosed array");
        }
        return json{items};
    }

    std::wstring string_value() {
        if (at_ >= text_.size() || text_[at_] != L'"') fail("string expected");
        ++at_;
        std::wstring s;
        while (at_ < text_.size() && text_[at_] != L'"') {
            wchar_t c = text_[at_++];
            if (c < 0x20) fail("raw control character in string");
            if (c == L'\\') {
                if (at_ >= text_.size()) fail("cut escape");
                const wchar_t e = text_[at_++];
                // The two strings run in parallel: the escape's position in plain picks the
                // character in meant, so n at index 5 gives a line feed.
                const std::wstring plain = L"\"\\/bfnrt";
                const std::wstring meant = L"\"\\/\b\f\n\r\t";
                if (e == L'u') {
                    // Four units make one UTF-16 unit, so a surrogate pair needs two escapes; text
                    // with no hex digit throws std::invalid_argument.
                    c = static_cast<wchar_t>(std::stoul(text_.substr(at_, 4), nullptr, 16));
                    at_ += 4;
                } else if (plain.find(e) != std::wstring::npos) {
                    c = meant[plain.find(e)];
                } else {
                    fail("bad escape");
                }
            }
            s += c;
        }
        if (at_ >= text_.size()) fail("unclosed string");
        ++at_;
        return s;
    }

    json number_value() {
        size_t used = 0;
        // std::stod skips leading white space and takes forms JSON lacks, such as hexadecimal or
        // inf; values beyond double's range throw std::out_of_range, which parse_json passes on.
        const double n = std::stod(text_.substr(at_), &used);
        at_ += used;
        return json{n};
    }

    const std::wstring& text_;
    size_t at_ = 0;
};

}  // namespace

json parse_json(const std::wstring& text) {
    try {
        return reader(text).document();
    } catch (const std::invalid_argument&) {
        throw std::runtime_error("not a number");
    }
}

}  // namespace checker_test
