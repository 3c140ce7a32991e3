// The settings file's fields: cut at commas and line ends, quoted fields whole.
#include "course/settings/settings_fields.h"

#include <gtest/gtest.h>

namespace course {
namespace {

TEST(SplitFields, CommasAndLineEndsEndFieldsQuotesKeepThemWhole) {
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {{"TERM:Spring 2010", "%1"}, {"TERM:Spring 2010", "%1"}},
      {{"COURSE:Mk215, Principles"}, {"COURSE:Mk215", " Principles"}},
      {{"a", "", "b"}, {"a", "", "b"}},
      {{"a,"}, {"a", ""}},
      {{",,"}, {"", "", ""}},
      {{"\"COURSE:Mk215, Principles\""}, {"COURSE:Mk215, Principles"}},
      {{"\"a,b\"dropped,c"}, {"a,b", "c"}},
      {{"a,\"b\""}, {"a", "b"}},
      {{"\"never closed, on this line", "next"}, {"never closed, on this line", "next"}},
      {{"x\"y,z"}, {"x\"y", "z"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SplitFields(c.lines), c.fields) << ::testing::PrintToString(c.lines);
  }
}

}  // namespace
}  // namespace course
