/*
 * Reads a setup description file line by line into global items and version sections. Load and
 * LoadCollectingErrors both run ReadLines; they differ in collected_, which LineError checks to
 * either record message 6 and stop or note the fault and go on. ReadLines keeps one CElement under
 * construction: outside a section a line must be an opener or a non-dictionary item; inside, it is
 * an item or the closer, which moves the element into sections_ and starts a fresh one. Load
 * clears everything on failure, while LoadCollectingErrors keeps what was read.
 */
#include "setting_parser.h"

#include "file_access.h"
#include "message_list.h"

#include <windows.h>

#include <new>

namespace {

constexpr size_t kMaxDetailChars = 1023;  // plus terminator: 1024

bool IsComment(const std::wstring& line) { return !line.empty() && line.front() == L'!'; }

bool IsBlank(const std::wstring& line) {
    return line.find_first_not_of(L" \t") == std::wstring::npos;
}

// Message 6 naming the line: "line N: " and the line as read.
void RecordLineError(int lineNumber, const std::wstring& line) {
    // A detail over 1023 characters is cut; when the last kept character would be the high half of
    // a surrogate pair, one more is dropped so the text never ends in half a character.
    std::wstring detail = L"line " + std::to_wstring(lineNumber) + L": " + line;
    if (detail.size() > kMaxDetailChars) {
        detail.resize(IS_HIGH_SURROGATE(detail[kMaxDetailChars - 1]) ? kMaxDetailChars - 1
                                                                      : kMaxDetailChars);
    }
    RecordMessage(message_code::setting_file_invalid, kModeMessageBox, detail);
}

}  // namespace

// A std::bad_alloc anywhere in reading becomes message 1 and an empty parser.
bool CSettingParser::Load(const std::wstring& path) {
    Clear();
    bool loaded = false;
    try {
        CFileAccess file;
        if (!file.Open(path, false)) {
            RecordMessage(message_code::file_access_failed);
        } else {
            loaded = ReadLines(file);
        }
    } catch (const std::bad_alloc&) {
        RecordMessage(message_code::resources);
    }
    if (!loaded) {
        Clear();  // a partly read description is never used
    }
    return loaded;
}

bool CSettingParser::LoadCollectingErrors(const std::wstring& path,
                                          std::vector<SettingError>& errors) {
    Clear();
    errors.clear();
    CFileAccess file;
    if (!file.Open(path, false)) {
        return false;
    }
    // collected_ points at the caller's vector only while ReadLines runs; it is cleared before
    // rethrowing, so a later Load does not push into a vector the caller may have dropped.
    collected_ = &errors;
    try {
        ReadLines(file);
    } catch (...) {
        collected_ = nullptr;
        throw;
    }
    collected_ = nullptr;
    return true;
}

bool CSettingParser::LineError(int lineNumber, const std::wstring& line) {
    if (!collected_) {
        RecordLineError(lineNumber, line);
        return false;
    }
    collected_->push_back({lineNumber, line});
    return true;
}

bool CSettingParser::ReadLines(CFileAccess& file) {
    // `current` always holds the element being built; ReadInsideSection replaces it when a section
    // closes, which is why both readers take it by reference.
    auto current = std::make_unique<CElement>();
    int lineNumber = 0;
    bool restOfComment = false;  // the next piece continues a comment cut at the buffer
    for (;;) {
        const auto result = file.ReadLine(true);
        if (result == CFileAccess::ReadLineResult::kEnd) {
            break;
        }
        const std::wstring& line = file.Line();
        // A comment says nothing however long it is: it is skipped whole, as one line.
        const bool comment = restOfComment || IsComment(line);
        if (!restOfComment) {
            ++lineNumber;
        }
        // LineContinues tells whether this piece was cut at the buffer; only comments are followed
        // across pieces.
        restOfComment = comment && file.LineContinues();
        if (comment) {
            continue;
        }
        // A line that does not fit is reported rather than taken for the end of the file:
        // everything after it would otherwise be lost without a word.
        if (result == CFileAccess::ReadLineResult::kTooLong) {
            LineError(lineNumber, line);
            return false;
        }
        // Blank means nothing but spaces and tabs, or nothing at all.
        if (IsBlank(line)) {
            continue;
        }
        const bool read = current->IsOpen() ? ReadInsideSection(current, line)
                                            : ReadOutsideSection(current, line);
        // When collecting, LineError returns true and the faulty line is simply left out.
        if (!read && !LineError(lineNumber, line)) {
            return false;
        }
    }
    if (current->IsOpen()) {
        if (collected_) {
            collected_->push_back({0, std::wstring()});
        } else {
            RecordMessage(message_code::setting_file_invalid);
        }
        return false;
    }
    return true;
}

bool CSettingParser::ReadOutsideSection(std::unique_ptr<CElement>& current, const std::wstring& line) {
    if (const auto condition = ReadSectionOpener(line)) {
        current->Open(*condition);
        return true;
    }
    auto item = std::make_unique<CItem>();
    if (!item->Read(line) || IsDictionaryKind(item->GetKind())) {
        return false;
    }
    globalItems_.push_back(std::move(item));
    return true;
}

bool CSettingParser::ReadInsideSection(std::unique_ptr<CElement>& current, const std::wstring& line) {
    // The closer must match exactly; with blanks around it the line goes on to CItem::Read, which
    // rejects it as it starts with "<".
    if (line == kSectionCloser) {
        current->Close();
        sections_.push_back(std::move(current));
        current = std::make_unique<CElement>();
        return true;
    }
    // A "</..." line that is not the exact closer falls through to CItem::Read, which rejects any
    // line starting with "<".
    if (line.starts_with(L'<') && !line.starts_with(L"</")) {
        return false;  // sections do not nest
    }
    auto item = std::make_unique<CItem>();
    if (!item->Read(line)) {
        return false;
    }
    current->AddItem(std::move(item));
    return true;
}

void CSettingParser::Clear() {
    sections_.clear();
    globalItems_.clear();
}
