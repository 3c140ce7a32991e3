// The roster build as the wizard's Make Roster reaches it: class lists written in code, every
// section given its code through the wizard's own questions, and the roster and signature sheet
// read back from the grades folder.
#include "course/settings/roster_build.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "class_list_fixture.h"
#include "course_templates.h"
#include "new_roster_fixture.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/worksheet.h"
#include "support/temp_dir.h"

namespace course {
namespace {

namespace fs = std::filesystem;
namespace xl = office::excel;
using corvane::testing::TempDir;
using testing::Cells;
using testing::kHeadings;
using testing::Rows;

constexpr const char* kDone =
    "The lecture roster has been made and saved as  roster-Mk215-Spring2010.xls .  Inspect the "
    "file in Excel.  Make certain lab instructor codes are correct, reassign students that "
    "request lab changes, etc.\r\n\r\nWhen the lecture roster is finalized, make the lab "
    "rosters.\r\n\r\n";

// A class-list row: id as the fixture gives cells ("n:9001" a number, "'9001" a download's text).
Cells Row(const std::string& last, const std::string& mi, const std::string& id,
          const std::string& section) {
  return {"Spring 2010", last, "F" + last, mi, id, section, last + "@uni.edu"};
}

std::string TextOf(const xl::Range& cell) {
  return office::vb::CStr(xl::ToVariant(cell.Value()));
}

// A finished workbook read back in an instance of its own.
class ReadBack {
 public:
  explicit ReadBack(const std::string& path) : book_(excel_.Workbooks().Open(path)) {}
  std::string operator()(const std::string& address) { return TextOf(Sheet().Range(address)); }
  xl::Range Cell(const std::string& address) { return Sheet().Range(address); }
  xl::Worksheet Sheet() { return excel_.ActiveSheet(); }
  xl::Range Named(const std::string& name) { return book_.Names().Item(name).RefersToRange(); }

 private:
  xl::Application excel_;
  xl::Workbook book_;
};

class RosterBuildTest : public testing::NewRosterTest {
 protected:
  static void SetUpTestSuite() {
    templates_ = new TempDir;
    tools::LayCourseTemplates(templates_->File("Rostellan"));
  }
  static void TearDownTestSuite() {
    delete templates_;
    templates_ = nullptr;
  }

  RosterBuildTest() {
    cx.template_folder = templates_->File("Rostellan");
    roster_build = BuildRoster;
  }

  struct Answers {
    std::vector<std::string> sections;  // the code typed for each new section ("" skips it)
    bool standard = true;
    bool signature = false;
    bool repeated_numbers_note = false;
    bool no_lab_note = false;
  };

  // Make Roster on the class lists, answering the wizard and the roster build.
  void MakeRoster(const std::vector<Rows>& lists, const Answers& answers) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lists.size(); ++i) {
      names.push_back("list" + std::to_string(i) + ".xls");
      testing::WriteClassList(grades + "/" + names.back(), lists[i]);
    }
    frmSetupRSini& w = *wizard;
    w.dirsDirGrades.SetPath(grades);
    w.flstMyData.Refresh();
    for (int i = 0; i < w.flstMyData.ListCount(); ++i) {
      if (std::ranges::count(names, w.flstMyData.List(i))) w.flstMyData.SetSelected(i, true);
    }
    w.Show();
    host.ExpectMsgBox(ui::vbOK);  // the input files
    host.ExpectInputBox("1");     // lab instructors
    host.ExpectInputBox("a");
    host.ExpectInputBox("Prof");  // the Section Designer
    host.ExpectMsgBox(ui::vbNo, "Click YES to make");
    for (const std::string& code : answers.sections) host.ExpectInputBox(code);
    host.ExpectMsgBox(answers.standard ? ui::vbYes : ui::vbNo, "Accept standard settings.");
    host.ExpectMsgBox(answers.signature ? ui::vbYes : ui::vbNo, "signature sheet");
    if (answers.repeated_numbers_note)
      host.ExpectMsgBox(ui::vbOK, "Make a note. These class-list rows share a student number");
    if (answers.no_lab_note) host.ExpectMsgBox(ui::vbOK, "Make a note.");
    host.ExpectMsgBox(ui::vbOK, "The lecture roster has been made");
    w.cmdMakeRoster.Click();

