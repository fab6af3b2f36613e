// The input/output stream failure of the file proxy. The standard failure decorates its
// text with the error category's message; callers of the file proxy expect the text
// exactly as raised, so this failure answers what() with it unchanged.
#pragma once

#include <ios>
#include <string>

namespace velm_file_proxy {

class stream_failure : public std::ios_base::failure {
public:
    explicit stream_failure(const std::string& text) : std::ios_base::failure(text), text_(text) {}
    const char* what() const noexcept override { return text_.c_str(); }

private:
    std::string text_;
};

}  // namespace velm_file_proxy
