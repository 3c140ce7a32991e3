#include "course/common/student_numbers.h"

#include <algorithm>

namespace course {
namespace {

std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The digits of a whole number without its leading zeros ("0" for zero); none for other text.
// Compared as digits, not as a double: no number is too long to tell apart.
std::optional<std::string> WholeNumberDigits(std::string_view number) {
  std::string_view digits = Trimmed(number);
  if (digits.starts_with('\'')) digits = Trimmed(digits.substr(1));
  const bool whole = !digits.empty() && std::all_of(digits.begin(), digits.end(),
                                                    [](char c) { return c >= '0' && c <= '9'; });
  if (!whole) return std::nullopt;
  const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
  return std::string(digits.substr(first));
}

}  // namespace

std::string StudentNumberKey(std::string_view number) {
  return WholeNumberDigits(number).value_or(std::string(number));
}

std::optional<std::string> KnownStudentNumberKey(std::string_view number) {
  std::optional<std::string> digits = WholeNumberDigits(number);
  if (digits == "0") return std::nullopt;
  return digits;
}

bool SameStudentNumber(std::string_view a, std::string_view b) {
  return a == b || StudentNumberKey(a) == StudentNumberKey(b);
}

}  // namespace course
