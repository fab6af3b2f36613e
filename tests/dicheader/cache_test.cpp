/*
 * Checks that the common accessor caches header fields. Each test opens a `counting_file_accessor`
 * over `path_` and passes it to `make_common_accessor`. Read counts taken before and after getters
 * and setters then show which answers came from memory. Getters reach the file once, even when the
 * answer is absent. Successful setters remember what the field now holds, while a refused setter
 * or a whole-header write makes the next getter read again.
 */
#include "layer_fixture.h"

#include "velm/common_file_header/common_accessor.h"

namespace {

using namespace velm::common_file_header;
using velm::test::dic_family_header;

// Counts the reads that reach the file.
class counting_file_accessor : public file_accessor {
public:
    // Every call is counted before delegating, failed reads included.
    bool read(void* buffer, std::uint32_t offset, std::uint32_t size) override {
        ++reads;
        return file_accessor::read(buffer, offset, size);
    }
    int reads = 0;
};

class Cache : public velm::test::header_file {
protected:
    // EXPECT rather than ASSERT, so a failed open is reported while the accessor is still returned
    // to the test.
    std::shared_ptr<counting_file_accessor> counted(bool read_only) {
        auto file = std::make_shared<counting_file_accessor>();
        EXPECT_TRUE(file->open(path_, read_only));
        return file;
    }
};

TEST_F(Cache, GettersReadTheFileOnce) {
    dic_family_header().sjis(64, 64, L"題名").write(path_);
    auto file = counted(true);
    auto a = make_common_accessor(file, path_, 8, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(file->reads, 0);  // no checks asked: recognition reads nothing
    EXPECT_EQ(a->get_title(), L"題名");
    EXPECT_EQ(a->get_title(), L"題名");
    EXPECT_EQ(a->get_title_sjis().has_value(), true);
    // Two title reads plus the Shift-JIS form cost one file read in all, so all three answers come
    // from the same remembered field.
    EXPECT_EQ(file->reads, 1);
    a.reset();
    file.reset();

    // An absent answer is remembered as well.
    dic_family_header().write(path_, 100);
    auto short_file = counted(true);
    auto b = make_common_accessor(short_file, path_, 8, 0);
    EXPECT_EQ(b->get_title(), std::nullopt);
    EXPECT_EQ(b->get_title(), std::nullopt);
    EXPECT_EQ(short_file->reads, 1);
}

TEST_F(Cache, WritesUpdateOrForgetTheRememberedValue) {
    dic_family_header().sjis(64, 64, L"old").write(path_);
    auto file = counted(false);
    auto a = make_common_accessor(file, path_, 8, 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->get_title(), L"old");
    EXPECT_FALSE(a->set_title(L"new").failed);
    // The count is taken after the setter, so only the following getter is measured; it must add
    // no read.
    const int after_write = file->reads;
    EXPECT_EQ(a->get_title(), L"new");
    EXPECT_EQ(file->reads, after_write);

    // 65 characters do not fit the 64-byte field, so the write is refused with code 0 and the
    // remembered title is dropped.
    const access_result too_long = a->set_title(std::wstring(65, L'x'));
    EXPECT_TRUE(too_long.failed);
    EXPECT_EQ(too_long.code, 0);
    EXPECT_EQ(a->get_title(), L"new");  // read again from the file
    EXPECT_EQ(file->reads, after_write + 1);

    // A whole-header write forgets everything.
    auto& inner = a->get_inner_accessor();
    // After initialise_header, both the title and the type tag cost one read each, for after_init
    // + 2.
    EXPECT_FALSE(inner.initialise_header().failed);
    const int after_init = file->reads;
    EXPECT_EQ(a->get_title(), L"new");
    EXPECT_EQ(inner.get_type_tag(), L"DAR3");
    EXPECT_EQ(file->reads, after_init + 2);
    // rewrite_header also forgets, so the type tag is read once more.
    EXPECT_FALSE(inner.rewrite_header().failed);
    const int after_rewrite = file->reads;
    EXPECT_EQ(inner.get_type_tag(), L"DAR3");
    EXPECT_EQ(file->reads, after_rewrite + 1);
}

TEST_F(Cache, SetterPairsRememberTheirGetters) {
    dic_family_header().write(path_);
    auto file = counted(false);
    auto a = make_common_accessor(file, path_, 8, 0);
    auto& inner = a->get_inner_accessor();
    EXPECT_FALSE(inner.set_byte_20(9).failed);
    EXPECT_FALSE(inner.set_short_text(L"短").failed);
    EXPECT_FALSE(inner.set_long_text(L"長").failed);
    EXPECT_FALSE(inner.set_sub_kind(0x00D3).failed);
    EXPECT_FALSE(inner.set_feature_bits(0x0010).failed);
    EXPECT_FALSE(inner.set_word_858(1).failed);
    EXPECT_FALSE(inner.set_bytes_820({1, 2, 3, 4}).failed);
    EXPECT_FALSE(inner.set_word_776(0x0304).failed);
    // All eight getters below must be answered without any further read.
    const int reads = file->reads;
    EXPECT_EQ(inner.get_byte_20(), 9);
    EXPECT_EQ(inner.get_short_text(), L"短");
    EXPECT_EQ(inner.get_long_text(), L"長");
    EXPECT_EQ(inner.get_sub_kind(), 0x00D3);
    EXPECT_EQ(inner.get_feature_bits(), 0x0010);
    EXPECT_EQ(inner.get_word_858(), 1);
    EXPECT_EQ(inner.get_bytes_820(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(inner.get_word_776(), 0x0304);
    EXPECT_EQ(file->reads, reads);
    // What the cache answered is what the file holds.
    auto fresh = open_header(path_, false, 8, 0);
    auto& check = fresh->get_inner_accessor();
    EXPECT_EQ(check.get_short_text(), L"短");
    EXPECT_EQ(check.get_sub_kind(), 0x00D3);
    EXPECT_EQ(check.get_word_776(), 0x0304);
}

// A value shorter than its field is stored padded; the remembered answer is what the
// field then holds, not the shorter value the caller gave.
TEST_F(Cache, RememberedValueIsTheStoredField) {
    dic_family_header().bytes(820, {9, 9, 9, 9}).write(path_);
    auto file = counted(false);
    auto a = make_common_accessor(file, path_, 8, 0);
    ASSERT_NE(a, nullptr);
    auto& inner = a->get_inner_accessor();
    // One byte written into the 4-byte field at 820 is padded with zeros over the earlier 9s,
    // giving {7, 0, 0, 0}.
    ASSERT_FALSE(inner.set_bytes_820({7}).failed);
    const int reads = file->reads;
    const std::vector<std::uint8_t> stored{7, 0, 0, 0};
    EXPECT_EQ(inner.get_bytes_820(), stored);
    EXPECT_EQ(file->reads, reads);
    // A text ends at its first NUL when it is read back.
    const std::wstring with_nul(L"ab\0cd", 5);
    ASSERT_FALSE(a->set_title(with_nul).failed);
    ASSERT_FALSE(inner.set_short_text(with_nul).failed);
    ASSERT_FALSE(inner.set_long_text(with_nul).failed);
    const int text_reads = file->reads;
    EXPECT_EQ(a->get_title(), L"ab");
    EXPECT_EQ(inner.get_short_text(), L"ab");
    EXPECT_EQ(inner.get_long_text(), L"ab");
    EXPECT_EQ(file->reads, text_reads);
    a.reset();
    file.reset();
    // A fresh accessor confirms that the padding and the cut at NUL are in the file itself.
    auto fresh = open_header(path_, false, 8, 0);
    EXPECT_EQ(fresh->get_inner_accessor().get_bytes_820(), stored);
    EXPECT_EQ(fresh->get_title(), L"ab");
    EXPECT_EQ(fresh->get_long_text(), L"ab");
}

// The user kinds have no short text: always present and empty, without reading, and a
// write "succeeds" without changing that answer.
TEST_F(Cache, UserKindsHaveAnEmptyShortText) {
    // Kinds 1 and 16 are the user kinds under test.
    for (const std::uint32_t kind : {1u, 16u}) {
        dic_family_header().scrambled_utf16(128, 128, L"stored text").write(path_);
        auto file = counted(false);
        auto a = make_common_accessor(file, path_, kind, 0);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->get_short_text(), L"") << kind;
        EXPECT_EQ(file->reads, 0);
        EXPECT_FALSE(a->set_short_text(L"new").failed);
        EXPECT_EQ(a->get_short_text(), L"") << kind;
        file.reset();
        a.reset();
        // A kind-2 accessor still reads "stored text", so the user-kind write left the field on
        // disk unchanged.
        auto system = open_header(path_, false, 2, 0);
        EXPECT_EQ(system->get_short_text(), L"stored text") << kind;
    }
}

}  // namespace
