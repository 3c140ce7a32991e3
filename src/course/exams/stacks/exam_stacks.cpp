/*
 * Drives the exam-stack command from the first prompt to the finished files. ExamStacks::Run loads
 * the course settings and asks which exam to use (ChooseExam). MakeStacks then opens the header
 * template and each version document, has AssembleStack build every stack, writes a library exam's
 * keys into the roster through records_, saves each stack and can print all of them to PDF. The
 * string doing_ is set before each risky step so that Fail, reached from any exception, can name
 * that step. Every path ends by showing the course menu.
 */
#include "course/exams/stacks/exam_stacks.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <optional>
#include <vector>

#include "course/common/course_log.h"
#include "course/common/roster_access.h"
#include "course/exams/stacks/exam_key_record.h"
#include "course/exams/stacks/header_template.h"
#include "course/exams/stacks/stack_assembly.h"
#include "course/exams/stacks/stack_printing.h"
#include "course/exams/stacks/stack_tables.h"
#include "course/settings/course_state.h"
#include "course/settings/load_course_settings.h"
#include "office/word/object_model/word.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "ui/host.h"

namespace course {

namespace word = office::word;
namespace fs = std::filesystem;

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kReport4 = "_Report4.txt";
constexpr int kLibraryQuestionCount = 25;
// Each pass adds two steps to the bar: one on opening the source and one once the instructions are
// in. The bar goes back to zero after a version's last pass.
constexpr double kProgressStep = 15;

std::string ExamPrompt(const std::string& grades_folder) {
  const std::string gap = std::string(kCrLf) + kCrLf;
  return "The exam is presumably in this folder: " + grades_folder + gap +
         "a. IF the exam is in a folder different than above then CANCEL and select the correct "
         "folder from the Rostellan menu." +
         gap +
         "b. IF the exam in the active folder is from the ExamLibrary then enter the integer 1, 2, "
         "3, or 4 corresponding to the exam number." +
         gap +
         "c. IF the exam in the active folder is an original creation then enter the name of the "
         "masterfile (e.g \"exam1\")." +
         gap + "Enter your response, click OK.";
}

// When a file was made: its birth time where the file system keeps one, else its last change.
std::time_t CreationTime(const std::string& path) {
  struct statx info {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) == 0) {
    if (info.stx_mask & STATX_BTIME) return static_cast<std::time_t>(info.stx_btime.tv_sec);
    return static_cast<std::time_t>(info.stx_mtime.tv_sec);
  }
  return 0;
}

// The grades folder's files whose names contain "_Report4.txt" (any case), in name order.
std::vector<std::string> Report4Files(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // A folder that cannot be read, or an error while stepping through it, ends the loop and keeps
  // the names already gathered; a missing folder gives an empty list.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (ContainsNoCase(name, kReport4) && it->is_regular_file(error)) names.push_back(name);
  }
  // Sorting makes ChooseExam's Yes/No questions come in name order.
  std::sort(names.begin(), names.end());
  return names;
}

bool IsLibraryAnswer(const std::string& answer) {
  // Only a single character from 1 to 4 counts; "01" or " 2" do not.
  return answer.size() == 1 && answer[0] >= '1' && answer[0] <= '4';
}

// A whole number of at least 1, blanks around it allowed; nullopt for anything else.
std::optional<int> QuestionCount(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int value = 0;
  // Examples: " 30 " gives 30; "3a" stops before "a", so end falls short and the result is
  // nullopt; "0" and "-2" fail the value check.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) {
    return std::nullopt;
  }
  return value;
}

class ExamStacks {
 public:
  explicit ExamStacks(CourseContext& context) : c_(context), records_(context) {}

