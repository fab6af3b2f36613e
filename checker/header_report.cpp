/*
 * Reads one dictionary header with the common file header library for the checker's /H report.
 * InspectHeader first asks the library to recognise the file among all kinds with all checks. On
 * success, ReadRecognised records the kind, its access class, each check's outcome and the header
 * fields the library returns. Otherwise, ReadUnrecognised opens the file raw and runs every check
 * under each kind the library can build an accessor for, so the report shows what keeps the file
 * out.
 */
#include "header_report.h"

#include "velm/common_file_header/common_accessor.h"
#include "velm/common_file_header/file_accessor.h"
#include "velm/common_file_header/inner_accessor.h"

#include <cstdio>
#include <memory>

namespace lexcheck {
namespace {

namespace cfh = velm::common_file_header;

// One bit per entry of kKindNames (six) and of kCheckNames (seven), all set.
constexpr std::uint32_t kAllKinds = 63;
constexpr std::uint32_t kAllChecks = 127;

const wchar_t* const kCheckNames[] = {L"file_id",   L"type_tag",  L"type_code",   L"unique_id",
                                      L"user_flag", L"sub_kind", L"type_version"};
const wchar_t* const kKindNames[] = {L"user_dic",          L"system_common_dic",
                                     L"system_version_dic", L"system_common_dar",
                                     L"legacy_user_dar",   L"legacy_system_dar"};

// A kind is a single bit, and its bit index picks the name: 8 is 1<<3, so "system_common_dar". Any
// value that is not one of the six bits gives "?".
std::wstring KindName(int kind) {
    for (int bit = 0; bit < 6; ++bit) {
        if (kind == (1 << bit)) {
            return kKindNames[bit];
        }
    }
    return L"?";
}

KindChecks RunChecks(cfh::inner_accessor_interface& accessor) {
    KindChecks result{accessor.kind(), KindName(accessor.kind()), {}};
    for (int bit = 0; bit < 7; ++bit) {
        // Each check runs alone under its own bit, so a failure is tied to one check name. The
        // code is kept whether or not the check passed.
        const cfh::access_result outcome = accessor.check(1u << bit);
        result.checks.push_back({kCheckNames[bit], !outcome.failed, outcome.code});
    }
    return result;
}

const wchar_t* AccessClass(int kind) {
    // Kinds 1, 2 and 4 map to dic_access and 8 to dar_access; anything else, such as 16, maps to
    // legacy_dar_access.
    if (kind <= 4) {
        return L"dic_access";
    }
    return kind == 8 ? L"dar_access" : L"legacy_dar_access";
}

std::wstring DateText(const cfh::made_date& date) {
    wchar_t text[16];
    // Two digits per field, as the header stores them; the buffer holds the eight characters and
    // the terminator.
    std::swprintf(text, 16, L"%02d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

void ReadRecognised(cfh::common_accessor_base& header, HeaderReport& report) {
    cfh::inner_accessor_interface& inner = header.get_inner_accessor();
    report.kind = inner.kind();
    report.kindName = KindName(inner.kind());
    report.accessClass = AccessClass(inner.kind());
    report.checks.push_back(RunChecks(inner));
    report.title = header.get_title();
    if (const auto code = inner.get_type_code()) {
        report.typeCode = *code;
    }
    if (const auto version = inner.get_type_version()) {
        report.typeVersion = *version;
    }
    if (const auto date = header.get_made_date()) {
        report.madeDate = DateText(*date);
    }
    report.uniqueId = inner.get_unique_id();
    report.kept = header.get_word_858_set();
}

// Without a recognised kind, every kind's checks show what keeps the file out.
void ReadUnrecognised(const std::wstring& path, HeaderReport& report) {
    auto file = std::make_shared<cfh::file_accessor>();
    // opened stays false when the file itself cannot be opened, and then no checks are recorded.
    if (!file->open(path, true)) {
        return;
    }
    report.opened = true;
    for (int bit = 0; bit < 6; ++bit) {
        // Only kinds the library can build an accessor for contribute a result.
        if (auto accessor = cfh::make_kind_accessor(1u << bit, file)) {
            report.checks.push_back(RunChecks(*accessor));
        }
    }
}

}  // namespace

HeaderReport InspectHeader(const std::wstring& path) {
    HeaderReport report;
    report.path = path;
    // A null header means no kind passed every check.
    if (auto header = cfh::open_header(path, false, kAllKinds, kAllChecks)) {
        report.opened = true;
        ReadRecognised(*header, report);
    } else {
        ReadUnrecognised(path, report);
    }
    return report;
}

}  // namespace lexcheck
