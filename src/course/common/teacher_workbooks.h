// Excel made visible for the teacher. The engine draws nothing on screen, so where a course
// operation would show the teacher its Excel instance after a failure, copies of the open
// workbooks are opened with the desktop's programs; where it lets the teacher edit a workbook and
// then goes on with it, the teacher edits the saved file and the workbook is read back from it.
#pragma once

#include <string>
#include <vector>

#include "office/excel/object_model/application.h"
#include "ui/file_opening.h"
#include "ui/host.h"

namespace course {

// Opens a file with the desktop's programs and says what became of it.
using Launcher = ui::FileOpener;

// Writes a copy of every workbook open in the instance (Workbook.SaveCopyAs, each under its own
// name, ".xlsx" added to one never saved) to a new temporary folder and opens each copy with the
// launcher; a box names the copies it could not open, or could not tell were shown, and their
// folder. The workbooks stay open as they are, their files untouched. Returns the copies' paths.
// Throws office::Error 70 when the folder cannot be made, and what SaveCopyAs throws.
std::vector<std::string> ShowWorkbooksToTeacher(office::excel::Application& excel, ui::Host& host,
                                                const Launcher& launcher);

// Leaves a workbook to the teacher and goes on with it: saves it, opens its file with the
// launcher (a box names the file and its folder when it could not), shows the caller's box
// (prompt, OK button, title) and, once it is answered, reads the workbook again from its file in
// place (Workbook.Reload), so the caller's handles on it stay valid. Throws what Save and Reload
// throw.
void LetTeacherEditWorkbook(office::excel::Workbook workbook, ui::Host& host,
                            const Launcher& launcher, const std::string& prompt,
                            const std::string& title = {});

}  // namespace course
