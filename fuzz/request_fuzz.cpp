// A package as a whole through the install request: generated and damaged setup
// descriptions beside real dictionary files, with VELM 20, 21 and 34 installed through
// the input method's stand-ins. A request ends built for an installed version, or failed
// with its reason recorded.
#include "campaign.h"
#include "description_generator.h"

#include "host_fixture.h"
#include "install_request.h"
#include "message_list.h"
#include "program_folder.h"
#include "property_list.h"
#include "run_settings.h"

#include "velm/test/header_builder.h"
#include "velm/test/process_fixture.h"
#include "velm/test/registry_fixture.h"

namespace {

using velm::fuzz::outcome;

// All but "missing.dic" are written by the constructor, so a dictionary key naming it refers to an
// absent file.
const std::vector<std::wstring> kDictionaries = {L"main.dic", L"abbr.dar", L"drt.dic",
                                                 L"dic\\sub.dic", L"missing.dic"};

// Every format code and type a probe can report is accepted: the campaign is about the
// description, not about the host's choice.
std::wstring every_number() {
    std::wstring list;
    // Produces "0,1,...,300," with a trailing comma: 301 codes.
    for (int n = 0; n <= 300; ++n) {
        list += std::to_wstring(n) + L",";
    }
    return list;
}

class request_campaign {
public:
    explicit request_campaign(velm::fuzz::campaign& run) : run_(run) {
        // The registry lists versions 20, 21 and 34, matching the three libraries placed below:
        // version 20 gets the ANSI library, 21 and 34 the wide one.
        velm::test::write_string(HKEY_CURRENT_USER, L"Software\\VelmTest\\vmdelib", L"Versions",
                                 L"20,21,34");
        hosts_.place_library(20, drive_test::kAnsiLibrary);
        hosts_.place_library(21, drive_test::kWideLibrary);
        hosts_.place_library(34, drive_test::kWideLibrary);
        hosts_.answer_list(L"DicCodes", every_number());
        hosts_.answer_list(L"DarTypes", every_number());
        // All four present dictionaries get the same valid header bytes; the "dic" folder is
        // created first so "dic\\sub.dic" can be written.
        const std::vector<std::uint8_t> header = velm::test::dic_family_header().build();
        const std::string bytes(header.begin(), header.end());
        ::CreateDirectoryW((ProgramFolder() + L"dic").c_str(), nullptr);
        for (const wchar_t* name : {L"main.dic", L"abbr.dar", L"drt.dic", L"dic\\sub.dic"}) {
            velm::test::write_file(ProgramFolder() + name, bytes);
        }
    }
    // Removes the whole test key, the Versions value with it.
    ~request_campaign() { velm::test::delete_key_tree(HKEY_CURRENT_USER, L"Software\\VelmTest"); }

    outcome one_case(std::mt19937& random) {
        // Runs on cases 100, 200 and so on, counting from the first case of this process.
        if (++cases_ % 100 == 0) {
            forget_calls();
        }
        const std::string bytes = velm::fuzz::encode_and_damage(
            velm::fuzz::generate_description(random, kDictionaries), random);
        // 22 and 18 are not in the registry list, so asking for them tests requests for versions
        // that are not installed.
        static const int requests[] = {VERSION_NEWEST, 20, 21, 34, 22, 18};
        int version = requests[random() % std::size(requests)];
        // The saved input carries the requested version on its first line, so a finding records
        // which request the bytes were read under.
        run_.set_input("version " + std::to_string(version) + "\n" + bytes);
        velm::test::write_file(setup_, bytes);
        ClearMessages();
        CPropertyListW request;
        // version is compared after the call as the version built for, so the one asked for is
        // copied beforehand.
        const int requested = version;
        const bool built = ReadInstallRequest(setup_, version, request);
        const auto message = GetRecordedMessage(kLastRecord);
        if (built) {
            // A build must land on one of the three installed versions.
            if (version != 20 && version != 21 && version != 34) {
                return outcome::fault("built for version " + std::to_string(version));
            }
            // VERSION_NEWEST may resolve to any installed version, but a specific request must be
            // kept: asking for 21 and building for 34 is a fault.
            if (requested != VERSION_NEWEST && requested != version) {
                return outcome::fault("asked for " + std::to_string(requested) + ", built for " +
                                      std::to_string(version));
            }
            return outcome::ok("built for " + std::to_string(version));
        }
        // Any failure must leave a recorded message, and its code becomes the histogram label.
        if (!message) {
            return outcome::fault("failed without a message");
        }
        return outcome::ok("message " + std::to_string(message->code));
    }

private:
    // The stand-ins' call records would grow without end.
    void forget_calls() {
        ::DeleteFileW((ProgramFolder() + L"hostcalls.log").c_str());
        for (int v : {20, 21, 34}) {
            ::DeleteFileW((hosts_.folder(v) + L"hostcalls.log").c_str());
        }
    }

    velm::fuzz::campaign& run_;
    drive_test::host_environment hosts_;
    std::wstring setup_ = ProgramFolder() + L"SETUP.INI";
    std::uint64_t cases_ = 0;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    velm::fuzz::campaign run("install_request", velm::fuzz::parse_options(argc, argv));
    GetRunSettings().silentMode = true;
    request_campaign cases(run);
    return run.run([&](std::mt19937& random) { return cases.one_case(random); });
}
