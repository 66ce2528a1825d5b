#include "store/retry_wait.h"

#include <algorithm>

namespace store {

std::chrono::milliseconds RetryWait::AfterFailure() {
    const std::chrono::milliseconds wait = next_;
    next_ = std::min(next_ * 2, kLongest);
    return wait;
}

}  // namespace store
