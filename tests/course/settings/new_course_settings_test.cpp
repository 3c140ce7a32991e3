// The course settings file of a new roster: its lines byte for byte, the lab block as the
// teacher answers it, and the default copy.
#include "course/settings/new_course_settings.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "course/common/course_log.h"
#include "platform/error.h"
#include "support/temp_dir.h"
#include "ui/testing/scripted_host.h"
#include "utc_zone.h"

namespace course {
namespace {

using corvane::testing::TempDir;
using ui::testing::ScriptedHost;

using testing::kNow;

// Local time is UTC while a test runs.
class UtcClock : public ::testing::Test {
 private:
  // Constructed before each test body and destroyed after it, so the zone covers exactly one test.
  testing::UtcZone utc_;
};

using LongTimeTest = UtcClock;

// kNow reads 7:05:09 PM in UTC: 19 hours earlier is 00:05:09, shown as 12 AM; 7 hours earlier is
// noon, shown as 12 PM; and 9:05:09 earlier is 10:00:00, where the hour has two digits but minutes
// and seconds keep their zeros.
TEST_F(LongTimeTest, TwelveHourClockWithoutALeadingZero) {
  EXPECT_EQ(LongTime(kNow), "7:05:09 PM");
  EXPECT_EQ(LongTime(kNow - 19 * 3600), "12:05:09 AM");
  EXPECT_EQ(LongTime(kNow - 7 * 3600), "12:05:09 PM");
  EXPECT_EQ(LongTime(kNow - 9 * 3600 - 5 * 60 - 9), "10:00:00 AM");
}

class NewCourseSettingsTest : public UtcClock {
 protected:
  // Writes through the scripted host, keeps the returned surname, then reads back Rostellan01.ini
  // from the grades folder, which is the temp dir itself.
  std::string Write() {
    const NewCourseSettings settings{.roster = "roster-Mk215-Spring2010.xls",
                                     .roster_type = kNewRosterType,
                                     .term = "Spring 2010",
                                     .course_number = "Mk215",
                                     .course = "Mk215 Business Finance",
                                     .grades_folder = dir.Path(),
                                     .docs_folder = "/home/t/Docs"};
    surname = WriteNewCourseSettings(host, settings, kNow);
    return TempDir::ReadFile(dir.File("Rostellan01.ini"));
  }
  std::string Head() const {
    // Each line ends in CRLF. The time is LongTime(kNow) after two spaces. COURSE# joins the
    // course number and the term with a hyphen, and both folders get a trailing "/" after a double
    // colon.
    return "#Rostellan created on 12/14/2026  7:05:09 PM\r\n"
           "ROSTER:roster-Mk215-Spring2010.xls\r\n"
           "ROSTERTYPE:pExam+eBonus+eQuiz+Project+Lab\r\n"
           "TERM:Spring 2010\r\n"
           "COURSE#:Mk215-Spring 2010\r\n"
           "COURSE:Mk215 Business Finance\r\n"
           "DIRGRADES::" +
           dir.Path() + "/\r\nDIRDOCS::/home/t/Docs/\r\n";
  }

