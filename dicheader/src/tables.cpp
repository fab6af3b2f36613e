/*
 * Supplies header field values: the creation day as three BCD bytes (two-digit year, month, day)
 * and a fixed four-byte sequence.
 */
#include "velm/common_file_header/tables.h"

#include <chrono>

namespace velm::common_file_header::table::ov_common {
namespace {

// Packs a value from 0 to 99 as two decimal digits in one byte, with the tens in the high nibble:
// 25 becomes 0x25 and 7 becomes 0x07.
std::uint8_t bcd(unsigned value) { return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10)); }

}  // namespace

std::optional<std::vector<std::uint8_t>> file_maked_yymmdd::value() const {
    using namespace std::chrono;
    // The system clock counts UTC, so the day is the UTC day.
    const year_month_day today{floor<days>(system_clock::now())};
    const int year = static_cast<int>(today.year());
    // Only the year's last two digits are stored, so years a century apart give the same byte.
    return std::vector<std::uint8_t>{bcd(static_cast<unsigned>(year % 100)),
                                     bcd(static_cast<unsigned>(today.month())),
                                     bcd(static_cast<unsigned>(today.day()))};
}

std::optional<std::vector<std::uint8_t>> common_header_unique_id::value() const {
    return std::vector<std::uint8_t>{0x19, 0x89, 0x02, 0x22};
}

}  // namespace velm::common_file_header::table::ov_common
