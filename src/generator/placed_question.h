// A question as a new master holds it: the number it bears there and the code of the passage
// placed, which may differ from the code on the request's list (a code typed in place of a wrong
// one, a code lengthened by its family's "m").
#pragma once

#include <string>

namespace generator {

struct PlacedQuestion {
  long number = 0;
  std::string code;

  bool operator==(const PlacedQuestion&) const = default;
};

}  // namespace generator