  TempDir dir;
  ScriptedHost host;
  std::optional<std::string> surname;
};

// A count of 5 asks five label boxes and then the designer box, so the file declares "%6" and
// numbers the six labels from 1.
TEST_F(NewCourseSettingsTest, FiveLabInstructorsAndTheSectionDesigner) {
  host.ExpectInputBox("5");
  for (const char* suffix : {"a", "b", "c", "d", "e"}) host.ExpectInputBox(suffix);
  host.ExpectInputBox("eLearner");
  EXPECT_EQ(Write(), Head() + "%6\r\n1:a\r\n2:b\r\n3:c\r\n4:d\r\n5:e\r\n6:eLearner\r\n");
  EXPECT_EQ(surname, "eLearner");

  // Box 0 is the count, boxes 1 to 5 are the labels in order, and box 6 is the designer.
  const auto& boxes = host.Boxes();
  EXPECT_EQ(boxes[0].prompt,
            "Enter the number of unique lab instructors + 1 for an Online courier file.\r\n\r\n"
            "Enter 0 for Summer.");
  EXPECT_EQ(boxes[0].title, "Enter 4 or 5 etc");
  EXPECT_EQ(boxes[0].default_text, "5");
  EXPECT_EQ(boxes[2].prompt, "Assign a filename suffix for GTA #2 of 5");
  EXPECT_EQ(boxes[2].title, "filename = lab_suffix.xls ...");
  // Label boxes start empty, unlike the count box (default "5") and the designer box (default
  // "eLearner").
  EXPECT_EQ(boxes[2].default_text, "");
  EXPECT_EQ(boxes[6].prompt, "What is the Section Designer surname");
  EXPECT_EQ(boxes[6].title, "Section Designer");
  EXPECT_EQ(boxes[6].default_text, "eLearner");
}

TEST_F(NewCourseSettingsTest, NoLabsGiveTheSingleLabelCourier) {
  // Zero, a negative count and a padded zero all give the no-lab form. The surname is then an
  // empty string, which differs from the nullopt of a cancel.
  for (const char* count : {"0", "-1", " 0 "}) {
    host.ExpectInputBox(count);
    EXPECT_EQ(Write(), Head() + "%1\r\n1:Courier\r\n") << count;
    EXPECT_EQ(surname, "");
  }
}

TEST_F(NewCourseSettingsTest, AReplyThatIsNoWholeNumberIsAskedAgainAndTheReplyShowsAsTyped) {
  // Each of the first four replies is refused and the count is asked again. " 2 " is taken as 2,
  // yet the next prompt quotes it with its spaces, as "#1 of  2 ". Two labels plus the designer
  // make "%3", and the designer's label is the surname.
  for (const char* reply : {"two", "1.5", "3x", "32767", " 2 "}) host.ExpectInputBox(reply);
  host.ExpectInputBox("a", "#1 of  2 ");
  host.ExpectInputBox("b");
  host.ExpectInputBox("c");
  EXPECT_EQ(Write(), Head() + "%3\r\n1:a\r\n2:b\r\n3:c\r\n");
  EXPECT_EQ(surname, "c");
}

// A label given twice would have its lab's files replace the other's: it is refused and asked
// for again.
TEST_F(NewCourseSettingsTest, ARepeatedLabelIsAskedAgain) {
  host.ExpectInputBox("2");
  // The repeat check ignores case: "smith" clashes with "Smith", and the designer's "SMITH"
  // clashes too. Each refusal shows an OK box and asks the same question again.
  host.ExpectInputBox("Smith", "#1 of 2");
  host.ExpectInputBox("smith", "#2 of 2");
  host.ExpectMsgBox(ui::vbOK, "The label \"smith\" is given already");
  host.ExpectInputBox("Smithson", "#2 of 2");
  host.ExpectInputBox("SMITH", "Section Designer surname");
  host.ExpectMsgBox(ui::vbOK, "The label \"SMITH\" is given already");
  host.ExpectInputBox("Online", "Section Designer surname");
  EXPECT_EQ(Write(), Head() + "%3\r\n1:Smith\r\n2:Smithson\r\n3:Online\r\n");
}

// A label names the lab and courier workbooks ("lab_" + label + ...) and comes back from the
// file cut at a comma or colon: one that would not is refused, named, and asked for again.
TEST_F(NewCourseSettingsTest, ALabelThatCannotNameFilesIsAskedAgain) {
  host.ExpectInputBox("2");
  // A slash, "..", a backslash and a comma are each refused in turn at the first label, and every
  // refusal names the reply as typed.
  for (const char* refused : {"a/b", "..", "c\\d", "e,f"}) {
    host.ExpectInputBox(refused, "#1 of 2");
    host.ExpectMsgBox(ui::vbOK, "The label \"" + std::string(refused) + "\" cannot be used");
  }
  host.ExpectInputBox("a", "#1 of 2");
  // A lone "." is refused as well, and a colon is refused in the designer's label.
  host.ExpectInputBox(".", "#2 of 2");
  host.ExpectMsgBox(ui::vbOK, "The label \".\"");
  host.ExpectInputBox("b", "#2 of 2");
  host.ExpectInputBox("Le:Blanc", "Section Designer surname");
  host.ExpectMsgBox(ui::vbOK, "The label \"Le:Blanc\"");
  host.ExpectInputBox("LeBlanc", "Section Designer surname");
  EXPECT_EQ(Write(), Head() + "%3\r\n1:a\r\n2:b\r\n3:LeBlanc\r\n");
  EXPECT_EQ(surname, "LeBlanc");
}

// Cancel at any box of the lab block (an empty label would take every student) ends it and
// writes nothing: an earlier settings file stays as it was, and none is made where there was none.
TEST_F(NewCourseSettingsTest, CancelAtTheLabCountOrALabelWritesNothing) {
  // The empty reply is the cancel, and it falls at the count, the first label, the second label
  // and the designer in turn.
  const std::vector<std::vector<std::string>> answers = {
      {""}, {"2", ""}, {"2", "a", ""}, {"2", "a", "b", ""}};
  for (const char* earlier : {"", "#an earlier course\r\n"}) {
    for (const auto& typed : answers) {
      SCOPED_TRACE(typed.size());
      std::filesystem::remove(dir.File("Rostellan01.ini"));
      // Runs with no earlier file and with one, so that both the unchanged copy and the absent
      // file are checked.
      if (*earlier) dir.WriteFile("Rostellan01.ini", earlier);
      for (const std::string& answer : typed) host.ExpectInputBox(answer);
      EXPECT_EQ(Write(), earlier);
      EXPECT_EQ(surname, std::nullopt);
      EXPECT_EQ(std::filesystem::exists(dir.File("Rostellan01.ini")), *earlier != 0);
    }
  }
}

TEST_F(NewCourseSettingsTest, AFileThatCannotBeWrittenThrowsAndLeavesNothingBehind) {
  // A directory in the file's place makes the write fail.
  std::filesystem::create_directory(dir.File("Rostellan01.ini"));
  host.ExpectInputBox("0");
  EXPECT_THROW(Write(), office::Error);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("Rostellan01.ini")));
  // Only that directory remains in the grades folder, so the failed write leaves no partial or
  // temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(DefaultSettingsCopy, YesReplacesTheDefaultCopyAndNoLeavesIt) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("grades"));
  std::filesystem::create_directories(dir.File("docs"));
  dir.WriteFile("grades/Rostellan01.ini", "new\r\n");
  dir.WriteFile("docs/Rostellan01.ini", "old\r\n");

