// BytesReadSoFar: what this process has read, for tests that bound how much of a file a call
// reads (once, or not at all).
#pragma once

#include <cstdint>

namespace corvane::testing {

// The bytes this process has read from files, pipes and devices so far, as the kernel counts them.
std::uint64_t BytesReadSoFar();

}  // namespace corvane::testing
