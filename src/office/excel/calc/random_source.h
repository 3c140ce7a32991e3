// RandomSource: the seedable random generator from which RAND and RANDBETWEEN draw; one per
// engine, never shared, so a test that seeds it gets the same draws every time.
#pragma once

#include <cstdint>
#include <random>

namespace office::excel {

class RandomSource {
 public:
  // Seeded from the clock.
  RandomSource();
  explicit RandomSource(std::uint64_t seed) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // A number in [0, 1) with 53 random bits.
  double Next();

 private:
  std::mt19937_64 engine_;
};

}  // namespace office::excel
