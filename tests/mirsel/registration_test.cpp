// Registration through the loaded library: which result a setting file gives for a version.
#include "mirsel_test_support.h"

#include "velm/text.h"

namespace mirsel_test {
namespace {

using velm::test::key_exists;

class registration_test : public update_registry_test {};

TEST_F(registration_test, setting_file_problems_give_their_error_codes) {
    // A missing file gives code 4 (unknown), not code 0. Code 0 is given for a file that exists
    // but has empty content.
    expect_failure(mirsel.add(folder.file(L"MISSING.XML"), 34), 4, text_unknown);

    const std::string valid = setting_xml("A", info_xml("34", target_xml("dic01", "", true)));
    struct bad_file {
        const char* label;
        std::string content;
        int32_t code;
        const std::wstring& text;
    } cases[] = {
        {"empty", "", 0, text_empty},
        {"first byte NUL", std::string("\0<", 2) + valid, 0, text_empty},
        {"UTF-16 with byte-order mark", "\xFF\xFE<\0m\0i\0r\0", 1, text_xml},
        {"malformed", "<mirsel caption=\"A\"><ravisk_info></mirsel>", 1, text_xml},
        {"truncated", valid.substr(0, valid.size() / 2), 1, text_xml},
        {"text only", "just words", 1, text_xml},
        {"root without caption",
         "<mirsel>" + info_xml("34", target_xml("dic01", "", true)) + "</mirsel>", 1, text_xml},
        {"empty caption", setting_xml("", info_xml("34", target_xml("dic01", "", true))), 1, text_xml},
        {"no description for the version", setting_xml("A", info_xml("33", target_xml("dic01", "", true))),
         2, text_no_description},
        {"no usable target", setting_xml("A", info_xml("34", target_xml("dic01", "", false))), 2,
         text_no_description},
        {"target not set up", setting_xml("A", info_xml("34", target_xml("dic01", "m1", false))), 3,
         text_not_set_up},
    };
    // Each case overwrites the same MIRSEL.XML. Every failure must leave dic01 unwritten, whatever
    // stage rejected the file.
    for (const bad_file& c : cases) {
        SCOPED_TRACE(c.label);
        expect_failure(register_content(c.content, 34), c.code, c.text);
        EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, target_key(L"dic01")));
    }
}

// The limit is 10 × 1024 × 1024 = 10485760 bytes. One byte over gives code 4, and a document of
// exactly the limit is registered.
TEST_F(registration_test, content_over_ten_mebibytes_fails_and_content_ends_at_nul) {
    const std::string body = info_xml("34", target_xml("dic01", "", true));
    const size_t limit = 10 * 1024 * 1024;
    expect_failure(register_content(padded_setting(body, limit + 1), 34), 4, text_unknown);
    const ravisk_result_w at_limit = register_content(padded_setting(body, limit), 34);
    EXPECT_EQ(at_limit.succeeded, 1);
    EXPECT_EQ(association_of(at_limit), L"%41:34:false:dic01::true");
    // Removes the registration before the next registration of dic01 below.
    mirsel.remove(association_of(at_limit));
    // Whatever follows the first NUL is not part of the document, however large.
    std::string tail_after_nul = padded_setting(body, 4096) + '\0';
    // The file is 4096 + 1 + 10485760 bytes, over the limit as a whole. It still succeeds, so the
    // size limit counts only the bytes before the NUL.
    tail_after_nul.append(limit, '<');
    EXPECT_EQ(register_content(tail_after_nul, 34).succeeded, 1);
}

// In with_greater, e35 matches only version 35, while g30, marked greater, matches 30 and above.
// Descriptions are tried in document order.
TEST_F(registration_test, the_first_matching_description_is_chosen) {
    const std::string exact = setting_xml(
        "A", info_xml("33", target_xml("v33", "", true)) + info_xml("34", target_xml("v34", "", true)));
    const std::string with_greater = setting_xml(
        "A", info_xml("35", target_xml("e35", "", true)) +
                 info_xml("30", target_xml("g30", "", true), "true"));
    struct selection {
        const std::string& content;
        int32_t version;
        const wchar_t* association;  // null: error 2
    } cases[] = {
        {exact, 33, L"%41:33:false:v33::true"},
        {exact, 34, L"%41:34:false:v34::true"},
        {exact, 35, nullptr},
        {with_greater, 29, nullptr},
        {with_greater, 30, L"%41:30:true:g30::true"},
        {with_greater, 35, L"%41:35:false:e35::true"},  // the earlier element wins
        {with_greater, 36, L"%41:36:true:g30::true"},
    };
    // The association carries the caller's version and "true" when the match came through greater.
    // So version 36 gives "%41:36:true:g30::true".
    for (const selection& c : cases) {
        SCOPED_TRACE(c.version);
        const ravisk_result_w r = register_content(c.content, c.version);
        if (c.association == nullptr) {
            expect_failure(r, 2, text_no_description);
        } else {
            EXPECT_EQ(r.succeeded, 1);
            EXPECT_EQ(association_of(r), c.association);
            EXPECT_EQ(r.message_length, 0);
            mirsel.remove(association_of(r));
        }
    }
}

