// The demo title as the document benchmarks lay it: the codes they request, a data folder holding
// the title, and the program on a data folder of its own with the title loaded.
#include "demo_program.h"

#include <filesystem>

#include "demo_title.h"
#include "documents/request_context.h"
#include "platform/paths.h"
#include "shell/title_loading.h"

namespace bench_demo {

const std::vector<std::string> kDemoCodes = {
    "TQ01",   "TQ02", "FV01", "FV02", "FV03", "FV04", "FV05", "FV06",   "PV01",   "PV02",
    "PV03",   "PV04", "PV05", "PV06", "AN01", "AN02", "AN03", "AN04",   "AN05am", "AN05bm",
    "AN05cm", "BD01", "BD02", "BD03", "BD04", "CB01", "CB02", "CB05am", "CB05bm", "CB05cm"};

void LayDemoData(const std::string& data_folder) {
  for (const char* shipped : {"addin_loader.xls", "ExcelSettings.txt"}) {
    std::filesystem::copy_file(platform::JoinPath(CORVANE_SHIPPED_DATA, shipped),
                               platform::JoinPath(data_folder, shipped));
  }
  tools::WriteDemoTitle(data_folder);
}

DemoProgram::DemoProgram(const std::string& folder_name) : DemoProgram(folder_name, host) {}

DemoProgram::DemoProgram(const std::string& folder_name, ui::Host& shown_on)
    : program(shown_on), folder(folder_name) {
  program.SetProgramFolders(folder.Path());
  std::filesystem::create_directories(program.sDefaultDocDir);
  LayDemoData(program.sAppDataDir);
  shell::ReadLastTitleUsed(program);
  shell::LoadTestBank(program);
  program.sUserDocDir = program.sDefaultDocDir;
  program.excel_random_seed = 1;
  program.wdApp = program.StartWord();
  context = std::make_unique<generator::RequestContext>(documents::RequestContextOf(program));
}

DemoProgram::~DemoProgram() {
  program.wdApp.reset();
}

std::unique_ptr<generator::QuestionRequest> DemoProgram::Request() {
  auto request = std::make_unique<generator::QuestionRequest>(*context);
  request->LinesBetweenQuestions(1);
  request->ShowProgress(true);
  request->CloseFiles(true);
  request->NewFileName("exam1.doc");
  request->NewFilePath(program.sUserDocDir + "/");
  for (const std::string& code : kDemoCodes) request->QCodeList().Add(code);
  return request;
}

}  // namespace bench_demo
