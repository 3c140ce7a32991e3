// Showing the teacher what the engines hold. The engines draw nothing on screen, so where the
// program would make Word or Excel visible for the teacher, it writes copies of the open documents
// and opens them with the desktop's programs; where it lets the teacher edit a workbook and then
// goes on with it, the teacher edits the saved file and the program reads it back.
#pragma once

#include <string>
#include <vector>

#include "office/excel/object_model/application.h"
#include "office/word/object_model/application.h"

namespace shell {

class Program;

// Writes a copy of each document open in the instance to a fresh temporary folder and opens each
// copy with the program's launcher (a box names the copies it could not open, or could not tell
// were shown, and their folder). The documents stay open, unchanged and unsaved; the instance is
// not visible afterwards. Returns the copies' paths. Throws office::Error 70 when the temporary
// folder cannot be made, and what writing a copy throws.
std::vector<std::string> ShowCopiesToTeacher(Program& program, office::word::Application& word);
std::vector<std::string> ShowCopiesToTeacher(Program& program, office::excel::Application& excel);

// Leaves the workbook to the teacher and then goes on with it: saves it, opens the file with the
// program's launcher (a box names the file and its folder when it could not), shows the box
// (prompt, OK button, title) that the teacher answers when done, and opens the file again in the
// instance. Returns the workbook as read back. Throws what Save and Workbooks.Open throw.
office::excel::Workbook LetTeacherEdit(Program& program, office::excel::Application& excel,
                                       office::excel::Workbook workbook, const std::string& prompt,
                                       const std::string& title = {});

}  // namespace shell
