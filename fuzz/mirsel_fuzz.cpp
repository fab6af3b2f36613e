// MIRSEL.DLL through its four exports: damaged setting files registered and their own
// association taken back, and damaged association texts removed. Every result record is
// well-formed, and afterwards the Orvane tree is exactly as before: a registration may
// only take back what it wrote, a removal may take nothing else.
#include "campaign.h"

#include "mirsel_test_support.h"

#include "velm/test/mutation.h"
#include "velm/text.h"

#include <algorithm>

namespace {

using namespace mirsel_test;
using velm::fuzz::outcome;

const HKEY hklm = HKEY_LOCAL_MACHINE;
// The snapshot and the comparison cover only this tree under HKEY_LOCAL_MACHINE.
const std::wstring orvane_key = L"SOFTWARE\\Orvane";

// Fragments for association texts: percent escapes, separators, parent dots, booleans, a version
// and a target name.
const std::vector<std::string> kAssociationWords = {
    "%", "%5C", "%3A", "%00", "%2E%2E", "+", ":", "..", "\\", "true", "false", "34", "dic01"};

// The succeeded flag must be 0 or 1 and both lengths within 0 to 256. A success needs an
// association and no message; a failure needs no association and exactly the message fixed for its
// error code.
std::string check_result(const ravisk_result_w& r) {
    if (r.succeeded > 1 || r.association_length < 0 || r.association_length > 256 ||
        r.message_length < 0 || r.message_length > 256) {
        return "result record out of range";
    }
    if (r.succeeded == 1) {
        return r.association_length > 0 && r.message_length == 0 ? "" : "success without association";
    }
    const std::wstring* texts[] = {&text_empty, &text_xml, &text_no_description, &text_not_set_up,
                                   &text_unknown};
    // The range test comes first, and || stops at it, so texts is never indexed outside 0 to 4.
    if (r.error_code < 0 || r.error_code > 4 || r.association_length != 0 ||
        message_of(r) != *texts[r.error_code]) {
        return "failure record with code " + std::to_string(r.error_code) + " malformed";
    }
    return {};
}

class mirsel_campaign {
public:
    // The update key is cleared, and then the sentinel, a target key with an ID value and an empty
    // shared01 ID key are written. The baseline is taken last, so every case must leave all of
    // them in place.
    explicit mirsel_campaign(velm::fuzz::campaign& run) : run_(run) {
        velm::test::delete_key_tree(hklm, update_key);
        velm::test::write_string(hklm, orvane_key + L"\\MirselSentinel", L"Keep", L"1");
        velm::test::write_string(hklm, target_key(L"Sentinel_Q9") + L"\\ID\\keep", L"CaptionName", L"x");
        create_key(hklm, target_key(L"shared01") + L"\\ID");
        baseline_ = tree_snapshot(hklm, orvane_key);
    }
    // Only the sentinel and the update key tree are removed.
    ~mirsel_campaign() {
        velm::test::delete_key_tree(hklm, orvane_key + L"\\MirselSentinel");
        velm::test::delete_key_tree(hklm, update_key);
    }

    outcome one_case(std::mt19937& random) {
        outcome result = random() % 2 ? setting_file(random) : association_text(random);
        // The tree is compared only when the case found nothing itself. Any difference from the
        // baseline is a finding, so every registration must be fully taken back.
        if (result.finding.empty() && tree_snapshot(hklm, orvane_key) != baseline_) {
            return outcome::fault("the Orvane tree changed");
        }
        return result;
    }

private:
    outcome setting_file(std::mt19937& random) {
        // Both bases name shared01, which the baseline already holds, so taking back a
        // registration must not remove that key.
        static const std::string bases[] = {
            setting_xml("辞書 A", info_xml("34", target_xml("dic01", "mod01", true) +
                                                      target_xml("shared01", "m2", false))),
            setting_xml("x", info_xml("30", target_xml("shared01", "m3", false) + "<group>" +
                                                target_xml("dic02", "", true) + "</group>",
                                      "true")),
        };
        // Versions near the ones the bases use, plus signed and 32-bit edges.
        static const int32_t versions[] = {29, 30, 34, 35, -1, 0, 255, 256, 0x7FFFFFFF};
        const std::string& base = bases[random() % std::size(bases)];
        // Half the contents are damaged through the markup by mutate_markup; the rest get tag,
        // entity and comment fragments spliced into the raw text.
        const std::string content = random() % 2
            ? velm::test::mutate_markup(base, random, random() % 5)
            : velm::test::mutate_bytes(base, random, {"<target>", "</target>", "&#0;", "<!--"});
        const int32_t version = versions[random() % std::size(versions)];
        run_.set_input("version " + std::to_string(version) + "\n" + content);
        const std::wstring path = folder_.file(L"MIRSEL.XML");
        velm::test::write_file(path, content);
        const bool wide = random() % 2;
        ravisk_result_w r{};
        if (wide) {
            r = mirsel_.add(path, version);
        } else {
            // The ANSI record goes unchecked. On success it is taken back with its length clamped
            // to 0 to 256, so a bad length cannot read past the association.
            const ravisk_result_a a = mirsel_.add_ansi(velm::narrow(path), version);
            if (a.succeeded == 1) {
                mirsel_.remove_ansi(std::string(a.association,
                                                static_cast<size_t>(std::clamp(a.association_length, 0, 256))));
            }
            return outcome::ok(a.succeeded == 1 ? "registered (ANSI)"
                                                : "ANSI code " + std::to_string(a.error_code));
        }
        if (const std::string why = check_result(r); !why.empty()) {
            return outcome::fault(why);
        }
        // Removing at once lets the tree comparison in one_case show whether remove undoes exactly
        // what add wrote.
        if (r.succeeded == 1) {
            mirsel_.remove(association_of(r));
            return outcome::ok("registered");
        }
        return outcome::ok("code " + std::to_string(r.error_code));
    }

    // Nothing is registered first, so a removal of any text must leave the baseline tree
    // unchanged.
    outcome association_text(std::mt19937& random) {
        static const std::string bases[] = {"%41+%42:34:false:dic01::true", "x:1:false:other01::true",
                                            "abc", "::::::", "%78:34:true:dic02:keep:false"};
        const std::wstring text = velm::test::mutate_wide(
            velm::widen(bases[random() % std::size(bases)], velm::cp_utf8), random, kAssociationWords);
        run_.set_input(velm::narrow(text, velm::cp_utf8));
        if (random() % 2) {
            mirsel_.remove(text);
            return outcome::ok("removal");
        }
        mirsel_.remove_ansi(velm::narrow(text));
        return outcome::ok("removal (ANSI)");
    }

    // run_ records inputs on the campaign that wmain creates, which outlives this object.
    velm::fuzz::campaign& run_;
    mirsel_library mirsel_;
    velm::test::scratch_folder folder_{L"fuzzmirsel"};
    // Snapshot of the Orvane tree taken by the constructor and compared after every case.
    std::vector<std::wstring> baseline_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    velm::fuzz::campaign run("mirsel", velm::fuzz::parse_options(argc, argv));
    mirsel_campaign cases(run);
    return run.run([&](std::mt19937& random) { return cases.one_case(random); });
}
