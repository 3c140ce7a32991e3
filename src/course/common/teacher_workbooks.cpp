/*
 * Shows the teacher what Excel holds by way of files: ShowWorkbooksToTeacher saves copies of the
 * open workbooks into a fresh folder and opens them, and LetTeacherEditWorkbook hands the saved
 * file over and reads it back once the teacher answers.
 */
#include "course/common/teacher_workbooks.h"

#include <filesystem>

#include "platform/paths.h"

namespace course {
namespace fs = std::filesystem;

std::vector<std::string> ShowWorkbooksToTeacher(office::excel::Application& excel, ui::Host& host,
                                                const Launcher& launcher) {
  // A new folder on each call, so the copies of one call never meet those of another.
  const fs::path folder = platform::MakeTempFolder("corvane-workbooks-");
  std::vector<std::string> copies;
  for (int i = 1; i <= excel.Workbooks().Count(); ++i) {
    office::excel::Workbook workbook = excel.Workbooks().Item(i);
    // Names are unique within an instance, so no two copies meet in the folder.
    fs::path copy = folder / workbook.Name();
    if (!copy.has_extension()) copy += ".xlsx";
    workbook.SaveCopyAs(copy.string());
    copies.push_back(copy.string());
  }
  ui::OpenForUser(host, launcher, copies);
  return copies;
}

void LetTeacherEditWorkbook(office::excel::Workbook workbook, ui::Host& host,
                            const Launcher& launcher, const std::string& prompt,
                            const std::string& title) {
  // Saved first so the file the teacher opens holds what the workbook holds now; Reload comes only
  // after the box is answered, so the teacher's edits are read back.
  workbook.Save();
  ui::OpenForUser(host, launcher, {workbook.FullName()});
  ui::MsgBox(host, prompt, ui::vbOKOnly, title);
  workbook.Reload();
}

}  // namespace course
