/*
 * Gets new numbers for an existing document, or copies the numbered documents named by an
 * exam-library list file into the documents folder and recalculates each one. A directory list
 * drives the file list, and a spinner paired with a text box sets how many versions an existing
 * document gets. cmdGrabRecalc_Click checks the choice and refuses testbank folders. Recalculate
 * then drives one QuestionRequest through each document, keying every version and printing if the
 * teacher asks. Errors thrown on the way are reported by Fail, and every path ends in
 * BackToMainMenu.
 */
#include "documents/frm_old_recalc.h"

#include <charconv>
#include <filesystem>
#include <optional>

#include "documents/request_context.h"
#include "documents/testbank_folders.h"
#include "generator/document_names.h"
#include "generator/question_request.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "testbank/printing.h"
#include "ui/dir_list_fallback.h"
#include "ui/title_banner.h"

namespace documents {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCrLf = "\r\n";
// This return code, or any code starting with "Wrong", makes Recalculate return to the main menu
// before any version is keyed.
constexpr const char* kNoLinks = "No links to update";

// The whole number the text is, when it is one (digits only).
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  // from_chars alone would accept a prefix such as "12a". Requiring no error, the whole text
  // consumed and no leading minus rejects "", "12a", "-3" and out-of-range values, so only plain
  // digit strings pass.
  if (text.empty() || ec != std::errc() || at != end || text.front() == '-') return std::nullopt;
  return value;
}

// The folder as a request's NewFilePath, which ends in a separator.
std::string WithSeparator(const std::string& folder) {
  // A folder ending in either kind of slash is kept as it is, so "C:\Docs" becomes "C:\Docs/" and
  // "C:\Docs\" is unchanged.
  if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder;
  return folder + "/";
}

// Copies a file over the target, as the file system's CopyFile does.
void CopyFile(const std::string& source, const std::string& target) {
  // A missing source throws kFileNotFound before anything is copied, which ends Recalculate and is
  // reported by Fail. An existing target is overwritten.
  if (!fs::exists(source)) {
    throw office::Error(office::err::kFileNotFound, "File not found: " + source);
  }
  office::CallOnFile("copy the file " + source + " to " + target,
                     {office::err::kOutOfMemory, office::err::kPermissionDenied},
                     [&] { fs::copy_file(source, target, fs::copy_options::overwrite_existing); });
}

}  // namespace

std::string LibraryExam::DocumentName(int k) const {
  // Documents count from 1: stem "Chem1_" with k 3 gives "Chem1_Ver3.doc".
  return stem + "Ver" + std::to_string(k) + ".doc";
}

LibraryExam ReadListFileName(const std::string& list_file) {
  const std::size_t report = list_file.rfind("_Report");
  const bool shaped = report != std::string::npos && list_file.ends_with(".txt");
  // 7 is the length of "_Report", so digits is where the count starts. The shaped test comes
  // first, so the size test below only runs when "_Report" was found.
  const std::size_t digits = report + 7;
  // The count is whatever lies between "_Report" and ".txt", and it must be at least one
  // character. For "Chem1_Report12.txt", size is 18 and digits is 12, so the two characters "12"
  // give 12 documents. "Chem1_Report.txt" fails the size test.
  const std::optional<int> n =
      shaped && list_file.size() > digits + 4
          ? WholeNumber(std::string_view(list_file).substr(digits, list_file.size() - 4 - digits))
          : std::nullopt;
  if (!n) {
    throw office::Error(office::err::kTypeMismatch,
                        "Type mismatch: no number of documents in " + list_file);
  }
  // The stem keeps the underscore, so "Chem1_Report12.txt" gives stem "Chem1_" and count 12.
  return LibraryExam{list_file.substr(0, report + 1), *n};
}

