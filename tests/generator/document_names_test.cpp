/*
 * Checks the names derived from a document name, and which question codes belong to a stem's
 * family.
 */
#include "generator/document_names.h"

#include <gtest/gtest.h>

namespace generator {
namespace {

// Only the last extension is dropped: fall.2026.doc keeps fall.2026, quiz keeps all of itself, and
// midterm.docx still yields .doc and .htm names.
TEST(DocumentNames, VersionWebCopyAndQuestionSetNamesComeFromTheNameWithoutItsExtension) {
  struct Case {
    std::string name, version2, web, web_ct;
  };
  const Case cases[] = {
      {"exam1.doc", "exam1_Ver2.doc", "exam1.htm", "exam1_webCT.doc"},
      {"exam1_Ver2.doc", "exam1_Ver2_Ver2.doc", "exam1_Ver2.htm", "exam1_Ver2_webCT.doc"},
      {"midterm.docx", "midterm_Ver2.doc", "midterm.htm", "midterm_webCT.doc"},
      {"quiz", "quiz_Ver2.doc", "quiz.htm", "quiz_webCT.doc"},
      {"fall.2026.doc", "fall.2026_Ver2.doc", "fall.2026.htm", "fall.2026_webCT.doc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VersionFileName(c.name, 2), c.version2);
    EXPECT_EQ(WebCopyFileName(c.name), c.web);
    EXPECT_EQ(WebCTFileName(c.name), c.web_ct);
  }
}

// One letter, then at most one m, may follow the stem. So AB14am and AB14m pass, while AB14abm,
// AB14cmm, AB14a1, AB140 and the bare stem fail.
TEST(DocumentNames, AFamilyMemberIsTheStemAndOneLetterWithOrWithoutItsFinalM) {
  struct Case {
    std::string code;
    bool member;
  };
  const Case cases[] = {
      {"AB14am", true},   {"AB14b", true},   {"AB14m", true}, {"AB14", false}, {"AB140", false},
      {"AB14abm", false}, {"AB14a1", false}, {"null", false}, {"AB1", false},  {"AB14cmm", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(IsFamilyMember(c.code, "AB14"), c.member);
  }
  // FamilyStem strips the trailing letter and its m, turning AB14am into AB14.
  EXPECT_EQ(FamilyStem("AB14am"), "AB14");
}

}  // namespace
}  // namespace generator
