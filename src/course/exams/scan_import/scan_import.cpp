/*
 * Builds a scored Exam Analyzer workbook from a scan file of answer sheets. Run first asks where
 * the keys are, which scan file to use, how many questions there are and, for exam 4, which
 * protocol; any cancel returns to the course menu. Excel runs during these questions only to read
 * library key records. BuildAnalyzer then copies the template under the analyzer's name, widens it
 * to the students and questions, and writes keys, records, weights and, for the six-key final,
 * make-up cells. It then recalculates, sorts and saves. Most workbook steps go through next_
 * rather than a try block; only opening the template, the first save and the final save are
 * caught, and these end the import through Stop.
 */
#include "course/exams/scan_import/scan_import.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "course/common/course_log.h"
#include "course/common/exam_analyzer.h"
#include "course/common/filled_block.h"
#include "course/common/host_alert_prompts.h"
#include "course/common/roster_access.h"
#include "course/common/teacher_workbooks.h"
#include "course/exams/scan_import/scan_records.h"
#include "course/settings/course_progress.h"
#include "course/settings/course_state.h"
#include "course/settings/load_course_settings.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/xl_constants.h"
#include "platform/error.h"
#include "platform/file_names.h"
#include "platform/paths.h"

namespace course {
namespace {

namespace xl = office::excel;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kTwoLines = "\r\n\r\n";
// Question q is RawData column 12 + q and Analysis column 10 + q.
constexpr int kRawQuestionOffset = 12;
constexpr int kAnalysisQuestionOffset = 10;
// Codes are carried for questions 1 to 101 of each version.
constexpr int kMaxCodes = 101;
// The last column of a sheet leaves room for this many question columns.
constexpr int kMaxQuestions = 16384 - kRawQuestionOffset;

std::string Str(long long n) {
  return std::to_string(n);
}

// A whole number from 1 to `limit` that the text reads as, or none.
std::optional<int> QuestionNumber(std::string_view text, int limit) {
  const auto number = NumberOf(text);
  if (!number || *number != std::floor(*number) || *number < 1 || *number > limit) {
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

// One import, built per call and run once. Slot and TickCount use the context's Excel instance and
// progress counter when the context has them, and members of this object otherwise, so an instance
// started here can outlive the object through the context.
class ScanImport {
 public:
  ScanImport(CourseContext& cx, std::string exam)
      : cx_(cx), st_(cx.course), n_(std::move(exam)), prompts_(cx.host) {}
  // prompts_ dies with this object, so an Excel instance still in the slot, such as the one handed
  // to the grade scaling window, must stop pointing at it.
  ~ScanImport() {
    if (Slot()) Slot()->SetPrompts(nullptr);
  }
  ScanImport(const ScanImport&) = delete;
  ScanImport& operator=(const ScanImport&) = delete;

  void Run();

 private:
  // ---- The questions before the workbook ----
  bool ChooseKeys();
  bool ReadLibraryKeys();
  bool ChooseScanFile();
  bool ChooseQuestionCount();
  bool ChooseProtocol();
  // ---- The workbook ----
  void BuildAnalyzer();
  bool MakeWorkbook();
  void AddStudentRows();
  void AddQuestionColumns();
  void WriteLibraryKeys();
  void WriteQuestionCodes();
  void ImportRecords(const CourseLog& log);
  void WriteRow(int row, const ScanRow& values);
  void SetWeights();
  void AskExceptionWeights(const std::string& majority);
  void WriteWeight(int question, const std::string& points);
  void WriteMakeUpCells();
  void Inspect();
  void FinishLibraryExam();
  void FinishScannedKeys();

  // ---- Helpers ----
  std::unique_ptr<xl::Application>& Slot() { return cx_.xlApp ? *cx_.xlApp : own_xl_; }
  // The operation's Excel instance; a statement without one fails as Visual Basic's does.
  xl::Application& X() {
    if (!Slot()) throw office::Error(office::err::kObjectNotSet, "Object variable not set");
    return *Slot();
  }
  xl::Workbook Analyzer() {
    if (!analyzer_) throw office::Error(office::err::kObjectNotSet, "Object variable not set");
    return *analyzer_;
  }
  xl::Worksheet Sheet(const char* name) { return Analyzer().Sheets().Item(name); }
  void QuitExcel();
  void Stop(const std::string& message);
  void Progress(const std::string& caption, double value);
  void HideProgress();
  void Tick(int every, const std::string& caption, double value);
  int& TickCount() { return cx_.nProgressTick ? *cx_.nProgressTick : own_tick_; }
  void ShowCourseMenu() {
    if (cx_.show_course_menu) cx_.show_course_menu();
  }
  void ShowTransferWindow() {
    if (cx_.show_transfer_window) cx_.show_transfer_window();
  }
  // ReadLibraryKeys sets L to 4 only on success, so Library() is true just when the keys come from
  // the exam library.
  bool Library() const { return library_keys_ == 4; }
  // Student records are the records minus the keys scanned on sheets. Four scanned keys and 34
  // records give 30; four library keys with K = 4 make all 34 records students; six keys with four
  // from the library and 36 records give 36 - 6 + 4 = 34.
  int Students() const { return records() - keys_ + library_keys_; }
  int records() const { return static_cast<int>(lines_.size()); }

  CourseContext& cx_;
  CourseState& st_;
  std::string n_;
  office::ResumeNext next_;
  HostAlertPrompts prompts_;
  std::unique_ptr<xl::Application> own_xl_;
  int own_tick_ = 0;
  std::string grades_;
  bool exam4_ = false;

  int keys_ = 4;          // K: answer keys of the exam
  int library_keys_ = 0;  // L: keys from the exam library (4 or 0)
  // One slot per library version 1 to 4; a version without a key record stays empty.
  std::vector<std::optional<ScanRow>> library_rows_;
  // Blank-separated values from the version 1 key record: [0] is the question count, [1] and [2]
  // go to Analysis F6 and F7, [3] is the majority points, [4] the exception points, and [5] onward
  // are the questions that take them.
  std::vector<std::string> parameters_;
  std::optional<double> library_questions_;
  std::string answer_text_;
  std::string scan_file_;
  std::vector<std::string> lines_;
  int questions_ = 0;
  bool six_keys_ = false;
  // These are the four-key template's layout; the six-key protocol switches all three, moving the
  // insertion row to 17 and the first student row to 16.
  std::string template_ = "master_analyzer.xls";
  std::string insertion_row_ = "13:13";
  int first_student_row_ = 12;
  std::optional<xl::Workbook> analyzer_;
};

void ScanImport::Run() {
  // The exam number goes into the analyzer's file name, so it must be usable as part of a file
  // name before anything else happens.
  if (const auto fault = platform::FileNamePartFault("The exam number", n_)) {
    ui::MsgBox(cx_.host, *fault, ui::vbOKOnly | ui::vbExclamation, "For your information...");
    return;
  }
  LoadCourseSettings(cx_);
  if (cx_.hide_transfer_window) cx_.hide_transfer_window();
  grades_ = st_.sDirGrades.value_or("");
  // Compared as a number, so any text that reads as 4 counts as exam 4.
  exam4_ = NumberOf(n_) == 4.0;
  // The default name, e.g. exam 2 in term F gives exam2_F.xls; a library exam replaces it with a
  // name built from its document.
  st_.sAnalyzerFile = "exam" + n_ + "_" + st_.sTerm + ".xls";
  st_.bExamFromLibrary = false;
  // Asked in this order and stopped at the first cancel; ChooseProtocol may still change the key
  // count that ChooseKeys left.
  if (!ChooseKeys() || !ChooseScanFile() || !ChooseQuestionCount() || !ChooseProtocol()) {
    ShowCourseMenu();
    return;
  }
  BuildAnalyzer();
}

bool ScanImport::ChooseKeys() {
  // A Part 2 roster always takes scanned keys and asks how many; other roster types choose between
  // library keys and four scanned keys.
  if (st_.sRosterType == kPart2RosterType) {
    const std::string answer = ui::InputBox(
        cx_.host,
        "You have requested to import data for exam " + n_ +
            " into the Test Analyzer from the scantron file.  The protocol assumes the scantron "
            "file is in " +
            kCrLf + grades_ + kTwoLines +
            "The procedure assumes the scantrons with the keys were on the top of the stack and "
            "hence are the first records in the file." +
            kTwoLines +
            "Also, the version code entered by each student is assumed to be a 1-digit integer "
            "that matches the integer on a key." +
            kTwoLines +
            "Enter the number of unique keys (max = 4). Otherwise, click CANCEL to quit.",
        "How many keys?", "4");
    // Only the single digits 1 to 4 are taken; Cancel or any other text ends the import.
    if (answer != "1" && answer != "2" && answer != "3" && answer != "4") return false;
    keys_ = answer[0] - '0';
    return true;
  }
  const ui::MsgBoxResult answer = ui::MsgBox(
      cx_.host,
      "You have requested to import data for exam " + n_ +
          " into the Test Analyzer from the scantron file. Exam answers are input either of 2 "
          "ways." +
          kTwoLines +
          "Click YES if the exam was made from the Corvane ExamLibrary in which case answers were "
          "saved when the instruction and formula sheets were added to the exam." +
          kTwoLines +
          "Click NO if the answers are on scantrons in which case answer keys must be the first "
          "records in the file. For exams 1-3 the version code is a 1-digit integer on the "
          "student scantrons. On the answer keys it is a 2-digit integer representing two "
          "versions to be scored with the same answer key." +
          kTwoLines + "For exam 4 there is a choice below for special treatment." + kTwoLines +
          "Click Yes, No, or Cancel.",
      ui::vbYesNoCancel, "Where are the answers for exam " + n_ + "?");
  // No keeps the default of four scanned keys; Cancel, or closing the box, ends the import.
  if (answer == ui::vbNo) return true;
  if (answer != ui::vbYes) return false;
  st_.bExamFromLibrary = true;
  return ReadLibraryKeys();
}

bool ScanImport::ReadLibraryKeys() {
  std::vector<std::string> records;
  // Excel is started only to read the roster's exam key records and is quit before any question is
  // asked; if the roster does not open, records stay empty and no version 1 record is found below.
  next_([&] { Slot() = cx_.start_excel ? cx_.start_excel() : nullptr; });
  std::optional<xl::Workbook> roster;
  next_([&] { roster = OpenRoster(X(), grades_, st_.sRoster); });
  if (roster) {
    next_([&] { records = ReadExamKeyRecords(*roster); });
    next_([&] { roster->Close(false); });
  }
  QuitExcel();

  library_rows_.assign(4, std::nullopt);
  for (int k = 1; k <= 4; ++k) {
    if (const auto at = FindExamKeyRecord(records, n_, Str(k))) {
      library_rows_[k - 1] = LibraryKeyRow(ExamKeyFields(records[*at]));
    }
  }
  // The version 1 record is required because it names the document, its time and the parameters;
  // without it the import ends.
  const auto first = FindExamKeyRecord(records, n_, "1");
  if (!first) return false;
  std::vector<std::string> fields = ExamKeyFields(records[*first]);
  // Padded so that fields 1 and 3 exist even in a short record.
  fields.resize(std::max<std::size_t>(fields.size(), 5));
  const std::string& document = fields[0];
  // The document name is used to build the analyzer and answer-text file names.
  if (const auto fault =
          platform::FileNamePartFault("The document name of the exam key record", document)) {
    ui::MsgBox(cx_.host, *fault, ui::vbOKOnly | ui::vbExclamation, "Exam key record damaged");
    return false;
  }
  if (ui::MsgBox(cx_.host,
                 "Do you want to process the exam from file " + document + " created at " +
                     fields[1] + "?",
                 ui::vbOKCancel, document) != ui::vbOK) {
    return false;
  }
  st_.sAnalyzerFile = LibraryAnalyzerName(document);
  answer_text_ = LibraryAnswerTextName(document);
  parameters_ = SplitAtBlanks(fields[3]);
  // The question count is truncated, so 40.6 gives 40; ChooseQuestionCount still checks its range.
  if (const auto q = NumberOf(parameters_[0])) library_questions_ = std::trunc(*q);
  library_keys_ = 4;
  return true;
}

bool ScanImport::ChooseScanFile() {
  for (;;) {
    const std::string name =
        ui::InputBox(cx_.host, "What is the name of the file containing the scanned data?",
                     "Name of file from TestCenter... ex1.sdf or what?", "ex" + n_ + ".sdf");
    // Cancel returns empty text and ends the import. A bad name is asked for again, and an
    // unreadable file offers retry or cancel.
    if (name.empty()) return false;
    if (const auto fault = platform::FileNamePartFault("The name of the scan file", name)) {
      ui::MsgBox(cx_.host, *fault, ui::vbOKOnly | ui::vbExclamation, "Wrong filename...");
      continue;
    }
    try {
      // lines_ holds one record per line with the keys first; its size is the record count used
      // everywhere below.
      lines_ = ReadScanLines(platform::JoinPath(grades_, name));
      scan_file_ = name;
      return true;
    } catch (const office::Error&) {
      // Missing or unreadable alike: the teacher names the file again.
    }
    if (ui::MsgBox(cx_.host, "The file " + name + " was not found.  Try again.", ui::vbOKCancel,
                   "Wrong filename...") != ui::vbOK) {
      return false;
    }
  }
}

bool ScanImport::ChooseQuestionCount() {
  const auto minimum = [&] {
    ui::MsgBox(cx_.host, "The minimum allowable number of questions is 3.", ui::vbOKOnly,
               "For your information...");
  };
  // A library count from 3 to kMaxQuestions is taken without asking; otherwise the teacher is told
  // the minimum and asked.
  if (Library()) {
    if (library_questions_ && *library_questions_ >= 3 && *library_questions_ <= kMaxQuestions) {
      questions_ = static_cast<int>(*library_questions_);
      return true;
    }
    minimum();
  }
  for (;;) {
    const std::string answer = ui::InputBox(
        cx_.host,
        "There are " + Str(records()) + " data records to import from the test center file (" +
            scan_file_ + ")" + kTwoLines + "How many questions are on the exam?",
        "# of questions?");
    // Empty text, which Cancel also gives, asks whether to cancel; No asks for the count again.
    if (answer.empty()) {
      if (ui::MsgBox(cx_.host, "Do you want to cancel the analysis?", ui::vbYesNo, "Cancel?") ==
          ui::vbYes) {
        return false;
      }
      continue;
    }
    const auto q = NumberOf(answer);
    // More questions than a sheet has columns cannot be laid out either.
    if (!q || *q < 3 || *q > kMaxQuestions) {
      minimum();
      continue;
    }
    // The range is checked before truncating, so 2.9 is refused and 3.5 gives 3. At most 16372
    // questions fit, since question q is column 12 + q of 16384.
    questions_ = static_cast<int>(std::trunc(*q));
    return true;
  }
}

bool ScanImport::ChooseProtocol() {
  const bool part2 = st_.sRosterType == kPart2RosterType;
  // Only exam 4 on a non-Part 2 roster gets the choice. Otherwise a non-Part 2 roster gets four
  // keys, a Part 2 roster keeps the count typed, and exam 4 on Part 2 clears the protocol.
  if (!exam4_ || part2) {
    if (!part2) keys_ = 4;
    if (exam4_) st_.sExamProtocol.clear();
    return true;
  }
  for (;;) {
    const std::string answer = ui::InputBox(
        cx_.host,
        std::string("Exam 4 is a special treatment exam. ") + kTwoLines +
            "Current choices include:" + kCrLf +
            "1 Process the Scan sheets for Exam 4 with the same protocols applicable to exams "
            "1-to-3 (i.e, four answer keys)." +
            kCrLf +
            "2 Process the Scan sheets for Exam 4 with six exam keys (the student version code is "
            "a longer string and only the second column is relevant)." +
            kTwoLines,
        "Special exam protocols", "1");
    if (answer.empty()) return false;
    const auto choice = NumberOf(answer);
    // Text that is no number asks again; any number other than 2 takes the four-key protocol.
    if (!choice) continue;
    // Six keys for a library exam: its four keys come from the library, the other two are the
    // first two sheets of the scan file.
    if (*choice == 2) {
      keys_ = 6;
      six_keys_ = true;
      template_ = "master_analyzer6.xls";
      insertion_row_ = "17:17";
      first_student_row_ = 16;
      st_.sExamProtocol = "SixKeys";
    } else {
      keys_ = 4;
      st_.sExamProtocol.clear();
    }
    return true;
  }
}

void ScanImport::BuildAnalyzer() {
  // Without a workbook, Stop has already quit Excel and shown the transfer window.
  if (!MakeWorkbook()) return;
  AddStudentRows();
  AddQuestionColumns();
  const CourseLog log(grades_, cx_.clock());
  next_([&] { log.Title(" Execute transfer of raw data from scantrons into test analyzer"); });
  if (Library()) WriteLibraryKeys();
  if (st_.bExamFromLibrary) WriteQuestionCodes();
  ImportRecords(log);
  SetWeights();
  // Make-up cells are written only for the six-key exam 4.
  if (exam4_ && six_keys_) WriteMakeUpCells();

  Progress("Scoring exam, please wait ......", 30);
  // Calculation has been manual since MakeWorkbook, so scores and statistics are computed only by
  // these explicit Calculate calls.
  next_([&] { X().Calculate(); });
  Progress("Statistically analyzing exam, please wait ......", 60);
  Inspect();
  next_([&] { X().Goto("only_sort_this_data"); });
  // Sorts the named block by column B, then by column G; the grade scaling window's load sorts it
  // the same way.
  next_([&] { X().Selection().Sort(X().Range("B16"), 1, X().Range("G16"), 1, 0, 1, false, 1); });
  if (Library()) {
    next_([&] { Sheet("Analysis").Select(); });
    // Cut-offs from parameters 1 and 2 go to F6 and F7 only when they read as numbers; a missing
    // or non-numeric value leaves the template's cell as it is.
    for (const int i : {1, 2}) {
      const auto cut_off =
          i < static_cast<int>(parameters_.size()) ? NumberOf(parameters_[i]) : std::nullopt;
      if (cut_off)
        next_([&] { X().Range(i == 1 ? "F6" : "F7").Value(xl::Value::Number(*cut_off)); });
    }
    next_([&] { X().Calculate(); });
  }
  next_([&] { Sheet("RawData").Select(); });
  next_([&] { X().Range("A4").Select(); });
  Progress("Progress: saving exam analysis, please wait ......", 90);
  next_([&] { X().Calculate(); });
  // The only save of the scored workbook. A failure ends the import through Stop and leaves the
  // file as MakeWorkbook's SaveAs wrote it.
  try {
    Analyzer().Save();
  } catch (const office::Error& e) {
    Stop("The scored Exam Analyzer could not be saved as " +
         platform::JoinPath(grades_, st_.sAnalyzerFile) + "." + kTwoLines + e.Description());
    return;
  }
  next_([&] { RememberExamAnalyzer(grades_, n_, st_.sAnalyzerFile); });
  if (Library()) {
    FinishLibraryExam();
  } else {
    FinishScannedKeys();
  }
}

// A template is only ever read: it is opened read-only and the copy is saved under the
// analyzer's name before anything is written to it.
bool ScanImport::MakeWorkbook() {
  // A new instance, since the one that read the library keys was quit. Without start_excel the
  // slot is empty and X() throws inside the try below, so Stop reports it.
  next_([&] { Slot() = cx_.start_excel ? cx_.start_excel() : nullptr; });
  const std::string source = platform::JoinPath(cx_.template_folder, template_);
  try {
    // The prompts stay set on the instance until QuitExcel or the destructor detaches them.
    X().SetPrompts(&prompts_);
    xl::OpenOptions options;
    options.UpdateLinks = 0;
    options.ReadOnly = true;
    analyzer_ = X().Workbooks().Open(source, options);
  } catch (const office::Error& e) {
    Stop("The Exam Analyzer template " + source + " could not be opened, so no analyzer was made." +
         kTwoLines + e.Description());
    return false;
  }
  next_([&] { X().Calculation(xl::kCalculationManual); });
  const std::string target = platform::JoinPath(grades_, st_.sAnalyzerFile);
  try {
    analyzer_->SaveAs(target);
  } catch (const office::Error& e) {
    analyzer_.reset();
    Stop("The Exam Analyzer could not be saved as " + target + "." + kTwoLines + e.Description());
    return false;
  }
  return true;
}

void ScanImport::AddStudentRows() {
  TickCount() = 0;
  const std::string caption =
      "Preparing the Exam Analyzer ...... adding " + Str(records()) + " rows ";
  // The template holds two student rows, so 30 students insert 28 filled rows at row 13, or at row
  // 17 in the six-key layout.
  const int added = Students() - 2;
  if (added > 0) {
    next_([&] { Sheet("RawData").Select(); });
    next_([&] { InsertFilledRows(X(), std::stoi(insertion_row_), added); });
  }
  // One tick per inserted row, shown every tenth; the bar is measured against the record count.
  for (int j = 1; j <= added; ++j) Tick(10, caption, 90.0 * j / records());
}

void ScanImport::AddQuestionColumns() {
  TickCount() = 0;
  const std::string caption =
      "Preparing the Exam Analyzer ...... adding " + Str(questions_) + " columns ";
  // Inserting inside the template's question block and filling from the column before carries
  // every formula, name and range that spans the block; the pair before the insertion point is
  // left selected.
  const int added = questions_ - 3;
  const auto widen = [&](const char* sheet, int column, const char* pair, const char* pair_cell) {
    next_([&] { Sheet(sheet).Select(); });
    next_([&] { InsertFilledColumns(X(), column, added); });
    next_([&] { X().Columns(pair).Select(); });
    next_([&] { X().Range(pair_cell).Activate(); });
  };
  if (added > 0) {
    widen("RawData", 15, "N:O", "O8");
    widen("Analysis", 13, "L:M", "L8");
  }
  for (int j = 1; j <= added; ++j) Tick(5, caption, 90.0 * j / questions_);
  TickCount() = 0;
}

void ScanImport::WriteLibraryKeys() {
  next_([&] { Analyzer().Activate(); });
  next_([&] { Sheet("RawData").Select(); });
  for (int k = 1; k <= 4; ++k) {
    const auto& key = library_rows_[k - 1];
    if (!key) continue;  // no record of that version: the key row stays as the template has it
    // With first student row 12, versions 1 to 4 go to rows 8 to 11; with row 16 they go to rows
    // 12 to 15, after the two scanned key rows 10 and 11.
    const int row = first_student_row_ - 5 + k;
    // Columns 8, 10 and 12 are the name, version and answer columns that WriteRow uses for scanned
    // records.
    next_([&] { Sheet("RawData").Cells(row, 8).Value(xl::Value::Text(key->name)); });
    next_([&] { Sheet("RawData").Cells(row, 10).Value(xl::Value::Text(key->version)); });
    next_([&] { Sheet("RawData").Cells(row, 12).Value(xl::Value::Text(key->answers)); });
  }
}

void ScanImport::WriteQuestionCodes() {
  // Only a library exam has an answer-text name. Without one, or when the file does not open, the
  // template's codes stay.
  if (answer_text_.empty()) return;
  std::optional<xl::Workbook> text;
  next_([&] {
    X().Workbooks().OpenText(platform::JoinPath(grades_, answer_text_),
                             xl::text_qualifier::kDoubleQuote);
    // The opened text workbook is taken to be the active workbook right after OpenText.
    text = X().ActiveWorkbook();
  });
  if (!text) return;
  // The answer text holds the library's versions; each version's codes go to the item-analysis
  // block of the key row its key takes (after the scanned keys of a six-key exam).
  const int codes = std::min(questions_, kMaxCodes);
  for (int k = 1; k <= library_keys_; ++k) {
    // A four-key exam uses blocks 1 to 4; a six-key exam puts the library versions in blocks 3 to
    // 6.
    const int block = keys_ - library_keys_ + k;
    for (int q = 1; q <= codes; ++q) {
      const int line = 4 + (k - 1) * (questions_ + 2) + q - 1;
      next_([&] {
        const std::string code = QuestionCode(text->Sheets().Item(1).Cells(line, 1).Text());
        // Each block is 14 rows below the one before: block 1 starts at row 8, block 3 at row 36.
        Sheet("Analysis")
            .Cells(8 + 14 * (block - 1), kAnalysisQuestionOffset + q)
            .Value(xl::Value::Text(code));
      });
    }
  }
  next_([&] { text->Close(false); });
  next_([&] { Analyzer().Activate(); });
}

void ScanImport::ImportRecords(const CourseLog& log) {
  TickCount() = 0;
  VersionCarry carry;
  bool exception = false;
  // Keys scanned on sheets come first in the file. There are 4, or the Part 2 count, for scanned
  // keys; 2 for a six-key library exam; 6 for a six-key scanned exam; and 0 for a four-key library
  // exam.
  const int scanned_keys = keys_ - library_keys_;
  for (int j = 1; j <= records(); ++j) {
    const bool key = j <= scanned_keys;
    // Under the six-key protocol, keys and students are read with one column layout; otherwise
    // keys and students are read with different layouts.
    const VersionColumns columns = six_keys_ ? VersionColumns::kSixKeys
                                   : key     ? VersionColumns::kKey
                                             : VersionColumns::kStudent;
    ScanRow row = ReadScanRecord(lines_[j - 1], columns, questions_);
    // A true result is logged under the student's name and leads to the message below; the record
    // is still written.
    if (carry.Apply(row.version)) {
      next_([&] { log.Exception("NO VERSION SPECIFIED: " + row.name); });
      exception = true;
    }
    // Keys fill the K rows just above the first student row and students follow from it. With four
    // scanned keys and row 12, record 1 goes to row 8 and record 5 to row 12; with no scanned
    // keys, record 1 goes to row 12.
    WriteRow(key ? first_student_row_ - keys_ - 1 + j : first_student_row_ + j - scanned_keys - 1,
             row);
    Tick(10, "Progress: Importing data ...... " + Str(j) + " scores", 90.0 * j / records());
  }
  if (exception) {
    ui::MsgBox(cx_.host,
               std::string("One or more students did not specify a version code.") + kTwoLines +
                   "The version code for the previous student was arbitrarily assigned to each "
                   "of them." +
                   kTwoLines + "See Report.txt for specifics.");
  } else {
    next_([&] { log.Exception("No exceptions reported during transfer from scantrons"); });
  }
  HideProgress();
}

void ScanImport::WriteRow(int row, const ScanRow& values) {
  // All five fields are written as text into columns 8 to 12.
  const std::pair<int, const std::string*> cells[] = {{8, &values.name},
                                                      {9, &values.number},
                                                      {10, &values.version},
                                                      {11, &values.screen_name},
                                                      {12, &values.answers}};
  for (const auto& cell : cells) {
    next_([&] { Sheet("RawData").Cells(row, cell.first).Value(xl::Value::Text(*cell.second)); });
  }
}

void ScanImport::WriteWeight(int question, const std::string& points) {
  // Points are numbers; a text that is none is not written, so no question silently counts 0.
  const auto number = NumberOf(points);
  if (!number) return;
  next_([&] {
    // Question q's weight is q - 1 columns right of the weight1 cell, so question 6 is five
    // columns over.
    Analyzer()
        .Names()
        .Item("weight1")
        .RefersToRange()
        .Offset(0, question - 1)
        .Value(xl::Value::Number(*number));
  });
}

void ScanImport::SetWeights() {
  next_([&] { Analyzer().Activate(); });
  next_([&] { Sheet("RawData").Select(); });
  const auto parameter = [&](std::size_t i) {
    return i < parameters_.size() ? parameters_[i] : std::string();
  };
  // A library exam takes parameter 3; otherwise the teacher is asked, and Cancel or empty text
  // gives 1 point.
  std::string majority =
      Library() ? parameter(3)
                : ui::InputBox(cx_.host,
                               "The data are in the Exam Analyzer.  There are " + Str(questions_) +
                                   " questions on the exam.  Each question may be worth a "
                                   "different amount of points.  You must supply information "
                                   "about how many points questions are worth." +
                                   kTwoLines +
                                   "For the majority of questions, how many points is each one "
                                   "worth?",
                               "Enter 5, or 2, etc...");
  if (majority.empty()) majority = "1";
  // Every question first gets the majority points; the exceptions below overwrite single cells.
  for (int q = 1; q <= questions_; ++q) WriteWeight(q, majority);
  if (!Library()) {
    AskExceptionWeights(majority);
    return;
  }
  // Parameters from index 5 onward are question numbers that take parameter 4's points; a number
  // outside 1 to the question count is skipped.
  for (std::size_t i = 5; i < parameters_.size(); ++i) {
    if (const auto q = QuestionNumber(parameters_[i], questions_)) WriteWeight(*q, parameter(4));
  }
}

void ScanImport::AskExceptionWeights(const std::string& majority) {
  const std::string other =
      "If some other question is worth a different amount of points, then enter the number of "
      "points that the other question is worth.";
  bool changed = false;
  for (;;) {
    const std::string prompt =
        changed ? "Those changes were made.  If all questions now have been assigned the proper "
                  "number of points, then simply click CANCEL." +
                      std::string(kTwoLines) + other
                : "If all questions are worth " + majority + " points, then simply click CANCEL." +
                      kTwoLines + other;
    const std::string points = ui::InputBox(cx_.host, prompt, "Enter 3, or 1, etc...");
    // Cancel at either question ends the exceptions; any points already written stay.
    if (points.empty()) return;
    if (!NumberOf(points)) continue;  // no number of points: asked again
    const std::string questions = ui::InputBox(
        cx_.host,
        "Which question is worth " + points + " points?" + kTwoLines +
            "If more than one is worth  " + points +
            " points, then enter all question numbers and separate them with a space.  For "
            "example, if questions 6, 11, 15, and 16 are worth 3 points each, enter: 6 11 15 16",
        "What questions are exceptions?");
    if (questions.empty()) return;
    // Points 3 with the text "6 11 15 16" write 3 to those four questions; parts that are not a
    // whole question number in range are skipped.
    for (const std::string& part : SplitAtBlanks(questions)) {
      if (const auto q = QuestionNumber(part, questions_)) WriteWeight(*q, points);
    }
    changed = true;
  }
}

// The make-up of exam 3 under the six-key final: in column H below the students, the question
// count, the first question pertinent to exam 3, the points of those questions and the class's
// mean points on them.
void ScanImport::WriteMakeUpCells() {
  const std::string first = ui::InputBox(
      cx_.host,
      std::string("The make-up exam for students missing exam 3 is performance on the final "
                  "exam questions pertinent to exam 3 and thereafter.  This procedure computes "
                  "data that will be useful later when the final exam scores are transferred to "
                  "the lecture roster.") +
          kTwoLines + "What is the first question on the final exam that is pertinent to exam 3?",
      "Number 14, 15, or what...");
  long long cells = 0;
  // The named student-number range counts the students, so last is the bottom student row: 34
  // students starting at row 16 end at row 49.
  next_([&] { cells = Analyzer().Names().Item("student_number").RefersToRange().Count(); });
  const int last = first_student_row_ + static_cast<int>(cells) - 1;
  // The make-up cells sit in column H, three to six rows below the last student.
  const auto cell = [&](int below) { return Sheet("RawData").Cells(last + below, 8); };
  next_([&] { cell(3).Value(xl::Value::Number(questions_)); });
  const auto first_number = NumberOf(first);
  next_([&] {
    // The answer is kept as typed when it is no number, but only a whole question number gets the
    // two formulas below.
    cell(4).Value(first_number ? xl::Value::Number(*first_number) : xl::Value::Text(first));
  });
  const auto pertinent = QuestionNumber(first, kMaxQuestions);
  if (!pertinent) return;
  // Question columns are 12 + q, so first question 14 of 50 gives the sum R1C26 to R1C62.
  const std::string from = Str(*pertinent + kRawQuestionOffset);
  const std::string to = Str(questions_ + kRawQuestionOffset);
  next_([&] { cell(5).FormulaR1C1("=SUM(R1C" + from + ":R1C" + to + ")"); });
  next_([&] {
    // The class mean sums the same columns over rows 16 (the six-key first student row) to the
    // last student, divided by R9C1; 34 students sum rows 16 to 49.
    cell(6).FormulaR1C1("=SUM(R16C" + from + ":R" + Str(cells + 15) + "C" + to + ")/R9C1");
  });
}

void ScanImport::Inspect() {
  next_([&] { Sheet("RawData").Select(); });
  // Only Yes shows Excel. The teacher edits the raw data until clicking OK, and Excel is then
  // hidden again for the sort that follows.
  if (ui::MsgBox(cx_.host,
                 std::string("Do you wish to view the raw data prior to sorting raw data in order "
                             "to view scores of random guessers?") +
                     kTwoLines + "Scaling parameters have not yet been set.",
                 ui::vbYesNo, "Change version on lucky ones???") != ui::vbYes) {
    return;
  }
  next_([&] { X().Visible(true); });
  next_([&] {
    LetTeacherEditWorkbook(Analyzer(), cx_.host, cx_.launcher,
                           "DON'T click OK until finished inspecting/editing the raw data.",
                           "OK to continue");
  });
  next_([&] { X().Visible(false); });
}

void ScanImport::FinishLibraryExam() {
  HideProgress();
  // The workbook is already saved, so it closes without saving; a library exam never reaches the
  // grade scaling window.
  next_([&] { Analyzer().Close(false); });
  QuitExcel();
  ui::MsgBox(cx_.host,
             "Scoring and analysis of " + Str(Students()) + " student submissions in " +
                 scan_file_ + " are saved in " + st_.sAnalyzerFile,
             ui::vbOKOnly, "Done grading!");
  ShowTransferWindow();
}

void ScanImport::FinishScannedKeys() {
  const std::string note =
      six_keys_ && exam4_
          ? std::string(
                "FINAL EXAM SPECIAL NOTE:  Typically use this option for only a rough "
                "idea of distributional data.  Subsequently transfer the scores to the "
                "lecture roster and therein make adjustments for differences in mean "
                "across versions.") +
                kTwoLines
          : std::string();
  const auto answer = ui::MsgBox(
      cx_.host,
      "The test has been scored and is in the file " + st_.sAnalyzerFile +
          " .  The file already has been saved and may be inspected or edited in Excel.  "
          "The file contains an item analysis about each question, for example how many "
          "students got each question correct, how better students scored on a given "
          "question relative to poorer students, etc." +
          kTwoLines +
          "The Exam Analyzer allows you to adjust the scale.  The Analyzer fixes the number "
          "of raw points that become a score of 90 (that is a low A), and also fixes the "
          "number of raw points that becomes a 70 (that is a low C).  All scores are "
          "converted with the function consistent with these two fixed points." +
          kTwoLines + note +
          "Choose OK to inspect and/or set distributional data about "
          "the exam." +
          kTwoLines + "Choose CANCEL to exit and keep the file as already saved.",
      ui::vbOKCancel, "Wanna see the results?");
  // OK leaves Excel and the analyzer to the grade scaling window, which ends them.
  if (answer == ui::vbOK && cx_.show_grade_scaling && cx_.xlApp && *cx_.xlApp) {
    HideProgress();
    // Only the handle is dropped. The workbook stays open in the instance in the context's slot,
    // and the grade scaling window finds it by file name.
    analyzer_.reset();
    cx_.show_grade_scaling();
    return;
  }
  // Reached on Cancel, or when there is no grade scaling window or no shared instance: the saved
  // analyzer is closed and Excel is quit.
  next_([&] { Analyzer().Close(false); });
  QuitExcel();
  HideProgress();
  ShowTransferWindow();
}

void ScanImport::QuitExcel() {
  // With no instance there is nothing to do. Prompts are detached before quitting, and both
  // handles are dropped after, so a later X() or Analyzer() throws.
  if (!Slot()) return;
  Slot()->SetPrompts(nullptr);
  next_([&] { Slot()->Quit(); });
  Slot().reset();
  analyzer_.reset();
}

void ScanImport::Stop(const std::string& message) {
  HideProgress();
  QuitExcel();
  ui::MsgBox(cx_.host, message);
  ShowTransferWindow();
}

void ScanImport::Progress(const std::string& caption, double value) {
  ShowCourseProgress(cx_, caption, value);
}

void ScanImport::HideProgress() {
  HideCourseProgress(cx_);
}

void ScanImport::Tick(int every, const std::string& caption, double value) {
  // With every = 10, progress shows on the 10th, 20th and later calls; the count may be the
  // context's own.
  if (++TickCount() < every) return;
  Progress(caption, value);
  TickCount() = 0;
}

}  // namespace

void cmdGetScantrons(CourseContext& cx, const std::string& exam_number) {
  // The temporary lives only for this statement; its destructor detaches the prompts from any
  // instance left running for the grade scaling window.
  ScanImport(cx, exam_number).Run();
}

}  // namespace course
