// Time keeping of the benchmarks: the performance counter and the median of a series.
#pragma once

#include <vector>

namespace velm::bench {

long long now_ticks();
// Milliseconds between two readings of now_ticks().
double elapsed_ms(long long start, long long end);
// The middle value (the mean of the two middle values for an even count); 0 when empty.
double median(std::vector<double> samples);

}  // namespace velm::bench
