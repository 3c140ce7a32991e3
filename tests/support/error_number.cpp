#include "support/error_number.h"

#include "platform/error.h"

namespace corvane::testing {

long ErrorNumberOf(const std::function<void()>& statement) {
  try {
    statement();
  } catch (const office::Error& e) {
    return e.Number();
  }
  return 0;
}

}  // namespace corvane::testing
