// A header file in a scratch folder with a file accessor over it, for the byte-layer tests.
#pragma once

#include "velm/common_file_header/file_accessor.h"
#include "velm/test/header_builder.h"
#include "velm/test/process_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velm::test {

class header_file : public ::testing::Test {
protected:
    scratch_folder folder_{L"dh"};
    int files_ = 0;
    std::wstring path_ = folder_.file(L"h.dic");

    // Writes the header (the first length bytes of it) and opens an accessor over it.
    std::unique_ptr<common_file_header::file_accessor> open(
        const header_builder& header, bool read_only = false,
        std::uint32_t length = header_builder::header_size) {
        header.write(path_, length);
        return reopen(read_only);
    }
    std::unique_ptr<common_file_header::file_accessor> reopen(bool read_only = false) {
        auto accessor = std::make_unique<common_file_header::file_accessor>();
        EXPECT_TRUE(accessor->open(path_, read_only));
        return accessor;
    }
    // Moves on to a new file name, so files still held open by earlier accessors stay.
    void fresh_path() { path_ = folder_.file(L"h" + std::to_wstring(++files_) + L".dic"); }
    std::vector<std::uint8_t> raw() const {
        const std::string bytes = read_file(path_).value_or("");
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    std::vector<std::uint8_t> raw(std::uint32_t offset, std::uint32_t size) const {
        const std::vector<std::uint8_t> all = raw();
        return std::vector<std::uint8_t>(all.begin() + offset, all.begin() + offset + size);
    }
};

}  // namespace velm::test
