// Feeds arbitrary format codes to the number-format parser and formats a spread of values with
// every code it accepts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "office/excel/calc/number_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string code(reinterpret_cast<const char*>(data), size);
  auto format = office::excel::NumberFormat::Parse(code);
  if (!format) return 0;
  const double numbers[] = {0,      1,     -1,    0.5,           -1234.5678, 2.675,      39449.75,
                            1e-300, 1e300, -1e15, 2958465.99999, 60,         0.000011574};
  for (double n : numbers) {
    (void)format->Format(office::excel::Value::Number(n));
    (void)format->RoundAsDisplayed(n);
  }
  (void)format->Format(office::excel::Value::Text("text"));
  (void)format->Format(office::excel::Value::Boolean(true));
  (void)format->Format(office::excel::Value::Error(office::excel::ErrorCode::kNA));
  (void)format->IsDateFormat();
  return 0;
}
