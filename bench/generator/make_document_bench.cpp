// Make Document as the teacher runs it, through the windows: 30 typed codes of the demo title
// (every set-up family among them), 20 versions, each keyed and saved as a web copy, the document
// log and the master's removal. The program is started from the main menu on a data folder in a
// HOME of the benchmark's own.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo_title.h"
#include "documents/document_windows.h"
#include "documents/frm_advanced.h"
#include "documents/frm_choose_method.h"
#include "documents/frm_format.h"
#include "documents/frm_user_list.h"
#include "platform/paths.h"
#include "shell/frm_main.h"
#include "shell/program.h"
#include "ui/testing/scripted_host.h"

namespace {

namespace fs = std::filesystem;

constexpr int kVersions = 20;
const std::vector<std::string> kCodes = {
    "TQ01",   "TQ02", "FV01", "FV02", "FV03", "FV04", "FV05", "FV06",   "PV01",   "PV02",
    "PV03",   "PV04", "PV05", "PV06", "AN01", "AN02", "AN03", "AN04",   "AN05am", "AN05bm",
    "AN05cm", "BD01", "BD02", "BD03", "BD04", "CB01", "CB02", "CB05am", "CB05bm", "CB05cm"};

class StartedProgram {
 public:
  StartedProgram() {
    char pattern[] = "/tmp/make_document_bench.XXXXXX";
    home_ = mkdtemp(pattern);
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
    const std::string data = platform::JoinPath(platform::DocumentsFolder(), "Corvane");
    fs::create_directories(platform::JoinPath(data, "UserDocuments"));
    for (const char* shipped : {"addin_loader.xls", "ExcelSettings.txt"}) {
      fs::copy_file(platform::JoinPath(CORVANE_SHIPPED_DATA, shipped),
                    platform::JoinPath(data, shipped));
    }
    tools::WriteDemoTitle(data);
    documents::ConnectWindows(program);
    program.excel_random_seed = 1;
    program.frmMain->Show();
    program.frmMain->cmdSelect_MasterFile.Click();
    program.frmChooseMethod->cmdKnowCodes.Click();
    for (const std::string& code : kCodes) {
      program.frmUserList->txtQCodeToAdd.SetText(code);
      program.frmUserList->cmdQCodeAdd.Click();
    }
  }
  ~StartedProgram() {
    if (program.wdApp) program.wdApp->Quit(office::word::SaveOptions::kDoNotSaveChanges);
    std::error_code ec;
    fs::remove_all(home_, ec);
  }

  // From the typed list to the finished versions: the dialog filled and Make Document clicked.
  // The dialog's spinner stops at 8; the number is put in its box as the driver reads it.
  bool MakeDocument() {
    program.frmUserList->cmdNext.Click();
    documents::frmFormat& format = *program.frmFormat;
    format.txtDocName.SetText("exam1");
    format.txtVersions.SetText(std::to_string(kVersions));
    program.frmAdvanced->lstWebPage.SetListIndex(0);
    format.cmdMakeDoc.Click();
    return host.Boxes().empty() &&
           fs::exists(platform::JoinPath(program.sUserDocDir, "exam1_Ver20.htm"));
  }

  ui::testing::ScriptedHost host;
  shell::Program program{host};

 private:
  std::string home_;
};

void MakeDocument(benchmark::State& state) {
  StartedProgram started;
  for (auto _ : state) {
    if (!started.MakeDocument()) state.SkipWithError("the versions were not made");
    state.PauseTiming();
    // The next round replaces the files without being asked.
    for (const auto& file : fs::directory_iterator(started.program.sUserDocDir)) {
      fs::remove(file.path());
    }
    state.ResumeTiming();
  }
}
BENCHMARK(MakeDocument)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
