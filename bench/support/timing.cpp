/*
 * Measures benchmark times with the Windows performance counter and reduces a series of samples to
 * their median.
 */
#include "timing.h"

#include <windows.h>

#include <algorithm>

namespace velm::bench {

long long now_ticks() {
    LARGE_INTEGER ticks;
    ::QueryPerformanceCounter(&ticks);
    return ticks.QuadPart;
}

double elapsed_ms(long long start, long long end) {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    // Ticks divided by counts per second give seconds, and the factor 1000 turns them into
    // milliseconds: 3000 ticks at 1,000,000 per second give 3 ms.
    return static_cast<double>(end - start) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0;
    }
    // The samples arrive by value, so sorting leaves the caller's vector as it was. For 4 sorted
    // values, mid is 2 and the result is the mean of elements 1 and 2.
    std::sort(samples.begin(), samples.end());
    const size_t mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

}  // namespace velm::bench
