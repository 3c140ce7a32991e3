#include "support/bytes_read.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace corvane::testing {

std::uint64_t BytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  throw std::runtime_error("/proc/self/io has no rchar");
}

}  // namespace corvane::testing
