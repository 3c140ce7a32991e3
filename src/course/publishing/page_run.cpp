#include "course/publishing/page_run.h"

#include <filesystem>
#include <system_error>

#include "course/settings/course_state.h"
#include "platform/paths.h"
#include "ui/host.h"

namespace course {
namespace {
constexpr const char* kTwoLines = "\r\n\r\n";
}  // namespace

void PageRun::StartPageExcel() {
  if (!StartExcel()) throw office::Error(office::err::kObjectNotSet, "Excel could not start");
  X().DisplayAlerts(false);
}

void PageRun::SaveAs(const std::string& step, office::excel::Workbook& book,
                     const std::string& file, std::optional<int> format) {
  const std::string path = GradesPath(file);
  Step(step, [&] {
    if (format)
      book.SaveAs(path, format, false, false);
    else
      book.SaveAs(path);
  });
  Written(file);
}

std::string PageRun::GradesPath(const std::string& file) const {
  return platform::JoinPath(cx_.course.sDirGrades.value_or(""), file);
}

std::string PageRun::GradesText(const std::string& file) const {
  return cx_.course.sDirGrades.value_or("") + file;
}

void PageRun::Ready(const std::string& prompt) {
  QuitExcel();
  HideProgress();
  ui::MsgBox(cx_.host, prompt, ui::vbOKOnly, "Responses are ready to post!");
}

void PageRun::Abandon(const StepFailure& failure, const std::string& not_made) {
  QuitExcel();
  for (const std::string& path : written_) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  written_.clear();
  HideProgress();
  ui::MsgBox(cx_.host, failure.step + kTwoLines + failure.description + kTwoLines + not_made);
}

}  // namespace course
