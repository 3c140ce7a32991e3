// The lab codes of a new roster: one question per section met, lecture and lab rows, skipped
// sections, the label check and the progress window.
#include "course/settings/lab_codes.h"

#include <gtest/gtest.h>

#include "class_list_fixture.h"
#include "course_context_fixture.h"
#include "ui/testing/scripted_host.h"

namespace course {
namespace {

using office::excel::Value;
using testing::Rows;
using ui::testing::ScriptedHost;
using Kind = ClassListRowKind;

// Title of every section-number input box; only the first box's title is checked against it.
constexpr const char* kTitle = "Assign this section number...";

// A class list of ID and SEC columns under a heading row, walked with the labels and surname.
class LabCodesTest : public testing::CourseContextTest {
 protected:
  // Builds a fresh sheet with the heading at row 1 and the pair at index i on row i+2, then runs
  // AssignLabCodes from A1. So n pairs fill rows 2 to n+1, which is why end_row comes out as n+1.
  LabCodes Walk(const std::vector<std::pair<std::string, std::string>>& id_and_section,
                const std::vector<std::string>& labels, const std::string& surname) {
    Rows rows = {{"ID", "SEC"}};
    for (const auto& [id, section] : id_and_section) rows.push_back({id, section});
    // A new workbook on each call lets the progress test call Walk twice in one fixture without
    // the second sheet holding the first one's rows.
    excel.Workbooks().Add();
    testing::FillSheet(excel, rows);
    return AssignLabCodes(cx, excel.Range("A1"), {"A1", 0, 1, 2, 0, 0}, labels, surname);
  }
  // Keeps only input-box prompts and drops message boxes, so index 0 is the question for the first
  // section met.
  std::vector<std::string> Prompts() const {
    std::vector<std::string> prompts;
    for (const auto& box : host.Boxes()) {
      if (box.kind == ui::testing::BoxRecord::Kind::kInput) prompts.push_back(box.prompt);
    }
    return prompts;
  }

