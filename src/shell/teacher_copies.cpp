#include "shell/teacher_copies.h"

#include <filesystem>

#include "office/excel/files/workbook_file.h"
#include "office/word/files/docx_writer.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "shell/program.h"
#include "ui/file_opening.h"

namespace shell {
namespace fs = std::filesystem;
namespace {

// Where the copy of a document named `name` goes in the folder: its own name, with `extension`
// added when it has none (a document never saved), and a number when the name is taken.
fs::path CopyPath(const fs::path& folder, const std::string& name, const std::string& extension) {
  fs::path file = name;
  if (!file.has_extension()) file += extension;
  fs::path path = folder / file;
  for (int n = 2; fs::exists(path); ++n) {
    path = folder /
           (file.stem().string() + " (" + std::to_string(n) + ")" + file.extension().string());
  }
  return path;
}

}  // namespace

std::vector<std::string> ShowCopiesToTeacher(Program& program, office::word::Application& word) {
  const fs::path folder = platform::MakeTempFolder("corvane-copies-");
  std::vector<std::string> copies;
  for (const office::word::Document& document : word.Documents()) {
    const std::string copy = CopyPath(folder, document.Name(), ".docx").string();
    platform::WriteFileAtomically(copy, office::word::WriteDocx(document.Data()->model));
    copies.push_back(copy);
  }
  ui::OpenForUser(program.host, program.launcher, copies);
  word.Visible(false);
  return copies;
}

std::vector<std::string> ShowCopiesToTeacher(Program& program, office::excel::Application& excel) {
  const fs::path folder = platform::MakeTempFolder("corvane-copies-");
  std::vector<std::string> copies;
  for (int i = 1; i <= excel.Workbooks().Count(); ++i) {
    const office::excel::Workbook workbook = excel.Workbooks().Item(i);
    const std::string copy = CopyPath(folder, workbook.Name(), ".xlsx").string();
    office::excel::SaveWorkbookFile(copy, workbook.Data()->content);
    copies.push_back(copy);
  }
  ui::OpenForUser(program.host, program.launcher, copies);
  excel.Visible(false);
  return copies;
}

office::excel::Workbook LetTeacherEdit(Program& program, office::excel::Application& excel,
                                       office::excel::Workbook workbook, const std::string& prompt,
                                       const std::string& title) {
  workbook.Save();
  const std::string path = workbook.FullName();
  ui::OpenForUser(program.host, program.launcher, {path});
  ui::MsgBox(program.host, prompt, ui::vbOKOnly, title);
  workbook.Close(false);
  return excel.Workbooks().Open(path);
}

}  // namespace shell
