// ErrorNumberOf: the number of the office::Error a statement throws, for tests that check the
// number a failure carries.
#pragma once

#include <functional>

namespace corvane::testing {

// The number of the office::Error that `statement` throws; 0 when it throws none. Any other
// exception passes through.
long ErrorNumberOf(const std::function<void()>& statement);

}  // namespace corvane::testing
