/*
 * Runs the catalog update from its window and reports through the progress window and message
 * boxes. WindowPrompts turns the update's questions into message boxes, answering true only on
 * Yes. cmdCatalog_Click reads the chosen scope, asks CatalogUpdate whether it may write, and
 * builds the point-file writer. It then runs the update and finishes the writer inside a try, and
 * any failure goes to Fail, which shows one box and returns to the main menu. On success the
 * progress and catalog windows are unloaded before the main menu shows.
 */
#include "maintenance/frm_update_catalog.h"

#include "platform/error.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "shell/teacher_copies.h"
#include "testbank/catalog_update.h"
#include "ui/title_banner.h"

namespace maintenance {
namespace {

// The update's questions, asked through the progress window and message boxes.
class WindowPrompts : public testbank::CatalogPrompts {
 public:
  explicit WindowPrompts(shell::Program& program) : program_(program) {}

  // Repaints after each change, so the step shows while the update keeps working.
  void Progress(const std::string& caption, float percent) override {
    ui::frmPercentage& progress = *program_.frmPercentage;
    progress.SetCaption(caption);
    progress.PBarMakeDoc.SetValue(percent);
    progress.Refresh();
  }
  bool FormatWarning(const std::string& prompt) override {
    return ui::MsgBox(program_.host, prompt, ui::vbYesNo, "Warning from Maintenance") == ui::vbYes;
  }
  bool OfferPrint(const std::string& prompt) override {
    return ui::MsgBox(program_.host, prompt, ui::vbYesNo, "Want to print master catalog?") ==
           ui::vbYes;
  }
  void RefuseCatalog(const std::string& prompt) override {
    ui::MsgBox(program_.host, prompt, ui::vbOKOnly | ui::vbCritical,
               ui::WarningTitle("CatalogUpdater"));
  }
  bool ReplaceNonCatalog(const std::string& prompt) override {
    return ui::MsgBox(program_.host, prompt, ui::vbYesNo, "Warning from Maintenance") == ui::vbYes;
  }

 private:
  shell::Program& program_;
};

}  // namespace

frmUpdateCatalog::frmUpdateCatalog(ui::Host& host, shell::Program& program)
    : Form(host, "frmUpdateCatalog"), program_(program) {
  SetCaption("Update question lists in catalog file");
  SetBackColor(ui::kRoseBackground);
  Label1.SetCaption(
      "The catalog file lists all parts and questions.  You must update the catalog file "
      "whenever you add new questions to the master documents.  Read these guidelines...");
  Label2.SetCaption(
      "1.  If you added a question to User Questions, simply click UPDATE NOW to add the "
      "question to all lists.");
  Label3.SetCaption(
      "2.  If you added a question to any existing document and part besides UserQuestions, "
      "then click the button Update All Files below and click UPDATE NOW.");
  optCatUC.SetCaption("Only update UserQuestions");
  optCatALL.SetCaption("Update all files");
  cmdCancel.SetCaption("Cancel");
  cmdCatalog.SetCaption("Update Now");

  cmdCancel.OnClick([this] { cmdCancel_Click(); });
  cmdCatalog.OnClick([this] { cmdCatalog_Click(); });

  AddRow({&Label1});
  AddRow({&Label2});
  AddRow({&Label3});
  AddRow({&optCatUC});
  AddRow({&optCatALL});
  AddRow({&cmdCancel, &cmdCatalog});
}

void frmUpdateCatalog::Form_Load() {
  // Every load starts with all files selected, so Update Now without a change rebuilds every
  // document.
  optCatALL.SetValue(true);
}

void frmUpdateCatalog::cmdCancel_Click() {
  Hide();
  program_.frmUpdateCatalog.Unload();
  program_.frmMain->Show();
}

void frmUpdateCatalog::cmdCatalog_Click() {
  // With neither option set, the scope is kNone and MayWrite decides what follows.
  const testbank::CatalogScope scope = optCatUC.Value()    ? testbank::CatalogScope::kUserQuestions
                                       : optCatALL.Value() ? testbank::CatalogScope::kAllFiles
                                                           : testbank::CatalogScope::kNone;
  const testbank::CatalogNames names{program_.sTestBankDir, program_.sTitleCode,
                                     program_.sCatalogFile, program_.sTQCatalogFile};
  WindowPrompts prompts(program_);
  testbank::CatalogUpdate update(program_.WordApp(), program_.oTestBank, names, prompts);
  // A refusal ends exactly as Cancel does: the window is unloaded and the main menu shows.
  if (!update.MayWrite(scope)) {
    cmdCancel_Click();
    return;
  }
  // Built outside the try, so a writer that cannot be made reaches the caller and not Fail. The
  // third argument is true for every scope other than user questions, kNone included.
  testbank::mkPFile writer(program_.sTestBankDir, program_.sTitleCode,
                           scope != testbank::CatalogScope::kUserQuestions);
  try {
    Hide();
    program_.frmBackground->Show();
    ui::frmPercentage& progress = *program_.frmPercentage;
    progress.SetCaption(testbank::kCatalogStartCaption);
    progress.Show();
    // The bar starts at 5 before Run reports its own progress.
    progress.PBarMakeDoc.SetValue(5);
    progress.Refresh();
    update.Run(scope, writer);
    // Finish runs only after Run returns; a throw from Run skips it.
    writer.Finish();
  } catch (const office::Error& e) {
    Fail(e.Number(), e.Description(), update.CurrentWordFileName());
    return;
  } catch (const std::exception& e) {
    // Any other standard exception is shown as an internal error with its own text.
    Fail(office::err::kInternalError, e.what(), update.CurrentWordFileName());
    return;
  }
  // The progress window is hidden and then unloaded, so the next update starts with a fresh one.
  program_.frmPercentage->Hide();
  program_.frmBackground->Hide();
  program_.frmPercentage.Unload();
  program_.frmUpdateCatalog.Unload();
  program_.frmMain->Show();
}

void frmUpdateCatalog::Fail(long number, const std::string& description,
                            const std::string& word_file_name) {
  std::string text;
  switch (number) {
    case office::err::kInvalidCall:
      text = "Improper call to instr() ; check field links";
      break;
    case office::err::kDocumentNotFound:
      // word_file_name is the update's current file at the moment of failure, so the box names the
      // document being read.
      text = "Cannot find " + word_file_name +
             "\r\nPlease make sure this file is in the application directory.";
      break;
    case office::err::kOutOfMemory:
      text =
          "An error by Windows memory manager has occurred.\r\n\r\nUnfortunately, the requested "
          "tasks probably require more RAM than available.  Perhaps you need to add RAM to this "
          "computer or otherwise somehow free up memory if you want to accomplish the requested "
          "procedure.";
      break;
    default:
      text = ui::ErrorText(number, description);
  }
  ui::MsgBox(GetHost(), text, ui::vbOKOnly | ui::vbCritical, ui::WarningTitle("CatalogUpdater"));
  // Each cleanup step is attempted on its own, so one that fails still leaves the main menu shown.
  office::ResumeNext next;
  if (number == office::err::kOutOfMemory) {
    // Word is made visible here: the teacher gets copies of the documents it holds.
    next([&] { shell::ShowCopiesToTeacher(program_, program_.WordApp()); });
  }
  next([&] { program_.frmPercentage.Unload(); });
  next([&] { Hide(); });
  next([&] { program_.frmUpdateCatalog.Unload(); });
  // The working screen goes too, or it would stay over the main menu.
  next([&] { program_.frmBackground->Hide(); });
  next([&] { program_.frmMain->Show(); });
}

}  // namespace maintenance
