/*
 * Shows the context's progress window with a caption and a bar value, then repaints it at once, or
 * hides it; without a progress window both do nothing.
 */
#include "course/settings/course_progress.h"

namespace course {

void ShowCourseProgress(const CourseContext& cx, const std::string& caption, double value) {
  if (!cx.frmPercentage) return;
  auto& window = cx.frmPercentage->Get();
  window.SetCaption(caption);
  window.PBarMakeDoc.SetValue(value);
  window.Show();
  window.Refresh();
}

void HideCourseProgress(const CourseContext& cx) {
  if (cx.frmPercentage) cx.frmPercentage->Get().Hide();
}

}  // namespace course
