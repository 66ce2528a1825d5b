#pragma once
// Wall time of one piece of work, for the benchmarks that time by hand.

#include <chrono>

namespace bench {

template <class Work>
double Seconds(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
