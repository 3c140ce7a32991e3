// The demo title as the document benchmarks lay it: the codes they request, a data folder holding
// the title, and the program on a data folder of its own with the title loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "generator/question_request.h"
#include "generator/request_context.h"
#include "scratch_folder.h"
#include "shell/program.h"
#include "ui/testing/scripted_host.h"

namespace bench_demo {

// 30 question codes of the demo title, every set-up family among them.
extern const std::vector<std::string> kDemoCodes;

// Copies the shipped files the spreadsheet side reads into data_folder and writes the demo title
// there.
void LayDemoData(const std::string& data_folder);

// The program on a data folder of its own holding the demo title: the title read as the last one
// used, its testbank loaded, Word started and a request context made on it.
class DemoProgram {
 public:
  // folder_name names the data folder under /tmp. The program runs on the scripted host, or on
  // shown_on when one is given (the Qt host, so that its windows are drawn as the program's are).
  explicit DemoProgram(const std::string& folder_name);
  DemoProgram(const std::string& folder_name, ui::Host& shown_on);
  ~DemoProgram();
  DemoProgram(const DemoProgram&) = delete;
  DemoProgram& operator=(const DemoProgram&) = delete;

  // A request for kDemoCodes into "exam1.doc" of the documents folder, a line between questions,
  // the progress shown and the files closed; a benchmark sets what it makes.
  std::unique_ptr<generator::QuestionRequest> Request();

  ui::testing::ScriptedHost host;
  shell::Program program;
  // Declared after the program, so that the folder goes before the program does.
  ScratchFolder folder;
  std::unique_ptr<generator::RequestContext> context;
};

}  // namespace bench_demo