  void Run() {
    LoadCourseSettings(c_);
    // Cleared at the start of each run so that a library choice from an earlier run does not carry
    // over. ChooseExam sets it again when the answer is a library number.
    c_.course.bExamFromLibrary = false;
    if (!ChooseExam()) {
      ShowCourseMenu();
      return;
    }
    label_ = ExamLabel(prefix_);
    // The semester is asked for only when the settings hold none, and the answer is kept in the
    // course state.
    if (c_.course.sTerm.empty()) {
      c_.course.sTerm =
          ui::InputBox(c_.host, prefix_ + ": What semester is this?", "Fall 2525 or what?");
    }
    // Any office or standard failure while making the stacks goes to Fail, which closes this run's
    // documents and shows the course menu.
    try {
      MakeStacks();
    } catch (const office::Error& e) {
      Fail(e.Description());
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }

 private:
  std::string Grades() const { return c_.course.sDirGrades.value_or(""); }
  bool Library() const { return c_.course.bExamFromLibrary; }

  // The exam prompt until an exam with its Report4 file is chosen; false when the teacher
  // cancels.
  bool ChooseExam() {
    for (;;) {
      const std::string answer = ui::InputBox(c_.host, ExamPrompt(Grades()),
                                              "To 4 versions add coversheet, formula sheet...");
      // Once set, the flag stays set for later rounds of this prompt loop.
      if (IsLibraryAnswer(answer)) c_.course.bExamFromLibrary = true;
      // An empty answer is taken as cancel.
      if (answer.empty()) return false;
      for (const std::string& name : Report4Files(Grades())) {
        // Dropping the last 11 characters keeps the underscore. For example, "exam1_Report4.txt"
        // (17 characters) gives "exam1_", so the question names "exam1_Ver1.doc".
        const std::string question =
            "Do you wish to process " + name.substr(0, name.size() - 11) +
            "Ver1.doc that was recalculated on " + Created(platform::JoinPath(Grades(), name)) +
            "?" + kCrLf + kCrLf +
            " Click Yes if true. Click No to check whether the next one is true.";
        const ui::MsgBoxResult reply = ui::MsgBox(c_.host, question, ui::vbYesNoCancel);
        if (reply == ui::vbCancel) return false;
        if (reply == ui::vbYes) {
          // For a library exam the prefix is the file name without all 12 characters of
          // "_Report4.txt", so "exam1_Report4.txt" gives "exam1". Otherwise the prefix is the
          // typed masterfile name.
          prefix_ = Library() ? name.substr(0, name.size() - 12) : answer;
          break;
        }
      }
      // Only the first stack's name is checked, and the teacher may choose to go on and overwrite
      // it.
      const std::string first_stack = platform::JoinPath(Grades(), prefix_ + "_StackA.doc");
      if (fs::exists(first_stack)) {
        const std::string warning = "Already there exists a file with name " + std::string(kCrLf) +
                                    first_stack + kCrLf +
                                    "Yet this is the name of a file that this procedure creates." +
                                    kCrLf + kCrLf + "Do you wish to continue?";
        if (ui::MsgBox(c_.host, warning, ui::vbYesNo, "Output already exist!") == ui::vbNo) {
          return false;
        }
      }
      const std::string report = platform::JoinPath(Grades(), prefix_ + kReport4);
      // A library exam's stacks write its keys into the roster.
      if (fs::exists(report)) {
        // A library exam also needs the roster to be writable before going on; any other exam goes
        // on at once.
        return !Library() || MayWriteRoster(c_.host, Grades(), c_.course.sRoster);
      }
      // Without the Report4 file the teacher is told, and the whole prompt starts again; the
      // OK/Cancel reply is not looked at.
      ui::MsgBox(c_.host, MissingFileText(report), ui::vbOKCancel, "Wrong filename!");
    }
  }

  static std::string Created(const std::string& path) {
    // CreationTime gives 0 when the file cannot be read, and that 0 is formatted like any other
    // time.
    const std::time_t when = CreationTime(path);
    return ShortDate(when) + " " + LongTime(when);
  }

  void Progress(const std::string& caption, double step) {
    // Without a progress window, every progress call does nothing.
    if (!c_.frmPercentage) return;
    ui::frmPercentage& window = **c_.frmPercentage;
    window.SetCaption(caption);
    window.Show();
    // The step is added to the bar's current value rather than set.
    window.PBarMakeDoc.SetValue(window.PBarMakeDoc.Value() + step);
    window.Refresh();
  }
  void ProgressOff() {
    if (!c_.frmPercentage) return;
    (*c_.frmPercentage)->PBarMakeDoc.SetValue(0);
    (*c_.frmPercentage)->Hide();
  }

  void MakeStacks() {
    doing_ = "starting";
    // word_global is an optional callback. When it or the application is missing, a
    // kCannotCreateObject error goes to Fail.
    word::Application* app = c_.word_global ? c_.word_global() : nullptr;
    if (!app) throw office::Error(office::err::kCannotCreateObject, "Word is not running.");
    // Kept for PrintPdfs and RestorePrinter, which run after the documents are closed.
    word_ = app;
    const std::string template_path = platform::JoinPath(c_.template_folder, kHeaderTemplate);
    doing_ = "opening the template " + template_path;
    header_ = app->Documents().Open(template_path);
    header_->ActiveWindow().View().ShowHiddenText(true);
    if (c_.frmPercentage) (*c_.frmPercentage)->PBarMakeDoc.SetValue(0);
    const std::optional<int> questions = AskQuestionCount();
    // Cancelling the count closes the template and abandons the roster before returning to the
    // menu.
    if (!questions) {
      CloseDocuments();
      ShowCourseMenu();
      return;
    }

    bool pdfs = false;
    std::string pair;
    std::string parameters;
    for (int v = 1; v <= kVersions; ++v) {
      for (int p = 1; p <= kPasses; ++p) {
        Progress("Opening source document " + std::to_string(v), kProgressStep);
        // The decoy pair is drawn at a version's first pass and reused for its second. Both stacks
        // of a version therefore carry the same pair, and Printed picks its first or second
        // character by pass.
        if (p == 1) pair = DecoyPair(label_, v);
        const std::string source = prefix_ + "_Ver" + std::to_string(v) + ".doc";
        const std::string source_path = platform::JoinPath(c_.sUserDocDir, source);
        doing_ = "opening the version document " + source_path;
        stack_ = app->Documents().Open(source_path);
        const bool first = v == 1 && p == 1;
        // The course text is asked for once, after the first version opens, and is reused for
        // every later stack.
        if (first) AskCourse();

        StackRequest request{.source_name = source,
                             .prefix = prefix_,
                             .label = label_,
                             .term = c_.course.sTerm,
                             .course = c_.course.sCourse,
                             .decoy_pair = pair,
                             .version = v,
                             .pass = p,
                             .question_count = *questions,
                             .library = Library()};
        // AssembleStack calls this between the instructions and the printed number, giving the
        // pass its second progress step.
        request.on_instructions = [this](char printed) {
          Progress(std::string("Adding instructions to version ") + printed, kProgressStep);
        };
        const std::string stack_name = prefix_ + StackSuffix(v, p) + ".doc";
        doing_ = "making the stack " + stack_name + " from " + source;
        const StackKey key = AssembleStack(*header_, *stack_, request);
        // Only version 1's key holds parameters; keeping them here gives every later version's
        // record the same parameters.
        if (v == 1) parameters = key.parameters;
        // Keys are recorded once per version, on its first pass. A version whose key was not found
        // adds no record, and the roster is saved after the last version's first pass.
        if (Library() && p == 1) {
          doing_ =
              "writing the exam key of " + source + " into the roster " + records_.RosterPath();
          if (key.found) {
            records_.Append(
                ExamKeyRecord(source, c_.clock(), pair, parameters, AnswersOf(key.answer_lines)));
          }
          if (v == kVersions) records_.Save();
        }
        const std::string stack_path = platform::JoinPath(c_.sUserDocDir, stack_name);
        doing_ = "saving the stack " + stack_path;
        stack_->SaveAs(stack_path);
        // The stack was just saved under its own name, so closing without saving leaves the
        // version file unchanged. The reset keeps CloseDocuments from closing it again.
        stack_->Close(word::SaveOptions::kDoNotSaveChanges);
        stack_.reset();
        // The PDF question comes once, after the first stack is saved.
        if (first) pdfs = AskPdfs();
        if (p == kPasses) ProgressOff();
      }
    }
    doing_ = "closing the template " + template_path;
    header_->Close(word::SaveOptions::kDoNotSaveChanges);
    header_.reset();
    // When a stack is missing during printing, the Done box is skipped but the menu still shows.
    if (pdfs && !PrintPdfs()) {
      ShowCourseMenu();
      return;
    }
    ui::MsgBox(c_.host, DoneText(template_path), ui::vbOKOnly, "Done!");
    ShowCourseMenu();
  }

  // The question count: 25 for a library exam, else asked until a whole number of at least 1;
  // nullopt when the teacher cancels.
  std::optional<int> AskQuestionCount() {
    // A library exam always has 25 questions and is never asked.
    if (Library()) return kLibraryQuestionCount;
    for (;;) {
      const std::string answer = ui::InputBox(c_.host, "How many questions are on the exam?",
                                              "#answers=#columns in KeyTable");
      // An empty answer cancels; any other answer that is not a whole number of at least 1 asks
      // again.
      if (answer.empty()) return std::nullopt;
      if (const std::optional<int> count = QuestionCount(answer)) return count;
    }
  }

  void AskCourse() {
    // The progress window is hidden while the input box is up and shown again afterwards.
    if (c_.frmPercentage) (*c_.frmPercentage)->Hide();
    const std::string gap = std::string(kCrLf) + kCrLf;
    c_.course.sCourse = ui::InputBox(
        c_.host,
        "The coversheet shows the semester is  " + c_.course.sTerm + "  and that this is " +
            label_ + "." + gap +
            "If you want, enter the course number/name/prof in the box below. Click OK to include "
            "box contents on coversheet." +
            gap + "Click Cancel to forgo specification.",
        "Want course number/name/Prof on coversheet?", c_.course.sCourse);
    if (c_.frmPercentage) (*c_.frmPercentage)->Show();
  }

  bool AskPdfs() {
    bool pdfs = true;
    // Yes keeps PDFs on without further questions; No asks about PDFs directly.
    if (ui::MsgBox(c_.host, "Accept standard defaults?", ui::vbYesNo,
                   "Say yes to bypass prompts") == ui::vbNo) {
      pdfs = ui::MsgBox(c_.host,
                        "Exams automatically are saved as Word documents and may be edited or "
                        "printed through normal procedures." +
                            std::string(kCrLf) + kCrLf +
                            "Do you wish also to save the exam as a PDF file?",
                        ui::vbYesNo, "Make PDF?") == ui::vbYes;
    }
    // For this roster type, PDFs are never printed here. If they were wanted, the teacher is told
    // to save one from Word.
    if (c_.course.sRosterType == kPart2RosterType) {
      if (pdfs) {
        ui::MsgBox(c_.host, "When the job finishes open the exam and ask Word to Save As a pdf.");
      }
      pdfs = false;
    }
    return pdfs;
  }

  // Prints the eight stacks to the PDF printer; false when a stack is missing (the teacher was
  // told, nothing after it printed).
  bool PrintPdfs() {
    word::Application& app = *word_;
    doing_ = "preparing the PDF printer";
    // The new blank document is the active document whose print settings PrintToPdf changes.
    blank_ = app.Documents().Add();
    // Saved so that RestorePrinter can set Word's printer back whether or not printing succeeds.
    saved_printer_ = app.ActivePrinter();
    std::vector<std::string> stacks;
    for (int i = 0; i < kStacks; ++i) {
      stacks.push_back(platform::JoinPath(c_.sUserDocDir, prefix_ + StackSuffix(i) + ".doc"));
    }
    const std::optional<std::string> missing =
        PrintToPdf(app, *blank_, stacks,
                   [this](const std::string& path) { doing_ = "printing " + path + " to PDF"; });
    // The stacks before the missing one have already gone to the printer.
    if (missing) ui::MsgBox(c_.host, MissingFileText(*missing), ui::vbOKOnly, "Wrong filename!");
    blank_->Close(word::SaveOptions::kDoNotSaveChanges);
    blank_.reset();
    RestorePrinter();
    if (!missing) TellPdfsUnderWay(c_.host);
    return !missing;
  }

  void RestorePrinter() {
    if (!saved_printer_) return;
    const std::string printer = *saved_printer_;
    // Cleared before the printer is set back, so a failure here is not retried by CloseDocuments.
    saved_printer_.reset();
    word_->ActivePrinter(printer);
  }

  std::string DoneText(const std::string& template_path) const {
    // A non-library exam gets only the short message; a library exam's message also names the
    // template and the roster.
    if (!Library()) return "All documents have been made and saved";
    return "All documents have been made and saved." + std::string(kCrLf) + kCrLf +
           "The coversheet and formula sheet were copied to the exam from the editable file "
           "located below. If necessary, edit that file and rerun this job." +
           kCrLf + template_path + kCrLf + kCrLf +
           "The answers for all versions have been transferred to the roster for subsequent "
           "optional analysis of scantrons. The roster is located at:" +
           kCrLf + platform::JoinPath(Grades(), c_.course.sRoster);
  }

  void ShowCourseMenu() {
    if (c_.show_course_menu) c_.show_course_menu();
  }

  // Closes this run's documents without saving, the roster without saving, and sets the printer
  // back; each step ignores its own failure.
  void CloseDocuments() {
    // ResumeNext runs each wrapped call and lets its failure pass, so one failing close does not
    // stop the others.
    office::ResumeNext resume;
    for (std::optional<word::Document>* doc : {&stack_, &blank_, &header_}) {
      if (*doc) resume([&] { (*doc)->Close(word::SaveOptions::kDoNotSaveChanges); });
      // Reset even when Close failed, so no document is closed twice.
      doc->reset();
    }
    // The roster is closed without saving any records appended in this run.
    records_.Abandon();
    resume([&] { RestorePrinter(); });
  }

  void Fail(const std::string& description) {
    // Documents are closed and the bar is reset before the box, so the failure leaves none of this
    // run's documents open.
    CloseDocuments();
    ProgressOff();
    ui::MsgBox(c_.host,
               "The exam stacks could not be finished. What failed: " + doing_ + "." + kCrLf +
                   kCrLf + description,
               ui::vbOKOnly | ui::vbCritical);
    ShowCourseMenu();
  }

  CourseContext& c_;
  // Collects exam-key records for the roster; Append, Save and Abandon are its only uses here.
  ExamKeyWriter records_;
  std::string prefix_;
  std::string label_;
  std::string doing_;
  // Not owned; it points at Word's running application.
  word::Application* word_ = nullptr;
  // Each one is empty while its document is closed or not yet opened.
  std::optional<word::Document> header_, stack_, blank_;
  // Set only while PrintPdfs has changed the printer.
  std::optional<std::string> saved_printer_;
};

}  // namespace

void cmdAddLead(CourseContext& context) {
  // A fresh ExamStacks is made for each click, so no prefix, label or open document carries over
  // from an earlier run.
  ExamStacks(context).Run();
}

}  // namespace course
