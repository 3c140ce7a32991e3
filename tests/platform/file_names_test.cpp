// The check that a typed or file-supplied name passes before it becomes part of a path.
#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(FileNamePartFaultTest, RefusesWhatCouldLeaveTheFolderAndNamesTheText) {
  struct Case {
    std::string text;
    bool refused;
  };
  const Case cases[] = {
      {"TG-Online", false},
      {"lab_Online_Fall 2010", false},
      {"standings.v2", false},
      {"ab:c", false},  // a colon past the drive letter's place names no drive
      {"", true},
      {"../escaped", true},
      {"1/../../escaped", true},
      {"x\\..\\escaped", true},
      {"/etc/passwd", true},
      {"..", true},
      {".", true},
      {"a..b", false},  // dots without a separator stay inside the folder
      {"...", false},
      {"C:escaped", true},
      {"c:", true},
      {std::string("tab\there"), true},
      {std::string("nul\0after", 9), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<std::string> fault = FileNamePartFault("The page name", c.text);
    ASSERT_EQ(fault.has_value(), c.refused);
    if (fault) {
      EXPECT_EQ(fault->rfind("The page name \"" + c.text + "\" cannot be used", 0), 0u);
    }
  }
}

}  // namespace
}  // namespace platform
