// The engine's random generator.
#include "office/excel/calc/random_source.h"

#include <chrono>

namespace office::excel {

// Seeds from the clock's tick count, so each engine built without a seed draws a different
// sequence.
RandomSource::RandomSource()
    : engine_(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

double RandomSource::Next() {
  // The top 53 bits times 2^-53 give a multiple of 2^-53, at most (2^53-1)/2^53, so the result
  // stays below 1.
  return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0);
}

}  // namespace office::excel
