#pragma once
// How long a test waits for something that should come at once (a reply, a line of output, a
// window, a process ending): only a guard against hanging, never a measure of speed. It is
// generous, so that a machine with every core busy still gets there long before it.

#include <chrono>

namespace testing_support {

inline constexpr std::chrono::seconds kPatience{30};
inline constexpr int kPatienceMs = static_cast<int>(kPatience.count() * 1000);

}  // namespace testing_support
