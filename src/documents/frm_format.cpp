/*
 * Runs the Make Document window. It checks the typed name, then takes the folder, the header
 * choice and the version count. From these it drives a QuestionRequest through copying,
 * recalculation, keys, web copies and the optional question-set maker. Advanced settings come from
 * frmAdvanced, and the questions come from whichever picker bKnownCodes names. Files are built in
 * a staging folder beside the target and replace an earlier document's files only after
 * MakeDocument succeeds, which is also when the run is logged.
 */
#include "documents/frm_format.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "documents/frm_advanced.h"
#include "documents/frm_header.h"
#include "documents/frm_select_questions.h"
#include "documents/frm_user_list.h"
#include "documents/html_page.h"
#include "documents/request_context.h"
#include "documents/testbank_folders.h"
#include "generator/document_log.h"
#include "generator/document_names.h"
#include "generator/earlier_run.h"
#include "generator/failure_box.h"
#include "generator/question_request.h"
#include "packaging/web_ct_maker.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/staged_files.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "ui/dir_list_fallback.h"
#include "ui/title_banner.h"

namespace documents {

namespace fs = std::filesystem;
namespace word = office::word;

namespace {

// The versions box takes 0 to this number; 0 makes one document with the master's own numbers.
constexpr int kMostVersions = 8;
constexpr int kMostAlternates = 100;
constexpr const char* kInfoTitle = "For your information...";
constexpr const char* kNameTitle = "Give it a name...";

// Both sides are upper-cased, so a search for ".doc" also catches "Exam1.DOC".
bool ContainsNoCase(const std::string& text, const std::string& part) {
  return platform::ToUpper(text).find(platform::ToUpper(part)) != std::string::npos;
}

// The whole number the text holds from 1 to the most, or nullopt.
std::optional<int> WholeNumber(const std::string& text, int most) {
  // Only spaces are trimmed; any other non-digit, a sign or a decimal point included, rejects the
  // text.
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  int n = 0;
  for (std::size_t i = first; i <= last; ++i) {
    // Stopping as soon as n passes the limit means long digit strings cannot overflow; "99999999"
    // stops with n at 999.
    if (text[i] < '0' || text[i] > '9' || n > most) return std::nullopt;
    n = n * 10 + (text[i] - '0');
  }
  // Zero and values past the limit fail here: "  12 " gives 12, while "0" and "101" give nullopt.
  if (n < 1 || n > most) return std::nullopt;
  return n;
}

// The name of version v of the document: the master's own name for 0 or 1 versions.
std::string VersionName(const std::string& document_name, int versions, int v) {
  // With 2 or more versions each file gets its own name from VersionFileName; otherwise the single
  // file keeps the document's name.
  return versions >= 2 ? generator::VersionFileName(document_name, v) : document_name;
}

}  // namespace

frmFormat::frmFormat(ui::Host& host, shell::Program& program)
    : Form(host, "frmFormat"), program_(program) {
  SetBackColor(ui::kRoseBackground);
  SetCaption("Specify document name, number of versions, etc...");
  lblDocName.SetCaption(
      "Step 1.  Type the new document's name here.  For example, type   exam1   to create a file "
      "with name \"exam1.doc\"");
  Label1.SetCaption(
      "Step 2:  To change where the new document is saved, double-click to the new directory");
  lblHeading.SetCaption(
      "Step 3: Check whether you want to enter header information on your document now.");
  optHeader0.SetCaption("Yes");
  optHeader1.SetCaption(" No");
  lblVersion.SetCaption(
      "Step 4:  Indicate how many documents you want.  Each document automatically chooses new "
      "settings or numbers.");
  txtVersions.SetText("0");
  txtVersions.SetLocked(true);
  // The top is the largest number, so that the up arrow adds one; the bar reaches one step beyond
  // each limit, so that the messages have room to be asked for.
  VScrollVersions.SetMin(kMostVersions + 1);
  VScrollVersions.SetMax(-1);
  VScrollVersions.SetValue(0);
  lblInfo.SetCaption(
      " A selection of zero makes one document with exactly the same numbers or setting as the "
      "master document files.");
  cmdCancel.SetCaption("Cancel");
  cmdAdvanced.SetCaption("Advanced Settings ...");
  cmdMakeDoc.SetCaption("Make Document");

  optHeader0.OnClick([this] { optHeader_Click(0); });
  optHeader1.OnClick([this] { optHeader_Click(1); });
  VScrollVersions.OnChange([this] { VScrollVersions_Change(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });
  cmdAdvanced.OnClick([this] { cmdAdvanced_Click(); });
  cmdMakeDoc.OnClick([this] { cmdMakeDoc_Click(); });

  AddRow({&lblDocName});
  AddRow({&txtDocName});
  AddRow({&Label1});
  AddRow({&dirNewDoc});
  AddRow({&lblHeading, &optHeader0, &optHeader1});
  AddRow({&lblVersion, &txtVersions, &VScrollVersions});
  AddRow({&lblInfo});
  AddRow({&cmdCancel, &cmdAdvanced, &cmdMakeDoc});
}

void frmFormat::Form_Load() {
  // No header is the default, so the header window opens only when Yes is clicked.
  optHeader1.SetValue(true);
  ui::SetPathOrFallback(dirNewDoc, GetHost(), program_.sUserDocDir,
                        {program_.sDefaultDocDir, program_.sMyDocuments});
  // The advanced window's defaults are set here too, since Make Document reads its lists and
  // blank-line count even when that window was never opened.
  frmAdvanced& advanced = *program_.frmAdvanced;
  advanced.SetBlankLines(8);
  for (ui::ListBox* list : {&advanced.lstShowAtoE, &advanced.lstMakeQSet, &advanced.lstMakeHTML,
                            &advanced.lstWebPage}) {
    // A list that already holds two items is left alone, so loading this window again does not add
    // YES and NO twice.
    if (list->ListCount() == 2) continue;
    list->Clear();
    list->AddItem("YES");
    list->AddItem("NO");
  }
  // Selection comes after the lists are filled, since ResetLists selects only items a list already
  // holds.
  advanced.ResetLists();
}

void frmFormat::cmdAdvanced_Click() {
  Hide();
  program_.frmAdvanced->Show();
}

void frmFormat::cmdCancel_Click() {
  Hide();
  // The window unloads itself, then returns to whichever picker bKnownCodes names.
  program_.frmFormat.Unload();
  if (program_.bKnownCodes) {
    program_.frmUserList->Show();
  } else {
    program_.frmSelect_Questions_MF->Show();
  }
}

void frmFormat::optHeader_Click(int index) {
  // Only Yes, index 0, leaves for the header window; No changes nothing.
  if (index != 0) return;
  Hide();
  program_.frmHeader->Show();
}

void frmFormat::VScrollVersions_Change() {
  txtVersions.SetFocus();
  const int value = VScrollVersions.Value();
  // The bar reaches -1 and 9, so a value one beyond either limit arrives here, gets its message
  // and is pushed back to the nearest allowed value.
  if (value < 0) {
    ui::MsgBox(GetHost(), "This entry must equal or exceed zero!", ui::vbOKOnly, kInfoTitle);
    VScrollVersions.SetValue(0);
    return;
  }
  if (value > kMostVersions) {
    ui::MsgBox(GetHost(),
               std::string("Due to potential memory constraints the maximum number of versions "
                           "is limited to 8. If you need more please proceed with two steps: (1) "
                           "set the Advanced Setting \"") +
                   kSaveLinksCaption +
                   "\" to Yes, and (2) run Corvane several times and always select from the main "
                   "menu \"Recalculate Existing Documents\".  Make as many as you need (8 at a "
                   "time).",
               ui::vbOKOnly, kInfoTitle);
    VScrollVersions.SetValue(kMostVersions);
    return;
  }
  txtVersions.SetText(std::to_string(value));
}

int frmFormat::AskForAlternates() {
  const std::string prompt =
      "You checked YES to package content and create replicant files useful for question sets in "
      "a CMS such as Blackboard or WebCt.\r\n\r\nThis procedure assumes:\r\n   1) All questions "
      "requested on the current list use the same Part code such as \"FA\" \r\n   2) Each "
      "requested question and all its alternates will be saved in a MSWord file with filename "
      "equal to the question code. \r\n\r\nClick CANCEL to make nothing and return to this "
      "window.\r\n\r\nTo "
      "make the questionset file enter the number of desired question alternates and click OK. "
      "Warning: with Office2003 replication failure occurs at about 200 alternates - one "
      "question with 100 alternates is recommended.";
  // Keeps asking until the answer is empty, which returns 0 and ends the make, or is a whole
  // number from 1 to 100.
  for (;;) {
    const std::string answer = ui::InputBox(GetHost(), prompt, "You want this extra stuff?");
    if (answer.empty()) return 0;
    if (const std::optional<int> n = WholeNumber(answer, kMostAlternates)) return *n;
    ui::MsgBox(GetHost(), "The number of alternates must be a whole number from 1 to 100.",
               ui::vbOKOnly, kInfoTitle);
  }
}

bool frmFormat::MakeStudentPage(const std::string& folder) {
  const std::string title = ui::InputBox(
      GetHost(),
      "You have chosen to make an HTML web-page listing all questions on the list.  This "
      "web-page may be used by students to request documents containing numerically distinct "
      "practice problems.\r\n\r\nWhat title do you wish to show in the browser at the top of "
      "this web-page?",
      "What title fits?", "Select questions ");
  // Cancel (an empty answer) at the title or the name ends the make before the next prompt.
  if (title.empty()) return false;
  const std::string name = ui::InputBox(
      GetHost(),
      "What name should be assigned to this html file (to make exam1.html, for example, enter "
      "exam1)?",
      "What is the file reference containing this page?", txtDocName.Text() + "_QList");
  if (name.empty()) return false;
  // The instructions are stored in the program before the name is checked, so a refused name still
  // leaves them set; an empty answer here does not stop the page.
  program_.sWebPageInstructions =
      ui::InputBox(GetHost(),
                   "Type the instructions that you wish to print at the top of the "
                   "web-page.",
                   "Instructions for students...");
  // The name is checked only after all three prompts have been answered.
  if (!generator::IsPlainFileName(name)) {
    ui::MsgBox(GetHost(),
               "The web page's name \"" + name +
                   "\" cannot be a file name: leave out \\ / : * ? \" < > | and \"..\".",
               ui::vbOKOnly, kNameTitle);
    return false;
  }
  // The page is written into the folder passed in, which cmdMakeDoc_Click gives as the staging
  // folder.
  HTML page(program_);
  page.mkPage(title, name, "inet_get3", folder);
  return true;
}

void frmFormat::cmdMakeDoc_Click() {
  const std::string typed = txtDocName.Text();
  // A name made only of spaces counts as empty.
  if (typed.find_first_not_of(' ') == std::string::npos) {
    ui::MsgBox(GetHost(), "Please enter a valid document name for this file.", ui::vbOKOnly,
               kNameTitle);
    return;
  }
  if (ContainsNoCase(typed, ".doc")) {
    ui::MsgBox(GetHost(),
               "Please type the document's name without \".doc\": Corvane adds it to the name.",
               ui::vbOKOnly, kNameTitle);
    return;
  }
  if (!generator::IsPlainFileName(typed)) {
    ui::MsgBox(GetHost(),
               "A document name cannot hold \\ / : * ? \" < > | or \"..\".  Please type another "
               "name.",
               ui::vbOKOnly, kNameTitle);
    return;
  }
  // The pointer put back at the end is always the default one.
  const ui::MousePointer kept_pointer = ui::MousePointer::kDefault;
  // Declared outside the try so the catch can pass the staging details to FailureText.
  std::optional<generator::StagedRun> staged_run;
  try {
    generator::RequestContext context = RequestContextOf(program_);
    generator::QuestionRequest request(context);
    // Question-set mode starts off and is turned on only after a valid alternates count.
    request.webCTrequest(false);
    frmAdvanced& advanced = *program_.frmAdvanced;
    const std::string folder = dirNewDoc.Path();
    // This refusal and the cancels below return before the window hides, so it stays on screen for
    // another try.
    if (RefusedInTestBankFolder(folder)) return;
    if (Chosen(advanced.lstMakeQSet, "YES")) {
      const int alternates = AskForAlternates();
      if (alternates == 0) return;
      request.NumberOfAlternates(alternates);
      request.webCTrequest(true);
    }
    const std::string document_name = typed + ".doc";
    // The folder is stored before any file is made, so it stays chosen even if the run fails.
    program_.sUserDocDir = folder;
    const int versions = std::stoi(txtVersions.Text());
    // The earlier document's files go whatever the number of versions now, so that no version or
    // web copy of it is left beside the new ones.
    const std::vector<std::string> earlier = generator::EarlierRunFiles(folder, document_name);
    if (!earlier.empty()) {
      std::string prompt =
          "A document with that filename already exists.  Choose:\r\n\r\n  YES - make the new "
          "document and replace the old one\r\n   NO - choose another name for the new "
          "document.\r\n\r\nYES replaces these files:";
      for (const std::string& file : earlier) prompt += "\r\n     " + file;
      // NO returns with nothing made; with YES the run goes on, and the listed files are replaced
      // only if it succeeds.
      if (ui::MsgBox(GetHost(), prompt, ui::vbYesNo, "Document name already in use...") ==
          ui::vbNo) {
        return;
      }
    }
    Hide();
    program_.frmBackground->Show();
    generator::ReportProgress(context, "Organizing request for " + typed + "......", 5);
    program_.frmPercentage->Show();
    // The questions come from the picker the user came through, as bKnownCodes records.
    const ui::ListBox& selected = program_.bKnownCodes
                                      ? program_.frmUserList->ListSelectedQuestions
                                      : program_.frmSelect_Questions_MF->ListSelectedQuestions;
    // The run writes into a hidden folder beside the documents; its files replace the earlier
    // document's only once all of them are made, so a failed or cancelled run leaves those as
    // they were.
    platform::StagedFiles staged(folder);
    // made_in, the folder of the staged document, is the output path for every file of this run.
    const std::string made_in = fs::path(staged.PathOf(document_name)).parent_path().string();
    staged_run = generator::StagedRun{document_name, made_in, folder};
    context.staged_run = staged_run;
    // Cancelling a web-page prompt or a refused page name ends the make: the progress windows are
    // put away and this window is shown again.
    if (Chosen(advanced.lstMakeHTML, "YES") && !MakeStudentPage(made_in)) {
      program_.frmPercentage.Unload();
      program_.frmBackground->Hide();
      Show();
      return;
    }
    GetHost().SetMousePointer(ui::MousePointer::kHourglass);
    // The request gets one fewer than the number shown, so 8 blank lines become 7.
    request.LinesBetweenQuestions(advanced.BlankLines() - 1);
    request.ShowProgress(true);
    request.NumberOfVersions(versions);
    request.CloseFiles(true);
    request.NewFileName(document_name);
    request.NewFilePath(made_in + "/");
    request.PromptUser(program_.bKnownCodes);
    // Links are saved unless No is selected in the advanced window.
    request.SaveLinks(!advanced.optSaveNo.Value());
    program_.frmPercentage->Show();
    const int n = selected.ListCount();
    for (int k = 1; k <= n; ++k) {
      request.QCodeList().Add(selected.List(k - 1));
      // Progress climbs from 30 towards 100 without reaching it; with 4 questions it goes 44, 58,
      // 72, 86.
      generator::ReportProgress(context, "Organizing question list for " + document_name + "......",
                                30.0 + 70.0 * k / (n + 1));
    }
    const bool made = MakeDocument(context, request, document_name, made_in, versions);
    if (made) {
      // Only a finished run hands the earlier files to ReplaceEarlierRun and appends to the
      // document log.
      generator::ReplaceEarlierRun(staged, made_in, folder, earlier);
      generator::AppendDocumentLog(folder, document_name, request.PlacedQuestions(),
                                   request.OmissionLines());
    }
    program_.frmPercentage.Unload();
    GetHost().SetMousePointer(kept_pointer);
    program_.frmBackground->Hide();
    // After success the name and version count are cleared, and both this window and the by-part
    // window are unloaded; a failed make keeps them for another try.
    if (made) {
      txtDocName.SetText("");
      VScrollVersions.SetValue(0);
      txtVersions.SetText("0");
      program_.frmFormat.Unload();
      program_.frmSelect_Questions_MF.Unload();
    }
    program_.frmMain->Show();
  } catch (const office::Error& e) {
    std::string text;
    // Errors 5, 9 and 5174 get fixed texts; any other goes to FailureText together with the
    // staging details.
    switch (e.Number()) {
      case 5:
        text = "Improper call to instr() ; check field links";
        break;
      case 9:
        text =
            "The required Excel add-in with name Analysis-Pak is\r\n  probably not available on "
            "the hard disk.\r\n\r\nYou must run the Microsoft Office set-up from the \r\n  "
            "original Office CD.  Select Install New Components\r\n  click on Excel, click on "
            "Add-ins, and check the box \r\n  for Analysis-pak.  Install it to the hard "
            "disk.\r\n\r\nSee the Office documentation for more information.\r\n\r\nWithout "
            "analysis-pak you can use Corvane to copy questions\r\n   but you cannot recalculate "
            "numbers.";
        break;
      case 5174:
        text =
            "Cannot find the questionfile. Please make sure this file is in the application "
            "directory.";
        break;
      default:
        text = generator::FailureText(e.Number(), e.Description(), staged_run);
    }
    ui::MsgBox(GetHost(), text, ui::vbCritical, ui::WarningTitle("frmFormat"));
    // The cleanup steps are handed to next one after another, and question-set mode is switched
    // off between them so it does not stay on after a failure.
    office::ResumeNext next;
    next([&] { program_.frmPercentage.Unload(); });
    next([&] { program_.frmBackground->Hide(); });
    next([&] { GetHost().SetMousePointer(kept_pointer); });
    program_.bWebCTMode = false;
    next([&] { program_.frmMain->Show(); });
  }
}

bool frmFormat::MakeDocument(generator::RequestContext& context,
                             generator::QuestionRequest& request, const std::string& document_name,
                             const std::string& folder, int versions) {
  // The return code is checked after copying and again after recalculating; "Wrong" anywhere in
  // it, in any case, makes the make count as failed.
  request.FindAndCopy(request, program_.oTestBank);
  if (ContainsNoCase(request.ReturnCode(), "Wrong")) return false;
  const std::string master = platform::JoinPath(folder, document_name);
  // Header and choice-hiding are applied to the master before any version is recalculated from it.
  FinishMaster(master, document_name);
  if (versions > 0) {
    generator::ReportProgress(context, "Preparing to recalculate  " + document_name + "......", 5);
    program_.frmPercentage->Show();
    request.RecalcNewDoc(request, program_.oTestBank);
    if (ContainsNoCase(request.ReturnCode(), "Wrong")) return false;
  }
  frmAdvanced& advanced = *program_.frmAdvanced;
  // Zero versions still gives one pass, so the single document also gets its key and web copy.
  const int last = versions == 0 ? 1 : versions;
  for (int v = 1; v <= last; ++v) {
    request.NewFileName(VersionName(document_name, versions, v));
    if (Chosen(advanced.lstShowAtoE, "YES")) request.MakeKey(request);
    if (Chosen(advanced.lstWebPage, "YES")) request.SaveDocAsHtm(request);
  }
  // With 2 or more versions the master is deleted only once every version file exists; with one
  // version its file has the master's name, so it stays.
  if (versions > 1) {
    bool all_there = true;
    for (int v = 1; v <= versions; ++v) {
      all_there = all_there &&
                  fs::exists(platform::JoinPath(folder, VersionName(document_name, versions, v)));
    }
    if (all_there) fs::remove(master);
  }
  // The maker keeps question-set mode on only while it runs.
  return !request.webCTrequest() || packaging::webCTmaker(context, request, program_.oTestBank);
}

bool frmFormat::RefusedInTestBankFolder(const std::string& folder) {
  // A folder inside any testbank title's folder is refused, and the message names that title's
  // folder.
  const std::optional<std::string> testbank = FolderHolding(folder, TestBankFolders(program_));
  if (!testbank) return false;
  ui::MsgBox(GetHost(),
             "The folder\r\n" + folder + "\r\nis in the folder of a testbank title:\r\n" +
                 *testbank +
                 "\r\n\r\nNothing is written into a testbank folder. Choose another folder "
                 "for the new document, such as your documents folder.",
             ui::vbOKOnly | ui::vbExclamation, "A testbank folder");
  return true;
}

void frmFormat::FinishMaster(const std::string& path, const std::string& document_name) {
  word::Application& wd = program_.WordApp();
  generator::RequestContext context = RequestContextOf(program_);
  const std::string header_caption = "Adding header to " + document_name + "......";
  // Records whether the header step already opened the document, so it is opened only once.
  bool open = false;
  // Yes types two tab-split lines in bold 14 point, with the right column aligned at 465, then the
  // instruction line in 12 point, at the selection's place in the opened document.
  if (optHeader0.Value()) {
    wd.Documents().Open(path);
    open = true;
    wd.Options().AllowFastSave(true).UpdateLinksAtOpen(false).UpdateLinksAtPrint(false);
    wd.ActiveWindow().View().ShowFieldCodes(false).ShowHiddenText(true);
    generator::ReportProgress(context, header_caption, 30);
    frmHeader& header = *program_.frmHeader;
    word::Selection sel = wd.Selection();
    sel.Font().Hidden(false).Italic(false).Size(14).Bold(true);
    sel.ParagraphFormat().TabStops().ClearAll();
    sel.ParagraphFormat().TabStops().Add(465, word::TabAlignment::kRight);
    sel.ParagraphFormat().Alignment(0);
    sel.TypeText(header.txtFL.Text() + "\t" + header.txtFR.Text());
    sel.TypeParagraph();
    sel.TypeText(header.txtSL.Text() + "\t" + header.txtSR.Text());
    sel.TypeParagraph();
    sel.Font().Size(12);
    sel.TypeText(header.txtInstruction.Text());
    sel.TypeParagraph();
    sel.Font().Bold(false);
  }
  // This progress step is reported whether or not a header was added.
  generator::ReportProgress(context, header_caption, 30);
  if (!open) wd.Documents().Open(path);
  word::Selection sel = wd.Selection();
  // The KEY line is typed hidden, bold and in Arial after any header; hiding is turned off again
  // for whatever is typed next.
  sel.Font().Name("Arial").Size(12).Italic(false).Bold(true).Hidden(true);
  sel.TypeText(" KEYKEYKEYKEYKEYKEYKEYKEYKEYKEYKEYKEYKEYKEYKEYKEYKEY");
  sel.TypeParagraph();
  sel.Font().Hidden(false).Bold(false);
  generator::ReportProgress(context, "Saving master copy of  " + document_name + "......", 90);
  // With NO for showing the choices, each "/\" match is extended down one paragraph and hidden;
  // collapsing to the end makes the next search start after it.
  if (Chosen(program_.frmAdvanced->lstShowAtoE, "NO")) {
    sel.HomeKey(word::Unit::kStory);
    sel.Find().ClearFormatting();
    word::FindExecuteArgs args;
    args.find_text = "/\\";
    args.forward = true;
    while (sel.Find().Execute(args)) {
      sel.MoveDown(word::Unit::kParagraph, 1, word::Movement::kExtend);
      sel.Font().Hidden(true);
      sel.Collapse(word::CollapseDirection::kEnd);
    }
  }
  // The master is saved as it is closed.
  wd.ActiveDocument().Close(word::SaveOptions::kSaveChanges);
  program_.frmPercentage->Hide();
}

}  // namespace documents
