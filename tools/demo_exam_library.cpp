// Writes the demo exam library: each version's document is assembled from the title's testbank
// documents exactly as the master of a new document is (numbered questions, their bookmarked
// passages with the LINK fields, set-up passages before their families), with the links kept so
// that the recalculation of library exams draws new numbers into it.
#include "demo_exam_library.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>

#include "demo_content.h"
#include "generator/document_log.h"
#include "generator/question_request.h"
#include "office/word/object_model/word.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "testbank/test_bank_collection.h"
#include "ui/form.h"
#include "ui/form_slot.h"
#include "ui/host.h"
#include "ui/shared_windows.h"

namespace tools {

namespace {

namespace word = office::word;

// The blank lines after each question: those of the Make Document dialog's default (8 less 1).
constexpr int kLinesBetweenQuestions = 7;

// The questions on every version, and those that each version adds: each of the latter stands on
// two versions. The teacher's own questions are left out of a prepared exam.
const std::set<std::string>& CommonCodes() {
  static const std::set<std::string> codes = {
      "FV01",   "FV03",   "FV05", "PV01", "PV03", "PV05", "AN01", "AN02",   "AN04",   "AN05am",
      "AN05bm", "AN05cm", "BD01", "BD02", "BD04", "CB01", "CB03", "CB05am", "CB05bm", "CB05cm"};
  return codes;
}
const std::vector<std::set<std::string>>& VersionCodes() {
  static const std::vector<std::set<std::string>> codes = {
      {"FV02", "FV04", "FV06", "PV02", "PV04"},
      {"PV06", "AN03", "BD03", "CB02", "CB04"},
      {"FV02", "FV06", "PV04", "AN03", "CB02"},
      {"FV04", "PV02", "PV06", "BD03", "CB04"},
  };
  return codes;
}

// The assembly step runs without a teacher: nothing is shown, and a box it would show means the
// library cannot be made.
class UnattendedHost : public ui::Host {
 public:
  void ShowForm(ui::Form&, bool) override {}
  void HideForm(ui::Form&) override {}
  void FormUnloaded(ui::Form&) override {}
  void FormDestroyed(ui::Form&) override {}
  void RefreshForm(ui::Form&) override {}
  void FocusControl(ui::Form&, ui::Control&) override {}
  ui::MsgBoxResult ShowMessageBox(const std::string& prompt, int, const std::string&) override {
    throw office::Error(office::err::kInvalidCall,
                        "The exam library's assembly stopped: " + prompt);
  }
  std::string ShowInputBox(const std::string& prompt, const std::string&,
                           const std::string&) override {
    throw office::Error(office::err::kInvalidCall, "The exam library's assembly asked: " + prompt);
  }
  void SetMousePointer(ui::MousePointer) override {}
  void EndProgram() override {}
  bool AnyFormShown() const override { return false; }
};

// Assembles one version's document in the folder, checks that every question is in it and ends it
// with the exam's parameters, hidden.
void AssembleVersion(generator::RequestContext& context, const testbank::TestBankCollection& bank,
                     const std::string& folder, const std::string& name,
                     const std::vector<std::string>& codes) {
  generator::QuestionRequest request(context);
  request.LinesBetweenQuestions(kLinesBetweenQuestions);
  request.NumberOfVersions(1);
  request.CloseFiles(true);
  request.SaveLinks(true);
  request.NewFileName(name);
  request.NewFilePath(folder + "/");
  for (const std::string& code : codes) request.QCodeList().Add(code);
  generator::FindAndCopy(context, request, bank);
  if (!request.ReturnCode().empty()) {
    throw office::Error(office::err::kInvalidCall,
                        "Cannot assemble " + name + ": " + request.ReturnCode());
  }
  word::Application app;
  word::Document doc = app.Documents().Open(platform::JoinPath(folder, name));
  for (const std::string& code : codes) {
    if (!doc.Bookmarks().Exists(code)) {
      doc.Close(word::SaveOptions::kDoNotSaveChanges);
      throw office::Error(office::err::kInvalidCall, name + " lacks the question " + code + ".");
    }
  }
  const long end = doc.Content().End() - 1;
  word::Range parameters = doc.Range(end, end);
  parameters.InsertAfter(std::string("\r") + kDemoExamParameters);
  parameters.Font().Hidden(true);
  doc.Close(word::SaveOptions::kSaveChanges);
}

}  // namespace

std::string DemoExamListFile() {
  return std::string(kDemoExamPrefix) + "_Report" + std::to_string(kDemoExamVersions) + ".txt";
}

std::string DemoExamDocument(int version) {
  return std::string(kDemoExamPrefix) + "_Ver" + std::to_string(version) + ".doc";
}

std::vector<std::vector<std::string>> DemoExamVersionCodes() {
  std::vector<std::vector<std::string>> versions(VersionCodes().size());
  for (const DemoDocument& doc : DemoDocuments()) {
    for (const DemoPart& part : doc.parts) {
      for (const DemoQuestion& q : part.questions) {
        for (std::size_t k = 0; k < versions.size(); ++k) {
          if (CommonCodes().contains(q.code) || VersionCodes()[k].contains(q.code)) {
            versions[k].push_back(q.code);
          }
        }
      }
    }
  }
  return versions;
}

std::vector<std::string> DemoExamListLines(const std::vector<std::vector<std::string>>& versions) {
  std::vector<std::string> lines = {
      "# " + DemoTitleNames().title + " exam library: " + kDemoExamPrefix + ", " +
      std::to_string(versions.size()) + " versions of " +
      std::to_string(versions.empty() ? 0 : versions.front().size()) + " questions"};
  const std::time_t now = std::time(nullptr);
  for (std::size_t k = 0; k < versions.size(); ++k) {
    std::vector<generator::PlacedQuestion> questions;
    for (const std::string& code : versions[k]) {
      questions.push_back({static_cast<long>(questions.size()) + 1, code});
    }
    const std::vector<std::string> block =
        generator::DocumentLogBlock(DemoExamDocument(static_cast<int>(k) + 1), questions, now);
    lines.insert(lines.end(), block.begin(), block.end());
  }
  return lines;
}

void WriteDemoExamLibrary(const std::string& data_folder) {
  const DemoTitleNames names;
  testbank::TestBankCollection bank;
  bank.TestBankDir(platform::JoinPath(data_folder, names.folder));
  bank.IniFileName(names.settings_file);
  bank.LoadIniData();
  const std::string library = platform::JoinPath(bank.TestBankDir(), kExamLibraryFolderName);
  std::error_code ec;
  std::filesystem::create_directories(library, ec);
  if (ec)
    throw office::Error(office::err::kPathNotFound, "Cannot make the folder " + library + ".");

  UnattendedHost host;
  ui::FormSlot<ui::frmPercentage> progress(
      [&] { return std::make_unique<ui::frmPercentage>(host); });
  ui::FormSlot<ui::frmBackground> background(
      [&] { return std::make_unique<ui::frmBackground>(host, std::string()); });
  word::Application app;
  bool web_ct_mode = false;
  generator::RequestContext context{
      .host = host,
      .frmPercentage = progress,
      .frmBackground = background,
      .word_global = [&app] { return &app; },
      .start_word = {},
      .start_excel = {},
      .show_word = {},
      .show_excel = {},
      .sAppDataDir = data_folder,
      .sTestBankWorkbook = names.workbook,
      .bWebCTMode = web_ct_mode,
  };
  const std::vector<std::vector<std::string>> versions = DemoExamVersionCodes();
  for (std::size_t k = 0; k < versions.size(); ++k) {
    AssembleVersion(context, bank, library, DemoExamDocument(static_cast<int>(k) + 1), versions[k]);
  }
  platform::WriteTextLines(platform::JoinPath(library, DemoExamListFile()),
                           DemoExamListLines(versions));
}

}  // namespace tools
