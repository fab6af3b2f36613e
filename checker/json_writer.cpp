/*
 * Builds JSON text incrementally in a wide string. Each Begin call pushes a flag onto needsComma_
 * and each End call pops it, so the calls must nest like the output. BeforeValue runs before every
 * key and every value. It uses the innermost flag to put a comma between members, and the
 * afterKey_ flag to keep one out between a key and its value.
 */
#include "json_writer.h"

#include <cwchar>

namespace lexcheck {

std::wstring JsonQuoted(const std::wstring& value) {
    std::wstring quoted = L"\"";
    for (const wchar_t c : value) {
        switch (c) {
            case L'"': quoted += L"\\\""; break;
            case L'\\': quoted += L"\\\\"; break;
            case L'\n': quoted += L"\\n"; break;
            case L'\r': quoted += L"\\r"; break;
            case L'\t': quoted += L"\\t"; break;
            default:
                if (c < 0x20) {
                    wchar_t escape[8];
                    std::swprintf(escape, 8, L"\\u%04x", static_cast<unsigned>(c));
                    quoted += escape;
                } else {
                    quoted += c;
                }
        }
    }
    return quoted + L"\"";
}

void JsonWriter::BeforeValue() {
    // The value right after a key belongs to it and takes no comma.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // At top level no container is open, so no comma is written. Inside a container, the first
    // member only sets the flag and each later one is preceded by a comma.
    if (!needsComma_.empty()) {
        if (needsComma_.back()) {
            text_ += L',';
        }
        needsComma_.back() = true;
    }
}

JsonWriter& JsonWriter::BeginObject() {
    BeforeValue();
    text_ += L'{';
    needsComma_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndObject() {
    // Pops the flag the matching BeginObject pushed, so each EndObject must follow its own
    // BeginObject.
    needsComma_.pop_back();
    text_ += L'}';
    return *this;
}

JsonWriter& JsonWriter::BeginArray() {
    BeforeValue();
    text_ += L'[';
    needsComma_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::EndArray() {
    needsComma_.pop_back();
    text_ += L']';
    return *this;
}

JsonWriter& JsonWriter::Key(const std::wstring& name) {
    // Keys go through BeforeValue too, so a member's key gets the comma and its value does not.
    BeforeValue();
    text_ += JsonQuoted(name) + L':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(const std::wstring& value) {
    BeforeValue();
    text_ += JsonQuoted(value);
    return *this;
}

JsonWriter& JsonWriter::Number(long long value) {
    BeforeValue();
    text_ += std::to_wstring(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? L"true" : L"false";
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    text_ += L"null";
    return *this;
}

JsonWriter& JsonWriter::OptionalString(const std::optional<std::wstring>& value) {
    return value ? String(*value) : Null();
}

JsonWriter& JsonWriter::OptionalNumber(const std::optional<long long>& value) {
    return value ? Number(*value) : Null();
}

}  // namespace lexcheck
