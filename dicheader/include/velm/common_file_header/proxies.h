// Proxies between a field and the file: they decide which bytes a field access really
// touches and how they are transformed on the way.
#pragma once

#include "velm/common_file_header/data_accessor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace velm::common_file_header {

// Passes every access through unchanged.
class data_access_proxy : public data_accessor {
public:
    explicit data_access_proxy(data_accessor& target) : target_(target) {}
    bool read(void* buffer, std::uint32_t offset, std::uint32_t size) override;
    bool write(const void* buffer, std::uint32_t offset, std::uint32_t size) override;
    bool query_access(bool& can_read, bool& can_write) override;

private:
    data_accessor& target_;
};

// The protected area 768..1023 of a DIC header, enciphered with the header's area key.
// Keeps a plain copy of the whole area; every write stores the whole area again.
class velmdic_password_protected_area_accessor_impl : public data_accessor {
public:
    static constexpr std::uint32_t area_offset = 768;
    static constexpr std::uint32_t area_size = 256;
    static constexpr std::uint32_t key_size = 8;

    velmdic_password_protected_area_accessor_impl(data_accessor& target,
                                                  const std::array<std::uint8_t, key_size>& key)
        : target_(target), key_(key) {}
    // Throw std::runtime_error when the platform's digest fails.
    bool read(void* buffer, std::uint32_t offset, std::uint32_t size) override;
    bool write(const void* buffer, std::uint32_t offset, std::uint32_t size) override;
    bool query_access(bool& can_read, bool& can_write) override;

private:
    bool load();
    void transform(std::uint8_t* area) const;

    data_accessor& target_;
    std::array<std::uint8_t, key_size> key_;
    std::optional<std::array<std::uint8_t, area_size>> plain_;
};

// Reads the area key on first use and then behaves as a plain pass-through (key all
// zero) or as the enciphered protected area (any other key).
class velmdic_password_protected_area_access_proxy : public data_accessor {
public:
    static constexpr std::uint32_t key_offset = 32;

    explicit velmdic_password_protected_area_access_proxy(data_accessor& target)
        : target_(target) {}
    bool read(void* buffer, std::uint32_t offset, std::uint32_t size) override;
    bool write(const void* buffer, std::uint32_t offset, std::uint32_t size) override;
    bool query_access(bool& can_read, bool& can_write) override;

private:
    data_accessor* selected();

    data_accessor& target_;
    std::unique_ptr<data_accessor> selected_;
};

// UTF-16 text stored scrambled in 64-byte blocks; sizes must be whole blocks.
class velmdic_string_scramble_proxy : public data_accessor {
public:
    explicit velmdic_string_scramble_proxy(data_accessor& target) : target_(target) {}
    bool read(void* buffer, std::uint32_t offset, std::uint32_t size) override;
    bool write(const void* buffer, std::uint32_t offset, std::uint32_t size) override;
    bool query_access(bool& can_read, bool& can_write) override;

private:
    data_accessor& target_;
};

}  // namespace velm::common_file_header
