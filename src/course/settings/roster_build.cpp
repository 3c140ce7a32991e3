#include "course/settings/roster_build.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "course/common/cell_text.h"
#include "course/common/filled_block.h"
#include "course/common/host_alert_prompts.h"
#include "course/common/student_numbers.h"
#include "course/common/template_access.h"
#include "course/settings/lab_codes.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/worksheet.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "ui/message_box.h"

namespace course {
namespace {

namespace xl = office::excel;
using office::vb::CStr;
constexpr int kFirstStudentRow = 8;
constexpr int kTemplateTableRow = 14;

constexpr const char* kStandardSettings =
    "Accept standard settings.\r\n\r\nThe seed roster has the parameters and formulas... just "
    "need the Registration and student data...";
constexpr const char* kNoLab = "Make a note. One or more students do not have a lab!";

// The cells of row 1 of the signature sheet from E on: one per class meeting.
constexpr const char* kMeetings[] = {"L3",  "L4",  "L5",  "L6",  "L7",  "L9",  "L10", "L11", "L12",
                                     "L13", "L14", "L15", "L17", "L18", "L19", "L20", "L21", "L22",
                                     "L23", "L25", "L26", "L27", "L28", "L29", "L30", "L31"};

constexpr const char* kRepeatedNumbers =
    "Make a note. These class-list rows share a student number; each became a roster row of its "
    "own:";

// A message followed by the students it concerns, one a line.
std::string Listed(const std::string& message, const std::vector<std::string>& students) {
  std::string text = message + "\r\n";
  for (const std::string& student : students) text += "\r\n" + student;
  return text;
}

// The attendance signature sheet of lecture section 320: made on request, one row per student
// of the section, in the roster's name order.
class SignatureSheet {
 public:
  // Asks whether to make it; Yes adds the workbook, saves it at once and writes its headings.
  // A declined replacement of an existing sheet leaves it unmade.
  void Offer(ui::Host& host, xl::Application& excel, const std::string& path) {
    if (ui::MsgBox(host, "Do you wish to create a signature sheet for section 320?", ui::vbYesNo,
                   "Are you taking attendance in lecture 320?") != ui::vbYes) {
      return;
    }
    xl::Workbook book = excel.Workbooks().Add();
    try {
      excel.ActiveWorkbook().SaveAs(path);
    } catch (const office::Error&) {
      book.Close(false);
      return;
    }
    book_ = book;
    first_ = excel.ActiveSheet().Range("A2");
    excel.Range("A1").Select();
    excel.ActiveCell().FormulaR1C1("Lab#");
    excel.Range("B1").Select();
    excel.ActiveCell().FormulaR1C1("Name");
    xl::Range cell = excel.Range("E1");
    for (const char* meeting : kMeetings) {
      cell.Select();
      excel.ActiveCell().FormulaR1C1(meeting);
      cell = cell.Offset(0, 1);
    }
    excel.Rows("1:1").Select();
    xl::Range row = excel.Selection();
    row.HorizontalAlignment(-4108);
    row.VerticalAlignment(-4107);
    row.WrapText(false);
    row.Orientation(0);
    row.AddIndent(false);
    row.IndentLevel(0);
    row.ShrinkToFit(false);
    row.ReadingOrder(-5002);
    row.MergeCells(false);
    excel.Cells().Select();
    excel.Selection().ColumnWidth(3);
    excel.Cells().Select();
    xl::Font font = excel.Selection().Font();
    font.Name("Arial");
    font.Size(8);
    font.Strikethrough(false);
    font.Superscript(false);
    font.Subscript(false);
    font.OutlineFont(false);
    font.Shadow(false);
    font.Underline(-4142);
    font.ColorIndex(-4105);
    excel.Columns("B:B").Select();
    excel.Selection().ColumnWidth(20);
    excel.Range("A2").Select();
  }

  bool Made() const { return book_.has_value(); }

  // A student of lecture section 320: the lab section prefix (empty without a lab) and the name.
  void AddStudent(const std::string& lab_section, const std::string& name) {
    book_->Activate();
    WriteAsNumberOrText(first_->Offset(rows_, 0), lab_section);
    WriteAsText(first_->Offset(rows_, 1), name);
    ++rows_;
  }

  void CloseSaving() {
    if (book_) book_->Close(true);
  }

