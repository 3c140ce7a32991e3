/*
 * Walks the teacher through the gradebook import as a small step machine: Choose loops over Step
 * values, and each step method asks its question and returns the next step, so going back is just
 * returning an earlier one. Answers collect in plan_, while the opened download is stored in the
 * caller's GradebookBooks, which outlives this object. Open is the step that starts Excel and
 * opens the download, and End closes it and quits Excel. The roster is opened only after the final
 * Yes. Standard defaults replace most prompts with fixed answers and turn a refused fixed answer
 * into an end instead of a retry.
 */
#include "course/imports/gradebook_choice.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "course/common/course_log.h"
#include "course/common/roster_access.h"
#include "course/common/text_download.h"
#include "course/settings/course_state.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace course {
namespace {

namespace xl = office::excel;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTwoLines = "\r\n\r\n";
// Open reads headings along row 1 until the first empty cell; a non-empty heading past column 1000
// throws Subscript out of range instead of being listed.
constexpr int kMostHeadings = 1000;

// The stamp from the run's clock names the default download, the same name AskFile offers.
std::string FilePrompt(const std::string& stamp) {
  return std::string(
             "The current procedure imports raw points from eExams and eQuizzes into the master "
             "roster.") +
         kTwoLines + "This procedure presuppposes that..." + kCrLf +
         "  1) Downloaded file exportedcourse" + stamp +
         ".xls contains one column with heading \"Username\"." + kTwoLines +
         "If this is true then click YES.  If not, click NO to exit and improvise." + kTwoLines +
         "If the roster includes more than one online section then run this procedure for each "
         "section's downloaded file." +
         kTwoLines + "What is the name of the file downloaded from eLearning?";
}

// Holds one run's answers between steps; it refers to the caller's run, context and books rather
// than owning them, so what it opens stays with the caller.
class GradebookChoice {
 public:
  GradebookChoice(CourseRun& run, CourseContext& cx, const GradebookColumns& columns,
                  GradebookBooks& books)
      : run_(run),
        cx_(cx),
        st_(cx.course),
        grades_(st_.sDirGrades.value_or("")),
        stamp_(DateStamp(cx.clock())),
        books_(books) {
    plan_.columns = columns;
  }

  std::optional<GradebookPlan> Choose();

 private:
  enum class Step { kFile, kOpen, kSelection, kAssignment, kConfirm, kOpenRoster, kEnd };

  Step AskFile();
  Step Open();
  Step AskSelection();
  Step AskAssignment();
  Step Confirm();
  Step End();

  // Reads row 1 of Excel's active sheet, with column 1 being A1 itself, so the download must be
  // active when this is called, which is why AskAssignment activates it first.
  xl::Value Heading(int column) { return run_.X().Range("A1").Offset(0, column - 1).Value(); }
  // Gives empty text for a column that Open did not list.
  std::string ListedText(int column) const {
    const auto found = listed_.find(column);
    return found == listed_.end() ? std::string() : found->second;
  }
  bool Yes(const std::string& prompt, const std::string& title) {
    return ui::MsgBox(cx_.host, prompt, ui::vbYesNo, title) == ui::vbYes;
  }

  CourseRun& run_;
  CourseContext& cx_;
  CourseState& st_;
  std::string grades_;
  std::string stamp_;
  GradebookBooks& books_;
  GradebookPlan plan_;

  bool standard_ = false;
  // Starts as FilePrompt's text; Open swaps in the missing-Username message so that the next file
  // prompt says why it is being asked again.
  std::string file_prompt_;
  // Maps each column number to the ListedHeading text that Open read; heading_list_ holds the same
  // entries as numbered lines for the selection prompt.
  std::map<int, std::string> listed_;
  std::string heading_list_;
  // The fixed selection of the online roster holds until the teacher goes back to it.
  bool selection_asked_ = false;
};

std::optional<GradebookPlan> GradebookChoice::Choose() {
  standard_ = Yes(std::string("YES to accept standard defaults") + kCrLf +
                      "    (two prompts remain)" + kTwoLines + "NO  for many prompts",
                  grades_);
  file_prompt_ = FilePrompt(stamp_);
  Step step = Step::kFile;
  for (;;) {
    switch (step) {
      case Step::kFile:
        step = AskFile();
        break;
      case Step::kOpen:
        step = Open();
        break;
      case Step::kSelection:
        step = AskSelection();
        break;
      case Step::kAssignment:
        step = AskAssignment();
        break;
      case Step::kConfirm:
        step = Confirm();
        break;
      case Step::kOpenRoster:
        // Because the roster is opened last, every earlier End has only the download to close.
        books_.roster = OpenRoster(run_.X(), grades_, st_.sRoster);
        books_.roster->Activate();
        return plan_;
      case Step::kEnd:
        return std::nullopt;
    }
  }
}

GradebookChoice::Step GradebookChoice::AskFile() {
  const std::string offer = "exportedcourse" + stamp_;
  // With standard defaults the offered name is taken without asking. Cancel or an empty answer
  // ends at once, and nothing is open yet, because AskFile runs only at the start or after End.
  const std::string answer =
      standard_ ? offer
                : ui::InputBox(cx_.host, file_prompt_, " inputfile=\"exportedcourse2010mmdd\".xls ",
                               offer);
  if (answer.empty()) return Step::kEnd;
  // A name typed with its extension (".csv", ".txt", ".xls") is the file's whole name.
  plan_.file = std::filesystem::path(answer).has_extension() ? answer : answer + ".xls";
  const std::string path = platform::JoinPath(grades_, plan_.file);
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec)) return Step::kOpen;
  ui::MsgBox(cx_.host,
             "There is no file with name " + std::string(kCrLf) + path + kTwoLines + "Try again.",
             ui::vbOKOnly, "typo?");
  // Under standard defaults the fixed name would fail the same way again, so the run ends rather
  // than loop.
  return standard_ ? Step::kEnd : Step::kFile;
}

