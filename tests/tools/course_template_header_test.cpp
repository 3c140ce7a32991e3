// The exam header template: every block the stacks copy is a bookmark with text of its own, the
// cover's last line holds the course placeholder, and the formula sheets and the detachable page
// each start on a page of their own.
#include "course_template_header.h"

#include <gtest/gtest.h>

#include <set>

#include "course/exams/stacks/header_template.h"
#include "office/word/object_model/word.h"
#include "support/temp_dir.h"

namespace tools {
namespace {

namespace word = office::word;

TEST(HeaderTemplate, HoldsEveryBlockUnderItsBookmark) {
  corvane::testing::TempDir dir;
  const std::string path = dir.File("master_header.doc");
  BuildHeaderTemplate(path);
  word::Application app;
  word::Document doc = app.Documents().Open(path);

  std::set<std::string> texts;
  for (const char* name : {"instructions1", "instructions2", "instructions2a", "instructions2b",
                           "instructions2c", "instructions3", "ex1_formulas", "ex2_formulas",
                           "ex3_formulas", "ex4_formulas", "instructions_detachable_page"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(doc.Bookmarks().Exists(name));
    const std::string text = doc.Bookmarks().Item(name).Range().Text();
    EXPECT_TRUE(text.ends_with("\r"));
    EXPECT_GT(text.size(), 20u);
    EXPECT_TRUE(texts.insert(text).second) << "repeats another block";
    const bool own_page = std::string(name).ends_with("_formulas") ||
                          std::string(name) == "instructions_detachable_page";
    EXPECT_EQ(text.front() == '\f', own_page);
  }
  const std::string cover = doc.Bookmarks().Item("instructions1").Range().Text();
  const std::string last_line = cover.substr(cover.rfind('\r', cover.size() - 2) + 1);
  EXPECT_NE(last_line.find(course::kCoursePlaceholder), std::string::npos) << last_line;
  EXPECT_EQ(cover.find(course::kCoursePlaceholder), cover.rfind(course::kCoursePlaceholder));
  EXPECT_EQ(doc.Fields().Count(), 0);
}

}  // namespace
}  // namespace tools
