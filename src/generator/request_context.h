// generator::RequestContext: what the steps of a document request use of the running program (the
// boxes and windows, Word's global object, the spreadsheet applications it starts, the data folder
// and the question-set hand-overs), handed in by the program so that the steps know nothing of the
// shell that holds them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "generator/failure_box.h"
#include "office/excel/object_model/application.h"
#include "office/word/object_model/application.h"
#include "ui/form_slot.h"
#include "ui/host.h"
#include "ui/shared_windows.h"

namespace generator {

struct RequestContext {
  ui::Host& host;
  ui::FormSlot<ui::frmPercentage>& frmPercentage;
  ui::FormSlot<ui::frmBackground>& frmBackground;
  // Word's global object: the running Word instance, or null when none runs.
  std::function<office::word::Application*()> word_global;
  // A Word application of the step's own, for when no instance runs.
  std::function<std::unique_ptr<office::word::Application>()> start_word;
  // A new, invisible spreadsheet application whose workbooks the LINK fields read as calculated.
  std::function<std::unique_ptr<office::excel::Application>()> start_excel;
  // Where the program shows the teacher what an instance holds in place of making it visible.
  std::function<void(office::word::Application&)> show_word;
  std::function<void(office::excel::Application&)> show_excel;
  // The data folder (the add-in loader, the workbook password setting).
  std::string sAppDataDir;
  // The workbook name the title loading applies when the settings file names none.
  std::string sTestBankWorkbook;
  // Question-set mode, read by the answer key.
  bool& bWebCTMode;
  // The file name of the last question-set master written.
  std::string sWebCTDocName = {};
  // Where the run makes its files and where they go: its failures name the teacher's folder.
  std::optional<StagedRun> staged_run = {};
};

// Word's global object, or a Word application of the step's own when none runs: what a step works
// in for as long as it runs.
class WordInstance {
 public:
  explicit WordInstance(RequestContext& context);
  office::word::Application& operator*() const { return *app_; }
  office::word::Application* operator->() const { return app_; }

 private:
  std::unique_ptr<office::word::Application> own_;
  office::word::Application* app_;
};

// Shows the progress window's step text and, when value is given, its bar, and repaints it.
void ReportProgress(RequestContext& context, const std::string& caption,
                    std::optional<double> value = std::nullopt);

}  // namespace generator
