/*
 * Runs fuzz cases one after another, each with its own Mersenne Twister seeded from the campaign
 * seed and the case index, and counts each outcome's label. A running_case shared by the case
 * loop, the crash filter, the terminate handler and the watchdog thread holds the reader name,
 * seed, index, start time and the input the body stores through set_input. Each of these paths and
 * any oracle complaint goes through save_finding, which writes the input and a note into the
 * findings folder at most once per process. run installs the handlers and starts the watchdog
 * before the first case. It stops at the first finding, at the case count, at the time budget or
 * after one replayed case, then prints a summary.
 */
#include "campaign.h"

#include "velm/text.h"
#include "velm/unique_resource.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

namespace velm::fuzz {
namespace {

// What the crash filter, the terminate handler and the watchdog need when the case they
// interrupt cannot return: the running case and where its input goes.
struct running_case {
    // Keeps the input stable while the watchdog saves it, since set_input may otherwise replace it
    // from the case thread at the same moment.
    std::mutex lock;
    std::string reader;
    std::wstring findings;
    std::uint32_t seed = 0;
    std::string input;
    // Atomic because the watchdog thread reads it while the case thread sets it.
    std::atomic<std::uint64_t> index{0};
    std::atomic<std::int64_t> started_ms{-1};  // -1: no case running
    // The first caller of save_finding flips this and every later caller returns early.
    std::atomic<bool> saved{false};
};

running_case g_case;

// Milliseconds since boot; the 64-bit count is converted to a signed value so that -1 can mark no
// running case.
std::int64_t now_ms() { return static_cast<std::int64_t>(::GetTickCount64()); }

void write_bytes(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS replaces a file of the same name. If the file cannot be opened, nothing is
    // written and no error is reported.
    velm::unique_file file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        return;
    }
    DWORD written = 0;
    ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Saves the running case's input and a note of what happened, once per process.
void save_finding(const std::string& kind, const std::string& why) {
    // exchange returns the old value, so a second event (for example a crash after an oracle
    // finding was saved) writes nothing.
    if (g_case.saved.exchange(true)) {
        return;
    }
    // For reader "install_request", seed 1 and case 42 the stem is "install_request-seed1-case42",
    // saved as .input and .txt.
    const std::string stem = g_case.reader + "-seed" + std::to_string(g_case.seed) + "-case" +
                             std::to_string(g_case.index.load());
    const std::wstring base = g_case.findings + L"\\" + velm::widen(stem);
    ::CreateDirectoryW(g_case.findings.c_str(), nullptr);
    write_bytes(base + L".input", g_case.input);
    const std::string note = "reader " + g_case.reader + "\r\nseed " + std::to_string(g_case.seed) +
                             "\r\ncase " + std::to_string(g_case.index.load()) + "\r\nkind " + kind +
                             "\r\n" + why + "\r\n";
    write_bytes(base + L".txt", note);
    std::printf("%s: FINDING (%s) case %llu: %s\n  saved as %s.input\n", g_case.reader.c_str(),
                kind.c_str(), static_cast<unsigned long long>(g_case.index.load()), why.c_str(),
                velm::narrow(base, velm::cp_utf8).c_str());
    std::fflush(stdout);
}

// The process ends inside the filter with exit code 3, so the returned value is never acted on.
LONG WINAPI on_crash(EXCEPTION_POINTERS* info) {
    char why[64];
    std::snprintf(why, sizeof why, "exception code 0x%08lX",
                  static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode));
    save_finding("crash", why);
    ::TerminateProcess(::GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Uses the same exit code 3 as a crash.
void on_terminate() {
    save_finding("terminate", "an exception left a boundary that lets none through");
    ::TerminateProcess(::GetCurrentProcess(), 3);
}

// Ends the process when a case runs past the limit: a hang cannot be returned from.
void watch(double limit_seconds) {
    // With the default 20 s the limit is 20000 ms. The check runs every 200 ms, so a hang is
    // caught up to about 200 ms after the limit.
    const auto limit_ms = static_cast<std::int64_t>(limit_seconds * 1000);
    for (;;) {
        ::Sleep(200);
        const std::int64_t started = g_case.started_ms.load();
        if (started >= 0 && now_ms() - started > limit_ms) {
            // The lock keeps set_input from swapping the input during the save; exit code 4 sets
            // hangs apart from crashes.
            std::lock_guard<std::mutex> hold(g_case.lock);
            save_finding("hang", "the case ran longer than " + std::to_string(limit_seconds) + " s");
            ::TerminateProcess(::GetCurrentProcess(), 4);
        }
    }
}

std::string value_of(const std::wstring& argument, const wchar_t* name) {
    const std::wstring prefix = std::wstring(L"--") + name + L"=";
    // The prefix includes "=", so "--case=" does not match "--case-limit=5". An argument that does
    // not match, or has an empty value, yields an empty string and is skipped.
    if (argument.rfind(prefix, 0) != 0) {
        return {};
    }
    return velm::narrow(argument.substr(prefix.size()), velm::cp_utf8);
}

// Every case gets a generator of its own, so that one case can be replayed alone.
std::mt19937 case_generator(std::uint32_t seed, std::uint64_t index) {
    // The index is split into its low and high 32-bit words so indices past 2^32 still differ;
    // index 5 with seed 1 seeds {1, 5, 0}.
    std::seed_seq sequence{seed, static_cast<std::uint32_t>(index),
                           static_cast<std::uint32_t>(index >> 32)};
    return std::mt19937(sequence);
}

}  // namespace

options parse_options(int argc, wchar_t** argv) {
    options o;
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        if (auto v = value_of(a, L"seed"); !v.empty()) {
            // A value that is not a number parses as 0.
            o.seed = static_cast<std::uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
        } else if (auto v = value_of(a, L"cases"); !v.empty()) {
            o.cases = std::strtoull(v.c_str(), nullptr, 10);
        } else if (auto v = value_of(a, L"seconds"); !v.empty()) {
            o.seconds = std::strtod(v.c_str(), nullptr);
        } else if (auto v = value_of(a, L"case"); !v.empty()) {
            o.only_case = std::strtoull(v.c_str(), nullptr, 10);
        } else if (auto v = value_of(a, L"case-limit"); !v.empty()) {
            o.case_limit_seconds = std::strtod(v.c_str(), nullptr);
        } else if (a.rfind(L"--findings=", 0) == 0) {
            // 11 is the length of "--findings=".
            o.findings = a.substr(11);
        }
    }
    if (o.findings.empty()) {
        // The default folder is relative to the working directory.
        o.findings = L"findings";
    }
    return o;
}

// Copied into the shared state at once so the handlers can name a finding even before the first
// case.
campaign::campaign(std::string reader, options opts) : reader_(std::move(reader)), options_(opts) {
    g_case.reader = reader_;
    g_case.findings = options_.findings;
    g_case.seed = options_.seed;
}

void campaign::set_input(std::string bytes) {
    std::lock_guard<std::mutex> hold(g_case.lock);
    g_case.input = std::move(bytes);
}

int campaign::run(const std::function<outcome(std::mt19937&)>& body) {
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    ::SetUnhandledExceptionFilter(on_crash);
    std::set_terminate(on_terminate);
    std::thread(watch, options_.case_limit_seconds).detach();

    const auto start = std::chrono::steady_clock::now();
    const auto budget = std::chrono::duration<double>(options_.seconds);
    // A replay starts at the given index, so case_generator rebuilds exactly that case's
    // generator.
    std::uint64_t index = options_.only_case.value_or(0);
    for (;; ++index) {
        // A replay stops after one case. Otherwise, with both cases and seconds at 0, neither test
        // can end the loop.
        if (options_.only_case ? cases_ == 1
                               : (options_.cases != 0 && cases_ >= options_.cases) ||
                                     (options_.seconds > 0 &&
                                      std::chrono::steady_clock::now() - start >= budget)) {
            break;
        }
        // Clears the previous case's input so a case that never calls set_input cannot save a
        // stale one.
        set_input({});
        g_case.index = index;
        // Starts the watchdog's clock. It is set back to -1 after the body so the time between
        // cases never counts as a hang.
        g_case.started_ms = now_ms();
        std::mt19937 random = case_generator(options_.seed, index);
        outcome result;
        try {
            result = body(random);
        } catch (const std::exception& e) {
            result = outcome::fault(std::string("exception escaped: ") + e.what());
        } catch (...) {
            result = outcome::fault("an exception of unknown type escaped");
        }
        g_case.started_ms = -1;
        ++cases_;
        // Findings are counted under their label "finding" as well.
        ++histogram_[result.label];
        if (!result.finding.empty()) {
            ++findings_;
            save_finding("oracle", result.finding);
            // Only the first finding is saved, so the campaign ends on it.
            break;
        }
    }
    print_summary(std::chrono::steady_clock::now() - start);
    return findings_ == 0 ? 0 : 1;
}

void campaign::print_summary(std::chrono::duration<double> elapsed) const {
    // The floor keeps the cases-per-second division away from zero.
    const double seconds = elapsed.count() > 0 ? elapsed.count() : 1e-9;
    std::printf("%s: %llu cases in %.1f s, %.0f cases/s, seed %u, findings %llu\n", reader_.c_str(),
                static_cast<unsigned long long>(cases_), elapsed.count(), cases_ / seconds,
                options_.seed, static_cast<unsigned long long>(findings_));
    for (const auto& [label, count] : histogram_) {
        std::printf("  %-28s %llu\n", label.c_str(), static_cast<unsigned long long>(count));
    }
    std::fflush(stdout);
}

}  // namespace velm::fuzz
