#pragma once
// Why the system refused a file operation, as a report quotes it: the common reasons in
// Japanese, like the rest of the reports; any other in the system's own words.

#include <string>

namespace core {

// The reason for an errno value.
std::string SystemReason(int error);

}  // namespace core
