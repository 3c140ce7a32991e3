// Loading the course settings file into the course state: the file as the wizard writes it and
// its odd forms, the first load of a run, a file gone missing, and the retry in the user's
// documents folder.
#include "course/settings/load_course_settings.h"

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <utility>

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "support/temp_dir.h"
#include "ui/testing/scripted_host.h"

namespace course {

// Lets gtest print a whole CourseState when an EXPECT_EQ on it fails. An absent grades folder
// prints as unset, while an empty one prints as "".
void PrintTo(const CourseState& s, std::ostream* os) {
  *os << "{sDirGrades=" << (s.sDirGrades ? "\"" + *s.sDirGrades + "\"" : "unset")
      << " sRoster=" << s.sRoster << " sRosterType=" << s.sRosterType << " sTerm=" << s.sTerm
      << " sCourse=" << s.sCourse << " sCourseNumber=" << s.sCourseNumber
      << " nLabels=" << s.nLabels << " sLabels=" << ::testing::PrintToString(s.sLabels)
      << " bMakingRoster=" << s.bMakingRoster << "}";
}

namespace {

using corvane::testing::TempDir;
using ui::testing::ScriptedHost;

// Each test writes an empty workbook under this name beside the settings file, so the
// roster-existence check finds it.
constexpr const char* kRosterName = "roster-Mk215-Spring2010.xls";
const std::string kRosterLine = std::string("ROSTER:") + kRosterName;
constexpr const char* kWarningTitle = "Corvane: warning from RSModule";
constexpr const char* kRosterTitle = "Was file wrongly deleted?";
// Tail of the missing-roster message, shown after the full path of the roster looked for.
constexpr const char* kRosterMissing =
    "\r\n\r\nExecution is continuing but will fail if you choose a procedure that attempts to "
    "operate with this missing file. Please Select a different grades folder, or choose to Make a "
    "new roster, or put the roster file with this name in this folder.";

// "{G}" stands for the folder the settings file lies in.
std::string Fill(std::string text, const std::string& folder) {
  // Each pass searches again from the start and swaps the three-character marker. For example,
  // "DIRGRADES::{G}/" in folder /t/Docs becomes "DIRGRADES::/t/Docs/".
  for (auto at = text.find("{G}"); at != std::string::npos; at = text.find("{G}")) {
    text.replace(at, 3, folder);
  }
  return text;
}

// The file as the wizard writes it, its label lines last.
std::vector<std::string> Wizard(std::vector<std::string> labels) {
  std::vector<std::string> lines = {"#Rostellan created on 12/14/2026  7:00:00 PM",
                                    kRosterLine,
                                    "ROSTERTYPE:pExam+eBonus+eQuiz+Project+Lab",
                                    "TERM:Spring 2010",
                                    "COURSE#:Mk215-Spring 2010",
                                    "COURSE:Mk215 Principles of Finance",
                                    "DIRGRADES::{G}/",
                                    "DIRDOCS::{G}/"};
  lines.insert(lines.end(), labels.begin(), labels.end());
  return lines;
}

// The state after loading the wizard's file with these labels.
CourseState Loaded(std::vector<std::string> labels) {
  CourseState s;
  // "{G}/" is filled in by the table loop, giving the folder the file was written to, with the
  // slash from the DIRGRADES line.
  s.sDirGrades = "{G}/";
  s.sRoster = kRosterName;
  s.sRosterType = "pExam+eBonus+eQuiz+Project+Lab";
  s.sTerm = "Spring 2010";
  s.sCourse = "Mk215 Principles of Finance";
  s.sCourseNumber = "Mk215-Spring 2010";
  // The count field is 16 bits wide, which is the range the overflow row tests against.
  s.nLabels = static_cast<std::int16_t>(labels.size());
  s.sLabels = std::move(labels);
  return s;
}

CourseState With(CourseState s, const std::function<void(CourseState&)>& change) {
  change(s);
  return s;
}

// A state holding only these labels.
CourseState OnlyLabels(std::vector<std::string> labels) {
  // The grades folder is left unset here; rows that read a file set it themselves.
  return With({}, [&](CourseState& s) {
    s.nLabels = static_cast<std::int16_t>(labels.size());
    s.sLabels = labels;
  });
}

// Creates the folder as needed and writes in binary, so CR LF endings reach the file unchanged.
// With no text the file is empty, which is enough for a roster workbook whose existence is all
// that is checked.
void Touch(const std::string& folder, const std::string& name, const std::string& text = {}) {
  std::filesystem::create_directories(folder);
  std::ofstream(platform::JoinPath(folder, name), std::ios::binary) << text;
}

// Writes the settings file into the folder, lines ended by CR LF.
void WriteSettings(const std::string& folder, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += Fill(line, folder) + "\r\n";
  // The loader looks for this name in the folder it reads settings from.
  Touch(folder, "Rostellan01.ini", text);
}

// A scripted host that runs an action when the next box shows, before answering it.
class BoxActionHost : public ScriptedHost {
 public:
  // One-shot action. Exchanging it out before the call clears it, so any box the action shows does
  // not run it again.
  std::function<void()> on_next_box;
  ui::MsgBoxResult ShowMessageBox(const std::string& prompt, int buttons,
                                  const std::string& title) override {
    if (on_next_box) std::exchange(on_next_box, nullptr)();
    return ScriptedHost::ShowMessageBox(prompt, buttons, title);
  }
};

// The program around one course state: the documents folder starts as the folder "Docs".
struct Program {
  explicit Program(const TempDir& dir) : docs(dir.File("Docs")) {}
  BoxActionHost host;
  CourseState course;
  std::string docs;
  int main_menu_shows = 0;
  CourseContext cx{host, course, docs, [this] { ++main_menu_shows; }};
};

struct Row {
  const char* name;
  std::vector<std::string> lines;
  // Loads only fill what the file names, so this is what the row expects to stay untouched.
  CourseState before;  // what earlier loads and operations left
  CourseState after;   // compared whole
  std::string docs_after = "{G}/";
  std::string box = {};  // the start of the one box's prompt; "" when none shows
  std::string box_title = {};
  int box_buttons = ui::vbOKOnly;
  bool main_menu = false;
  // False when the reading stops at a bad line, and in the empty-grades-folder row where nothing
  // is read.
  bool read_whole = true;  // what the load returns
};

TEST(LoadCourseSettings, ReadsTheFileIntoTheCourseState) {
  // Every stopping error starts with this, then the line number and the file path. For example, "9
  // of {G}/Rostellan01.ini reads:\r\n%-1" for a negative count on the wizard file's count line.
  const std::string kError9 = "error #: 9\rError: Subscript out of range\r\n\r\nLine ";
  const std::string kLabelWithoutColon =
      "It is read as a lab label, which needs a \":\" after its number.";
  const std::string kBadCount =
      "The label count after \"%\" must be a whole number from 0 to 32767.";
  // When a line stops the reading, the keys before it stay loaded and labels keep what the count
  // had already sized. A negative count keeps the earlier "Old" label, "%2" then a bare "b" leaves
  // {"a", ""}, and an overflowing count leaves no labels at all.
  const Row rows[] = {
      {"five lab instructors and the Section Designer",
       Wizard({"%6", "1:Adams", "2:Baker", "3:Chen", "4:Diaz", "5:Evans", "6:Fischer"}),
       {},
       Loaded({"Adams", "Baker", "Chen", "Diaz", "Evans", "Fischer"})},
      {"a course without labs", Wizard({"%1", "1:Courier"}), {}, Loaded({"Courier"})},
      {"COURSE# is not COURSE, ROSTERTYPE is not ROSTER; without DIRGRADES the roster is found "
       "beside the file",
       {"COURSE:Mk215 Principles of Finance", "COURSE#:Mk215-Spring 2010", kRosterLine,
        "ROSTERTYPE:eExam+eQuiz"},
       {},
       With({},
            [](CourseState& s) {
              // With no DIRGRADES line, the grades folder and the documents folder are the folder
              // the file was read from, with no final slash.
              s.sDirGrades = "{G}";
              s.sRoster = kRosterName;
              s.sRosterType = "eExam+eQuiz";
              s.sCourse = "Mk215 Principles of Finance";
              s.sCourseNumber = "Mk215-Spring 2010";
            }),
       "{G}"},
      {"folder values keep their drive colon and final backslash",
       {"ROSTER:roster.xls", "DIRGRADES::C:\\Grades\\Mk215\\", "DIRDOCS::C:\\Exams\\", "%1",
        "1:Courier"},
       {},
       With(OnlyLabels({"Courier"}),
            [](CourseState& s) {
              // Everything after "::" is kept, drive colon and final backslash included. The
              // roster is then looked for under that folder and is missing there, so the row
              // expects the missing-roster box.
              s.sDirGrades = "C:\\Grades\\Mk215\\";
              s.sRoster = "roster.xls";
            }),
       "C:\\Exams\\",
       std::string("There is no file with name \r\nC:\\Grades\\Mk215\\roster.xls") + kRosterMissing,
       kRosterTitle},
      {"a comma cuts the header; after the labels the rest is ignored",
       Wizard({"%1", "1:Courier", "COURSE:Mk215, Principles of Finance"}),
       {},
       With(Loaded({"Courier"}), [](CourseState& s) { s.sCourse = "Mk215"; })},
      {"a comma cuts the header; before the count, with no labels waiting, the rest is ignored",
       {kRosterLine, "COURSE:Mk215, Principles of Finance", "%1", "1:Courier"},
       {},
       With(OnlyLabels({"Courier"}),
            [](CourseState& s) {
              // The text after the comma becomes a line of its own. With no label expected, it is
              // dropped and the "%1" labels still load.
              s.sDirGrades = "{G}";
              s.sRoster = kRosterName;
              s.sCourse = "Mk215";
            }),
       "{G}"},
      {"a comma cuts the header; before the count, with an earlier load's label waiting, the "
       "rest stops the reading",
       {kRosterLine, "COURSE:Mk215, Principles of Finance", "TERM:Fall 2010", "%1", "1:Courier"},
       OnlyLabels({"Old"}),
       With(OnlyLabels({"Old"}),
            [](CourseState& s) {
              s.sDirGrades = "{G}";
              s.sRoster = kRosterName;
              s.sCourse = "Mk215";
            }),
       "{G}",
       kError9 +
           "2 of {G}/Rostellan01.ini reads:\r\nCOURSE:Mk215, Principles of Finance\r\n\r\n"
           "The text \" Principles of Finance\" after a comma is read as a line of its "
           "own. " +
           kLabelWithoutColon,
       kWarningTitle,
       ui::vbOKOnly | ui::vbCritical,
       false,
       false},
      {"a colon cuts the header",
       Wizard({"%1", "1:Courier", "COURSE:Finance: Loans and Bonds"}),
       {},
       With(Loaded({"Courier"}), [](CourseState& s) { s.sCourse = "Finance"; })},
      {"a count of 0 gives one empty label", Wizard({"%0"}), {}, Loaded({""})},
      {"a count without a number gives one empty label", Wizard({"%"}), {}, Loaded({""})},
      {"a count rounds halves to even",
       Wizard({"%2.5", "1:A", "2:B", "3:C"}),
       {},
       Loaded({"A", "B"})},
      {"label lines beyond the count are ignored",
       Wizard({"%2", "1:A", "2:B", "3:C"}),
       {},
       Loaded({"A", "B"})},
      {"missing label lines leave empty labels", Wizard({"%3", "1:A"}), {}, Loaded({"A", "", ""})},
      {"labels are taken in file order, not by their numbers",
       Wizard({"%2", "2:Baker", "1:Adams"}),
       {},
       Loaded({"Baker", "Adams"})},
      {"a roster type with a second part has the one label \"labels\"",
       Wizard({"%2", "1:Adams", "2:Baker", "ROSTERTYPE:pExam+Part2+eBonus+eQuiz"}),
       {},
       With(Loaded({"labels"}),
            [](CourseState& s) { s.sRosterType = "pExam+Part2+eBonus+eQuiz"; })},
      {"a lower-case key before the count is ignored",
       {kRosterLine, "term:Fall 2010", "%1", "1:Courier"},
       {},
       With(OnlyLabels({"Courier"}),
            [](CourseState& s) {
              // Keys are matched in upper case only, so "term:" leaves the term empty.
              s.sDirGrades = "{G}";
              s.sRoster = kRosterName;
            }),
       "{G}"},
      {"a lower-case key among the labels is a label",
       Wizard({"%2", "1:Adams", "term:Fall 2010"}),
       {},
       Loaded({"Adams", "Fall 2010"})},
      {"a roster workbook that is not there is reported",
       {"ROSTER:gone.xls", "%1", "1:Courier"},
       {},
       With(OnlyLabels({"Courier"}),
            [](CourseState& s) {
              // The missing roster is reported in a box, but the load still returns true.
              s.sDirGrades = "{G}";
              s.sRoster = "gone.xls";
            }),
       "{G}",
       "There is no file with name \r\n{G}/gone.xls\r\n\r\nExecution is continuing",
       kRosterTitle},
      {"while a roster is being made its workbook need not be there",
       {"ROSTER:gone.xls", "%1", "1:Courier"},
       With({}, [](CourseState& s) { s.bMakingRoster = true; }),
       With(OnlyLabels({"Courier"}),
            [](CourseState& s) {
              // bMakingRoster, set beforehand, suppresses the missing-roster box, and the flag
              // itself is kept.
              s.sDirGrades = "{G}";
              s.sRoster = "gone.xls";
              s.bMakingRoster = true;
            }),
       "{G}"},
      {"a negative count stops the reading", Wizard({"%-1", "1:Adams"}), OnlyLabels({"Old"}),
       Loaded({"Old"}), "{G}/",
       kError9 + "9 of {G}/Rostellan01.ini reads:\r\n%-1\r\n\r\n" + kBadCount, kWarningTitle,
       ui::vbOKOnly | ui::vbCritical, false, false},
      {"a label line without its colon stops the reading",
       Wizard({"%2", "1:a", "b"}),
       {},
       Loaded({"a", ""}),
       "{G}/",
       kError9 + "11 of {G}/Rostellan01.ini reads:\r\nb\r\n\r\n" + kLabelWithoutColon,
       kWarningTitle,
       ui::vbOKOnly | ui::vbCritical,
       false,
       false},
      {"a folder key with one colon stops the reading",
       {kRosterLine, "DIRGRADES:{G}/"},
       {},
       With({},
            [](CourseState& s) {
              // The grades folder was already set to the file's folder before the one-colon line
              // stopped the reading.
              s.sDirGrades = "{G}";
              s.sRoster = kRosterName;
            }),
       "{G}",
       kError9 + "2 of {G}/Rostellan01.ini reads:\r\nDIRGRADES:{G}/\r\n\r\nA DIRGRADES line "
                 "needs \"::\" before its value.",
       kWarningTitle,
       ui::vbOKOnly | ui::vbCritical,
       false,
       false},
      {"a count beyond 16 bits stops the reading",
       Wizard({"%40000", "1:Adams"}),
       {},
       Loaded({}),
       "{G}/",
       "error #: 6\rError: Overflow\r\n\r\nLine 9 of {G}/Rostellan01.ini reads:\r\n%40000\r\n\r\n" +
           kBadCount,
       kWarningTitle,
       ui::vbOKOnly | ui::vbCritical,
       false,
       false},
      {"an empty grades folder is a folder, not unset: no file there, nothing read",
       Wizard({"%1", "1:Courier"}), With({}, [](CourseState& s) { s.sDirGrades = ""; }),
       With({}, [](CourseState& s) { s.sDirGrades = ""; }), "{G}", "", "", ui::vbOKOnly, true,
       false},
  };
  // Each row gets its own temporary folder. Docs holds both the settings file and an empty roster,
  // and is also the program's documents folder, so the first load reads the file there.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const std::string folder = dir.File("Docs");
    Touch(folder, kRosterName);
    WriteSettings(folder, row.lines);
    Program p(dir);
    p.course = row.before;
    // The single box a row expects is answered OK.
    if (!row.box.empty()) p.host.ExpectMsgBox(ui::vbOK);

    EXPECT_EQ(LoadCourseSettings(p.cx), row.read_whole);

    CourseState expected = row.after;
    // Only a set grades folder has a marker to fill; an unset one must stay unset.
    if (expected.sDirGrades) expected.sDirGrades = Fill(*expected.sDirGrades, folder);
    EXPECT_EQ(p.course, expected);
    EXPECT_EQ(p.docs, Fill(row.docs_after, folder));
    EXPECT_EQ(p.main_menu_shows, row.main_menu ? 1 : 0);
    if (!row.box.empty()) {
      ASSERT_EQ(p.host.Boxes().size(), 1u);
      // Only the prompt's start is compared, since the missing-roster text runs on past what each
      // row spells out.
      EXPECT_TRUE(p.host.Boxes()[0].prompt.starts_with(Fill(row.box, folder)))
          << p.host.Boxes()[0].prompt;
      EXPECT_EQ(p.host.Boxes()[0].title, row.box_title);
      EXPECT_EQ(p.host.Boxes()[0].buttons, row.box_buttons);
    }
  }
}

// The first load of a run reads the default copy in the documents folder, which sends it to the
// grades folder; later loads read the file there.
TEST(LoadCourseSettings, TheDefaultCopyLeadsLaterLoadsToTheGradesFolder) {
  TempDir dir;
  Touch(dir.File("Grades"), kRosterName);
  std::vector<std::string> copy = Wizard({"%1", "1:Courier"});
  // The Docs copy sends the grades folder to Grades and the documents folder to Exams. The Grades
  // copy differs only in TERM, which tells which file each load read.
  copy[6] = "DIRGRADES::" + dir.File("Grades") + "/";
  copy[7] = "DIRDOCS::" + dir.File("Exams") + "/";
  WriteSettings(dir.File("Docs"), copy);
  copy[3] = "TERM:Fall 2010";
  WriteSettings(dir.File("Grades"), copy);
  Program p(dir);

  LoadCourseSettings(p.cx);
  EXPECT_EQ(p.course.sDirGrades, dir.File("Grades") + "/");
  EXPECT_EQ(p.docs, dir.File("Exams") + "/");
  EXPECT_EQ(p.course.sTerm, "Spring 2010");

  // This load reads Grades, the folder the first load set, and so picks up Fall 2010.
  LoadCourseSettings(p.cx);
  EXPECT_EQ(p.course.sTerm, "Fall 2010");
  EXPECT_TRUE(p.host.Boxes().empty());
}

TEST(LoadCourseSettings, ASecondCallAfterTheFileWasRemovedShowsTheMainMenuAndChangesNothing) {
  TempDir dir;
  Touch(dir.File("Docs"), kRosterName);
  WriteSettings(dir.File("Docs"), Wizard({"%2", "1:Adams", "2:Baker"}));
  Program p(dir);
  LoadCourseSettings(p.cx);
  const CourseState first = p.course;
  const std::string docs = p.docs;
  ASSERT_EQ(first.nLabels, 2);

  // The first load left the grades folder at Docs, so removing the file there makes the next load
  // find nothing. It then shows the main menu once and leaves the course state and documents
  // folder as they were.
  std::filesystem::remove(dir.File("Docs/Rostellan01.ini"));
  LoadCourseSettings(p.cx);
  EXPECT_EQ(p.main_menu_shows, 1);
  EXPECT_EQ(p.course, first);
  EXPECT_EQ(p.docs, docs);
  EXPECT_TRUE(p.host.Boxes().empty());
}

// While it lives the process can open no further file, so a settings file that exists cannot be
// opened. Lift() lets files open again.
class NoFreeFileHandles {
 public:
  // dup(0) returns the lowest free descriptor number, which is closed again at once. Every number
  // below it is in use, so a soft limit equal to it leaves open no descriptor to return. This
  // needs descriptor 0 to be open.
  NoFreeFileHandles() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    const int lowest_free = dup(0);
    close(lowest_free);
    rlimit limit = saved_;
    limit.rlim_cur = static_cast<rlim_t>(lowest_free);
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  ~NoFreeFileHandles() { Lift(); }
  NoFreeFileHandles(const NoFreeFileHandles&) = delete;
  NoFreeFileHandles& operator=(const NoFreeFileHandles&) = delete;
  // Restores the saved limit. A second call from the destructor sets the same limit again.
  void Lift() { setrlimit(RLIMIT_NOFILE, &saved_); }

