// One stack from one version document: the template's blocks around the cover line and the printed
// number, the hidden version lines, the key made into a one-row table with its lines again below,
// the page-parity breaks before the formula sheet and the detachable page, and no field left.
#include "course/exams/stacks/stack_assembly.h"

#include <gtest/gtest.h>

#include <vector>

#include "office/word/model/story.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "stacks_fixture.h"
#include "support/error_number.h"

namespace course {
namespace {

namespace word = office::word;
using testing::StackRun;
using testing::Version;
using Texts = std::vector<std::string>;

class StackAssembly : public ::testing::Test {
 protected:
  // Writes the version, opens it and the template, and assembles the stack.
  StackKey Make(const Version& version, const StackRequest& request) {
    const std::string path = run.InGrades(request.source_name);
    testing::WriteVersion(*run.word, path, version);
    header.emplace(
        run.word->Documents().Open(platform::JoinPath(run.template_folder, "master_header.doc")));
    stack.emplace(run.word->Documents().Open(path));
    return AssembleStack(*header, *stack, request);
  }

  static StackRequest Request(const std::string& prefix, int version, int pass) {
    StackRequest r;
    r.prefix = prefix;
    r.source_name = prefix + "_Ver" + std::to_string(version) + ".doc";
    r.label = prefix.starts_with("ex3") ? "Exam 3" : "Decoy";
    r.term = "Fall 2525";
    r.course = "Finance 300";
    r.decoy_pair = prefix.starts_with("ex3") ? "18" : "15";
    r.version = version;
    r.pass = pass;
    r.question_count = 3;
    return r;
  }

  Texts Paragraphs() const {
    Texts out;
    const word::Paragraphs paragraphs = stack->Paragraphs();
    for (long i = 1; i <= paragraphs.Count(); ++i) {
      out.push_back(paragraphs.Item(i).Range().Text());
    }
    return out;
  }
  // The index of the first paragraph that begins with text (after a page break); fails when there
  // is none.
  std::size_t Find(const Texts& paragraphs, const std::string& text) const {
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
      if (paragraphs[i].starts_with(text) || paragraphs[i].starts_with("\f" + text)) return i;
    }
    ADD_FAILURE() << "no paragraph begins with " << text;
    return paragraphs.size();
  }
  bool Has(const std::string& text) const {
    return stack->Range().Text().find(text) != std::string::npos;
  }
  word::Range ParagraphRange(std::size_t index) const {
    return stack->Paragraphs().Item(static_cast<long>(index) + 1).Range();
  }
  // Visible page breaks before the first occurrence of text: its page is this plus one.
  int PageOf(const std::string& text) const {
    const std::string all = stack->Range().Text();
    const std::size_t at = all.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    int breaks = 0;
    const word::Story& story = stack->Data()->model.story;
    for (long i = 0; i < story.Length() && stack->Range(0, i).Text().size() < at; ++i) {
      if (story.At(i) == word::ch::kPageBreak && !story.CharFormatAt(i).hidden.value_or(false)) {
        ++breaks;
      }
    }
    return breaks + 1;
  }

