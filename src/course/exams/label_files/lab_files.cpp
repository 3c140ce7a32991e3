/*
 * Makes one lab roster workbook per lab label from the lab template. Run confirms and checks the
 * labels, Ask gets the mail domain, OpenSortedRoster opens and sorts the roster in memory, Group
 * splits the sorted rows by label and, within a label, by the lab time each run of one code marks,
 * and MakeWorkbook asks the instructor name, fills the Quizzes sheet and one sign-up sheet per
 * time, and saves. groups_ is indexed like the labels; written_ and not_written_ gather what
 * Finish reports.
 */
#include "course/exams/label_files/lab_files.h"

#include <optional>

#include "course/common/cell_text.h"
#include "course/common/course_run.h"
#include "course/common/host_alert_prompts.h"
#include "course/common/label_match.h"
#include "course/common/roster_access.h"
#include "course/common/template_access.h"
#include "course/common/typed_names.h"
#include "course/exams/label_files/mail_domain.h"
#include "course/settings/load_course_settings.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/format_objects.h"
#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/worksheet.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/staged_files.h"
#include "platform/utf8.h"

namespace course {
namespace {

namespace xl = office::excel;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTwoLines = "\r\n\r\n";
constexpr const char* kTemplate = "master_lab.xls";
constexpr const char* kQuizzes = "Quizzes";
constexpr const char* kSignUp = "Sign-Up";
// Excel's limit on a sheet name's length, in characters.
constexpr std::size_t kSheetNameLimit = 31;
// Excel's values for the bottom edge, a continuous line, thin weight and automatic colour.
constexpr int kEdgeBottom = 9;
constexpr int kContinuous = 1;
constexpr int kThin = 2;
constexpr int kAutomatic = -4105;

// Roster columns by offset from the student number.
constexpr int kRosterNumber = -4;
constexpr int kRosterName = -1;
constexpr int kRosterLecture = 1;
constexpr int kRosterLab = 2;
constexpr int kRosterLabCode = 3;
constexpr int kRosterScreenName = 4;
constexpr int kRosterUserId = 5;

std::string Str(long long n) {
  return std::to_string(n);
}

// Cuts by characters, not bytes, so no UTF-8 sequence is split.
std::string CutToChars(const std::string& text, std::size_t chars) {
  std::u32string wide = platform::DecodeUtf8(text);
  if (wide.size() > chars) wide.resize(chars);
  return platform::EncodeUtf8(wide);
}

// The text after the first `chars` characters of the lab code.
std::string DropChars(const std::string& text, std::size_t chars) {
  const std::u32string wide = platform::DecodeUtf8(text);
  // Label "B1" and code "B1Mon" give "Mon"; a code no longer than the count gives empty text.
  return chars >= wide.size() ? std::string() : platform::EncodeUtf8(wide.substr(chars));
}

// A lab time of one code: its text and the position, in the code's list, of its first student.
struct LabTime {
  std::string text;
  std::size_t first = 0;
};

// One instructor code's share of the sorted roster.
struct CodeGroup {
  std::vector<int> students;  // positions in the sorted roster, from 0
  std::vector<LabTime> times;
};

class LabFiles : CourseRun {
 public:
  explicit LabFiles(CourseContext& cx) : CourseRun(cx), st_(cx.course) {}
  void Run();

 private:
  bool Ask();
  bool OpenSortedRoster();
  void Group();
  std::string InstructorName(const std::string& code);
  void MakeWorkbook(const std::string& code, const CodeGroup& group);
  void FillWorkbook(const xl::Workbook& lab, const std::string& code, const std::string& name,
                    const CodeGroup& group);
  void Save(xl::Workbook& lab, const std::string& file);
  void Finish();

  xl::Range RosterCell(int student, int offset) const {
    // Roster rows are counted from 1 where students here count from 0.
    return StudentCell(roster_numbers_, student + 1, offset);
  }
  std::string Path(const std::string& file) const {
    return platform::JoinPath(st_.sDirGrades.value_or(""), file);
  }

