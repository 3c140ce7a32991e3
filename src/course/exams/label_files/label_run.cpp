/*
 * Helpers shared by a run that builds label workbooks in a hidden Excel instance: starting and
 * quitting it, opening data workbooks without updating links, and showing a progress window. The
 * instance stays in Slot until QuitExcel, which the destructor also calls, so it is quit however
 * the run ends.
 */
#include "course/exams/label_files/label_run.h"

#include "office/excel/object_model/workbooks.h"

namespace course {

namespace xl = office::excel;

LabelRun::~LabelRun() {
  QuitExcel();
}

bool LabelRun::StartExcel() {
  // Without a starter in the context no instance is made, and StartExcel reports false.
  Slot() = cx_.start_excel ? cx_.start_excel() : nullptr;
  if (!Slot()) return false;
  Slot()->SetPrompts(&prompts_);
  Slot()->Visible(false);
  return true;
}

xl::Application& LabelRun::X() {
  if (!Slot()) throw office::Error(office::err::kObjectNotSet, "Object variable not set");
  return *Slot();
}

void LabelRun::QuitExcel() {
  if (!Slot()) return;
  Slot()->SetPrompts(nullptr);
  office::ResumeNext next;
  // A failing Quit is ignored; the slot is emptied either way, so a second call does nothing.
  next([&] { Slot()->Quit(); });
  Slot().reset();
}

xl::Workbook LabelRun::OpenData(const std::string& path, bool read_only) {
  xl::OpenOptions options;
  options.UpdateLinks = 0;
  options.ReadOnly = read_only;
  return X().Workbooks().Open(path, options);
}

void LabelRun::Progress(const std::string& caption, double value) {
  if (!cx_.frmPercentage) return;
  auto& window = cx_.frmPercentage->Get();
  window.SetCaption(caption);
  window.PBarMakeDoc.SetValue(value);
  window.Show();
  window.Refresh();
}

void LabelRun::HideProgress() {
  if (cx_.frmPercentage) cx_.frmPercentage->Get().Hide();
}

void LabelRun::Tick(int every, const std::string& caption, double value) {
  // With every = 10, progress shows at calls 10, 20 and so on.
  if (++TickCount() < every) return;
  Progress(caption, value);
  TickCount() = 0;
}

}  // namespace course