    EXPECT_EQ(host.Boxes().back().prompt, kDone);
    EXPECT_EQ(host.Boxes().back().title, ui::kProgramTitle);
    EXPECT_EQ(shown.back(), "frmMain");
    EXPECT_EQ(xl_app, nullptr);
    EXPECT_FALSE(progress.Loaded() && progress->Visible());
    EXPECT_TRUE(course.bMakingRoster);
  }

  std::string Roster() const { return grades + "/roster-Mk215-Spring2010.xls"; }
  std::string Signatures() const { return grades + "/SignatureSheet.xls"; }

  // The section table as the names give it: (section code, lab code) from the first cell of
  // lab_codes down to the last written entry, with the names' row.
  static std::vector<std::pair<std::string, std::string>> SectionTable(ReadBack& roster,
                                                                       int entries) {
    std::vector<std::pair<std::string, std::string>> table;
    const xl::Range codes = roster.Named("lab_codes");
    const xl::Range sections = roster.Named("section_codes");
    EXPECT_GE(codes.Count(), entries);
    EXPECT_GE(sections.Count(), entries);
    EXPECT_EQ(sections.Row(), codes.Row());
    for (int k = 0; k < entries; ++k) {
      table.emplace_back(TextOf(sections.Item(k + 1, 1)), TextOf(codes.Item(k + 1, 1)));
    }
    return table;
  }

  static inline TempDir* templates_ = nullptr;
};

// A number with leading zeros is the student of that number in the lab rows too; texts from the
// class list stay texts; one number on two lecture rows is noted once, with both rows.
TEST_F(RosterBuildTest, LeadingZerosFindTheLabTextsStayTextsAndRepeatedNumbersAreNoted) {
  const Rows list = {kHeadings,
                     Row("Ames", "Q", "'00777001", "001"),
                     Row("Bell", "Q", "'1234", "001"),
                     Row("Cobb", "Q", "'01234", "001"),
                     {"Spring 2010", "Dunn", "FDunn", "Q", "'5555", "001", "=3+4@uni.edu"},
                     Row("Ames", "Q", "'00777001", "901"),
                     Row("Dunn", "Q", "'5555", "901")};
  MakeRoster({list},
             {.sections = {"lecture", "a8am"}, .repeated_numbers_note = true, .no_lab_note = true});
  std::string repeated, no_lab;
  for (const auto& box : host.Boxes()) {
    if (box.prompt.starts_with("Make a note. These")) repeated = box.prompt;
    if (box.prompt.starts_with("Make a note. One or more")) no_lab = box.prompt;
  }
  EXPECT_NE(repeated.find("\r\nBell, FBell Q  1234"), std::string::npos) << repeated;
  EXPECT_NE(repeated.find("\r\nCobb, FCobb Q  01234"), std::string::npos) << repeated;
  EXPECT_EQ(repeated.find("Ames"), std::string::npos) << repeated;
  EXPECT_EQ(no_lab.find("Ames"), std::string::npos) << no_lab;
  EXPECT_NE(no_lab.find("Bell"), std::string::npos) << no_lab;

  ReadBack roster(Roster());
  EXPECT_EQ(roster("D8"), "Ames, FAmes Q");
  EXPECT_EQ(roster.Cell("E8").Value(), xl::Value::Number(777001));
  EXPECT_EQ(roster("G8"), "901");
  EXPECT_EQ(roster("H8"), "a8am");
  EXPECT_EQ(roster("D11"), "Dunn, FDunn Q");
  EXPECT_EQ(roster.Cell("J11").Value(), xl::Value::Text("=3+4"));
}

