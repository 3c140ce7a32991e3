// course::frmTransferExamData: the transfer window, the course tool's hub for moving assessment
// data. It holds only the exam number (1 to 4, kept in step with its scroll bar as 5 - value),
// which the transfers take from txtExamNum when they start, and it keeps that number for the
// whole run: it loads once and is afterwards only hidden and shown.
#pragma once

#include <optional>
#include <string>

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/scroll_bar.h"
#include "ui/text_box.h"

namespace course {

class CourseWindows;

class frmTransferExamData : public ui::Form {
 public:
  frmTransferExamData(ui::Host& host, CourseWindows& windows);

  ui::Label Label1{"Label1"};
  ui::Label Label2{"Label2"};
  ui::TextBox txtExamNum{"txtExamNum"};
  ui::ScrollBar vscrExamNum{"vscrExamNum"};
  ui::ListBox lstRosterFunction{"lstRosterFunction"};
  ui::CommandButton cmdGetScantrons{"cmdGetScantrons"};
  ui::CommandButton cmdImportAnalyzer{"cmdImportAnalyzer"};
  ui::CommandButton cmdExportScores{"cmdExportScores"};
  ui::CommandButton cmdImportLabs{"cmdImportLabs"};
  ui::CommandButton cmdQuizOnly{"cmdQuizOnly"};
  ui::CommandButton cmdImportWebCT{"cmdImportWebCT"};
  ui::CommandButton cmdCancel{"cmdCancel"};

  // Every change of the scroll bar, by the teacher or by code: the exam number becomes
  // 5 - value; outside 1 to 4 the teacher is told the range and the number goes back to 1.
  void vscrExamNum_Change();
  // "Exit Transfers": hides the window and shows the course menu; the exam number stays.
  void cmdCancel_Click();

  // The exam number the transfers take: the text of txtExamNum when it is a whole number from 1
  // to 4; otherwise the teacher is told so, the window stays as it is and the result is nullopt.
  std::optional<std::string> ExamNumber();

 protected:
  // Names the grades folder in the caption, sets exam 1 and fills the publishing list.
  void Form_Load() override;

 private:
  CourseWindows& windows_;
};

}  // namespace course