frmOldRecalc::frmOldRecalc(ui::Host& host, shell::Program& program)
    : Form(host, "frmOldRecalc"), program_(program) {
  SetBackColor(ui::kRoseBackground);
  SetCaption("Recalculate an existing document");
  Label3.SetCaption("Double-click to select directory containing existing document.");
  Label1.SetCaption("Select the existing document to be recalculated.");
  lblVersion.SetCaption("Number of versions?  Each vesion has different random numbers.");
  txtVersions.SetText("1");
  // One step beyond a single version, so that the bar can ask for none and be refused.
  VScrollVersions.SetMin(-20);
  VScrollVersions.SetMax(1);
  VScrollVersions.SetValue(0);
  lblLinks.SetCaption("Leave the fields intact in the first version for subsequent updating.");
  optSaveNo.SetCaption("No");
  optSaveYes.SetCaption("Yes");
  optSaveNo.SetValue(true);
  cmdGrabRecalc.SetCaption("Recalculate Document");
  cmdCancel.SetCaption("Cancel");

  Dir1.OnChange([this] { Dir1_Change(); });
  VScrollVersions.OnChange([this] { VScrollVersions_Change(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });
  cmdGrabRecalc.OnClick([this] { cmdGrabRecalc_Click(); });

  AddRow({&Label3});
  AddRow({&Dir1});
  AddRow({&Label1});
  AddRow({&flstDocName});
  AddRow({&lblVersion});
  AddRow({&txtVersions, &VScrollVersions});
  AddRow({&lblLinks});
  AddRow({&optSaveNo, &optSaveYes});
  AddRow({&cmdGrabRecalc, &cmdCancel});
}

void frmOldRecalc::Form_Load() {
  program_.frmMain->Hide();
  // Starts the directory list at the user's documents folder, passing the default documents folder
  // and the platform Documents folder as the alternatives.
  ui::SetPathOrFallback(Dir1, GetHost(), program_.sUserDocDir,
                        {program_.sDefaultDocDir, platform::DocumentsFolder()});
}

void frmOldRecalc::Form_Activate() {
  // The selected name is read before the refresh so that the same file can be selected again
  // afterwards. If it is no longer listed, no index is set.
  const std::string picked = flstDocName.FileName();
  Dir1.Refresh();
  flstDocName.Refresh();
  for (int i = 0; i < flstDocName.ListCount(); ++i) {
    if (flstDocName.List(i) == picked) flstDocName.SetListIndex(i);
  }
}

void frmOldRecalc::ResetVersions() {
  VScrollVersions.SetValue(0);
  txtVersions.SetText("1");
}

void frmOldRecalc::Dir1_Change() {
  flstDocName.SetPath(Dir1.Path());
}

void frmOldRecalc::VScrollVersions_Change() {
  txtVersions.SetFocus();
  // Moving the bar up gives fewer versions. A value of 0 gives 1, -20 gives 21, and the maximum of
  // 1 gives 0, which is refused below and put back to 1.
  const int versions = 1 - VScrollVersions.Value();
  txtVersions.SetText(std::to_string(versions));
  if (versions < 1) {
    ui::MsgBox(GetHost(), "This entry must equal or exceed one!", ui::vbOKOnly,
               "For your information...");
    txtVersions.SetText("1");
    VScrollVersions.SetValue(0);
  }
}

void frmOldRecalc::cmdCancel_Click() {
  Hide();
  program_.frmMain->Show();
}

void frmOldRecalc::cmdGrabRecalc_Click() {
  const std::string picked = flstDocName.FileName();
  if (picked.empty()) {
    ui::MsgBox(GetHost(), "Please select a document file to recalcuate.");
    return;
  }
  // A list file from the exam library ends in "txt"; any other file is a document recalculated
  // where it lies. Only documents have their versions box checked, because each library document
  // gets exactly one version.
  const bool library = picked.ends_with("txt");
  if (!library) {
    const std::optional<int> typed = WholeNumber(txtVersions.Text());
    if (!typed || *typed < 1) {
      ui::MsgBox(GetHost(), "This entry must equal or exceed one!", ui::vbOKOnly,
                 "For your information...");
      ResetVersions();
      return;
    }
  }
  // The folder check runs before Hide, so a refused pick leaves this form open to choose again.
  if (RefusedInTestBankFolder(picked, library)) return;
  Hide();
  program_.frmBackground->Show();
  // Recalculate fills these as it goes, so Fail can name the document and folder in hand when the
  // error came. The name stays empty if the error came before the first document.
  std::string name;
  std::string folder;
  try {
    Recalculate(picked, library, name, folder);
  } catch (const office::Error& e) {
    Fail(e.Number(), e.Description(), name, folder);
  } catch (const std::exception& e) {
    Fail(office::err::kInternalError, e.what(), name, folder);
  }
}

bool frmOldRecalc::RefusedInTestBankFolder(const std::string& picked, bool library) {
  // An existing document is rewritten where it lies; a library exam is written into the
  // documents folder.
  const std::string written =
      library ? program_.sUserDocDir : platform::JoinPath(flstDocName.Path(), picked);
  const std::optional<std::string> folder = FolderHolding(written, TestBankFolders(program_));
  if (!folder) return false;
  const std::string prompt =
      library ? "The documents folder\r\n" + program_.sUserDocDir +
                    "\r\nis in the folder of a testbank title:\r\n" + *folder +
                    "\r\n\r\nNothing in a testbank folder is written here. Choose another "
                    "folder for saving documents (Cancel, then Recalculate Existing Documents) "
                    "and pick the exam again."
              : picked + " is in the folder of a testbank title:\r\n" + *folder +
                    "\r\n\r\nRecalculating it would rewrite the testbank. Copy the document "
                    "into another folder first, such as your documents folder, and recalculate "
                    "the copy.";
  ui::MsgBox(GetHost(), prompt, ui::vbOKOnly | ui::vbExclamation, "A testbank document");
  return true;
}

void frmOldRecalc::Recalculate(const std::string& picked, bool library, std::string& name,
                               std::string& folder) {
  program_.course.bExamFromLibrary = library;
  // An existing document is the file picked, recalculated beside itself; a library exam comes
  // from the exam library into the documents folder.
  folder = library ? program_.sUserDocDir : flstDocName.Path();
  const std::string exam_library = platform::JoinPath(program_.sTestBankDir, kExamLibraryFolder);
  // For an existing document, this single entry makes the loop below run once, with the picked
  // file as the name.
  LibraryExam exam{.stem = {}, .count = 1};
  if (library) {
    exam = ReadListFileName(picked);
    // Puts the box back to 1 to match the single version each library document gets.
    ResetVersions();
    const std::string n = std::to_string(exam.count);
    const ui::MsgBoxResult go = ui::MsgBox(
        GetHost(),
        "The procedure will copy the " + n +
            " source documents from the ExamQuestionSets Library to the directory below. Each of "
            "the " +
            n +
            " versions will be a unique recalculation. Some questions appear on all versions. "
            "Other questions appear on a subset of versions. See the question codes for all "
            "versions in the file:" +
            kCrLf + picked + kCrLf + kCrLf +
            "All new exam documents and will be saved in directory:" + kCrLf + folder,
        ui::vbOKCancel, "Get new numbers for the library exam.");
    // Cancelling here returns before anything is copied.
    if (go == ui::vbCancel) {
      BackToMainMenu();
      return;
    }
  }

  generator::RequestContext context = RequestContextOf(program_);
  generator::QuestionRequest request(context);
  for (int k = 0; k < exam.count; ++k) {
    // The count is read on each pass; every library document gets one version.
    const int versions = library ? 1 : WholeNumber(txtVersions.Text()).value_or(1);
    request.NumberOfVersions(versions);
    request.CloseFiles(true);
    request.ShowProgress(true);
    request.PromptUser(true);
    name = library ? exam.DocumentName(k + 1) : picked;
    if (library) {
      const std::string target = platform::JoinPath(folder, name);
      if (fs::exists(target)) {
        const ui::MsgBoxResult overwrite = ui::MsgBox(
            GetHost(),
            std::string("Already there exists a file with name ") + kCrLf + target + kCrLf + kCrLf +
                "Yet this is the name of a file that this procedure creates." + kCrLf + kCrLf +
                "Do you wish to overwrite that file and continue?",
            ui::vbOKCancel, "Output already exist!");
        // Cancelling stops the whole run; documents earlier in the list have already been copied
        // and recalculated.
        if (overwrite == ui::vbCancel) {
          BackToMainMenu();
          return;
        }
      }
      const std::string source = platform::JoinPath(exam_library, name);
      if (!fs::exists(source)) {
        // This message only warns. CopyFile then throws kFileNotFound, which ends the run through
        // Fail.
        ui::MsgBox(GetHost(), "The Exam library seems to be missing this file: " + source);
      }
      CopyFile(source, target);
      // The list file itself is copied next to the first document, without any overwrite question.
      if (k == 0) {
        CopyFile(platform::JoinPath(exam_library, picked), platform::JoinPath(folder, picked));
      }
    }
    request.NewFileName(name);
    request.NewFilePath(WithSeparator(folder));
    request.SaveLinks(optSaveYes.Value());
    request.RecalcNewDoc(request, program_.oTestBank);
    // The request's steps have said why they stopped.
    if (request.ReturnCode() == kNoLinks || request.ReturnCode().starts_with("Wrong")) {
      BackToMainMenu();
      return;
    }
    bool print = false;
    // Each version is keyed under its own file name. A single version keeps the document's name;
    // otherwise each one is named by VersionFileName(name, j), for j from 1 up.
    for (int j = 1; j <= versions; ++j) {
      const std::string version = versions < 2 ? name : generator::VersionFileName(name, j);
      request.NewFileName(version);
      request.MakeKey(request);
      // The print question is asked only at the first version of an existing document, and the
      // answer covers all of its versions. Library documents are never printed here.
      if (j == 1 && !library) {
        print =
            ui::MsgBox(GetHost(),
                       std::string("The new document has been made and saved.") + kCrLf + kCrLf +
                           "Click Yes to print the document on your default Word printer." + kCrLf +
                           "Click No to forgo printing.",
                       ui::vbYesNo, "Want to print " + version + "?") == ui::vbYes;
      }
      if (print) {
        // Each printed version is opened from the folder, printed both ways and closed without
        // saving, so printing adds no changes to the file.
        office::word::Application& word = program_.WordApp();
        word.Documents().Open(platform::JoinPath(folder, version));
        testbank::PrintDocumentBothWays(word);
        word.ActiveDocument().Close(office::word::SaveOptions::kDoNotSaveChanges);
      }
    }
  }

  if (library) {
    ui::MsgBox(GetHost(),
               "The procedure has copied the " + std::to_string(exam.count) +
                   " source documents from the ExamQuestionSets Library. Each is a unique "
                   "recalculation. The " +
                   std::to_string(exam.count) + " documents are saved in this directory:" + kCrLf +
                   "   " + folder + kCrLf + kCrLf +
                   "Generally it's a good idea to inspect the documents before printing or further "
                   "processing. Verify:" +
                   kCrLf + "   -- there are no obvious errors with numbers or answers" + kCrLf +
                   "   -- the pagination is reasonable" + kCrLf +
                   "   -- the semester and year etc are OK" + kCrLf +
                   "   -- the answers do not exhibit unreasonably long runs of one letter etc. If "
                   "necessary you may need to recalculate this one version (only) again." +
                   kCrLf + kCrLf +
                   "Maybe launch Word, open Version 1, jump to the back and inspect for runs, "
                   "PrintPreview the entire document, and repeat for the next version.",
               ui::vbOKOnly,
               "Copied and recalculated the documents from the ExamQuestionSets library...");
  }
  BackToMainMenu();
}

void frmOldRecalc::Fail(long number, const std::string& description, const std::string& name,
                        const std::string& folder) {
  const std::string title = ui::WarningTitle("frmOldRecalc");
  // The message depends on the error number. Any number other than these two gets ErrorText under
  // the title of the recalculation step.
  if (number == office::err::kInvalidCall) {
    ui::MsgBox(GetHost(), "Improper call to instr() ; check field links",
               ui::vbCritical | ui::vbOKOnly, title);
  } else if (number == office::err::kDocumentNotFound) {
    ui::MsgBox(
        GetHost(),
        "Cannot find " + name + kCrLf + "Please make sure this file is in the directory " + folder,
        ui::vbCritical | ui::vbOKOnly, title);
  } else {
    ui::MsgBox(GetHost(), ui::ErrorText(number, description), ui::vbCritical | ui::vbOKOnly,
               ui::WarningTitle("Recalculate Existing Document"));
  }
  // The document is closed unsaved only when Word is running, a name is in hand and the error was
  // not that this document could not be found.
  if (number != office::err::kDocumentNotFound && !name.empty() && program_.wdApp) {
    office::ResumeNext next;
    next([&] {
      program_.wdApp->Documents().Item(name).Close(office::word::SaveOptions::kDoNotSaveChanges);
    });
  }
  // Puts the mouse pointer back to the default before the menu returns.
  GetHost().SetMousePointer(ui::MousePointer::kDefault);
  BackToMainMenu();
}

void frmOldRecalc::BackToMainMenu() {
  // Every exit from Recalculate and Fail comes here. The versions box goes back to 1 for the next
  // visit, the progress form is unloaded, and the background form is only hidden.
  ResetVersions();
  Hide();
  program_.frmPercentage.Unload();
  program_.frmBackground->Hide();
  program_.frmMain->Show();
}

}  // namespace documents