// 45 lecture students of two sections, 40 of them in one of four labs.
TEST_F(RosterBuildTest, ALargeClassInNameOrderWithLabSections) {
  Rows list = {kHeadings};
  std::map<std::string, std::string> lab_of;  // by name
  const char* const labs[] = {"901", "902", "903", "904"};
  // Names in reverse order, so that the sort has something to do.
  const auto name = [](int i) { return "N" + std::to_string(100 - i); };
  for (int i = 0; i < 45; ++i) {
    list.push_back(Row(name(i), "Q", "'" + std::to_string(9000 + i), i < 25 ? "001" : "002"));
  }
  for (int l = 0; l < 4; ++l) {
    for (int i = 0; i < 45; ++i) {
      if (i < 40 && i % 4 == l) {
        list.push_back(Row(name(i), "Q", "'" + std::to_string(9000 + i), labs[l]));
        lab_of[name(i)] = labs[l];
      }
    }
  }
  MakeRoster({list}, {.sections = {"lecture", "lecture", "a8am", "a9am", "a10am", "a11am"},
                      .no_lab_note = true});
  // The note about missing labs once, naming the five students who have none.
  std::vector<std::string> notes;
  for (const auto& box : host.Boxes())
    if (box.prompt.starts_with("Make a note. One or more students do not have a lab!"))
      notes.push_back(box.prompt);
  ASSERT_EQ(notes.size(), 1u);
  for (int i = 0; i < 45; ++i) {
    const bool listed = notes[0].find("\r\n" + name(i) + ", F") != std::string::npos;
    EXPECT_EQ(listed, i >= 40) << name(i);
  }

  ReadBack roster(Roster());
  EXPECT_EQ(roster("A1"), "Mk215-Spring 2010");
  EXPECT_EQ(roster.Named("student_number").Count(), 45);
  const std::map<std::string, std::string> codes = {
      {"901", "a8am"}, {"902", "a9am"}, {"903", "a10am"}, {"904", "a11am"}};
  std::string previous;
  for (int k = 0; k < 45; ++k) {
    const std::string row = std::to_string(8 + k);
    SCOPED_TRACE(row);
    const std::string d = roster("D" + row);
    EXPECT_LT(previous, d);
    previous = d;
    EXPECT_EQ(roster("A" + row), std::to_string(k + 1));
    const std::string last = d.substr(0, d.find(','));
    EXPECT_EQ(d, last + ", F" + last + " Q");
    const int i = 100 - std::stoi(last.substr(1));
    EXPECT_TRUE(roster.Cell("E" + row).Value().IsNumber());
    EXPECT_EQ(roster("E" + row), std::to_string(9000 + i));
    EXPECT_EQ(roster("F" + row), i < 25 ? "1" : "2");  // "001" as typed
    EXPECT_EQ(roster("J" + row), last);
    const auto lab = lab_of.find(last);
    EXPECT_EQ(roster("G" + row), lab == lab_of.end() ? "" : std::to_string(std::stoi(lab->second)));
    EXPECT_EQ(roster("H" + row), lab == lab_of.end() ? "" : codes.at(lab->second));
  }
  EXPECT_EQ(roster("D53"), "");
  EXPECT_EQ(SectionTable(roster, 6),
            (std::vector<std::pair<std::string, std::string>>{{"1", "Prof001"},
                                                              {"2", "Prof002"},
                                                              {"901", "a8am"},
                                                              {"902", "a9am"},
                                                              {"903", "a10am"},
                                                              {"904", "a11am"}}));
  EXPECT_EQ(roster.Named("lab_codes").Row(), 14 + 43);
  EXPECT_FALSE(fs::exists(Signatures()));
}

// The cases of the lab match and the name: the first of two lab rows of one number wins, a
// number matches the same digits as text, an empty MI leaves the blank, skipped rows are never
// written; without the standard settings the counted cell edits leave every entry in the names.
TEST_F(RosterBuildTest, LabMatchNamesSkippedRowsAndTheTableWithoutStandardSettings) {
  MakeRoster({{kHeadings, Row("Cole", "", "n:9003", "001"), Row("Abel", "B", "'9001", "001"),
               Row("Baker", "C", "n:9002", "001"), Row("Skip", "S", "'9009", "777"),
               Row("Abel", "B", "n:9001", "901"), Row("Cole", "", "'9003", "901"),
               Row("Abel", "B", "'9001", "902"), Row("Baker", "C", "'9002", "903"),
               Row("Dunn", "D", "'9004", "904")}},
             {.sections = {"lecture", "", "a8am", "a9am", "a10am", "a11am"}, .standard = false});
  ReadBack roster(Roster());
  const std::vector<std::vector<std::string>> expected = {
      {"1", "Abel, FAbel B", "9001", "1", "901", "a8am"},
      {"2", "Baker, FBaker C", "9002", "1", "903", "a10am"},
      {"3", "Cole, FCole ", "9003", "1", "901", "a8am"},
  };
  for (int k = 0; k < 3; ++k) {
    const std::string row = std::to_string(8 + k);
    EXPECT_EQ((std::vector<std::string>{roster("A" + row), roster("D" + row), roster("E" + row),
                                        roster("F" + row), roster("G" + row), roster("H" + row)}),
              expected[static_cast<std::size_t>(k)]);
  }
  EXPECT_EQ(roster("D11"), "");  // "Skip" of the skipped section is nowhere
  // Five entries: three inserts at C14:D14 put the table three rows lower, the three deletes in
  // its row 19 closed the gap below it, and the table was written again inside the names.
  EXPECT_EQ(
      SectionTable(roster, 5),
      (std::vector<std::pair<std::string, std::string>>{
          {"1", "Prof001"}, {"901", "a8am"}, {"902", "a9am"}, {"903", "a10am"}, {"904", "a11am"}}));
  EXPECT_EQ(roster.Named("lab_codes").Row(), 17 + 1);
}

