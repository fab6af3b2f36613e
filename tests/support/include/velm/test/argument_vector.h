// An argument vector as a Windows program receives it, for calling a program's entry
// logic in-process: the program's name first, then the arguments.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velm::test {

class argument_vector {
public:
    explicit argument_vector(std::vector<std::wstring> args,
                             std::wstring program = L"LEXINST.EXE") {
        texts_.reserve(args.size() + 1);
        texts_.push_back(std::move(program));
        for (auto& a : args) {
            texts_.push_back(std::move(a));
        }
        for (const auto& t : texts_) {
            pointers_.push_back(t.c_str());
        }
    }
    // The pointers point into this object's own texts.
    argument_vector(const argument_vector&) = delete;
    argument_vector& operator=(const argument_vector&) = delete;

    int argc() const { return static_cast<int>(pointers_.size()); }
    const wchar_t* const* argv() const { return pointers_.data(); }

private:
    std::vector<std::wstring> texts_;
    std::vector<const wchar_t*> pointers_;
};

}  // namespace velm::test
