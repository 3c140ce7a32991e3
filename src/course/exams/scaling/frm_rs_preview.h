// course::frmRSPreview: the grade scaling window that ends the scan-sheet import. It works on the
// import's Excel instance with the new Exam Analyzer still open in it: the teacher sets the raw
// points that earn a 90 and a 70 (typed, stepped a raw point at a time, or taken from the
// workbook's suggestion), the window writes them into the analyzer, recalculates it and shows the
// distribution table and the scaled mean. Its two buttons are the only ways out: both close the
// analyzer (saving it or not), quit Excel, unload the window and show the course menu.
#pragma once

#include <functional>

#include "course/settings/course_context.h"
#include "platform/error.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/label.h"
#include "ui/option_button.h"
#include "ui/scroll_bar.h"
#include "ui/text_box.h"

namespace course {

class frmRSPreview : public ui::Form {
 public:
  // `unload` unloads the window from its slot (its buttons end it).
  frmRSPreview(ui::Host& host, CourseContext cx, std::function<void()> unload);

  ui::Grid olePreview{"olePreview"};
  ui::Label Label1{"Label1"};
  ui::TextBox txtMax_Points{"txtMax_Points"};
  ui::Label Label4{"Label4"};
  ui::TextBox txtMeanPoints{"txtMeanPoints"};
  ui::Label Label5{"Label5"};
  ui::TextBox txtMeanPercent{"txtMeanPercent"};
  ui::Label Label6{"Label6"};
  ui::Label Label2{"Label2"};
  ui::TextBox txtFor_90{"txtFor_90"};
  ui::ScrollBar vscr90{"vscr90"};
  ui::Label Label3{"Label3"};
  ui::TextBox txtFor_70{"txtFor_70"};
  ui::ScrollBar vscr70{"vscr70"};
  ui::Label Label7{"Label7"};
  ui::TextBox txtMeanScaled{"txtMeanScaled"};
  ui::CommandButton cmdRefresh{"cmdRefresh"};
  ui::Label Label8{"Label8"};
  ui::OptionGroup fitGroup;
  ui::OptionButton optFit0{"optFit(0)", fitGroup};  // "Yes"
  ui::OptionButton optFit1{"optFit(1)", fitGroup};  // "No"
  ui::CommandButton cmdClosePreview{"cmdClosePreview"};
  ui::CommandButton cmdSave{"cmdSave"};

  // A step of a scroll bar: the cut-off box shows the cell's cut-off, rounded, moved one raw
  // point per step away from the position of the maximum points.
  void vscr90_Change();
  void vscr70_Change();
  // Writes the cut-offs shown (or, with Autofit, the workbook's suggestion) into the analyzer,
  // recalculates it and shows the scaled mean and the table.
  void cmdRefresh_Click();
  // Closes the analyzer saving it, quits Excel and says where the file is.
  void cmdSave_Click();
  // Closes the analyzer unsaved and quits Excel.
  void cmdClosePreview_Click();

 protected:
  // Sorts the analyzer's students as the import does, recalculates and fills the boxes and the
  // table from the analyzer.
  void Form_Load() override;

 private:
  office::excel::Application& X();
  office::excel::Workbook Analyzer();
  office::excel::Range MaxPoints();
  void StepCutOff(ui::TextBox& box, const ui::ScrollBar& bar, int below);
  void ShowTable();
  void ResetScrollBars();
  void Report(const office::Error& error);
  void End(bool save);

  CourseContext cx_;
  std::function<void()> unload_;
};

}  // namespace course
