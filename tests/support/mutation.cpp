/*
 * Produces damaged copies of inputs from a caller's seeded std::mt19937, so one seed always gives
 * the same variant. mutate_bytes and mutate_wide share mutate_any, which applies one to four
 * rounds of damage, each a randomly chosen case that works on narrow or wide strings alike.
 * mutate_description and mutate_markup run their own switches over bytes. Every position drawn
 * lies within [0, size], so inserts may land at the end, and erases and substrings rely on
 * std::basic_string clamping their counts.
 */
#include "velm/test/mutation.h"

#include <algorithm>
#include <iterator>

namespace velm::test {
namespace {

// A number in [0, n].
std::size_t upto(std::mt19937& random, std::size_t n) {
    // The upper bound is inclusive, unlike below.
    return std::uniform_int_distribution<std::size_t>(0, n)(random);
}

// A number in [0, n), 0 for an empty range.
std::size_t below(std::mt19937& random, std::size_t n) {
    // A distribution over (0, n - 1) would wrap for n = 0, hence the guard.
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
}

// Lengths where a reader's size arithmetic tends to turn: nothing, one unit, half, one
// short, and the powers of two and path limits around the input's size.
std::size_t length_class(std::mt19937& random, std::size_t size) {
    static const std::size_t marks[] = {255, 256, 259, 260, 511, 512, 1023, 1024, 4095, 4096};
    // Five classes; the default never grows the text: with size 300, mark 1024 keeps all 300 units
    // while mark 256 cuts to 256.
    switch (below(random, 5)) {
    case 0: return 0;
    case 1: return std::min<std::size_t>(1, size);
    case 2: return size / 2;
    case 3: return size == 0 ? 0 : size - 1;
    default: return std::min(size, marks[below(random, std::size(marks))]);
    }
}

template <class Text>
Text widened(std::string_view bytes) {
    return Text(bytes.begin(), bytes.end());
}

// One piece of damage; Char is char or wchar_t.
template <class Text>
void damage(Text& text, std::mt19937& random, const std::vector<std::string>& keywords) {
    using Char = typename Text::value_type;
    // The width of one unit in bits, so flips reach every bit of a wide character too.
    constexpr unsigned bits = sizeof(Char) * 8;
    // at may equal size, so inserts can append.
    const std::size_t at = upto(random, text.size());
    switch (below(random, 12)) {
    case 0:  // bit flips
        for (std::size_t n = 1 + below(random, 8); n > 0 && !text.empty(); --n) {
            text[below(random, text.size())] ^= static_cast<Char>(1u << below(random, bits));
        }
        break;
    case 1:  // whole units replaced
        for (std::size_t n = 1 + below(random, 4); n > 0 && !text.empty(); --n) {
            // The 32-bit draw is truncated to the unit width.
            text[below(random, text.size())] = static_cast<Char>(random());
        }
        break;
    case 2:
        text.resize(length_class(random, text.size()));
        break;
    case 3: {  // a long run, sometimes exactly up to a boundary length
        static const std::size_t runs[] = {255, 256, 259, 260, 1023, 1024, 4095, 4096, 70000};
        // Half the time an exact boundary length, otherwise 1 to 20000.
        const std::size_t length = below(random, 2) ? runs[below(random, std::size(runs))]
                                                    : 1 + below(random, 20000);
        // Two times in three a capital letter, otherwise an arbitrary unit.
        const Char fill = below(random, 3) ? static_cast<Char>('A' + below(random, 26))
                                           : static_cast<Char>(random());
        text.insert(at, length, fill);
        break;
    }
    case 4:
        if (!keywords.empty()) {
            // Keywords are copied unit by unit, so in wide text each byte becomes one character.
            text.insert(at, widened<Text>(keywords[below(random, keywords.size())]));
        }
        break;
    case 5: {
        const auto& numbers = boundary_numbers();
        text.insert(at, widened<Text>(numbers[below(random, numbers.size())]));
        break;
    }
    case 6: {  // byte-order marks, in front or misplaced
        static const char* const marks[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
        const std::string_view mark = marks[below(random, 3)];
        if constexpr (sizeof(Char) == 1) {
            // Two times in three at the front, otherwise at the random position.
            text.insert(below(random, 3) ? 0 : at, mark.data(), mark.size());
        } else {
            text.insert(below(random, 3) ? 0 : at, 1, static_cast<Char>(below(random, 2) ? 0xFEFF : 0xFFFE));
        }
        break;
    }
    case 7:  // the wrong width: every unit split in two
        if constexpr (sizeof(Char) == 1) {
            Text wide;
            // Only the first 8192 units are widened, each followed by a NUL, and the rest is
            // dropped, so the result holds at most 16384 units.
            for (Char c : text.substr(0, 8192)) {
                wide += c;
                wide += '\0';
            }
            text = wide;
        } else {
            // Wide text gets a single unit from 0xD800 to 0xDFFF, the UTF-16 surrogate range, with
            // no partner placed after it.
            text.insert(at, 1, static_cast<Char>(0xD800 + below(random, 0x800)));
        }
        break;
    case 8:
        text.insert(at, 1 + below(random, 3), Char{0});
        break;
    case 9:  // lone CRs: line ends cut in half, or a CR alone
        if (below(random, 2) == 0) {
            // Every LF becomes a CR, so each CRLF pair turns into two CRs.
            std::replace(text.begin(), text.end(), Char('\n'), Char('\r'));
        } else {
            text.insert(at, 1, Char('\r'));
        }
        break;
    case 10:
        if (!text.empty()) {
            const std::size_t from = below(random, text.size());
            // Up to 300 units are copied from a random start; substr stops at the end of the text.
            text.insert(at, text.substr(from, upto(random, 300)));
        }
        break;
    default:  // a cut out of the middle
        // erase clamps its count, so at the very end it removes nothing.
        text.erase(at, upto(random, 64));
        break;
    }
}

template <class Text>
Text mutate_any(Text text, std::mt19937& random, const std::vector<std::string>& keywords) {
    // One to four rounds, each drawing its own kind of damage.
    for (std::size_t rounds = 1 + below(random, 4); rounds > 0; --rounds) {
        damage(text, random, keywords);
    }
    return text;
}

}  // namespace

// Built once on first use and shared by reference.
const std::vector<std::string>& boundary_numbers() {
    static const std::vector<std::string> numbers = {
        "0", "-1", "255", "256", "259", "260", "1023", "1024", "4095", "2147483647",
        "-2147483648", "4294967296", "4294967295", "99999999999999999999"};
    return numbers;
}

std::string mutate_bytes(std::string bytes, std::mt19937& random,
                         const std::vector<std::string>& keywords) {
    return mutate_any(std::move(bytes), random, keywords);
}

std::wstring mutate_wide(std::wstring text, std::mt19937& random,
                         const std::vector<std::string>& keywords) {
    return mutate_any(std::move(text), random, keywords);
}

std::string mutate_description(std::string bytes, std::mt19937& random) {
    // pick here is inclusive, so pick(7) yields 0 to 7 and 7 falls to the default case.
    const auto pick = [&random](std::size_t n) { return upto(random, n); };
    const int rounds = 1 + static_cast<int>(pick(3));
    for (int r = 0; r < rounds; ++r) {
        switch (pick(7)) {
        case 0:  // truncation
            // The new length may equal the old one, leaving the text unchanged.
            bytes.resize(pick(bytes.size()));
            break;
        case 1:  // flipped bytes
            for (std::size_t n = pick(8); n > 0 && !bytes.empty(); --n) {
                // The loop stops on empty text, so size - 1 is always a valid index; the shift
                // picks one of bits 0 to 7.
                bytes[pick(bytes.size() - 1)] ^= static_cast<char>(1 << pick(7));
            }
            break;
        case 2:  // inserted NULs
            for (std::size_t n = 1 + pick(4); n > 0; --n) {
                bytes.insert(pick(bytes.size()), 1, '\0');
            }
            break;
        case 3:  // a huge line
            bytes.insert(pick(bytes.size()),
                         std::string(1000 + pick(9000), static_cast<char>('A' + pick(25))));
            break;
        case 4:  // mixed line ends
            for (char& c : bytes) {
                if (c == '\n' && pick(2) == 0) {
                    c = '\r';
                }
            }
            break;
        case 5:  // a random run of bytes
            for (std::size_t n = pick(64); n > 0; --n) {
                // pick(255) covers every byte value from 0 to 255.
                bytes.insert(pick(bytes.size()), 1, static_cast<char>(pick(255)));
            }
            break;
        case 6:  // a big-endian byte-order mark in front
            bytes.insert(0, "\xFE\xFF");
            break;
        default:  // a duplicated stretch
            if (!bytes.empty()) {
                // from is a valid index and substr clamps the 0 to 200 length at the end.
                const std::size_t from = pick(bytes.size() - 1);
                bytes.insert(pick(bytes.size()), bytes.substr(from, pick(200)));
            }
            break;
        }
    }
    return bytes;
}

std::string mutate_markup(std::string text, std::mt19937& random, std::size_t operations) {
    static const std::string fragments[] = {
        "<", ">", "</", "/>", "\"", "'", "&", "&amp;", "&#0;", "&#x41;", "<target>", "</target>",
        "<name>", "</name>", "<module_id>m", "</module_id>", "<ravisk_info velm_version=\"34\">",
        "</ravisk_info>", " greater=\"true\"", "velm_version=\"-7\"", "<!DOCTYPE x>",
        "<!ENTITY e 'x'>", "<![CDATA[", "]]>", "<?pi?>", "<!--", "-->", "\x82\xA0",
        "\xEF\xBB\xBF", "\xFF", "%", ":", "encoding=\"Shift_JIS\"", std::string(1, '\0'), "\r\n",
        "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"};
    // Here pick is exclusive, so at ranges from 0 to size.
    auto pick = [&](std::size_t n) { return below(random, n); };
    static const char letters[] = "0123456789abcdefghijklmnopqrstuvwxyz_.- ";
    for (std::size_t i = 0; i < operations; ++i) {
        const std::size_t at = pick(text.size() + 1);
        switch (pick(6)) {
        case 0:  // any byte
            // When at equals size there is no unit to change, so the step does nothing.
            if (at < text.size()) text[at] = static_cast<char>(pick(256));
            break;
        case 1:  // a plain character, which often keeps the document well-formed
            // sizeof letters - 1 leaves out the array's terminating NUL.
            if (at < text.size()) text[at] = letters[pick(sizeof letters - 1)];
            break;
        case 2:  // cut a piece out
            text.erase(at, pick(16));
            break;
        case 3:  // insert a fragment
            text.insert(at, fragments[pick(std::size(fragments))]);
            break;
        case 4:  // repeat a piece
            // The start may equal size, which gives an empty repeat.
            text.insert(at, text.substr(pick(text.size() + 1), pick(40)));
            break;
        default:  // truncate
            // Cuts at at, which may be size and then keeps everything.
            text.resize(at);
            break;
        }
    }
    return text;
}

}  // namespace velm::test