  CourseState& st_;
  std::string domain_;
  std::optional<xl::Workbook> roster_;
  xl::Range roster_numbers_ = xl::Range::Nothing();
  int students_ = 0;
  std::vector<CodeGroup> groups_;
  // Cleared at the first empty answer; every later code then stands as its own instructor name.
  bool ask_ = true;
  std::vector<std::string> written_;  // each with its number of students
  std::vector<std::string> not_written_;
};

void LabFiles::Run() {
  // Cancel here returns to the main menu, not the course menu.
  if (ui::MsgBox(cx_.host, "This is pulling from " + st_.sRoster, ui::vbOKCancel,
                 "Ready to make Section Couriers?") != ui::vbOK) {
    cx_.show_main_menu();
    return;
  }
  LoadCourseSettings(cx_);
  if (const std::optional<std::string> fault = LabelsPathFault(st_.sLabels)) {
    ui::MsgBox(cx_.host, *fault, ui::vbOKOnly | ui::vbExclamation);
    ShowCourseMenu();
    return;
  }
  if (!Ask()) {
    ShowCourseMenu();
    return;
  }
  if (!OpenSortedRoster()) return;
  Group();
  for (std::size_t k = 0; k < st_.sLabels.size(); ++k) {
    HideProgress();
    // groups_ has one entry per label, in the same order.
    MakeWorkbook(st_.sLabels[k], groups_[k]);
  }
  Finish();
}

bool LabFiles::Ask() {
  std::string codes;
  // Labels "A" and "B" give "  A  B".
  for (const std::string& label : st_.sLabels) codes += "  " + label;
  if (ui::MsgBox(cx_.host,
                 "You have requested to create lab rosters.  The current procedure makes one lab "
                 "roster for each instructor code listed in file Rostellan.ini.  You may combine "
                 "several lab sections into the same roster as long as they may properly be "
                 "pooled under the same instructor code.  The different instructor codes "
                 "currently in Rostellan.ini include:" +
                     std::string(kCrLf) + "   " + codes + kTwoLines +
                     "Click OK to make the lab rosters, or CANCEL to exit and improvise.",
                 ui::vbOKCancel, "Ready to make LAB rosters?") != ui::vbOK) {
    return false;
  }
  // The stored domain is offered; an empty answer ends the run before Excel starts.
  domain_ = ui::InputBox(
      cx_.host, "What is the domain of the students' e-mail addresses (the part after the @)?",
      "Student mail domain", ReadStudentMailDomain(cx_.app_data_folder));
  if (domain_.empty()) return false;
  try {
    WriteStudentMailDomain(cx_.app_data_folder, domain_);
  } catch (const office::Error&) {
    // Kept for this run only: the workbooks still carry the domain typed.
  }
  return true;
}

bool LabFiles::OpenSortedRoster() {
  const std::string path = Path(st_.sRoster);
  try {
    // A failed start becomes an error so one catch handles it with a failed open.
    if (!StartExcel()) throw office::Error(office::err::kObjectNotSet, "Excel could not start");
    roster_ = OpenData(path, true);
    X().Calculation(xl::kCalculationManual);
    roster_numbers_ = StudentNumbers(*roster_);
    students_ = static_cast<int>(roster_numbers_.Count());
  } catch (const office::Error& e) {
    QuitExcel();
    roster_.reset();
    ui::MsgBox(cx_.host, "The roster " + path + " could not be opened, so no lab roster was made." +
                             kTwoLines + e.Description());
    ShowCourseMenu();
    return false;
  }
  // Sorted on column H, then D, so each code's students stand together for Group; a failing step
  // is passed over.
  office::ResumeNext next;
  next([&] { X().Goto("Only_sort_this_data"); });
  next([&] { X().Selection().Sort(X().Range("H8"), 1, X().Range("D8"), 1, 0, 1, false, 1); });
  next([&] { X().Calculate(); });
  return true;
}

void LabFiles::Group() {
  groups_.assign(st_.sLabels.size(), {});
  TickCount() = 0;
  std::optional<std::string> last;
  for (int r = 0; r < students_; ++r) {
    std::string lab_code;
    try {
      // The displayed text, so the code is matched as the sheet shows it.
      lab_code = RosterCell(r, kRosterLabCode).Text();
    } catch (const office::Error&) {
      lab_code.clear();  // a row that cannot be read belongs to no code
    }
    // Rows matching no label go to no workbook and leave last unchanged.
    if (const auto k = MatchLabel(st_.sLabels, lab_code)) {
      CodeGroup& group = groups_[*k];
      // A new time starts wherever the code differs from the last matched code: sorted codes
      // B1Mon, B1Mon, B1Tue give the times Mon at 0 and Tue at 2; a code seen again after another
      // gives a second time of the same text.
      if (!last || *last != lab_code) {
        // The label's length is counted in characters, as DropChars counts; a code equal to its
        // label gets the time "1".
        std::string time = DropChars(lab_code, platform::DecodeUtf8(st_.sLabels[*k]).size());
        if (time.empty()) time = "1";
        group.times.push_back({time, group.students.size()});
      }
      group.students.push_back(r);
      last = lab_code;
    }
    Tick(10, "Counting students in lecture, " + Str(r + 1), 90.0 * r / students_);
  }
}

std::string LabFiles::InstructorName(const std::string& code) {
  // An empty answer takes the code as the name and stops the asking for the rest of the run.
  if (!ask_) return code;
  const std::string answer = ui::InputBox(
      cx_.host,
      "The instructor name for this lab code is " + code +
          ".  Including the full name of the instructor in the lab roster and on the attendance "
          "sign-up sheets is a good idea." +
          kTwoLines + "Type the name to write into the file. Click Cancel to accept defaults.",
      "What name to write in the file for " + code + "?");
  if (!answer.empty()) return answer;
  ask_ = false;
  return code;
}

void LabFiles::MakeWorkbook(const std::string& code, const CodeGroup& group) {
  // Label "B1" in term "T" gives lab_B1_T.xls.
  const std::string file = "lab_" + code + "_" + st_.sTerm + ".xls";
  const std::string target = Path(file);
  std::optional<xl::Workbook> lab;
  try {
    lab = OpenTemplate(X(), cx_.template_folder, kTemplate);
    lab->Sheets().Item(kQuizzes).Select();
  } catch (const office::Error& e) {
    // A template that cannot be opened is listed with its error and no name is asked for it.
    not_written_.push_back(target + " (" + e.Description() + ")");
    return;
  }
  const std::string name = InstructorName(code);
  try {
    FillWorkbook(*lab, code, name, group);
    lab->Sheets().Item(kQuizzes).Select();
    X().Range("A1").Select();
    Save(*lab, file);
    // Listed with its student count, e.g. "(1 student)" or "(12 students)".
    written_.push_back(target + " (" + Str(static_cast<long long>(group.students.size())) +
                       (group.students.size() == 1 ? " student)" : " students)"));
  } catch (const office::Error& e) {
    not_written_.push_back(target + " (" + e.Description() + ")");
  }
  office::ResumeNext next;
  // Closed unsaved whether the fill and save succeeded or not; a saved workbook has already
  // reached its file.
  next([&] { lab->Close(false); });
}

void LabFiles::FillWorkbook(const xl::Workbook& lab, const std::string& code,
                            const std::string& name, const CodeGroup& group) {
  const auto quizzes = lab.Sheets().Item(kQuizzes);
  // Term and name go on their own lines within B1.
  quizzes.Range("B1").Value(xl::Value::Text("Lab Roster\n" + st_.sTerm + "\n" + name));
  const int count = static_cast<int>(group.students.size());
  TickCount() = 0;
  GrowBlock(12, count, [&](int n) {
    Tick(10, "Inserting " + Str(n) + " rows to roster for " + code, 90.0 * n / count);
  });

  const int times = static_cast<int>(group.times.size());
  // Each copy goes after sheet n+2, so three times give copies after sheets 2 and 3, and the next
  // loop names sheets 2 to 4 by the times in order.
  for (int n = 0; n <= times - 2; ++n) {
    lab.Sheets().Item(kSignUp).Select();
    lab.Sheets().Item(kSignUp).Copy(std::nullopt, lab.Sheets().Item(n + 2));
  }
  for (int t = 1; t <= times; ++t) {
    auto sheet = lab.Sheets().Item(t + 1);
    sheet.Select();
    std::vector<std::string> taken;
    // Every other sheet's name is taken; the sheet's own is left out so it may keep it.
    for (int s = 1; s <= lab.Sheets().Count(); ++s) {
      if (s != t + 1) taken.push_back(lab.Sheets().Item(s).Name());
    }
    const std::string& time = group.times[t - 1].text;
    sheet.Name(SignUpSheetName(time, taken));
    sheet.Range("A1").Value(
        xl::Value::Text("TEACHER: " + name + "       TIME:  " + time + "       DATE:"));
  }

  const xl::Range lab_numbers = StudentNumbers(lab);
  // Pairs of lab offset and roster offset; the screen name goes to both 3 and 25.
  const std::pair<int, int> copies[] = {
      {-2, kRosterNumber},    {-1, kRosterName},      {0, 0}, {1, kRosterLecture}, {2, kRosterLab},
      {3, kRosterScreenName}, {25, kRosterScreenName}};
  TickCount() = 0;
  int time = 0;
  int line = 0;
  for (int j = 1; j <= count; ++j) {
    const int r = group.students[j - 1];
    for (const auto& [to, from] : copies) {
      CopyValue(StudentCell(lab_numbers, j, to), RosterCell(r, from).Value());
    }
    const std::string user = office::vb::CStr(xl::ToVariant(RosterCell(r, kRosterUserId).Value()));
    // The user id and the domain form the address, written as text.
    WriteAsText(StudentCell(lab_numbers, j, 22), user + "@" + domain_);

    while (time + 1 < times && group.times[time + 1].first <= static_cast<std::size_t>(j - 1)) {
      ++time;
      line = 0;
    }
    if (times > 0) {
      auto sheet = lab.Sheets().Item(time + 2);
      sheet.Select();
      ++line;
      sheet.Cells(2 + line, 1).Value(xl::Value::Number(line));
      CopyValue(sheet.Cells(2 + line, 2), RosterCell(r, kRosterName).Value());
      sheet.Cells(2 + line, 3).Select();
      // A thin bottom border under column C of each listed student.
      auto border = sheet.Cells(2 + line, 3).Borders(kEdgeBottom);
      border.LineStyle(kContinuous);
      border.Weight(kThin);
      border.ColorIndex(kAutomatic);
    }
    Tick(10, "Transferring data to " + code + " , " + Str(j) + " students", 90.0 * (j - 1) / count);
  }
}

// Saves the workbook as the grades folder's file of that name, asking first whether to replace what
// stands there. The workbook is made aside and then moved into place, so that a symbolic link at
// the name is replaced itself and the file it leads to, wherever that is, is never written.
void LabFiles::Save(xl::Workbook& lab, const std::string& file) {
  const std::string target = Path(file);
  // A refusal is raised as a SaveAs error, which MakeWorkbook lists with the file.
  if (!MayReplace(cx_.host, target)) {
    throw office::Error(office::err::kExcelFailure,
                        "Method 'SaveAs' of object '_Workbook' failed: the file '" + target +
                            "' was not replaced.");
  }
  platform::StagedFiles files(st_.sDirGrades.value_or(""));
  // SaveAs writes aside; Commit is reached only when it succeeds.
  lab.SaveAs(files.PathOf(file));
  files.Commit();
}

void LabFiles::Finish() {
  office::ResumeNext next;
  // Closed unsaved, so the sort made in OpenSortedRoster never reaches the roster file.
  next([&] { roster_->Close(false); });
  roster_.reset();
  QuitExcel();
  HideProgress();
  const auto listed = [](const std::vector<std::string>& files) {
    std::string list;
    for (const std::string& file : files) list += kCrLf + file;
    return list;
  };
  // What went wrong first, where the teacher looks first.
  std::string told;
  if (!not_written_.empty()) told = "These lab rosters were not written:" + listed(not_written_);
  if (!written_.empty()) {
    if (!told.empty()) told += std::string(kCrLf) + kCrLf;
    told += "These lab rosters were written:" + listed(written_);
  }
  // Both lists are empty only when there is no label.
  if (told.empty()) told = "No lab roster was written: the course settings list no lab code.";
  ui::MsgBox(cx_.host, told);
  ShowCourseMenu();
}

}  // namespace

std::string SignUpSheetName(const std::string& time, const std::vector<std::string>& taken) {
  // Time "9:30" gives "Sign-Up 9_30"; each character a sheet name may not hold becomes _.
  std::string base = std::string(kSignUp) + " " + time;
  for (char& c : base) {
    if (std::string_view(":\\/?*[]").find(c) != std::string_view::npos) c = '_';
  }
  base = CutToChars(base, kSheetNameLimit);
  // A trailing apostrophe becomes _.
  if (base.ends_with('\'')) base.back() = '_';
  const auto is_taken = [&](const std::string& name) {
    for (const std::string& other : taken) {
      if (platform::EqualsNoCase(other, name)) return true;
    }
    return false;
  };
  std::string name = base;
  // A taken name gets " (2)", then " (3)" and so on, with the base cut so name and suffix fit 31
  // characters.
  for (int n = 2; is_taken(name); ++n) {
    const std::string suffix = " (" + Str(n) + ")";
    name = CutToChars(base, kSheetNameLimit - suffix.size()) + suffix;
  }
  return name;
}

// One run per command; all state lives in the LabFiles object.
void cmdLabs(CourseContext& cx) {
  LabFiles(cx).Run();
}

}  // namespace course
