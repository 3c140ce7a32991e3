/*
 * Sets up the program for the request tests and closes it afterwards. The constructor points the
 * program's folders at a temporary directory, copies the shipped files in, writes and loads the
 * demo title, fixes Excel's random seed, swaps the launcher for a recorder, starts Word and builds
 * the request context from the program. Request fills a QuestionRequest the way the dialog does,
 * and Make runs FindAndCopy and then RecalcNewDoc. The other helpers edit bank documents and the
 * workbook through the office object models. The free functions read LINK fields and paragraphs
 * back out of written documents.
 */
#include "request_fixture.h"

#include <filesystem>

#include "demo_title.h"
#include "demo_workbook.h"
#include "documents/request_context.h"
#include "office/excel/object_model/application.h"
#include "office/word/model/field_code.h"
#include "platform/case_folding.h"
#include "platform/paths.h"
#include "shell/title_loading.h"

namespace generator::testing {

namespace fs = std::filesystem;

void RecordingHost::RefreshForm(ui::Form& form) {
  // The base host handles the repaint first; the step is recorded only if its caption and bar
  // value pair differs from the last recorded pair, and on_step fires only for such new steps.
  ScriptedHost::RefreshForm(form);
  // A repaint of what the window already showed is no new step.
  if (auto* bar = dynamic_cast<ui::frmPercentage*>(&form)) {
    const std::pair<std::string, double> step(bar->Caption(), bar->PBarMakeDoc.Value());
    if (progress.empty() || progress.back() != step) {
      progress.push_back(step);
      if (on_step) on_step(step.first);
    }
  }
}

std::vector<std::string> RecordingHost::Captions() const {
  std::vector<std::string> out;
  for (const auto& [caption, value] : progress) out.push_back(caption);
  return out;
}

RequestTest::RequestTest() {
  program.SetProgramFolders(temp.Path());
  fs::create_directories(program.sDefaultDocDir);
  // The loader workbook and Excel settings are copied so the run finds them in the data folder.
  for (const char* shipped : {"addin_loader.xls", "ExcelSettings.txt"}) {
    fs::copy_file(platform::JoinPath(CORVANE_SHIPPED_DATA, shipped),
                  platform::JoinPath(program.sAppDataDir, shipped));
  }
  tools::WriteDemoTitle(program.sAppDataDir);
  // Reads the last title used before loading its test bank, so LoadTestBank sees the demo title
  // written just above.
  shell::ReadLastTitleUsed(program);
  shell::LoadTestBank(program);
  program.sUserDocDir = program.sDefaultDocDir;
  // A fixed seed makes the workbook's random draws repeat from run to run.
  program.excel_random_seed = 20261214;
  // Records each path the program would open and reports success, so nothing outside the test is
  // launched.
  program.launcher = [this](const std::string& path) {
    launched.push_back(path);
    return true;
  };
  program.wdApp = program.StartWord();
  // The context is built from the program last, after wdApp exists.
  context = std::make_unique<RequestContext>(documents::RequestContextOf(program));
}

RequestTest::~RequestTest() {
  // Word is quit without saving, so nothing left open is written back to the temporary folder.
  if (program.wdApp) program.wdApp->Quit(word::SaveOptions::kDoNotSaveChanges);
}

std::unique_ptr<QuestionRequest> RequestTest::Request(const RequestSettings& s) {
  auto request = std::make_unique<QuestionRequest>(*context);
  request->webCTrequest(s.web_ct);
  request->LinesBetweenQuestions(s.lines);
  request->ShowProgress(true);
  request->NumberOfVersions(s.versions);
  request->CloseFiles(true);
  request->NewFileName(s.name);
  request->NewFilePath(program.sUserDocDir + "/");
  request->PromptUser(s.prompt);
  request->SaveLinks(s.save_links);
  // Codes are added in the order given, which the tests treat as the question numbering.
  for (const std::string& code : s.codes) request->QCodeList().Add(code);
  return request;
}

std::unique_ptr<QuestionRequest> RequestTest::Make(const RequestSettings& s) {
  auto request = Request(s);
  request->FindAndCopy(*request, program.oTestBank);
  // Assembly must succeed before any recalculation. With versions at 0, only the master is made.
  EXPECT_EQ(request->ReturnCode(), "");
  if (s.versions > 0) request->RecalcNewDoc(*request, program.oTestBank);
  return request;
}

std::string RequestTest::DocPath(const std::string& name) const {
  return platform::JoinPath(program.sUserDocDir, name);
}

bool RequestTest::Exists(const std::string& name) const {
  return fs::exists(DocPath(name));
}

word::Document RequestTest::Open(const std::string& name) {
  return Word().Documents().Open(DocPath(name));
}

std::string RequestTest::BankFile(const std::string& name) const {
  return platform::JoinPath(program.sTestBankDir, name);
}

void RequestTest::SetDemoFormula(const std::string& code, const std::string& label,
                                 const std::string& formula) {
  // Fills an in-memory demo book only to find the sheet and cell of the code's label. The file is
  // then edited through Excel.
  office::excel::CalcEngine engine;
  office::excel::Book book(engine);
  const tools::DemoCellRef ref = tools::FillDemoWorkbook(book).At(code, label);
  office::excel::Application xl;
  office::excel::Workbook wb = xl.Workbooks().Open(BankFile(program.sTestBankWorkbook));
  // The found position is zero-based while Cells is one-based, so a cell at row 0, column 1 is
  // written through Cells(1, 2).
  wb.Worksheets().Item(ref.sheet).Cells(ref.at.row + 1, ref.at.col + 1).Formula(formula);
  wb.Save();
  wb.Close(false);
}

void RequestTest::SetWorkbookFormula(const std::string& sheet, const std::string& address,
                                     const std::string& formula) {
  office::excel::Application xl;
  office::excel::Workbook wb = xl.Workbooks().Open(BankFile(program.sTestBankWorkbook));
  wb.Worksheets().Item(sheet).Range(address).Formula(formula);
  wb.Save();
  wb.Close(false);
}

void RequestTest::EditBankDocument(const std::string& file,
                                   const std::function<void(word::Document&)>& edit) {
  word::Document doc = Word().Documents().Open(BankFile(file));
  edit(doc);
  doc.Close(word::SaveOptions::kSaveChanges);
}

void RequestTest::CopyDocument(const std::string& document) {
  word::Document source = Word().Documents().Open(document);
  source.Content().Select();
  Word().Selection().Copy();
  source.Close();
}

void RequestTest::PasteIntoQuestion(const std::string& file, const std::string& code,
                                    const std::string& document) {
  EditBankDocument(file, [&](word::Document& bank) {
    CopyDocument(document);
    bank.Activate();
    // Before the question's closing line, which names the worksheet its numbers come from.
    const word::Range question = bank.Bookmarks().Item(code).Range();
    // Takes the last occurrence of "xlAddress" in the question, offset from the question's start,
    // so the paste lands right before the closing line.
    const long at = question.Start() + static_cast<long>(question.Text().rfind("xlAddress"));
    bank.Range(at, at).Select();
    Word().Selection().Paste();
  });
}

void RequestTest::AddLink(word::Document& doc, const std::string& bookmark,
                          const std::string& item) {
  // One character before the bookmark's end, so the field lies inside the bookmarked range.
  const long at = doc.Bookmarks().Item(bookmark).End() - 1;
  doc.Fields().Add(doc.Range(at, at), office::word::field_type::kLink,
                   tools::DemoLinkCode(BankFile(program.sTestBankWorkbook), item));
}

std::string RequestTest::DemoItem(const std::string& code, const std::string& label) const {
  office::excel::CalcEngine engine;
  office::excel::Book book(engine);
  return tools::FillDemoWorkbook(book).At(code, label).Item();
}

std::string ResultOfLinkTo(word::Document& doc, const std::string& item,
                           const std::string& bookmark) {
  const word::Fields fields =
      bookmark.empty() ? doc.Fields() : doc.Bookmarks().Item(bookmark).Range().Fields();
  for (word::Field field : fields) {
    if (field.Code().Text().find("\"" + item + "\"") != std::string::npos) {
      return field.Result().Text();
    }
  }
  return "";
}

std::string ParagraphBefore(word::Document& doc, long position) {
  const std::string text = doc.Range(0, position).Text();
  // Drops one trailing paragraph mark and keeps the text after the last remaining mark, so
  // "a\rbc\r" gives "bc".
  std::string body = text.ends_with('\r') ? text.substr(0, text.size() - 1) : text;
  const std::size_t mark = body.rfind('\r');
  return mark == std::string::npos ? body : body.substr(mark + 1);
}

namespace {
// Fields whose code's first word is the keyword.
long CountFields(word::Document& doc, const std::string& keyword) {
  long n = 0;
  for (word::Field field : doc.Fields()) {
    // Lowercases the code and skips its leading spaces before comparing; "link " keeps its space,
    // so only the LINK keyword itself matches.
    const std::string code = platform::AsciiLower(field.Code().Text());
    const std::size_t first = code.find_first_not_of(' ');
    if (first != std::string::npos && code.compare(first, keyword.size(), keyword) == 0) ++n;
  }
  return n;
}
}  // namespace

long LinkCount(word::Document& doc) {
  return CountFields(doc, "link ");
}

long HyperlinkCount(word::Document& doc) {
  return CountFields(doc, "hyperlink");
}

}  // namespace generator::testing