// Any greater value other than exactly "true" acts as no greater attribute: version 31 finds
// nothing, and version 30 still matches exactly with the flag false.
TEST_F(registration_test, greater_needs_exactly_true) {
    for (const char* value : {"TRUE", "1", "yes", "", " true"}) {
        SCOPED_TRACE(value);
        const std::string content =
            setting_xml("A", "<ravisk_info velm_version=\"30\" greater=\"" + std::string(value) +
                                 "\">" + target_xml("g30", "", true) + "</ravisk_info>");
        expect_failure(register_content(content, 31), 2, text_no_description);
        const ravisk_result_w same = register_content(content, 30);
        EXPECT_EQ(association_of(same), L"%41:30:false:g30::true");
        mirsel.remove(association_of(same));
    }
}

TEST_F(registration_test, unusable_targets_are_skipped) {
    const std::string name21(21, 'n');
    const std::string module17(17, 'm');
    // Unusable targets: a 21-character name, a 17-character module id, an empty module with the
    // flag "True" (only lower-case true counts), a target with no name, and one with an empty
    // name. Each is passed over without error.
    const std::string content = setting_xml(
        "A", info_xml("34", target_xml(name21, "", true) + target_xml("long_module", module17, true) +
                                "<target><name>neither</name><module_id></module_id>"
                                "<create_and_delete>True</create_and_delete></target>" +
                                "<target><module_id>m</module_id></target>" +
                                target_xml("", "m", true) + target_xml("usable", "", true)));
    const ravisk_result_w r = register_content(content, 34);
    EXPECT_EQ(association_of(r), L"%41:34:false:usable::true");
    // Only the usable target's key exists, so the skipped targets wrote nothing, not even partial
    // keys.
    EXPECT_EQ(velm::test::subkey_names(HKEY_LOCAL_MACHINE, info_key),
              std::vector<std::wstring>{L"usable"});
}

TEST_F(registration_test, longest_name_and_module_id_are_usable) {
    const std::string name20(20, 'n');
    const std::string module16(16, 'm');
    const ravisk_result_w r =
        register_content(setting_xml("A", info_xml("34", target_xml(name20, module16, true))), 34);
    // 20 characters of name and 16 of module id are the most accepted. The module key sits at
    // target\ID\module.
    EXPECT_EQ(association_of(r), L"%41:34:false:" + std::wstring(20, L'n') + L":" +
                                     std::wstring(16, L'm') + L":true");
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE,
                           target_key(std::wstring(20, L'n')) + L"\\ID\\" + std::wstring(16, L'm')));
}

TEST_F(registration_test, an_unwritable_first_target_gives_way_to_the_next) {
    // "absent" has a module id and no create_and_delete, and its target is not set up, so it is
    // passed over. dic02 is written, and the first written target ends the registration.
    const std::string content = setting_xml(
        "A", info_xml("34", target_xml("absent", "m1", false) + target_xml("dic02", "m2", true) +
                                target_xml("dic03", "", true)));
    const ravisk_result_w r = register_content(content, 34);
    EXPECT_EQ(r.succeeded, 1);
    EXPECT_EQ(association_of(r), L"%41:34:false:dic02:m2:true");
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, target_key(L"absent")));
    EXPECT_TRUE(key_exists(HKEY_LOCAL_MACHINE, target_key(L"dic02") + L"\\ID\\m2"));
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, target_key(L"dic03")));  // only one is written
}

// Each caption byte after XML unescaping (&amp; becomes &) is written as %XX in upper-case hex,
// space becomes '+', and '.', '_' and '-' stay as they are. The Japanese caption is read as UTF-8
// but encoded as its bytes in the ANSI code page.
TEST_F(registration_test, association_text_encodes_the_caption) {
    struct encoding {
        const char* caption;  // UTF-8 in the setting file
        const wchar_t* text;
    } cases[] = {
        {"A B", L"%41+%42:34:false:dic01::true"},
        {"辞書", L"%8E%AB%8F%91:34:false:dic01::true"},
        {"a.b_c-d", L"%61.%62_%63-%64:34:false:dic01::true"},
        {"x/1:&amp;%", L"%78%2F%31%3A%26%25:34:false:dic01::true"},
    };
    for (const encoding& c : cases) {
        SCOPED_TRACE(c.caption);
        const ravisk_result_w r =
            register_content(setting_xml(c.caption, info_xml("34", target_xml("dic01", "", true))), 34);
        EXPECT_EQ(association_of(r), c.text);
        // Removing by the association text must delete everything the registration wrote.
        mirsel.remove(association_of(r));
        EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, target_key(L"dic01")));
    }
}

