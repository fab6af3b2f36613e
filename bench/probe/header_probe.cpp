// B4: the header library's probe of abbreviation-data files, as the installer probes a
// package: open_header (DAR kinds, with the installer's checks), the title and the type
// version, over `count` files made here by the header builder; against reading the first
// 1024 bytes of each file once. The two passes alternate, one untimed pass of each first.
//
//   bench_header_probe <folder> <count> <rounds>
//
// Prints each pass on standard error and "median <probe ms> <floor ms>" on standard output.
#include "bench_files.h"
#include "timing.h"

#include "velm/common_file_header/common_accessor.h"
#include "velm/common_file_header/inner_accessor.h"

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace header = velm::common_file_header;

// What the installer asks for a package's DAR file: the current DAR kind, checked for its
// file id, header identifier and user flag.
constexpr std::uint32_t kDarKindMask = 8;
constexpr std::uint32_t kDarCheckMask = 25;
constexpr std::uint16_t kTypeVersion = 17;

// False when a file does not give the title and type version it was made with: a probe
// that fails is fast for the wrong reason.
bool ProbeAll(const std::vector<std::wstring>& paths) {
    for (const auto& path : paths) {
        const auto accessor = header::open_header(path, false, kDarKindMask, kDarCheckMask);
        if (!accessor) {
            return false;
        }
        const auto title = accessor->get_title();
        const auto version = accessor->get_inner_accessor().get_type_version();
        if (!title || title->empty() || version != kTypeVersion) {
            return false;
        }
    }
    return true;
}

std::optional<double> TimedPass(const std::function<bool()>& pass) {
    const long long start = velm::bench::now_ticks();
    if (!pass()) {
        return std::nullopt;
    }
    return velm::bench::elapsed_ms(start, velm::bench::now_ticks());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const unsigned count =
        argc == 4 ? static_cast<unsigned>(std::wcstoul(argv[2], nullptr, 10)) : 0;
    const int rounds = argc == 4 ? static_cast<int>(std::wcstol(argv[3], nullptr, 10)) : 0;
    if (count < 1 || count > 1000 || rounds < 1) {
        std::fputs("usage: bench_header_probe <folder> <count 1..1000> <rounds>\n", stderr);
        return 2;
    }
    std::wstring folder = argv[1];
    if (folder.back() != L'\\') {
        folder += L'\\';
    }
    const auto paths = velm::bench::package_files(folder, {0, count, 0});
    try {
        ::CreateDirectoryW(folder.c_str(), nullptr);
        for (unsigned i = 0; i < count; ++i) {
            velm::bench::write_dar(paths[i], i);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_header_probe: %s\n", e.what());
        return 1;
    }
    const std::function<bool()> probe = [&] { return ProbeAll(paths); };
    const std::function<bool()> floor = [&] { return velm::bench::read_heads(paths); };
    if (!TimedPass(probe) || !TimedPass(floor)) {
        std::fputs("bench_header_probe: the files cannot be probed or read\n", stderr);
        return 1;
    }
    std::vector<double> probeTimes, floorTimes;
    for (int round = 0; round < rounds; ++round) {
        const bool probeFirst = round % 2 == 0;
        const auto a = TimedPass(probeFirst ? probe : floor);
        const auto b = a ? TimedPass(probeFirst ? floor : probe) : std::nullopt;
        if (!b) {
            std::fputs("bench_header_probe: a pass failed\n", stderr);
            return 1;
        }
        probeTimes.push_back(probeFirst ? *a : *b);
        floorTimes.push_back(probeFirst ? *b : *a);
        std::fprintf(stderr, "round %d: probe %.1f ms, floor %.1f ms\n", round + 1,
                     probeTimes.back(), floorTimes.back());
    }
    std::printf("median %.1f %.1f\n", velm::bench::median(probeTimes),
                velm::bench::median(floorTimes));
    return 0;
}
