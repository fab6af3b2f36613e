// Hostile variants of a valid input, shared by the seeded runs of the ordinary tests and
// the long fuzz campaigns: the same damage at two scales.
#pragma once

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace velm::test {

// Numbers at which lengths, counts and buffers of the readers change their behaviour.
const std::vector<std::string>& boundary_numbers();

// Applies one to four pieces of damage to bytes: bit and byte flips, truncation at a
// length class (empty, one byte, half, one short, near a power of two), a long run,
// a keyword or boundary number spliced in, a byte-order mark, the text widened to UTF-16,
// embedded NULs, lone CRs, a repeated stretch. Keywords are spliced as they are.
std::string mutate_bytes(std::string bytes, std::mt19937& random,
                         const std::vector<std::string>& keywords);

// The same damage on UTF-16 text (a byte of a keyword becomes one character; a flip may
// make a lone surrogate).
std::wstring mutate_wide(std::wstring text, std::mt19937& random,
                         const std::vector<std::string>& keywords);

// Line-oriented damage for setup descriptions: truncation, flips, NULs, a huge line,
// mixed line ends, random bytes, a big-endian mark, a repeated stretch.
std::string mutate_description(std::string bytes, std::mt19937& random);

// Markup damage for setting documents: operations rounds of byte changes, cuts, spliced
// markup fragments (entities, declarations, CDATA, wrong encodings), repeats, truncation.
std::string mutate_markup(std::string text, std::mt19937& random, std::size_t operations);

}  // namespace velm::test
