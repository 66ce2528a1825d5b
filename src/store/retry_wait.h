#pragma once
// How long the uploader waits before it tries a server that is away once more: 1 s after the
// first failure, doubling after each further one, never more than 30 s; back to 1 s once a
// batch got through.

#include <chrono>

namespace store {

class RetryWait {
public:
    static constexpr std::chrono::milliseconds kFirst{1000};
    static constexpr std::chrono::milliseconds kLongest{30000};

    // The wait after one more failure.
    std::chrono::milliseconds AfterFailure();
    void AfterSuccess() { next_ = kFirst; }

private:
    std::chrono::milliseconds next_ = kFirst;
};

}  // namespace store