  CourseContext cx = Context({.show_main_menu = [] {}});
  office::excel::Application excel;
};

// One label and an empty surname ask nothing. "001" is read as text and "n:2" as the number 2.
// Equal kinds and values make one entry, so three rows give two sections, and all three rows are
// lectures.
TEST_F(LabCodesTest, ACourseWithoutLabsAsksNothingAndHasOnlyLectureRows) {
  const LabCodes codes = Walk({{"'1", "001"}, {"2", "001"}, {"3", "n:2"}}, {"Courier"}, "");
  EXPECT_TRUE(host.Boxes().empty());
  EXPECT_EQ(codes.sections,
            (std::vector<SectionEntry>{{Value::Text("001"), "001"}, {Value::Number(2), "2"}}));
  EXPECT_EQ(codes.rows, std::vector<ClassListRow>(3, ClassListRow{Kind::kLecture, "", ""}));
  EXPECT_EQ(codes.lecture_count, 3);
  // Heading at row 1 plus three data rows puts the last row read at row 4.
  EXPECT_EQ(codes.end_row, 4);
}

// The scripted answers are consumed in order. "lecture" for 001, "abc10am" for 002, and an empty
// answer for 901, which skips both 901 rows. "Lecture" for 003 is rejected by a message box and
// asked again as "eLearner2pm". Then "elearner2pm" for 004, and "lecture" again when 001 comes
// back after other sections.
TEST_F(LabCodesTest, EachNewSectionIsAskedAndItsRowsSortedByTheAnswer) {
  host.ExpectInputBox("lecture", "    001\r\n");
  host.ExpectInputBox("abc10am", "    002\r\n");
  host.ExpectInputBox("", "    901\r\n");
  host.ExpectInputBox("Lecture", "    003\r\n");
  host.ExpectMsgBox(ui::vbOK);
  host.ExpectInputBox("eLearner2pm", "    003\r\n");
  host.ExpectInputBox("elearner2pm", "    004\r\n");
  host.ExpectInputBox("lecture", "    001\r\n");
  const LabCodes codes = Walk({{"'11", "001"},
                               {"'12", "001NG"},
                               {"'13", "002"},
                               {"n:14", "002"},
                               {"'15", "901"},
                               {"'16", "901"},
                               {"'17", "003"},
                               {"'18", "004"},
                               {"'19", "004NG"},
                               {"'20", "001"}},
                              {"ABC", "xyz", "eLearner"}, "eLearner");

  // The descriptor line lists "ABC  xyz" but not "eLearner", the label equal to the surname. The
  // example uses the first label.
  EXPECT_EQ(Prompts()[0],
            "There may be many section numbers.  Here is one.\r\n    001\r\n\r\n"
            "Choose the proper response. \r\n"
            " - Type  lecture  and click OK if this number is a lecture\r\n"
            "     or online section taught by the Section Designer. - If this number is a lab "
            "then enter a lab descriptor.\r\n"
            "     The descriptor is usually one of the suffix names\r\n"
            "     below immediately followed by the class time.\r\n"
            "     ABC  xyz\r\n"
            "   For example, to assign this number to the 10am lab for \r\n"
            "     ABC type ABC10am and click OK.\r\n\r\n"
            " - click CANCEL to skip all entries with this number\r\n\r\n");
  EXPECT_EQ(host.Boxes()[0].title, kTitle);
  EXPECT_EQ(host.Boxes()[0].default_text, "");
  // Boxes 0 to 3 are the first four input boxes, so box 4 is the rejection of "Lecture". The
  // capitalised word is not taken as the lecture keyword.
  EXPECT_EQ(host.Boxes()[4].prompt, "The code Lecture does not match any instructor name!");
  EXPECT_EQ(host.Boxes()[4].title, "Corvane");

  // A "lecture" answer is recorded as the surname followed by the section. A 001 that reappears
  // later gets its own entry. The skipped 901 has none, and the NG rows add none.
  EXPECT_EQ(codes.sections, (std::vector<SectionEntry>{{Value::Text("001"), "eLearner001"},
                                                       {Value::Text("002"), "abc10am"},
                                                       {Value::Text("003"), "eLearner2pm"},
                                                       {Value::Text("004"), "elearner2pm"},
                                                       {Value::Text("001"), "eLearner001"}}));
  const ClassListRow lecture{Kind::kLecture, "", ""};
  const ClassListRow skipped{Kind::kSkipped, "", ""};
  // "eLearner2pm" makes the 003 row a lecture. "elearner2pm", differing only in case, makes the
  // 004 rows labs. Lab rows carry the ID and the base section, so "004NG" is stored as "004", and
  // the numeric ID "n:14" reads back as "14".
  EXPECT_EQ(codes.rows, (std::vector<ClassListRow>{lecture,
                                                   lecture,
                                                   {Kind::kLab, "13", "002"},
                                                   {Kind::kLab, "14", "002"},
                                                   skipped,
                                                   skipped,
                                                   lecture,
                                                   {Kind::kLab, "18", "004"},
                                                   {Kind::kLab, "19", "004"},
                                                   lecture}));
  // Lecture rows are the IDs 11, 12, 17 and 20; ten data rows end at row 11.
  EXPECT_EQ(codes.lecture_count, 4);
  EXPECT_EQ(codes.end_row, 11);
}

// Number 1, text "1" and number 2 are three questions and three entries. "1NG" right after text
// "1" is not asked again.
TEST_F(LabCodesTest, SectionsCompareByKind) {
  host.ExpectInputBox("lecture", "    1\r\n");
  host.ExpectInputBox("lecture", "    1\r\n");
  host.ExpectInputBox("lecture", "    2\r\n");
  const LabCodes codes =
      Walk({{"1", "n:1"}, {"2", "1"}, {"3", "1NG"}, {"4", "n:2"}}, {"ABC", "eLearner"}, "eLearner");
  EXPECT_EQ(codes.sections.size(), 3u);
  EXPECT_EQ(codes.lecture_count, 4);
}

// "whatever9am" is rejected, and the empty label offers nothing to match it. "abc9am" is accepted
// for ABC, yet both rows still count as lectures under the empty surname.
TEST_F(LabCodesTest, AnEmptyLabelPassesNoDescriptorAndAnEmptySurnameMakesEverySectionALecture) {
  host.ExpectInputBox("whatever9am");
  host.ExpectMsgBox(ui::vbOK, "The code whatever9am does not match any instructor name!");
  host.ExpectInputBox("abc9am");
  const LabCodes codes = Walk({{"1", "101"}, {"2", "101"}}, {"ABC", ""}, "");
  EXPECT_EQ(codes.sections, (std::vector<SectionEntry>{{Value::Text("101"), "abc9am"}}));
  EXPECT_EQ(codes.lecture_count, 2);
}

// With 499 rows the bar stays at 0, while 510 rows bring it to 90. The fixture's tick ends at the
// row count modulo 10: 9 for 499 and 0 for 510.
TEST_F(LabCodesTest, TheProgressWindowCountsEveryTenthRowAndFillsFromRow501) {
  struct Case {
    int rows;
    double bar;
  };
  for (const Case c : {Case{499, 0}, Case{510, 90}}) {
    const std::vector<std::pair<std::string, std::string>> rows(c.rows, {"1", "001"});
    const LabCodes codes = Walk(rows, {"Courier"}, "");
    EXPECT_EQ(codes.lecture_count, c.rows);
    EXPECT_EQ(progress->PBarMakeDoc.Value(), c.bar) << c.rows;
    EXPECT_EQ(tick, c.rows % 10);
  }
  EXPECT_TRUE(progress->Visible());
  // The caption, set at row 510, names the next row's section, which is blank past the end of the
  // data.
  EXPECT_EQ(progress->Caption(), "Counting students in section , 510");
}

// The caption changes at the tenth row and names row 11's "001NG". The last two rows do not reach
// twenty, so it stays.
TEST_F(LabCodesTest, TheCaptionNamesTheSectionAboutToBeRead) {
  std::vector<std::pair<std::string, std::string>> rows(10, {"1", "001"});
  rows.push_back({"2", "001NG"});
  rows.push_back({"3", "001"});
  Walk(rows, {"Courier"}, "");
  EXPECT_EQ(progress->Caption(), "Counting students in section 001NG, 10");
}

// Rows 2 and 3 were read, and row 4 is empty. Rows 5, 6 ("Totals", with no section) and 7 are
// counted as the three unread rows with data.
TEST(UnreadClassListRows, TheTeacherIsToldWhichRowsWereNotRead) {
  office::excel::Application excel;
  excel.Workbooks().Add();
  testing::FillSheet(
      excel,
      {{"ID", "SEC"}, {"1", "001"}, {"2", "001"}, {}, {"3", "001"}, {"Totals"}, {"4", "002"}});
  ScriptedHost host;
  host.ExpectMsgBox(ui::vbOK);
  ReportUnreadClassListRows(host, excel.Range("A1"), 3);
  ASSERT_EQ(host.Boxes().size(), 1u);
  EXPECT_EQ(host.Boxes()[0].prompt,
            "The class list was read down to row 3: row 4 has no section number in its SEC "
            "column.\r\n\r\n3 rows with data below it, from row 5 on, were not read into the "
            "roster.");

  // A host with no expected boxes shows that a read ending at row 7, the last row with data,
  // reports nothing.
  ScriptedHost silent;
  ReportUnreadClassListRows(silent, excel.Range("A1"), 7);
  EXPECT_TRUE(silent.Boxes().empty());
}

}  // namespace
}  // namespace course
