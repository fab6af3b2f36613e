// The installer keeps one run's settings and its recorded messages process-wide. A test
// that runs installer code holds a fresh_run_state, so that it starts from default
// settings and an empty message list and leaves nothing behind for the next test.
#pragma once

#include "message_list.h"
#include "run_settings.h"

namespace velm::test {

class fresh_run_state {
public:
    fresh_run_state() { reset(); }
    ~fresh_run_state() { reset(); }
    fresh_run_state(const fresh_run_state&) = delete;
    fresh_run_state& operator=(const fresh_run_state&) = delete;

    // Back to the start of a run, for a test that runs the installer more than once.
    static void reset() {
        GetRunSettings() = RunSettings{};
        ClearMessages();
    }
};

}  // namespace velm::test
