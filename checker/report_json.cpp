/*
 * Renders a package report, or a list of header reports, as JSON text for build scripts, using
 * JsonWriter's chained calls. Each helper writes exactly one complete object or array, so a caller
 * can place it straight after a Key. Absent optional values become null, except kept, which
 * becomes false.
 */
#include "json_writer.h"
#include "report_output.h"

namespace lexcheck {
namespace {

// Widening to long long keeps every unsigned value positive; an absent value stays absent.
std::optional<long long> Wider(const std::optional<unsigned>& value) {
    return value ? std::optional<long long>(*value) : std::nullopt;
}

void WriteDecisions(JsonWriter& json, const std::vector<VersionDecision>& decisions) {
    json.BeginArray();
    for (const auto& d : decisions) {
        json.BeginObject()
            .Key(L"version").Number(d.version)
            .Key(L"verdict").String(DecisionName(d.decision))
            .Key(L"reason").String(d.reason)
            .EndObject();
    }
    json.EndArray();
}

void WriteSection(JsonWriter& json, const SectionFinding& section) {
    json.BeginObject().Key(L"opener").String(section.opener).Key(L"versions").BeginArray();
    for (const int v : section.versions) {
        json.Number(v);
    }
    json.EndArray().Key(L"folder").String(section.folder).Key(L"dictionaries").BeginArray();
    for (const auto& d : section.dictionaries) {
        json.BeginObject()
            .Key(L"key").String(d.key)
            .Key(L"name").String(d.name)
            .Key(L"found").Bool(d.found)
            .Key(L"format_code").OptionalNumber(Wider(d.formatCode))
            .Key(L"title").OptionalString(d.title)
            .Key(L"drt_value").OptionalNumber(d.drtValue ? std::optional<long long>(*d.drtValue)
                                                         : std::nullopt)
            .Key(L"acceptance");
        WriteDecisions(json, d.acceptance);
        json.EndObject();
    }
    json.EndArray().EndObject();
}

void WriteUpdates(JsonWriter& json, const PackageReport& report) {
    json.BeginObject()
        .Key(L"setting_file").String(report.updateSettingPath)
        .Key(L"library_present").Bool(report.updateLibraryPresent)
        .Key(L"versions").BeginArray();
    for (const auto& update : report.updates) {
        json.BeginObject()
            .Key(L"version").Number(update.version)
            .Key(L"parsed").Bool(update.parsed)
            .Key(L"associations").BeginArray();
        for (const auto& a : update.associations) {
            json.BeginObject()
                .Key(L"text").String(a.text)
                .Key(L"fits").Bool(a.fits)
                .Key(L"keepable").Bool(a.keepable)
                .EndObject();
        }
        json.EndArray().EndObject();
    }
    json.EndArray().EndObject();
}

}  // namespace

std::wstring PackageJson(const PackageReport& report) {
    JsonWriter json;
    json.BeginObject()
        .Key(L"folder").String(report.folder)
        .Key(L"setup").String(report.setupPath)
        .Key(L"setup_found").Bool(report.setupFound)
        .Key(L"exit_code").Number(report.ExitCode())
        .Key(L"errors").BeginArray();
    for (const auto& error : report.errors) {
        json.BeginObject().Key(L"line").Number(error.line).Key(L"text").String(error.text).EndObject();
    }
    json.EndArray().Key(L"sections").BeginArray();
    for (const auto& section : report.sections) {
        WriteSection(json, section);
    }
    json.EndArray().Key(L"files").BeginArray();
    for (const auto& file : report.files) {
        json.BeginObject()
            .Key(L"key").String(file.key)
            .Key(L"path").String(file.path)
            .Key(L"state").String(FileStateName(file.state))
            .Key(L"note").String(file.note)
            .EndObject();
    }
    json.EndArray()
        .Key(L"product").BeginObject()
        .Key(L"use_uninstaller").Bool(report.useUninstaller)
        .Key(L"id").OptionalString(report.productId)
        .Key(L"name").OptionalString(report.productName)
        .EndObject()
        .Key(L"online_update");
    WriteUpdates(json, report);
    // The per-version verdicts close the top-level object, ascending by version.
    json.Key(L"versions");
    WriteDecisions(json, report.verdicts);
    json.EndObject();
    // The trailing newline ends the output line on the console or in a file.
    return json.Text() + L"\n";
}

std::wstring HeadersJson(const std::vector<HeaderReport>& reports) {
    JsonWriter json;
    json.BeginArray();
    for (const auto& r : reports) {
        json.BeginObject()
            .Key(L"path").String(r.path)
            .Key(L"opened").Bool(r.opened)
            .Key(L"kind").OptionalNumber(r.kind ? std::optional<long long>(*r.kind) : std::nullopt)
            .Key(L"kind_name").String(r.kindName)
            .Key(L"checks").BeginArray();
        for (const auto& kind : r.checks) {
            // results maps each check name to whether it passed, one object per kind the report
            // holds.
            json.BeginObject().Key(L"kind").String(kind.name).Key(L"results").BeginObject();
            for (const auto& check : kind.checks) {
                json.Key(check.name).Bool(check.passed);
            }
            json.EndObject().EndObject();
        }
        json.EndArray()
            .Key(L"title").OptionalString(r.title)
            .Key(L"format_code").OptionalNumber(Wider(r.typeCode))
            .Key(L"type_version").OptionalNumber(Wider(r.typeVersion))
            .Key(L"made").OptionalString(r.madeDate)
            .Key(L"kept").Bool(r.kept.value_or(false))
            .EndObject();
    }
    json.EndArray();
    return json.Text() + L"\n";
}

}  // namespace lexcheck
