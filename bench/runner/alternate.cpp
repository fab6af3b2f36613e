// Times two programs alternately, so that both see the same machine at the same moments:
// one untimed run of each first, then `rounds` rounds of one timed run each, the order
// swapped every round. A run counts only when its program ends with the expected exit
// code; anything else stops the measurement, since a failing run is fast for the wrong
// reason. An optional reset command runs, untimed, before every run of either program.
//
//   bench_alternate <rounds> <folder> <reset command or -> <exit> <program command>
//                   <exit> <floor command>
//
// Prints each time on standard error and "median <program ms> <floor ms>" on standard
// output.
#include "timing.h"

#include "velm/unique_resource.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kRunTimeoutMs = 120000;

struct Command {
    std::wstring line;
    DWORD expectedExit;
};

// Runs the command line in the folder and answers its time in milliseconds; none when it
// cannot start, does not end in time or ends with another exit code.
std::optional<double> TimedRun(const Command& command, const std::wstring& folder) {
    std::wstring line = command.line;  // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    const long long start = velm::bench::now_ticks();
    if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder.c_str(), &startup, &info)) {
        std::fwprintf(stderr, L"cannot start: %ls\n", command.line.c_str());
        return std::nullopt;
    }
    velm::unique_handle process(info.hProcess);
    velm::unique_handle thread(info.hThread);
    if (::WaitForSingleObject(process.get(), kRunTimeoutMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 255);
        std::fwprintf(stderr, L"did not end in time: %ls\n", command.line.c_str());
        return std::nullopt;
    }
    const long long end = velm::bench::now_ticks();
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.get(), &exitCode);
    if (exitCode != command.expectedExit) {
        std::fwprintf(stderr, L"exit code %lu instead of %lu: %ls\n", exitCode,
                      command.expectedExit, command.line.c_str());
        return std::nullopt;
    }
    return velm::bench::elapsed_ms(start, end);
}

class Alternation {
public:
    Alternation(std::wstring folder, std::optional<Command> reset)
        : folder_(std::move(folder)), reset_(std::move(reset)) {}

    std::optional<double> Run(const Command& command) {
        if (reset_ && !TimedRun(*reset_, folder_)) {
            return std::nullopt;
        }
        return TimedRun(command, folder_);
    }

private:
    std::wstring folder_;
    std::optional<Command> reset_;
};

std::optional<DWORD> ExitCodeArgument(const wchar_t* text) {
    wchar_t* end = nullptr;
    const unsigned long value = std::wcstoul(text, &end, 10);
    return *text && !*end ? std::optional<DWORD>(value) : std::nullopt;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const auto programExit = argc == 8 ? ExitCodeArgument(argv[4]) : std::nullopt;
    const auto floorExit = argc == 8 ? ExitCodeArgument(argv[6]) : std::nullopt;
    const int rounds = argc == 8 ? static_cast<int>(std::wcstol(argv[1], nullptr, 10)) : 0;
    if (!programExit || !floorExit || rounds < 1) {
        std::fputs("usage: bench_alternate <rounds> <folder> <reset command or -> <exit> "
                   "<program command> <exit> <floor command>\n", stderr);
        return 2;
    }
    std::optional<Command> reset;
    if (std::wcscmp(argv[3], L"-") != 0) {
        reset = Command{argv[3], 0};
    }
    Alternation alternation(argv[2], reset);
    const Command program{argv[5], *programExit};
    const Command floor{argv[7], *floorExit};
    if (!alternation.Run(program) || !alternation.Run(floor)) {
        return 1;
    }
    std::vector<double> programTimes, floorTimes;
    for (int round = 0; round < rounds; ++round) {
        const bool programFirst = round % 2 == 0;
        const Command& first = programFirst ? program : floor;
        const Command& second = programFirst ? floor : program;
        const auto a = alternation.Run(first);
        const auto b = a ? alternation.Run(second) : std::nullopt;
        if (!b) {
            return 1;
        }
        programTimes.push_back(programFirst ? *a : *b);
        floorTimes.push_back(programFirst ? *b : *a);
        std::fprintf(stderr, "round %d: program %.1f ms, floor %.1f ms\n", round + 1,
                     programTimes.back(), floorTimes.back());
    }
    std::printf("median %.1f %.1f\n", velm::bench::median(programTimes),
                velm::bench::median(floorTimes));
    return 0;
}
