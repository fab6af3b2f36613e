// Setup descriptions that know their grammar: global keys, version sections and their
// dictionary keys, with values at the readers' boundaries; then, sometimes, blind damage.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace velm::fuzz {

// Every key name a description may hold, and the grammar's other words.
const std::vector<std::string>& description_keywords();

// A description as text. dictionaries are the file names its dictionary keys may name.
std::wstring generate_description(std::mt19937& random, const std::vector<std::wstring>& dictionaries);

// The text in an encoding a package may use (ANSI, UTF-8 with mark, UTF-16 either order),
// then damaged blindly or line-wise about two times in three.
std::string encode_and_damage(const std::wstring& text, std::mt19937& random);

}  // namespace velm::fuzz
