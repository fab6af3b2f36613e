/*
 * Layers of data_accessor that sit in front of target_ and change how header bytes are read and
 * written. The pass-through proxy forwards every call. The protected-area proxy reads a key on
 * first use and from then on delegates to a pass-through or to the area implementation. That
 * implementation deciphers the whole area once, serves reads from the plain copy, and re-enciphers
 * and rewrites the whole area on every write. The scramble proxy transforms whole blocks after
 * reading and before writing.
 */
#include "velm/common_file_header/proxies.h"

#include "velm/common_file_header/area_transform.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace velm::common_file_header {

// --- pass-through ---

bool data_access_proxy::read(void* buffer, std::uint32_t offset, std::uint32_t size) {
    return target_.read(buffer, offset, size);
}

bool data_access_proxy::write(const void* buffer, std::uint32_t offset, std::uint32_t size) {
    return target_.write(buffer, offset, size);
}

bool data_access_proxy::query_access(bool& can_read, bool& can_write) {
    return target_.query_access(can_read, can_write);
}

// --- protected area ---

namespace {

using area_impl = velmdic_password_protected_area_accessor_impl;

// The area's last byte is never addressed: a field must end before offset 1023.
bool inside_area(std::uint32_t offset, std::uint32_t size) {
    // Computed in 64 bits so that a large size cannot wrap around past the area's end.
    const std::uint64_t end = std::uint64_t{offset} + size;
    // The offset test comes first so the subtraction cannot underflow; for example, an offset 10
    // bytes into the area with size 4 passes, while an offset before the area fails at once.
    return offset >= area_impl::area_offset && offset - area_impl::area_offset <= 255 &&
           end <= area_impl::area_offset + area_impl::area_size - 1;
}

// The area is stored as two blocks, 64 and 192 bytes, each starting the keystream afresh.
constexpr std::uint32_t first_block = 64;

}  // namespace

void area_impl::transform(std::uint8_t* area) const {
    apply_area_transform(area, first_block, key_.data(), key_.size(),
                         transform_direction::reading);
    apply_area_transform(area + first_block, area_size - first_block, key_.data(), key_.size(),
                         transform_direction::reading);
}

bool area_impl::load() {
    // The area is deciphered only once; later reads and writes use the cached plain copy.
    if (plain_) {
        return true;
    }
    std::array<std::uint8_t, area_size> area{};
    // The whole area is read even for a small field, because deciphering works on the full blocks.
    // On failure plain_ stays empty, so the next call tries again.
    if (!target_.read(area.data(), area_offset, area_size)) {
        return false;
    }
    transform(area.data());
    plain_ = area;
    return true;
}

bool area_impl::read(void* buffer, std::uint32_t offset, std::uint32_t size) {
    if (!load() || !inside_area(offset, size)) {
        return false;
    }
    std::memcpy(buffer, plain_->data() + (offset - area_offset), size);
    return true;
}

bool area_impl::write(const void* buffer, std::uint32_t offset, std::uint32_t size) {
    if (!load() || !inside_area(offset, size)) {
        return false;
    }
    std::memcpy(plain_->data() + (offset - area_offset), buffer, size);
    // The cache stays deciphered; only this copy is transformed for storage.
    std::array<std::uint8_t, area_size> stored = *plain_;
    transform(stored.data());  // XOR with the keystream enciphers as it deciphers
    // The whole area is written back, not just the changed field.
    return target_.write(stored.data(), area_offset, area_size);
}

bool area_impl::query_access(bool& can_read, bool& can_write) {
    return target_.query_access(can_read, can_write);
}

data_accessor* velmdic_password_protected_area_access_proxy::selected() {
    // The choice between pass-through and area_impl is made once per proxy.
    if (selected_) {
        return selected_.get();
    }
    std::array<std::uint8_t, area_impl::key_size> key{};
    if (!target_.read(key.data(), key_offset, area_impl::key_size)) {
        // A failed key read leaves nothing chosen, so this call fails and the next one reads the
        // key again.
        return nullptr;
    }
    // When every key byte is zero, accesses go straight to target_; any other key sends them
    // through area_impl with that key.
    if (std::all_of(key.begin(), key.end(), [](std::uint8_t b) { return b == 0; })) {
        selected_ = std::make_unique<data_access_proxy>(target_);
    } else {
        selected_ = std::make_unique<area_impl>(target_, key);
    }
    return selected_.get();
}

bool velmdic_password_protected_area_access_proxy::read(void* buffer, std::uint32_t offset,
                                                         std::uint32_t size) {
    data_accessor* s = selected();
    // With no accessor chosen, the operation fails.
    return s && s->read(buffer, offset, size);
}

bool velmdic_password_protected_area_access_proxy::write(const void* buffer, std::uint32_t offset,
                                                          std::uint32_t size) {
    data_accessor* s = selected();
    return s && s->write(buffer, offset, size);
}

bool velmdic_password_protected_area_access_proxy::query_access(bool& can_read,
                                                                 bool& can_write) {
    data_accessor* s = selected();
    return s && s->query_access(can_read, can_write);
}

// --- scrambled text ---

bool velmdic_string_scramble_proxy::read(void* buffer, std::uint32_t offset, std::uint32_t size) {
    // A size that is not a multiple of the block size is refused before anything is read.
    if (size % scramble_block_size != 0 || !target_.read(buffer, offset, size)) {
        return false;
    }
    scramble_blocks(static_cast<std::uint8_t*>(buffer), size, transform_direction::reading);
    return true;
}

bool velmdic_string_scramble_proxy::write(const void* buffer, std::uint32_t offset,
                                          std::uint32_t size) {
    if (size % scramble_block_size != 0) {
        return false;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // The caller's buffer is const, so the scrambling is done on a copy.
    std::vector<std::uint8_t> stored(bytes, bytes + size);
    scramble_blocks(stored.data(), stored.size(), transform_direction::writing);
    return target_.write(stored.data(), offset, size);
}

bool velmdic_string_scramble_proxy::query_access(bool& can_read, bool& can_write) {
    return target_.query_access(can_read, can_write);
}

}  // namespace velm::common_file_header