  ScriptedHost no;
  // No leaves the docs copy as it was, and the question names the course and the grades folder.
  no.ExpectMsgBox(ui::vbNo);
  OfferDefaultSettingsCopy(no, "Fin 101", dir.File("grades"), dir.File("docs"));
  EXPECT_EQ(TempDir::ReadFile(dir.File("docs/Rostellan01.ini")), "old\r\n");
  EXPECT_EQ(no.Boxes()[0].prompt,
            "The grade settings for \r\nFin 101\r\n\r\nare saved in folder:\r\n" +
                dir.File("grades") +
                "\r\n\r\nDo you want to set that folder as the default everytime you run "
                "Rostellan. The default can be changed later.\r\n\r\nClick YES to make this "
                "folder the default.\r\n\r\nClick NO to don't change the default. If you click NO "
                "then to work with the grades in this folder it is necessary in Rostellan to "
                "Select this folder.");
  EXPECT_EQ(no.Boxes()[0].title, "Working a lot with this course???");
  EXPECT_EQ(no.Boxes()[0].buttons, ui::vbYesNo);

  ScriptedHost yes;
  yes.ExpectMsgBox(ui::vbYes);
  OfferDefaultSettingsCopy(yes, "Fin 101", dir.File("grades"), dir.File("docs"));
  EXPECT_EQ(TempDir::ReadFile(dir.File("docs/Rostellan01.ini")), "new\r\n");

  ScriptedHost missing;
  // After Yes, copying into a docs folder that does not exist throws instead of creating it.
  missing.ExpectMsgBox(ui::vbYes);
  EXPECT_THROW(
      OfferDefaultSettingsCopy(missing, "Fin 101", dir.File("grades"), dir.File("nowhere")),
      office::Error);
}

}  // namespace
}  // namespace course
