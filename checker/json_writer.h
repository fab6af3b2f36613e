// A small JSON text builder: objects, arrays, strings, numbers, booleans and null, written
// in order with the commas placed for the caller.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lexcheck {

class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    // The name of the next member of the open object.
    JsonWriter& Key(const std::wstring& name);
    JsonWriter& String(const std::wstring& value);
    JsonWriter& Number(long long value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();
    JsonWriter& OptionalString(const std::optional<std::wstring>& value);
    JsonWriter& OptionalNumber(const std::optional<long long>& value);

    // The text so far (UTF-16; the caller writes it out as UTF-8).
    const std::wstring& Text() const { return text_; }

private:
    void BeforeValue();

    std::wstring text_;
    std::vector<bool> needsComma_;  // one per open object or array
    bool afterKey_ = false;
};

// The text quoted and escaped as a JSON string.
std::wstring JsonQuoted(const std::wstring& value);

}  // namespace lexcheck