GradebookChoice::Step GradebookChoice::Open() {
  if (!run_.StartExcel()) {
    throw office::Error(office::err::kCannotCreateObject, "ActiveX component can't create object");
  }
  books_.download = run_.OpenData(platform::JoinPath(grades_, plan_.file), false);
  run_.X().Calculation(xl::kCalculationManual);
  // These are cleared first so that a rejected earlier download leaves no Username column, listing
  // or headings behind.
  listed_.clear();
  heading_list_.clear();
  plan_.username_column = 0;
  for (int column = 1;; ++column) {
    const xl::Value value = Heading(column);
    if (value.IsEmpty()) break;
    if (column > kMostHeadings) {
      throw office::Error(office::err::kSubscriptOutOfRange, "Subscript out of range");
    }
    const std::string text = ListedHeading(office::vb::CStr(xl::ToVariant(value)));
    heading_list_ += std::to_string(column) + " " + text + kCrLf;
    listed_[column] = text;
    // If several headings read "Username", the last one wins; if none does, username_column stays
    // 0.
    if (text == "Username") plan_.username_column = column;
  }
  if (plan_.username_column > 0) {
    ReopenWithTextColumns(run_.X(), *books_.download, platform::JoinPath(grades_, plan_.file),
                          {plan_.username_column, kDownloadNumberColumn, kDownloadSectionColumn},
                          DownloadOneLineColumns(plan_.username_column));
    return Step::kSelection;
  }

  const std::string check = "For some strange reason the WebCT records in " + plan_.file +
                            " do not have a column header named \"Username\"." + kCrLf +
                            "  Click CANCEL to quit the importation." + kCrLf +
                            "  Click OK to type in another *.xls filename from WebCT.";
  const bool again = ui::MsgBox(cx_.host, check, ui::vbOKCancel, "Check out the file") == ui::vbOK;
  // The rejected download's Excel goes at once: the next attempt starts its own.
  End();
  // OK leads back to the file prompt, which now shows the check text; Cancel ends, and End has
  // already quit Excel.
  if (!again) return Step::kEnd;
  file_prompt_ = check;
  return Step::kFile;
}

GradebookChoice::Step GradebookChoice::AskSelection() {
  std::string answer;
  // An online roster takes this fixed selection without asking, even under standard defaults,
  // until AskAssignment's Cancel sets selection_asked_; after that, standard defaults use their
  // own fixed answer.
  if (st_.sRosterType == kOnlineRosterType && !selection_asked_) {
    answer = "10 11 12 13 14-40";
  } else if (standard_) {
    answer = "7 8 9 10 11-37";
  } else {
    const std::string prompt =
        "These are the headings for columns in " + plan_.file + kCrLf + heading_list_ + kTwoLines +
        "Enter the number preceding the exam headings to import (ex1 required plus more). To "
        "import more than one exam then enter all numbers and separate them with a space." +
        kCrLf +
        "To import a quiz array then enter the number of the first and last quiz headings "
        "separated with a dash.";
    answer =
        ui::InputBox(cx_.host, prompt, "Which headings do you want to import?", "8 9 10 11 12-38");
    // Cancel asks whether to stop: No returns to this prompt, and Yes closes the download and
    // ends.
    if (answer.empty()) {
      if (!Yes(std::string("Do you wish to cancel this data merge?") + kTwoLines +
                   "The procedure can be re-run later to transfer newer numbers." + kTwoLines +
                   "Cancel?",
               "Stop=Yes")) {
        return Step::kSelection;
      }
      return End();
    }
  }
  const std::optional<HeadingSelection> read = ReadHeadingSelection(answer);
  if (!read) {
    ui::MsgBox(cx_.host, "\"" + answer +
                             "\" is no list of heading numbers: type the numbers of the exam "
                             "headings separated by blanks, then the quiz range as first-last.");
    // Under standard defaults the answer could not change on a retry, so the run ends.
    return standard_ ? End() : Step::kSelection;
  }
  const HeadingSelection& selection = *read;
  // At least one exam heading is required; a quiz range on its own is refused.
  if (selection.exams.empty()) {
    ui::MsgBox(cx_.host,
               "Current protocols require that you collect scores for at least one exam.");
    return Step::kSelection;
  }
  if (selection.quizzes && !plan_.columns.first_quiz) {
    ui::MsgBox(cx_.host, "The roster of type " + st_.sRosterType +
                             " has no quiz array: choose exam headings only.");
    // The fixed answer of standard defaults would be refused again and again.
    return standard_ ? End() : Step::kSelection;
  }
  plan_.exam_headings = selection.exams;
  plan_.quizzes = selection.quizzes;
  return Step::kAssignment;
}