// A long caption is cut, by whole characters, so that the text fits the record and still
// names the target, module and flag that removal reads; the registry keeps the caption.
TEST_F(registration_test, a_long_caption_is_shortened_to_whole_characters) {
    // The record holds 256 characters. After the 26-character tail, 230 are left for the encoded
    // caption, and each character of 辞 takes 6 of them.
    const std::wstring tail = L":34:false:dic01:mod01:true";  // 26 characters, 230 left
    const std::wstring ji = L"%8E%AB";                         // 辞 in the ANSI code page
    auto utf8 = [](const std::wstring& text) { return velm::narrow(text, velm::cp_utf8); };
    auto repeated = [](const std::wstring& piece, int times) {
        std::wstring out;
        for (int i = 0; i < times; ++i) {
            out += piece;
        }
        return out;
    };
    struct long_caption {
        std::string caption;  // UTF-8 in the setting file
        std::wstring caption_name;
        std::wstring text;
    } cases[] = {
        // 38 characters of 6 fill 228; a 39th would pass 230.
        {utf8(std::wstring(50, L'辞')), std::wstring(50, L'辞'), repeated(ji, 38) + tail},
        // After one character of 3, the cut falls inside the next character: it goes whole.
        {utf8(L"a" + std::wstring(49, L'辞')), L"a" + std::wstring(49, L'辞'),
         L"%61" + repeated(ji, 37) + tail},
        // Exactly full (256 characters): nothing is cut; one character more is.
        {std::string(76, 'c') + "..", std::wstring(76, L'c') + L"..",
         repeated(L"%63", 76) + L".." + tail},
        {std::string(76, 'c') + "...", std::wstring(76, L'c') + L"...",
         repeated(L"%63", 76) + L".." + tail},
    };
    // The registry's CaptionName keeps the full caption even where the association text had to
    // shorten it.
    for (const long_caption& c : cases) {
        SCOPED_TRACE(c.text);
        const ravisk_result_w r = register_content(
            setting_xml(c.caption, info_xml("34", target_xml("dic01", "mod01", true))), 34);
        EXPECT_EQ(r.succeeded, 1);
        EXPECT_EQ(association_of(r), c.text);
        EXPECT_LE(r.association_length, 256);
        EXPECT_EQ(velm::test::read_string(HKEY_LOCAL_MACHINE, target_key(L"dic01") + L"\\ID\\mod01",
                                          L"CaptionName"),
                  c.caption_name);
        mirsel.remove(association_of(r));
        EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, target_key(L"dic01")));
    }
}

// A name holding the field separator would make the text name other keys: that target is
// not written, the next one is.
TEST_F(registration_test, registrations_the_text_cannot_name_are_not_written) {
    const ravisk_result_w colon = register_content(
        setting_xml("A", info_xml("34", target_xml("a:b", "", true) + target_xml("ok", "", true))), 34);
    // The text fields are split at ':', so "a:b" could not be named by its own text. It is passed
    // over and "ok" is written instead.
    EXPECT_EQ(association_of(colon), L"%41:34:false:ok::true");
    EXPECT_FALSE(key_exists(HKEY_LOCAL_MACHINE, target_key(L"a:b")));
}

// The wide path runs to its terminating NUL, whatever length the caller passes.
TEST_F(registration_test, wide_path_is_read_to_its_nul_whatever_the_length) {
    const std::wstring path = folder.file(L"MIRSEL.XML");
    velm::test::write_file(path, setting_xml("A", info_xml("34", target_xml("dic01", "", true))));
    // The lengths tried are zero, negative, too short, one short of the path, and far too long.
    // Every one reads the same path up to its NUL.
    for (const int length : {0, -1, 3, static_cast<int>(path.size() - 1),
                             static_cast<int>(path.size() + 100)}) {
        SCOPED_TRACE(length);
        const ravisk_result_w r = mirsel.add_w(path.c_str(), length, 34);
        EXPECT_EQ(r.succeeded, 1);
        EXPECT_EQ(association_of(r), L"%41:34:false:dic01::true");
    }
    // An empty path gives code 4 even with a positive length, because reading stops at once at the
    // NUL.
    expect_failure(mirsel.add_w(L"", 10, 34), 4, text_unknown);
}

}  // namespace
}  // namespace mirsel_test