TEST_F(RosterBuildTest, OneLectureStudentKeepsTheTemplatesSecondRow) {
  MakeRoster({{kHeadings, Row("Abel", "B", "'9001", "001"), Row("Abel", "B", "'9001", "901")}},
             {.sections = {"lecture", "a8am"}});
  ReadBack roster(Roster());
  EXPECT_EQ(roster("D8"), "Abel, FAbel B");
  EXPECT_EQ(roster("G8"), "901");
  EXPECT_EQ(roster("D9"), "");
  EXPECT_FALSE(roster.Cell("E9").Value().IsNumber());
  EXPECT_EQ(roster.Named("lab_codes").Row(), 14);
}

TEST_F(RosterBuildTest, NoLectureRowGivesTheLabelAndTheTableOnly) {
  MakeRoster({{kHeadings, Row("Abel", "B", "'9001", "901")}}, {.sections = {"a8am"}});
  ReadBack roster(Roster());
  EXPECT_EQ(roster("A1"), "Mk215-Spring 2010");
  for (const char* cell : {"A8", "D8", "E8", "G8", "A9", "D9"}) EXPECT_EQ(roster(cell), "") << cell;
  EXPECT_EQ(SectionTable(roster, 1),
            (std::vector<std::pair<std::string, std::string>>{{"901", "a8am"}}));
}

// Students of lecture section 320, however the section was stored, in name order with their lab
// section; other sections' students are absent though they share the lab.
TEST_F(RosterBuildTest, TheSignatureSheetOfSection320) {
  MakeRoster({{kHeadings, Row("Baker", "C", "'9002", "320"), Row("Abel", "B", "'9001", "320"),
               Row("Evans", "E", "'9005", "001"), Row("Cole", "D", "'9003", "n:320"),
               Row("Dunn", "D", "'9004", "320A"), Row("Abel", "B", "'9001", "901"),
               Row("Cole", "D", "'9003", "901"), Row("Evans", "E", "'9005", "901"),
               Row("Dunn", "D", "'9004", "902")}},
             {.sections = {"lecture", "lecture", "lecture", "lecture", "a8am", "a9am"},
              .signature = true,
              .no_lab_note = true});
  EXPECT_EQ(host.Boxes()[host.Boxes().size() - 3].title,
            "Are you taking attendance in lecture 320?");
  EXPECT_EQ(host.Boxes()[host.Boxes().size() - 3].prompt,
            "Do you wish to create a signature sheet for section 320?");

  ReadBack sheet(Signatures());
  EXPECT_EQ(sheet("A1"), "Lab#");
  EXPECT_EQ(sheet("B1"), "Name");
  EXPECT_EQ(sheet("C1") + sheet("D1"), "");
  std::string meetings;
  for (xl::Range cell = sheet.Cell("E1"); cell.Column() <= 30; cell = cell.Offset(0, 1)) {
    meetings += sheet(cell.Address()) + " ";
  }
  EXPECT_EQ(meetings,
            "L3 L4 L5 L6 L7 L9 L10 L11 L12 L13 L14 L15 L17 L18 L19 L20 L21 L22 L23 L25 L26 L27 "
            "L28 L29 L30 L31 ");
  EXPECT_EQ(sheet("AE1"), "");
  const std::vector<std::pair<std::string, std::string>> rows = {{"901", "Abel, FAbel B"},
                                                                 {"", "Baker, FBaker C"},
                                                                 {"901", "Cole, FCole D"},
                                                                 {"902", "Dunn, FDunn D"},
                                                                 {"", ""}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::string row = std::to_string(2 + i);
    EXPECT_EQ(std::make_pair(sheet("A" + row), sheet("B" + row)), rows[i]) << row;
  }

  const xl::Range heading = sheet.Sheet().Rows("1:1");
  EXPECT_EQ(heading.HorizontalAlignment(), -4108);
  EXPECT_EQ(heading.VerticalAlignment(), -4107);
  EXPECT_FALSE(heading.WrapText());
  EXPECT_EQ(heading.Orientation(), -4128);  // 0 degrees reads back as horizontal
  EXPECT_FALSE(heading.ShrinkToFit());
  EXPECT_EQ(heading.ReadingOrder(), -5002);
  EXPECT_FALSE(heading.MergeCells());
  EXPECT_EQ(sheet.Cell("A5").ColumnWidth(), 3);
  EXPECT_EQ(sheet.Cell("Z9").ColumnWidth(), 3);
  EXPECT_EQ(sheet.Cell("B3").ColumnWidth(), 20);
  const xl::Font font = sheet.Cell("C7").Font();
  EXPECT_EQ(font.Name(), "Arial");
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Underline(), -4142);
  EXPECT_FALSE(font.Strikethrough() || font.Superscript() || font.Subscript() ||
               font.OutlineFont() || font.Shadow());
}

