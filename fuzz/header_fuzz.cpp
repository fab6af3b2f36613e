// Dictionary headers through open_header and every accessor operation: built headers of
// every kind, damaged, cut and grown. Each open ends refused or with the class of a kind
// of the mask; only the Shift-JIS title's bad cast may leave an accessor, and a file
// opened read-only keeps every byte.
#include "accessor_walk.h"
#include "campaign.h"

#include "velm/common_file_header/common_accessor.h"
#include "velm/test/header_builder.h"
#include "velm/test/mutation.h"
#include "velm/test/process_fixture.h"

#include <typeinfo>

namespace {

using namespace velm::common_file_header;
using velm::fuzz::outcome;
using velm::test::header_builder;

// Signature-like fragments for mutate_bytes to splice into a header.
const std::vector<std::string> kKeywords = {"DIC", "DAR3", "VELM34", "\x19\x89\x02\x22", "DAR"};

// The class that must serve each kind: 1, 2 and 4 go to dic_access, 8 to dar_access, 16 and 32 to
// legacy_dar_access. Any other kind maps to a name no class has, so check_opened reports it.
const char* class_of_kind(std::int32_t kind) {
    switch (kind) {
    case 1: case 2: case 4: return typeid(common_accessor::dic_access).name();
    case 8: return typeid(common_accessor::dar_access).name();
    case 16: case 32: return typeid(common_accessor::legacy_dar_access).name();
    default: return "no class";
    }
}

// A family header with random signature text, single bytes and 16-bit fields, a title that is
// empty one time in three and a scrambled description, sometimes with an area key.
std::string build_header(std::mt19937& random) {
    header_builder h = velm::test::dic_family_header()
                           .sjis(8, 8, random() % 2 ? L"DAR3" : L"VELM34")
                           .u8(19, random() % 2 ? 0x0C : 0x1D)
                           .u16(812, static_cast<std::uint16_t>(random() % 2))
                           .u16(814, static_cast<std::uint16_t>(0xD0 + random() % 0x30))
                           .sjis(64, 64, random() % 3 ? L"題名" : L"")
                           .scrambled_utf16(256, 512, L"説明");
    if (random() % 3 == 0) {
        h.area_key({1, 2, 3, 4, 5, 6, 7, static_cast<std::uint8_t>(random())});
    }
    const std::vector<std::uint8_t> built = h.build();
    std::string bytes(built.begin(), built.end());
    // Case 0 overwrites up to 29 random bytes, then cuts or grows the header to under 1300 bytes,
    // padding with 0xA5. Case 1 splices keywords. Case 2 leaves the built header whole.
    switch (random() % 3) {
    case 0:
        for (auto flips = random() % 30; flips > 0; --flips) {
            bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        bytes.resize(random() % 1300, '\xA5');
        return bytes;
    case 1: return velm::test::mutate_bytes(bytes, random, kKeywords);
    default: return bytes;
    }
}

// The kind comes from the inner accessor, not from the outer class, so the mask and the class are
// checked against it separately.
outcome check_opened(common_accessor_base& a, std::uint32_t kinds, bool writable, std::size_t size) {
    const std::int32_t kind = a.get_inner_accessor().kind();
    if ((kinds & static_cast<std::uint32_t>(kind)) == 0) {
        return outcome::fault("kind " + std::to_string(kind) + " outside the mask");
    }
    if (std::string(class_of_kind(kind)) != typeid(a).name()) {
        return outcome::fault("kind " + std::to_string(kind) + " opened with another class");
    }
    // walk_accessor runs every operation and sets threw on the bad cast. That is allowed only when
    // get_title yields a title that is present and empty.
    bool threw = false;
    velm::test::walk_accessor(a, threw);
    if (threw && !(a.get_title() && a.get_title()->empty())) {
        return outcome::fault("bad cast for a title that is not empty");
    }
    const access_result title = a.set_title(L"新しい題名");
    if (!title.failed && !writable) {
        return outcome::fault("a read-only header took a title");
    }
    // A read-only header must refuse both a long text and feature bits, besides the title above.
    if (!writable && (!a.set_long_text(L"長い").failed ||
                      !a.get_inner_accessor().set_feature_bits(3).failed)) {
        return outcome::fault("a read-only header took a write");
    }
    // rewrite_header must fail when the header is read-only or the file is under 1024 bytes, and
    // succeed otherwise; for example, a writable 1100-byte file must rewrite.
    if (a.get_inner_accessor().rewrite_header().failed != (!writable || size < 1024)) {
        return outcome::fault("header rewrite answered wrongly");
    }
    return outcome::ok("opened kind " + std::to_string(kind));
}

outcome one_case(velm::fuzz::campaign& run, const std::wstring& path, std::mt19937& random) {
    const std::string bytes = build_header(random);
    const bool writable = random() % 2;
    // The mask covers all six kind bits, so a mask of 0 must always be refused: check_opened would
    // report any kind opened under it.
    const std::uint32_t kinds = random() % 64;
    // checks is 25 half the time; otherwise it is any value below 256.
    const std::uint32_t checks = random() % 2 ? 25 : static_cast<std::uint32_t>(random() % 256);
    // Appended piece by piece: GCC 12 warns falsely about a chain of concatenations.
    std::string input = "writable ";
    input.append(std::to_string(writable)).append(" kinds ").append(std::to_string(kinds));
    input.append(" checks ").append(std::to_string(checks)).append("\n").append(bytes);
    run.set_input(input);
    // Every case overwrites the same scratch file.
    velm::test::write_file(path, bytes);
    outcome result = outcome::ok("refused");
    if (const auto a = open_header(path, writable, kinds, checks)) {
        result = check_opened(*a, kinds, writable, bytes.size());
    }
    // The bytes are compared only while no fault has been found, so an earlier finding is the one
    // returned.
    if (!writable && result.finding.empty() && velm::test::read_file(path) != bytes) {
        return outcome::fault("a header opened read-only was changed");
    }
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    velm::fuzz::campaign run("dictionary_header", velm::fuzz::parse_options(argc, argv));
    velm::test::scratch_folder folder(L"fuzzheader");
    const std::wstring path = folder.file(L"FUZZ.DIC");
    return run.run([&](std::mt19937& random) { return one_case(run, path, random); });
}