  StackRun run;
  std::optional<word::Document> header, stack;
};

TEST_F(StackAssembly, CoverInstructionsVersionLinesAndKeyTable) {
  Version version;
  version.field = true;
  version.hidden_opening = true;
  const StackKey key = Make(version, Request("ex3_Final", 1, 2));
  ASSERT_TRUE(key.found);
  EXPECT_EQ(key.answer_lines, "1.  C\r2.  A\r3.  E");
  EXPECT_EQ(key.parameters, "25 90 70 5 3 4 7 17 22");
  EXPECT_EQ(run.word->ActiveDocument(), *stack);

  const Texts p = Paragraphs();
  ASSERT_EQ(p.front(), "FINAL ASSESSMENT BOOKLET\r");
  const std::size_t course_line = Find(p, "Course: ");
  ASSERT_LT(course_line + 2, p.size());
  EXPECT_EQ(p[course_line], "Course: Finance 300\r");
  const std::string cover = "Exam 3, Fall 2525" + std::string(41, ' ') + "name\r";
  ASSERT_EQ(p[course_line + 1], cover);
  word::Font cover_font = ParagraphRange(course_line + 1).Font();
  EXPECT_EQ(cover_font.Bold(), true);
  EXPECT_EQ(cover_font.Hidden(), false);
  EXPECT_EQ(cover_font.Size(), 12);
  EXPECT_EQ(p[course_line + 2], "\r");              // instructions2 begins with an empty line
  EXPECT_TRUE(Has("Material from earlier exams"));  // 2b: the prefix holds "ex3", not "ex1"
  EXPECT_FALSE(Has("This first exam covers"));

  const std::size_t printed = Find(p, "Version 8");
  ASSERT_LT(printed + 5, p.size());
  EXPECT_EQ(p[printed],
            "Version 8   (a wrong version number means your sheet is scored against "
            "the wrong key)\r");
  const word::Range printed_line = ParagraphRange(printed);
  EXPECT_EQ(stack->Range(printed_line.Start(), printed_line.Start() + 9).Font().Hidden(), false);
  EXPECT_EQ(p[printed + 2], "Versions 1 & 8\r");
  EXPECT_EQ(ParagraphRange(printed + 2).Font().Hidden(), true);
  EXPECT_EQ(ParagraphRange(printed + 2).Font().Bold(), true);
  EXPECT_EQ(p[printed + 3], "ExamParameters=<25 90 70 5 3 4 7 17 22>\r");
  EXPECT_TRUE(p[printed + 4].starts_with("means 25 questions on exam with 90 and 70"));
  for (std::size_t i : {printed + 3, printed + 4}) {
    EXPECT_EQ(ParagraphRange(i).Font().Hidden(), true);
    EXPECT_EQ(ParagraphRange(i).Font().Size(), 8);
  }
  EXPECT_EQ(p[printed + 5], "hidden opening\r");
  EXPECT_EQ(p[printed + 6], "1. What is the present value of 100 due in one year?\r");

  // The key: title, the Versions and source line, three cells and the row's end, an empty
  // paragraph, the lines again, the rest as it was. Answer line 1 lies Q + 4 below the title.
  const std::size_t title = Find(p, "ANSWER KEY FOR ");
  ASSERT_LT(title + 12, p.size());
  EXPECT_EQ(p[title + 1], "Versions 1 & 8       Decoy sourcefile = ex3_Final_Ver1.doc\r");
  const word::Range versions_line = ParagraphRange(title + 1);
  EXPECT_EQ(versions_line.Font().Hidden(), true);
  // The typed text is bold; the paragraph mark stays as the key had it.
  EXPECT_EQ(stack->Range(versions_line.Start(), versions_line.End() - 1).Font().Bold(), true);
  EXPECT_EQ(p[title + 2], "1.  C\r\a");
  EXPECT_EQ(p[title + 4], "3.  E\r\a");
  EXPECT_EQ(p[title + 6], "\r");
  const auto line1 = p.begin() + static_cast<long>(title + 3 + 4);
  EXPECT_EQ(Texts(line1, line1 + 5), (Texts{"1.  C\r", "2.  A\r", "3.  E\r", "\r",
                                            "1 answers@A   0@B   1@C   0@D   1@E   \r"}));
  for (std::size_t i = title; i < title + 12; ++i) {
    EXPECT_EQ(ParagraphRange(i).Font().Hidden(), true) << i;
  }
  const word::Range key_range = ParagraphRange(title + 2);
  word::Tables tables(stack->Data(), key_range.Start(), key_range.End());
  ASSERT_EQ(tables.Count(), 1);
  word::Table table = tables.Item(1);
  EXPECT_EQ(table.Style(), "Table Grid");
  EXPECT_TRUE(table.ApplyStyleHeadingRows() && table.ApplyStyleLastRow() &&
              table.ApplyStyleFirstColumn() && table.ApplyStyleLastColumn());
  EXPECT_FALSE(table.AllowAutoFit());
  word::Cells cells(stack->Data(), ParagraphRange(title + 2).Start(),
                    ParagraphRange(title + 4).End());
  EXPECT_EQ(cells.Count(), 3);
  EXPECT_EQ(cells.VerticalAlignment(), static_cast<int>(word::CellVerticalAlignment::kBottom));

  EXPECT_TRUE(Has("Formula sheet: exam 3"));
  EXPECT_TRUE(Has("Detach this page"));
  EXPECT_EQ(stack->Fields().Count(), 0);
  EXPECT_TRUE(Has("Points: "));  // the field's result stays as text
}

TEST_F(StackAssembly, BlocksChosenByPrefixLabelVersionAndCourse) {
  struct Case {
    const char* prefix;
    int version;
    const char* course;
    bool first_exam_instructions, formula_sheet, parameters, placeholder;
  };
  for (const Case& c : {Case{"ex1_Mid", 2, "", true, false, false, true},
                        Case{"exam1", 1, "FIN 300", false, false, true, false}}) {
    StackRequest r = Request(c.prefix, c.version, 1);
    r.course = c.course;
    Make(Version{}, r);
    SCOPED_TRACE(c.prefix);
    EXPECT_EQ(Has("This first exam covers"), c.first_exam_instructions);
    EXPECT_EQ(Has("Material from earlier exams"), !c.first_exam_instructions);
    EXPECT_EQ(Has("Formula sheet"), c.formula_sheet);
    EXPECT_EQ(Has("ExamParameters="), c.parameters);
    EXPECT_EQ(Has("Course: Tamberline Learning Module"), c.placeholder);
    EXPECT_TRUE(Has("Detach this page"));
    stack->Close(word::SaveOptions::kDoNotSaveChanges);
    header->Close(word::SaveOptions::kDoNotSaveChanges);
  }
}

TEST_F(StackAssembly, OddPagesGetABreakSoThatEachSheetStartsOnAFront) {
  // The body's pages before the key; the formula sheet and the detachable page start on page 5
  // and 7 either way (the template starts each on a page of its own).
  for (int body_pages : {3, 4}) {
    Version version;
    for (int k = 1; k < body_pages; ++k) version.body.push_back("\f");
    version.body.push_back("Last question.");
    Make(version, Request("ex3_Final", 2, 1));
    SCOPED_TRACE(body_pages);
    EXPECT_EQ(PageOf("Last question."), body_pages);
    EXPECT_EQ(PageOf("Formula sheet: exam 3"), 5);
    EXPECT_EQ(PageOf("Detach this page"), 7);
    stack->Close(word::SaveOptions::kDoNotSaveChanges);
    header->Close(word::SaveOptions::kDoNotSaveChanges);
  }
}

TEST_F(StackAssembly, LibraryRealStackCarriesOneMoreEmptyParagraphAfterTheLines) {
  StackRequest r = Request("ex3_Final", 3, 1);
  r.library = true;
  r.question_count = 25;
  Version version;
  version.answers.assign(25, "B");
  version.answers.back() = "D";
  version.answers[1] = "B,C";  // a comma stays in its cell
  const StackKey key = Make(version, r);
  ASSERT_TRUE(key.found);
  const Texts p = Paragraphs();
  const std::size_t title = Find(p, "ANSWER KEY FOR ");
  ASSERT_LT(title + 25 + 4 + 27, p.size());
  EXPECT_EQ(p[title + 3], "2.  B,C\r\a");
  EXPECT_EQ(p[title + 2 + 24], "25.  D\r\a");
  EXPECT_EQ(p[title + 25 + 4], "1.  B\r");
  EXPECT_EQ(p[title + 25 + 4 + 24], "25.  D\r");
  EXPECT_EQ(p[title + 25 + 4 + 25], "\r");
  EXPECT_EQ(p[title + 25 + 4 + 26], "\r");
  EXPECT_TRUE(p[title + 25 + 4 + 27].starts_with("1 answers@A"));
  EXPECT_EQ(key.parameters, "");  // only version 1 gives the parameters
}

TEST_F(StackAssembly, VersionWithoutKeyGetsNoTableAndNoVersionsText) {
  Version version;
  version.answers.clear();
  const StackKey key = Make(version, Request("ex3_Final", 1, 1));
  EXPECT_FALSE(key.found);
  EXPECT_EQ(key.parameters, "25 90 70 5 3 4 7 17 22");
  EXPECT_FALSE(Has("Decoy sourcefile"));
  EXPECT_EQ(word::Tables(stack->Data(), 0, stack->Content().End()).Count(), 0);
  EXPECT_TRUE(Has("Exam 3, Fall 2525"));
  EXPECT_TRUE(Has("Formula sheet: exam 3"));
  EXPECT_TRUE(Has("Detach this page"));
}

TEST_F(StackAssembly, MissingBookmarkFailsNamingIt) {
  {
    word::Document t =
        run.word->Documents().Open(platform::JoinPath(run.template_folder, "master_header.doc"));
    t.Bookmarks().Item("instructions2c").Delete();
    t.Save();
    t.Close(word::SaveOptions::kDoNotSaveChanges);
  }
  try {
    Make(Version{}, Request("ex3_Final", 1, 1));
    FAIL() << "no failure";
  } catch (const office::Error& e) {
    EXPECT_EQ(e.Number(), office::err::kBookmarkMissing);
    EXPECT_NE(e.Description().find("instructions2c"), std::string::npos);
  }
}

}  // namespace
}  // namespace course