 private:
  std::optional<xl::Workbook> book_;
  std::optional<xl::Range> first_;  // A2, below the headings
  int rows_ = 0;
};

// Makes the name span `count` cells from its first one down when it holds fewer.
void CoverEntries(xl::Workbook& roster, const std::string& name, int count) {
  const xl::Range cells = roster.Names().Item(name).RefersToRange();
  if (count <= cells.Count()) return;
  const xl::Range first = cells.Item(1, 1);
  roster.Names().Add(name, "='" + first.Worksheet().Name() + "'!" + first.Address() + ":" +
                               first.Offset(count - 1, 0).Address());
}

class RosterBuilder {
 public:
  RosterBuilder(const CourseContext& cx, RosterHandOver hand_over)
      : cx_(cx),
        in_(std::move(hand_over)),
        excel_(**cx.xlApp),
        anchor_(excel_.Range(in_.headings.anchor)),
        prompts_(cx.host) {
    excel_.SetPrompts(&prompts_);
  }
  ~RosterBuilder() {
    if (*cx_.xlApp) (*cx_.xlApp)->SetPrompts(nullptr);
  }
  RosterBuilder(const RosterBuilder&) = delete;
  RosterBuilder& operator=(const RosterBuilder&) = delete;

  void Run() {
    const std::string grades = cx_.course.sDirGrades.value_or("");
    const std::string roster_path = platform::JoinPath(grades, cx_.course.sRoster);
    file_ = platform::JoinPath(cx_.template_folder, kRosterTemplate);
    xl::Workbook roster = OpenTemplate(excel_, cx_.template_folder, kRosterTemplate);
    excel_.Calculation(xl::kCalculationManual);
    file_ = roster_path;
    roster.SaveAs(roster_path);
    const xl::Worksheet sheet = excel_.ActiveSheet();

    const bool standard = ui::MsgBox(cx_.host, kStandardSettings, ui::vbYesNo) == ui::vbYes;
    WriteAsNumberOrText(sheet.Range("A1"), cx_.course.sCourseNumber);
    WriteSectionTable(roster, sheet, standard);
    GrowStudentBlock();

    file_ = platform::JoinPath(grades, kSignatureSheetFile);
    signatures_.Offer(cx_.host, excel_, file_);
    file_ = roster_path;

    TransferLectureRows(roster, sheet);
    Progress("Alphabetizing lecture roster ", 50);
    roster.Activate();
    excel_.Goto("Only_sort_this_data");
    excel_.Selection().Sort(sheet.Range("D8"), 1, std::nullopt, 1, 0, 1, false, 1);
    MatchLabs(roster, sheet);

    in_.working_workbook.Close(false);
    signatures_.CloseSaving();
    roster.Activate();
    excel_.Calculate();
    roster.Close(true);
  }

  // The file being opened or written when a step failed.
  const std::string& File() const { return file_; }

 private:
  // The section codes and lab codes from the first cell of lab_codes down. Without the standard
  // settings the table is given room by inserting cells at its first row and the gap below it is
  // closed again, as many times each as there are entries beyond two; the inserts push the names
  // down and the deletes take cells out of the written table, so it is written again afterwards.
  void WriteSectionTable(xl::Workbook& roster, const xl::Worksheet& sheet, bool standard) {
    const int entries = static_cast<int>(in_.sections.size());
    if (!standard) {
      for (int i = 0; i < entries - 2; ++i) {
        sheet.Range("C14:D14").Select();
        excel_.Selection().Insert(xl::kShiftDown);
      }
    }
    FillSectionTable(roster, entries);
    if (!standard) {
      const std::string row = std::to_string(entries + kTemplateTableRow);
      for (int i = 0; i < entries - 2; ++i) {
        sheet.Range("C" + row + ":D" + row).Select();
        excel_.Selection().Delete(xl::kShiftUp);
      }
      FillSectionTable(roster, entries);
    }
    CoverEntries(roster, "lab_codes", entries);
    CoverEntries(roster, "section_codes", entries);
  }

  void FillSectionTable(xl::Workbook& roster, int entries) {
    const xl::Range first = roster.Names().Item("lab_codes").RefersToRange().Item(1, 1);
    for (int k = 0; k < entries; ++k) {
      const SectionEntry& entry = in_.sections[static_cast<std::size_t>(k)];
      WriteAsNumberOrText(first.Offset(k, 0), entry.lab_code);
      WriteAsNumberOrText(first.Offset(k, -1),
                          FirstCharacters(CStr(xl::ToVariant(entry.section)), 3));
    }
  }

  // One student row per lecture row: rows inserted at row 9, each filled down from row 8.
  void GrowStudentBlock() {
    const int lectures = in_.lecture_count;
    Tick() = 0;
    InsertFilledRows(excel_, 9, lectures - 2);
    for (int i = 1; i <= lectures - 2; ++i) {
      Step("Inserting rows in lecture roster to receive data, " + std::to_string(i) + " rows",
           i * 90.0 / lectures);
    }
  }