 private:
  // Limits as they were before construction.
  rlimit saved_{};
};

// A file that cannot be opened is looked for once more in the user's documents folder, which
// becomes the grades folder; when it is not there either, a warning names that folder.
TEST(LoadCourseSettings, AFileThatCannotBeOpenedIsLookedForInTheUsersDocumentsFolder) {
  for (const bool copy_there : {true, false}) {
    SCOPED_TRACE(copy_there ? "a copy there" : "none there");
    TempDir dir;
    WriteSettings(dir.File("Docs"), Wizard({"%1", "1:Courier"}));
    // The documents folder is emptied first, so each case sees only what it writes there.
    const std::string documents = platform::DocumentsFolder();  // in the test's own HOME
    std::filesystem::remove_all(documents);
    if (copy_there) {
      Touch(documents, kRosterName);
      WriteSettings(documents, {kRosterLine, "TERM:Fall 2010", "%1", "1:Courier"});
    }
    Program p(dir);
    // The first box, the "checking your mydocuments" notice, lifts the file limit through
    // on_next_box before it is answered. The retry in the documents folder can then open files.
    // Without a copy there, a second warning box follows.
    p.host.ExpectMsgBox(ui::vbOK);
    if (!copy_there) p.host.ExpectMsgBox(ui::vbOK);
    {
      // The scope ends the limit before the checks even if no box showed to lift it.
      NoFreeFileHandles no_handles;
      p.host.on_next_box = [&] { no_handles.Lift(); };
      LoadCourseSettings(p.cx);
    }

    ASSERT_EQ(p.host.Boxes().size(), copy_there ? 1u : 2u);
    EXPECT_EQ(p.host.Boxes()[0].prompt,
              "The directory you selected does not contain file Rostellan01.ini\r\n"
              "Corvane is now checking for the file in your mydocuments directory.");
    EXPECT_EQ(p.host.Boxes()[0].title, "Corvane");
    EXPECT_EQ(p.host.Boxes()[0].buttons, ui::vbOKOnly);
    // In both cases the grades folder becomes the documents folder. Only the case with a copy also
    // loads the roster, the term and the label from it.
    CourseState expected;
    expected.sDirGrades = documents;
    if (copy_there) {
      expected = With(OnlyLabels({"Courier"}), [&](CourseState& s) {
        s.sDirGrades = documents;
        s.sRoster = kRosterName;
        s.sTerm = "Fall 2010";
      });
    } else {
      EXPECT_EQ(p.host.Boxes()[1].prompt,
                "The directory \r\n" + documents +
                    "\r\ndoes not contain file Rostellan01.ini.\r\n\r\n"
                    "Before you use Rostellan you must from the following menu Create or Select "
                    "your roster.xls . After it is created in the directory you specify below, "
                    "eliminate this prompt by placing a copy of Rostellan01.ini into your "
                    "myDocuments folder.");
      EXPECT_EQ(p.host.Boxes()[1].title, kWarningTitle);
      EXPECT_EQ(p.host.Boxes()[1].buttons, ui::vbOKOnly | ui::vbCritical);
    }
    EXPECT_EQ(p.course, expected);
    // The program's own documents folder is left at Docs either way.
    EXPECT_EQ(p.docs, dir.File("Docs"));
  }
}

}  // namespace
}  // namespace course
