#include "accessor_walk.h"
#include "layer_fixture.h"

#include "velm/common_file_header/common_accessor.h"

#include <random>
#include <typeinfo>

namespace {

using namespace velm::common_file_header;
using velm::test::dic_family_header;
using velm::test::header_builder;

class OpenHeaderRandom : public velm::test::header_file {};

const char* class_of_kind(std::int32_t kind) {
    switch (kind) {
    case 1: case 2: case 4: return typeid(common_accessor::dic_access).name();
    case 8: return typeid(common_accessor::dar_access).name();
    case 16: case 32: return typeid(common_accessor::legacy_dar_access).name();
    default: return "no class";
    }
}

// Mutated, cut and oversized headers through open_header and every accessor operation:
// a clear answer every time, no crash, no exception but the one the interface names.
TEST_F(OpenHeaderRandom, SeededMutatedHeaders) {
    std::mt19937 random(19890222);
    int opened = 0;
    for (int round = 0; round < 300; ++round) {
        header_builder h = dic_family_header()
                               .sjis(8, 8, random() % 2 ? L"DAR3" : L"VELM34")
                               .u8(19, random() % 2 ? 0x0C : 0x1D)
                               .u16(812, random() % 2)
                               .u16(814, static_cast<std::uint16_t>(0xD0 + random() % 0x30))
                               .sjis(64, 64, random() % 3 ? L"題名" : L"")
                               .scrambled_utf16(256, 512, L"説明");
        if (random() % 3 == 0) {
            h.area_key({1, 2, 3, 4, 5, 6, 7, static_cast<std::uint8_t>(random())});
        }
        std::vector<std::uint8_t> stored = h.build();
        for (int flips = random() % 30; flips > 0; --flips) {
            stored[random() % stored.size()] = static_cast<std::uint8_t>(random());
        }
        stored.resize(random() % 1300, 0xA5);
        velm::test::write_file(path_, std::string(stored.begin(), stored.end()));

        const bool writable = random() % 2;
        const std::uint32_t kinds = random() % 64;
        const std::uint32_t checks = random() % 2 ? 25 : static_cast<std::uint32_t>(random() % 256);
        const std::unique_ptr<common_accessor_base> a = open_header(path_, writable, kinds, checks);
        if (!a) {
            continue;
        }
        ++opened;
        // Only a kind of the mask is recognised, and each kind gets its class.
        const std::int32_t kind = a->get_inner_accessor().kind();
        EXPECT_NE(kinds & static_cast<std::uint32_t>(kind), 0u) << round;
        EXPECT_STREQ(class_of_kind(kind), typeid(*a).name()) << round << " kind " << kind;
        bool threw = false;
        ASSERT_NO_THROW(velm::test::walk_accessor(*a, threw)) << round;
        if (threw) {
            EXPECT_TRUE(a->get_title().has_value() && a->get_title()->empty()) << round;
        }
        const access_result title = a->set_title(L"新しい題名");
        EXPECT_TRUE(!title.failed || title.code == 0) << round;
        if (!title.failed) {
            EXPECT_TRUE(writable);
        }
        // A read-only file takes no write; a whole header is written back when it is there.
        if (!writable) {
            EXPECT_TRUE(a->set_long_text(L"長い").failed) << round;
            EXPECT_TRUE(a->get_inner_accessor().set_feature_bits(3).failed) << round;
        }
        EXPECT_EQ(a->get_inner_accessor().rewrite_header().failed,
                  !writable || stored.size() < 1024) << round;
    }
    EXPECT_GT(opened, 30);  // the run reached the accessors, not only refusals
}

}  // namespace