  void TransferLectureRows(xl::Workbook& roster, const xl::Worksheet& sheet) {
    const ClassListHeadings& h = in_.headings;
    const auto cell = [&](int r, int column) { return CellText(anchor_.Offset(r, column - 1)); };
    const xl::Range first = sheet.Range("A8");
    int written = 0;
    std::map<std::string, std::vector<std::string>> rows_by_number;
    Tick() = 0;
    for (int r = 1; r <= in_.end_row - 1; ++r) {
      if (in_.rows[static_cast<std::size_t>(r - 1)].kind == ClassListRowKind::kLecture) {
        in_.working_workbook.Activate();
        const std::string name = cell(r, h.lname) + ", " + cell(r, h.fname()) + " " +
                                 FirstCharacters(cell(r, h.mi()), 1);
        std::string number = cell(r, h.id);
        if (number.starts_with('\'')) number.erase(0, 1);
        const std::string section = FirstCharacters(cell(r, h.sec), 3);
        const std::string email = cell(r, h.email);
        roster.Activate();
        WriteAsText(first.Offset(written, 3), name);
        WriteAsNumberOrText(first.Offset(written, 4), number);
        WriteAsNumberOrText(first.Offset(written, 5), section);
        WriteAsText(first.Offset(written, 9), email.substr(0, email.find('@')));
        rows_by_number[StudentNumberKey(number)].push_back(name + "  " + number);
        ++written;
      }
      Step("Scanning records for transfer to lecture roster, " + std::to_string(r + 1) + " records",
           r * 90.0 / in_.end_row);
    }
    std::vector<std::string> repeated;
    for (const auto& [key, rows] : rows_by_number)
      if (rows.size() > 1) repeated.insert(repeated.end(), rows.begin(), rows.end());
    if (!repeated.empty()) ui::MsgBox(cx_.host, Listed(kRepeatedNumbers, repeated));
  }

  // Numbers the rows in name order and gives each student the lab section of the first lab row
  // of the same student number that no student has taken yet.
  void MatchLabs(xl::Workbook& roster, const xl::Worksheet& sheet) {
    const xl::Range first = sheet.Range("A8");
    std::vector<std::string> without_lab;
    Tick() = 0;
    for (int k = 0; k < in_.lecture_count; ++k) {
      roster.Activate();
      first.Offset(k, 0).Value(xl::Value::Number(k + 1));
      const std::string name = CellText(first.Offset(k, 3));
      const std::string number = CellText(first.Offset(k, 4));
      const std::string section = CellText(first.Offset(k, 5));
      std::string lab;
      for (ClassListRow& row : in_.rows) {
        if (row.kind == ClassListRowKind::kLab && SameStudentNumber(row.student_number, number)) {
          lab = row.lab_section;
          WriteAsNumberOrText(first.Offset(k, 6), lab);
          row.kind = ClassListRowKind::kSkipped;
          break;
        }
      }
      if (lab.empty()) without_lab.push_back(name + "  " + number);
      Step("Matching lab section to lecture name, student " + std::to_string(k + 1),
           k * 90.0 / in_.lecture_count);
      if (signatures_.Made() && section == "320") signatures_.AddStudent(lab, name);
    }
    if (!without_lab.empty()) ui::MsgBox(cx_.host, Listed(kNoLab, without_lab));
  }

  int& Tick() { return cx_.nProgressTick ? *cx_.nProgressTick : local_tick_; }

  // Every tenth step the progress window shows the caption and the bar.
  void Step(const std::string& caption, double bar) {
    if (++Tick() < 10) return;
    Tick() = 0;
    Progress(caption, bar);
  }

  void Progress(const std::string& caption, double bar) {
    if (!cx_.frmPercentage) return;
    ui::frmPercentage& progress = cx_.frmPercentage->Get();
    progress.SetCaption(caption);
    progress.Show();
    progress.PBarMakeDoc.SetValue(bar);
    progress.Refresh();
  }

  const CourseContext& cx_;
  RosterHandOver in_;
  xl::Application& excel_;
  xl::Range anchor_;  // the working workbook's heading anchor
  HostAlertPrompts prompts_;
  SignatureSheet signatures_;
  std::string file_;
  int local_tick_ = 0;
};

}  // namespace

void BuildRoster(const CourseContext& cx, RosterHandOver hand_over) {
  std::optional<std::string> failure;
  {
    RosterBuilder builder(cx, std::move(hand_over));
    try {
      builder.Run();
    } catch (const office::Error& e) {
      failure = "The roster could not be made: " + builder.File() +
                " could not be opened or written.\r\n\r\n" + e.Description();
    }
  }
  if (!failure) {
    ui::MsgBox(cx.host, "The lecture roster has been made and saved as  " + cx.course.sRoster +
                            " .  Inspect the file in Excel.  Make certain lab instructor codes "
                            "are correct, reassign students that request lab changes, "
                            "etc.\r\n\r\nWhen the lecture roster is finalized, make the lab "
                            "rosters.\r\n\r\n");
  } else {
    ui::MsgBox(cx.host, *failure);
  }
  if (cx.frmPercentage && cx.frmPercentage->Loaded()) (*cx.frmPercentage)->Hide();
  cx.show_main_menu();
  std::unique_ptr<xl::Application>& xlApp = *cx.xlApp;
  if (xlApp) {
    xlApp->Quit();
    xlApp.reset();
  }
}

}  // namespace course