// The template's table holds 51 entries; the names grow so that the lab code of the 52nd is
// found too.
TEST_F(RosterBuildTest, MoreSectionsThanTheTemplatesTableHolds) {
  Rows list = {kHeadings, Row("Abel", "B", "'9001", "001")};
  std::vector<std::string> answers = {"lecture"};
  for (int s = 101; s <= 151; ++s) {
    list.push_back(Row("X" + std::to_string(s), "", "'8" + std::to_string(s), std::to_string(s)));
    answers.push_back("a" + std::to_string(s));
  }
  list.push_back(Row("Abel", "B", "'9001", "151"));
  MakeRoster({list}, {.sections = answers});
  ReadBack roster(Roster());
  const auto table = SectionTable(roster, 52);
  EXPECT_EQ(table.front(), (std::pair<std::string, std::string>{"1", "Prof001"}));
  EXPECT_EQ(table.back(), (std::pair<std::string, std::string>{"151", "a151"}));
  EXPECT_EQ(roster("G8"), "151");
  EXPECT_EQ(roster("H8"), "a151");
}

// A roster of the same name: declined, the old file stays and the operation ends on the main
// menu with a message naming the file.
TEST_F(RosterBuildTest, ADeclinedReplacementLeavesTheOldRoster) {
  dir.WriteFile("grades/roster-Mk215-Spring2010.xls", "old roster");
  testing::WriteClassList(grades + "/list.xls", {kHeadings, Row("Abel", "B", "'9001", "001")});
  frmSetupRSini& w = *wizard;
  w.dirsDirGrades.SetPath(grades);
  w.flstMyData.Refresh();
  for (int i = 0; i < w.flstMyData.ListCount(); ++i) {
    if (w.flstMyData.List(i) == "list.xls") w.flstMyData.SetSelected(i, true);
  }
  w.Show();
  host.ExpectMsgBox(ui::vbOK);
  host.ExpectInputBox("1");
  host.ExpectInputBox("a");
  host.ExpectInputBox("Prof");
  host.ExpectMsgBox(ui::vbNo, "Click YES to make");
  host.ExpectInputBox("lecture");
  host.ExpectMsgBox(ui::vbNo, "already exists");
  host.ExpectMsgBox(ui::vbOK, Roster());
  w.cmdMakeRoster.Click();
  EXPECT_EQ(TempDir::ReadFile(Roster()), "old roster");
  EXPECT_EQ(shown.back(), "frmMain");
  EXPECT_EQ(xl_app, nullptr);
}

}  // namespace
}  // namespace course
