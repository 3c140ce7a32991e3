// Make Document as the teacher runs it, through the windows: 30 typed codes of the demo title
// (every set-up family among them), 20 versions, each keyed and saved as a web copy, the document
// log and the master's removal. The program is started from the main menu on a data folder in a
// HOME of the benchmark's own.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "demo_program.h"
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

class StartedProgram {
 public:
  StartedProgram() {
    setenv("HOME", home_.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_.Path() + "/.config").c_str(), 1);
    const std::string data = platform::JoinPath(platform::DocumentsFolder(), "Corvane");
    fs::create_directories(platform::JoinPath(data, "UserDocuments"));
    bench_demo::LayDemoData(data);
    documents::ConnectWindows(program);
    program.excel_random_seed = 1;
    program.frmMain->Show();
    program.frmMain->cmdSelect_MasterFile.Click();
    program.frmChooseMethod->cmdKnowCodes.Click();
    for (const std::string& code : bench_demo::kDemoCodes) {
      program.frmUserList->txtQCodeToAdd.SetText(code);
      program.frmUserList->cmdQCodeAdd.Click();
    }
  }
  ~StartedProgram() {
    if (program.wdApp) program.wdApp->Quit(office::word::SaveOptions::kDoNotSaveChanges);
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
  bench_demo::ScratchFolder home_{"make_document_bench"};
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
