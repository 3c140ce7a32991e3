// The settings file's fields: cut at commas and line ends, quoted fields whole.
#include "course/settings/settings_fields.h"

#include <gtest/gtest.h>

namespace course {
namespace {

// Rules shown by the cases: an empty line gives one empty field, and a trailing comma gives an
// empty last field. Text between a closing quote and the next comma is dropped. A quote that is
// never closed runs to the line end. A quote inside an unquoted field stays as a character.
TEST(LineFields, CommasAndLineEndsEndFieldsQuotesKeepThemWhole) {
  struct Case {
    std::string line;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"TERM:Spring 2010", {"TERM:Spring 2010"}},
      {"COURSE:Mk215, Principles", {"COURSE:Mk215", " Principles"}},
      {"", {""}},
      {"a,", {"a", ""}},
      {",,", {"", "", ""}},
      {"\"COURSE:Mk215, Principles\"", {"COURSE:Mk215, Principles"}},
      {"\"a,b\"dropped,c", {"a,b", "c"}},
      {"a,\"b\"", {"a", "b"}},
      {"\"never closed, on this line", {"never closed, on this line"}},
      {"x\"y,z", {"x\"y", "z"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LineFields(c.line), c.fields) << c.line;
  }
}

}  // namespace
}  // namespace course
