#pragma once
// The processor time the whole process has used, for the measurements of what idling costs.

#include <time.h>

namespace testing_support {

inline double ProcessCpuSeconds() {
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace testing_support
