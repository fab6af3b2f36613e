// Runs LEXCHECK.EXE from the binaries folder and keeps what it wrote, and reads its /JSON
// answer back with a small independent JSON reader.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace checker_test {

struct checker_output {
    std::optional<DWORD> exitCode;
    std::wstring text;  // standard output, UTF-8 decoded, CR LF turned into LF
};

// LEXCHECK.EXE with the arguments (as typed on a command line).
checker_output run_checker(const std::wstring& args);

// A parsed JSON value.
struct json {
    using array = std::vector<json>;
    using object = std::map<std::wstring, json>;
    std::variant<std::nullptr_t, bool, double, std::wstring, std::shared_ptr<array>,
                 std::shared_ptr<object>>
        value;

    bool is_null() const { return std::holds_alternative<std::nullptr_t>(value); }
    const json& operator[](const std::wstring& key) const;  // throws when missing
    const json& operator[](size_t index) const;             // throws when out of range
    size_t size() const;                                     // of an array
    double number() const { return std::get<double>(value); }
    bool boolean() const { return std::get<bool>(value); }
    const std::wstring& text() const { return std::get<std::wstring>(value); }
};

// Throws std::runtime_error on anything that is not one complete JSON value.
json parse_json(const std::wstring& text);

}  // namespace checker_test
