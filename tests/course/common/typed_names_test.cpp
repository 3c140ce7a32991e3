// The names the teacher types that become file names: what each kind refuses, naming the text.
#include "course/common/typed_names.h"

#include <gtest/gtest.h>

namespace course {
namespace {

TEST(TypedNames, EachKindRefusesWhatWouldLeaveTheFolderOrBeCutOnRereading) {
  using Check = std::optional<std::string> (*)(const std::string&);
  // Each kind's texts in taken must give no fault, and each text in refused must give a fault.
  struct Case {
    const char* kind;
    Check check;
    std::vector<std::string> taken;
    std::vector<std::string> refused;
  };
  // The kinds differ: ".." and "" pass as a term but are refused as a lab label, and an exam
  // number passes only for 1 to 4.
  const Case cases[] = {
      {"term",
       TermFault,
       {"Spring 2010", "Fall Term 2011", "..", ""},
       {"Spring/2010", "..\\Spring", "Fall, 2026", "Fall: 2026"}},
      {"course number",
       CourseNumberFault,
       {"Mk215", "Mk215-003-004"},
       {"../Mk215", "Mk215\\001", "Mk215,001", "Mk215:001"}},
      {"lab label",
       LabLabelFault,
       {"a", "eLearner", "Online", "a.b", "..."},
       {"a/b", "c\\d", ".", "..", "e,f", "g:h", ""}},
      {"exam number",
       ExamNumberFault,
       {"1", "2", "3", "4"},
       {"0", "5", "", " 2", "2.0", "1/../../x"}},
  };
  for (const Case& c : cases) {
    for (const std::string& text : c.taken) {
      EXPECT_EQ(c.check(text), std::nullopt) << c.kind << ": " << text;
    }
    for (const std::string& text : c.refused) {
      const std::optional<std::string> fault = c.check(text);
      // ASSERT rather than EXPECT, so an empty optional is never dereferenced on the next line.
      ASSERT_TRUE(fault) << c.kind << ": " << text;
      // The fault must quote the text it refused, so "Fall, 2026" must appear as "\"Fall, 2026\"".
      EXPECT_NE(fault->find("\"" + text + "\""), std::string::npos) << *fault;
    }
  }
}

}  // namespace
}  // namespace course
