// Reading a format member over a range, as Word answers it: the value when every character has
// the same one, "undefined" (kUndefined, or no value for flags) when they differ; and the patch
// that sets one member.
#pragma once

#include <optional>

#include "office/word/model/formats.h"

namespace office::word {

// A true/false member: nullopt when mixed or unset.
template <class T>
std::optional<bool> Flag(const std::optional<T>& value, const std::optional<T>& mixed) {
  if (mixed || !value) return std::nullopt;
  return static_cast<bool>(*value);
}

// A numeric member: kUndefined when mixed, the fallback when unset.
template <class T>
double Number(const std::optional<T>& value, const std::optional<T>& mixed, double fallback = 0) {
  if (mixed) return static_cast<double>(kUndefined);
  return value ? static_cast<double>(*value) : fallback;
}

// A format (CharFormat, ParaFormat) that sets one member only, the value converted to the
// member's type (a fraction cut off for a whole number).
template <class Format, class T, class V>
Format Patch(std::optional<T> Format::*member, V value) {
  Format patch;
  patch.*member = static_cast<T>(value);
  return patch;
}

}  // namespace office::word
