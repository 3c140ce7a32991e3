/*
 * Handles a choice in the transfer window's publishing list. lstRosterFunction_Click takes the
 * selected index and gets a publishing key: the course and term for the trading-game entry,
 * otherwise the exam's record, which LookUpExamKey reads from the roster in an Excel run of its
 * own. ExamKeyFields splits the key into fields, which are checked before ConfirmationText asks
 * the teacher. RunFunction then dispatches to the entry's publishing function while the splash
 * window stands in for the transfer window. Each refusal shows a box and reselects the idle entry,
 * whose own Click returns at once.
 */
#include "course/publishing/publishing_list.h"

#include <optional>
#include <vector>

#include "course/common/course_run.h"
#include "course/common/roster_access.h"
#include "course/publishing/exam_pdfs.h"
#include "course/publishing/grade_export.h"
#include "course/publishing/score_pages.h"
#include "course/publishing/trading_game_page.h"
#include "platform/error.h"
#include "platform/file_names.h"
#include "platform/paths.h"
#include "ui/host.h"

namespace course {

namespace {

constexpr const char* kCrLf = "\r\n";

// A course with no grades folder joins an empty folder to the roster's name.
std::string RosterPath(const CourseContext& cx) {
  return platform::JoinPath(cx.course.sDirGrades.value_or(""), cx.course.sRoster);
}

// The publishing key of an exam, or what kept the roster from giving one.
struct ExamKeyLookup {
  // Empty with an empty fault means the roster was read but holds no matching record.
  std::optional<std::string> key;
  std::string fault;  // empty when the roster was read
};

// The version-1 exam-key record of the exam lowest in the roster's list, read in an Excel of
// the Click's own, which is quit again whatever happens.
ExamKeyLookup LookUpExamKey(CourseContext& cx, const std::string& exam_number) {
  const std::string path = RosterPath(cx);
  CourseRun run(cx);
  // The fault is set only for an Excel that would not start, a roster that would not open, or a
  // roster without ExamKey; the Click tells these apart from a missing record by `fault`.
  if (!run.StartExcel()) return {std::nullopt, "Excel could not be started."};
  std::vector<std::string> records;
  try {
    office::excel::Workbook roster =
        OpenRoster(run.X(), cx.course.sDirGrades.value_or(""), cx.course.sRoster);
    try {
      records = ReadExamKeyRecords(roster);
    } catch (const office::Error&) {
      return {std::nullopt, "The roster " + path + " has no cell named ExamKey, below which the " +
                                "exam key records stand."};
    }
    roster.Close(false);
  } catch (const office::Error& e) {
    return {std::nullopt,
            "The roster " + path + " could not be opened." + kCrLf + kCrLf + e.Description()};
  }
  run.QuitExcel();
  // The search runs after Excel is quit, on the records already copied out of the roster.
  const std::optional<std::size_t> found = FindExamKeyRecord(records, exam_number, "1");
  // No record: both members are empty, and the Click answers with the box asking for the exam
  // documents first.
  if (!found) return {};
  return {records[*found], ""};
}

// Reads fields[0] and fields[1], so the Click calls it only after checking that there are at least
// two fields.
std::string ConfirmationText(const CourseContext& cx, const std::string& entry,
                             const std::vector<std::string>& fields) {
  return "Do you want to run this function:" + std::string(kCrLf) + entry + kCrLf + kCrLf +
         "pertinent to this course and/or exam" + kCrLf +
         platform::JoinPath(cx.sUserDocDir, fields[0]) + kCrLf + kCrLf + "..." + fields[1] + "?";
}

// Only the exam PDFs and score pages get the key fields; the trading game and grade export work
// from the course context alone.
void RunFunction(int entry, CourseContext& cx, const std::vector<std::string>& fields,
                 const std::string& exam_number) {
  switch (entry) {
    case kExamPdfsEntry:
      PublishExamPdfs(cx, fields);
      break;
    case kScorePagesEntry:
      PublishScorePages(cx, fields, exam_number);
      break;
    case kTradingGameEntry:
      PublishTradingGamePage(cx);
      break;
    case kGradeExportEntry:
      ExportCourseGrades(cx);
      break;
    // An index past the grade-export entry is confirmed like any other but runs nothing.
    default:
      break;
  }
}

}  // namespace

void lstRosterFunction_Click(CourseContext& cx, ui::ListBox& list, const std::string& exam_number) {
  const int entry = list.ListIndex();
  // Catches both the idle entry 0 and a negative index, for example when nothing is selected.
  if (entry <= kIdleEntry) return;

  std::string key;
  if (entry == kTradingGameEntry) {
    // The trading-game page needs no exam, so its key is built here and no roster is opened for
    // it.
    key = cx.course.sCourse + "/\\" + cx.course.sTerm;
  } else {
    const ExamKeyLookup lookup = LookUpExamKey(cx, exam_number);
    if (!lookup.fault.empty()) {
      ui::MsgBox(cx.host, lookup.fault, ui::vbOKOnly | ui::vbExclamation, "Roster not read");
      list.SetListIndex(kIdleEntry);
      return;
    }
    if (!lookup.key) {
      ui::MsgBox(cx.host,
                 "Before running these functions you must first create the exam documents." +
                     std::string(kCrLf) + kCrLf +
                     "To create exams Exit Rostellan and from the main Corvane menu select "
                     "Recalculate ExamLibrary document.",
                 ui::vbOKOnly, "Make the document first!");
      list.SetListIndex(kIdleEntry);
      return;
    }
    key = *lookup.key;
  }

  // For example, a key whose fields come out as ["Exam3Ver1.doc", time] passes this check; a
  // single field is refused here.
  const std::vector<std::string> fields = ExamKeyFields(key);
  if (fields.size() < 2) {
    ui::MsgBox(cx.host,
               "The exam key record of exam " + exam_number + " in the roster " + RosterPath(cx) +
                   " lacks the time it was written; make the exam stacks again." + kCrLf + kCrLf +
                   key,
               ui::vbOKOnly | ui::vbExclamation, "Exam key record damaged");
    list.SetListIndex(kIdleEntry);
    return;
  }
  // The exam functions name their files after the record's document.
  if (entry != kTradingGameEntry && entry != kGradeExportEntry) {
    // fields[0] ends up in file names, so a name part the platform refuses is caught before any
    // work starts.
    if (const std::optional<std::string> fault =
            platform::FileNamePartFault("The document name of the exam key record", fields[0])) {
      ui::MsgBox(cx.host,
                 *fault + kCrLf + kCrLf + "Nothing was made. Make the exam stacks again." + kCrLf +
                     kCrLf + key,
                 ui::vbOKOnly | ui::vbExclamation, "Exam key record damaged");
      list.SetListIndex(kIdleEntry);
      return;
    }
  }
  // Cancel returns without resetting the list, so the chosen entry stays selected.
  if (ui::MsgBox(cx.host, ConfirmationText(cx, list.List(entry), fields), ui::vbOKCancel) ==
      ui::vbCancel) {
    return;
  }

  // Each hook is optional and is called only when set; the idle entry is reselected before the
  // transfer window returns.
  if (cx.hide_transfer_window) cx.hide_transfer_window();
  if (cx.show_splash) cx.show_splash();
  RunFunction(entry, cx, fields, exam_number);
  if (cx.hide_splash) cx.hide_splash();
  list.SetListIndex(kIdleEntry);
  if (cx.show_transfer_window) cx.show_transfer_window();
}

}  // namespace course