GradebookChoice::Step GradebookChoice::AskAssignment() {
  books_.download->Activate();
  std::string prompt =
      std::string("Headings for data you selected to import include these:") + kCrLf;
  // Each chosen column's heading is read again from the download rather than from listed_, so the
  // prompt shows the cell's own text.
  for (int column : plan_.exam_headings) {
    prompt += office::vb::CStr(xl::ToVariant(Heading(column))) + "   " + kCrLf;
  }
  if (plan_.quizzes) {
    prompt += "Quiz spots " + std::to_string(plan_.quizzes->first) + " to " +
              std::to_string(plan_.quizzes->last);
  }
  prompt += std::string(kTwoLines) +
            "There are 4 exams in the roster for which you may import data.  Match the "
            "heading(s) above to roster exam #1-to-#4.  To assign more than one exam then enter "
            "all numbers separated with spaces. The quiz array, if any, is already assigned." +
            kTwoLines +
            "For example, to import the preceding headings for exams 1 2 3 and quiz array 8-34 "
            "type 1 2 3.";
  // Loops until the answer reads as exam numbers, has one number per chosen heading and keeps each
  // within 1 to 4; for example, headings 10 11 12 with the answer "1 2" is refused for its count.
  for (;;) {
    const std::string answer =
        standard_
            ? std::string("1 2 3 4")
            : ui::InputBox(cx_.host, prompt, "Which exam corresponds to each heading?", "1 2 3 4");
    if (answer.empty()) {
      // Going back lifts the online roster's fixed selection, so the teacher is now asked for the
      // headings.
      selection_asked_ = true;
      return Step::kSelection;
    }
    const std::optional<std::vector<int>> read = ReadExamAssignment(answer);
    if (!read) {
      ui::MsgBox(cx_.host,
                 "\"" + answer +
                     "\" is no list of exam numbers: type one of 1 to 4 for each heading, "
                     "separated by blanks.");
      continue;
    }
    const std::vector<int>& exams = *read;
    if (exams.size() != plan_.exam_headings.size()) {
      ui::MsgBox(cx_.host,
                 std::string("ERROR: #headings <> #exams.") + kTwoLines + "Reassign the headings.");
      continue;
    }
    if (std::any_of(exams.begin(), exams.end(), [](int exam) { return exam < 1 || exam > 4; })) {
      ui::MsgBox(cx_.host, "The roster has exams #1 to #4 only: assign each heading one of them.");
      continue;
    }
    plan_.exams = exams;
    return Step::kConfirm;
  }
}

GradebookChoice::Step GradebookChoice::Confirm() {
  std::vector<std::string> headings;
  // Uses the heading texts that Open listed, in the order of the chosen columns; the count check
  // in AskAssignment guarantees that plan_.exams holds one exam per heading in that same order.
  for (int column : plan_.exam_headings) headings.push_back(ListedText(column));
  plan_.merge_fields = MergeFields(headings, plan_.exams, plan_.quizzes);
  if (!Yes("Data merges:" + plan_.merge_fields + kTwoLines +
               "Click YES to merge the data.  Merged data replaces for that heading any "
               "previously imported data. Null imports do not replace existing exam data." +
               kTwoLines + "Click NO to quit the transfer.",
           "OK for " + grades_)) {
    // No closes the download and quits Excel; nothing else is open at this point.
    return End();
  }
  return Step::kOpenRoster;
}

// Closes the download unsaved and quits Excel.
GradebookChoice::Step GradebookChoice::End() {
  // Serves both as the closing step and as cleanup before a retry in Open; when no download is
  // open, only Excel is quit.
  if (books_.download) {
    office::ResumeNext next;
    next([&] { books_.download->Close(false); });
    books_.download.reset();
  }
  run_.QuitExcel();
  return Step::kEnd;
}

}  // namespace

// The choice object lives only for this call; the workbooks it opened stay in books for the
// caller.
std::optional<GradebookPlan> ChooseGradebook(CourseRun& run, CourseContext& cx,
                                             const GradebookColumns& columns,
                                             GradebookBooks& books) {
  return GradebookChoice(run, cx, columns, books).Choose();
}

}  // namespace course
