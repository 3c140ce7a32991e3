// Class lists combined into one working workbook, cleaned of blank and repeated heading rows, and
// their headings found.
#include "course/settings/class_lists.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "class_list_fixture.h"
#include "support/temp_dir.h"

namespace course {
namespace {

using corvane::testing::TempDir;
using office::excel::Application;
using testing::kHeadings;
using testing::ReadClassList;
using testing::ReadSheet;
using testing::Rows;
using testing::Student;
using testing::WriteClassList;

// Combines and cleans the lists as the wizard does; returns the working sheet's rows.
Rows CombineAndClean(Application& excel, const TempDir& dir, const std::vector<Rows>& lists,
                     const std::string& term = "Spring 2010") {
  // Each list is written as list1.xls, list2.xls and so on, in the order given, so a test can
  // reopen a particular download by its position plus one.
  std::vector<std::string> files;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    files.push_back("list" + std::to_string(i + 1) + ".xls");
    WriteClassList(dir.File(files.back()), lists[i]);
  }
  // Alerts go off before combining. The first test expects them on again afterwards, so the
  // combine or the clean turns them back on.
  excel.DisplayAlerts(false);
  // The lists are combined from the folder under their bare file names. The term goes into the
  // name of the combined workbook, roster-raw followed by the term, as in roster-rawSpring
  // 2010.xls. The returned workbook is the one the clean then works on.
  auto working = CombineClassLists(excel, dir.Path(), files, term);
  CleanClassList(excel, working);
  // ReadSheet reads the active sheet, so the cleaned working workbook has to be the active one
  // when this returns.
  return ReadSheet(excel);
}

TEST(ClassLists, OneListIsCleanedInPlaceUnderItsOwnName) {
  TempDir dir;
  Application excel;
  // The blank row after Abel goes, and so does the heading row before Cole; the first heading row
  // stays on top.
  const Rows cleaned = CombineAndClean(excel, dir,
                                       {{kHeadings,
                                         Student("Abel", "001"),
                                         {},
                                         Student("Baker", "001"),
                                         kHeadings,
                                         Student("Cole", "002"),
                                         Student("Dunn", "002"),
                                         Student("Ezra", "002"),
                                         Student("Ford", "002"),
                                         Student("Gray", "002")}});
  const Rows expected = {kHeadings,
                         Student("Abel", "001"),
                         Student("Baker", "001"),
                         Student("Cole", "002"),
                         Student("Dunn", "002"),
                         Student("Ezra", "002"),
                         Student("Ford", "002"),
                         Student("Gray", "002")};
  EXPECT_EQ(cleaned, expected);
  EXPECT_EQ(ReadClassList(dir.File("list1.xls")), expected);  // saved in place
  // With a single list, no combined workbook of the term is written.
  EXPECT_FALSE(std::filesystem::exists(dir.File("roster-rawSpring 2010.xls")));
  // After the run one workbook is open, alerts are on again, no cut or copy is pending and only A1
  // is selected; the calculation mode is checked by its raw value.
  EXPECT_EQ(excel.Workbooks().Count(), 1);
  EXPECT_TRUE(excel.DisplayAlerts());
  EXPECT_EQ(excel.CutCopyMode(), 0);
  EXPECT_EQ(excel.Selection().Address(), "$A$1");
  EXPECT_EQ(excel.Calculation(), -4135);
}

TEST(ClassLists, SeveralListsFollowEachOtherAndLoseTheirRepeatedHeadings) {
  TempDir dir;
  // An earlier combined workbook of the term is replaced without a question.
  WriteClassList(dir.File("roster-rawSpring 2010.xls"), {{"old"}});
  const Rows first = {kHeadings, Student("Abel", "001"), Student("Baker", "001"),
                      Student("Cole", "001")};
  const Rows second = {kHeadings, Student("Dunn", "901"), Student("Ezra", "901"),
                       Student("Ford", "901")};
  const Rows third = {kHeadings, Student("Gray", "902"), Student("Hale", "902"),
                      Student("Ives", "902")};
  Application excel;
  const Rows combined = CombineAndClean(excel, dir, {first, second, third});
  const Rows expected = {kHeadings,
                         Student("Abel", "001"),
                         Student("Baker", "001"),
                         Student("Cole", "001"),
                         Student("Dunn", "901"),
                         Student("Ezra", "901"),
                         Student("Ford", "901"),
                         Student("Gray", "902"),
                         Student("Hale", "902"),
                         Student("Ives", "902")};
  EXPECT_EQ(combined, expected);
  // The earlier workbook's one cell gives way to all ten rows: the first headings, then each
  // list's students in the order the lists were given.
  EXPECT_EQ(ReadClassList(dir.File("roster-rawSpring 2010.xls")), expected);
  EXPECT_EQ(ReadClassList(dir.File("list2.xls")), second);  // the downloads stay as they were
  EXPECT_EQ(excel.ActiveWorkbook().Name(), "roster-rawSpring 2010.xls");
  EXPECT_EQ(excel.Workbooks().Count(), 1);
}

TEST(ClassLists, BlankFirstRowsGoAtTheTopAndAsPairsWithTheirHeadingsBelow) {
  TempDir dir;
  const Rows titled = {
      {}, kHeadings, Student("Abel", "001"), Student("Baker", "001"), Student("Cole", "001")};
  const Rows titled_too = {{},
                           kHeadings,
                           Student("Dunn", "002"),
                           Student("Ezra", "002"),
                           Student("Ford", "002"),
                           Student("Gray", "002")};
  Application excel;
  // The first list's blank row 1 goes at the top, which leaves its headings as the first row. The
  // second list's blank row goes as a pair with the headings under it.
  EXPECT_EQ(CombineAndClean(excel, dir, {titled, titled_too}),
            (Rows{kHeadings, Student("Abel", "001"), Student("Baker", "001"),
                  Student("Cole", "001"), Student("Dunn", "002"), Student("Ezra", "002"),
                  Student("Ford", "002"), Student("Gray", "002")}));
}

TEST(ClassLists, CleaningRemovesAtMostTwoRowsAtATimeAndStopsThreeRowsBeforeTheEnd) {
  TempDir dir;
  Application excel;
  // Two blank rows at the top both go; of two blank rows and a heading row in a row the heading
  // stays; a heading among the last three rows stays.
  const Rows list = {{},
                     {},
                     kHeadings,
                     Student("Abel", "001"),
                     Student("Baker", "001"),
                     {},
                     {},
                     kHeadings,
                     Student("Cole", "002"),
                     Student("Dunn", "002"),
                     Student("Ezra", "002"),
                     kHeadings,
                     Student("Ford", "003"),
                     Student("Gray", "003")};
  // Traced over the fourteen rows: rows 1 and 2 go and row 3's headings stay on top. Rows 6 and 7
  // go, but the headings in row 8 stay. The headings in row 12 lie among the last three rows and
  // stay.
  EXPECT_EQ(CombineAndClean(excel, dir, {list}),
            (Rows{kHeadings, Student("Abel", "001"), Student("Baker", "001"), kHeadings,
                  Student("Cole", "002"), Student("Dunn", "002"), Student("Ezra", "002"), kHeadings,
                  Student("Ford", "003"), Student("Gray", "003")}));
}

TEST(ClassLists, HeadingsAreFoundInRowOneOrTwo) {
  struct Case {
    const char* what;
    Rows rows;
    // Compared field by field as anchor, lname, id, sec, email and term, in that order of the
    // braces.
    ClassListHeadings expected;
  };
  // In the split case TERM and LNAME are taken from row 1, columns 1 and 2, before its blank third
  // cell. ID, SEC and EMAIL come from row 2 at columns 4 to 6, so the anchor is A2. With LNAME in
  // both columns 2 and 4, column 4 is kept.
  const Case cases[] = {
      {"row 1", {kHeadings}, {"A1", 2, 5, 6, 7, 1}},
      {"a title in A1 alone", {{"Class list"}, kHeadings}, {"A2", 2, 5, 6, 7, 1}},
      // Found in row 1 before its gap, the rest in row 2; a blank in row 2 is passed over.
      {"split",
       {{"TERM", "LNAME", "", "x"}, {"x", "x", "", "ID", "SEC", "EMAIL"}},
       {"A2", 2, 4, 5, 6, 1}},
      {"a later match wins",
       {{"TERM", "LNAME", "ID", "LNAME", "SEC", "EMAIL"}},
       {"A1", 4, 3, 5, 6, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Application excel;
    excel.Workbooks().Add();
    testing::FillSheet(excel, c.rows);
    const ClassListHeadings found = FindClassListHeadings(excel);
    EXPECT_EQ(found.anchor, c.expected.anchor);
    EXPECT_EQ(found.lname, c.expected.lname);
    EXPECT_EQ(found.id, c.expected.id);
    EXPECT_EQ(found.sec, c.expected.sec);
    EXPECT_EQ(found.email, c.expected.email);
    EXPECT_EQ(found.term, c.expected.term);
    // Every case, including the split one, counts as a complete set of headings.
    EXPECT_TRUE(found.Complete());
  }
}

TEST(ClassLists, HeadingsBeyondColumnBGInLowerCaseOrMissingAreNotFound) {
  testing::Cells beyond(59, "x");  // A to BG filled, the headings from BH on
  for (const char* heading : {"LNAME", "ID", "SEC", "EMAIL"}) beyond.push_back(heading);
  const Rows cases[] = {
      {beyond},
      {{"TERM", "lname", "FNAME", "MI", "ID", "SEC", "EMAIL"}},
      {{"TERM", "LNAME", "FNAME", "MI", "ID", "SEC"}},
  };
  for (const Rows& rows : cases) {
    Application excel;
    excel.Workbooks().Add();
    testing::FillSheet(excel, rows);
    // Each case lacks a heading: it lies beyond the searched columns, is in lower case, or is
    // absent. The case is labelled by its second cell.
    EXPECT_FALSE(FindClassListHeadings(excel).Complete()) << rows[0][1];
  }
}

TEST(ClassLists, AFailingOrWiderListIsNamed) {
  TempDir dir;
  WriteClassList(dir.File("a.xls"), {kHeadings, Student("Abel", "001")});
  WriteClassList(dir.File("wide.xls"),
                 {{"TERM", "LNAME", "FNAME", "MI", "ID", "SEC", "EMAIL", "EXTRA"}});
  // A file under a .xls name that no workbook reader accepts.
  dir.WriteFile("broken.xls", std::string("PK\x03\x04 damaged", 12));
  struct Case {
    std::vector<std::string> files;
    std::string named;
  };
  // The failing list comes second in the first two cases, after a.xls has been read, and first in
  // the last case. missing.xls is never written.
  const Case cases[] = {{{"a.xls", "wide.xls"}, "wide.xls"},
                        {{"a.xls", "missing.xls"}, "missing.xls"},
                        {{"broken.xls", "a.xls"}, "broken.xls"}};
  for (const Case& c : cases) {
    Application excel;
    excel.DisplayAlerts(false);
    try {
      CombineClassLists(excel, dir.Path(), c.files, "Spring 2010");
      ADD_FAILURE() << c.named << " was taken";
    } catch (const ClassListError& e) {
      // The error names the failing list by its full path in the folder and carries a non-empty
      // message.
      EXPECT_EQ(e.File(), dir.File(c.named));
      EXPECT_NE(std::string(e.what()), "");
    }
  }
}

}  // namespace
}  // namespace course
