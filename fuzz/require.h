#pragma once
// A broken invariant aborts the run with its description, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Require(bool holds, const char* invariant) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", invariant);
    std::abort();
}

}  // namespace fuzz
