// One fuzz campaign over one reader: cases derived from a seed and their index, run until
// a case count or a time budget is spent, each ending in a named outcome. A finding (an
// oracle's complaint, an exception escaping where none may, a crash, a case that hangs)
// saves the case's input with its seed and ends the campaign.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>

namespace velm::fuzz {

struct options {
    std::uint32_t seed = 1;
    std::uint64_t cases = 0;         // 0: as many as the time allows
    double seconds = 60;             // 0: no time budget (then cases must be set)
    std::optional<std::uint64_t> only_case;  // replay one case
    std::wstring findings;           // folder for saved inputs
    double case_limit_seconds = 20;  // a case running longer hangs
};

// --seed=N --cases=N --seconds=S --case=N --findings=DIR --case-limit=S
options parse_options(int argc, wchar_t** argv);

// What one case ended in: a label for the histogram, or a finding with its reason.
struct outcome {
    std::string label;
    std::string finding;  // empty: no finding

    static outcome ok(std::string label) { return {std::move(label), {}}; }
    static outcome fault(std::string why) { return {"finding", std::move(why)}; }
};

class campaign {
public:
    campaign(std::string reader, options opts);

    // The input of the running case as it is to be saved (bytes or a readable listing).
    void set_input(std::string bytes);

    // Runs the cases; the body gets the case's own generator. Exceptions out of the body
    // are findings. Returns the process exit code: 0 without findings, 1 with.
    int run(const std::function<outcome(std::mt19937&)>& body);

private:
    void print_summary(std::chrono::duration<double> elapsed) const;

    std::string reader_;
    options options_;
    std::map<std::string, std::uint64_t> histogram_;
    std::uint64_t cases_ = 0;
    std::uint64_t findings_ = 0;
};

}  // namespace velm::fuzz
