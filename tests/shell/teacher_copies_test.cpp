// Showing the teacher what an engine holds: copies opened with the desktop's programs while the
// documents stay open and unsaved, and a workbook edited by the teacher and read back.
#include "shell/teacher_copies.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "office/word/object_model/range.h"
#include "platform/paths.h"
#include "shell/program.h"
#include "shell_fixture.h"
#include "support/temp_dir.h"
#include "ui/testing/scripted_host.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;
using office::excel::Value;
using ui::testing::ScriptedHost;

struct Fixture {
  ScriptedHost host;
  testing::DataFolder data;
  Program program{host};
  std::vector<std::string> opened;
  Fixture() {
    program.SetProgramFolders(data.Documents());
    program.launcher = [this](const std::string& path) {
      opened.push_back(path);
      return true;
    };
  }
};

TEST(TeacherCopies, WordDocumentsAreCopiedAndOpenedWhileTheOriginalsStayOpenAndUnsaved) {
  Fixture f;
  TempDir dir;
  auto word = f.program.StartWord();
  office::word::Document saved = word->Documents().Add();
  saved.Content().InsertAfter("first version");
  saved.SaveAs(dir.File("exam1_Ver2.doc"));
  saved.Content().InsertAfter(" changed");
  office::word::Document fresh = word->Documents().Add();
  fresh.Content().InsertAfter("never saved");
  word->Visible(true);

  const std::vector<std::string> copies = ShowCopiesToTeacher(f.program, *word);

  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(f.opened, copies);
  EXPECT_EQ(fs::path(copies[0]).filename(), "exam1_Ver2.doc");
  EXPECT_EQ(fs::path(copies[1]).filename(), fresh.Name() + ".docx");
  EXPECT_EQ(fs::path(copies[0]).parent_path(), fs::path(copies[1]).parent_path());
  EXPECT_NE(fs::path(copies[0]).parent_path(), fs::path(dir.Path()));
  EXPECT_FALSE(word->Visible());
  // The originals: open, still changed, under their own names; the file on disk untouched.
  EXPECT_EQ(word->Documents().Count(), 2);
  EXPECT_FALSE(saved.Saved());
  EXPECT_EQ(saved.FullName(), dir.File("exam1_Ver2.doc"));
  office::word::Application reader;
  EXPECT_EQ(reader.Documents().Open(dir.File("exam1_Ver2.doc")).Content().Text(),
            "first version\r");
  // The copies hold what the documents hold now.
  EXPECT_EQ(reader.Documents().Open(copies[0]).Content().Text(), "first version changed\r");
  EXPECT_EQ(reader.Documents().Open(copies[1]).Content().Text(), "never saved\r");
  fs::remove_all(fs::path(copies[0]).parent_path());
}

TEST(TeacherCopies, WorkbooksAreCopiedAndOpenedWhileTheOriginalsStayOpen) {
  Fixture f;
  auto excel = f.program.StartExcel();
  excel->Workbooks().Add();
  excel->Range("A1").Value(Value::Number(42));
  excel->Visible(true);

  const std::vector<std::string> copies = ShowCopiesToTeacher(f.program, *excel);

  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(f.opened, copies);
  EXPECT_EQ(fs::path(copies[0]).extension(), ".xlsx");
  EXPECT_FALSE(excel->Visible());
  EXPECT_EQ(excel->Workbooks().Count(), 1);
  office::excel::Application reader;
  reader.Workbooks().Open(copies[0]);
  EXPECT_EQ(reader.Range("A1").Value(), Value::Number(42));
  fs::remove_all(fs::path(copies[0]).parent_path());
}

// The teacher's edit, made while the OK box waits, is what the program goes on with.
TEST(TeacherCopies, AWorkbookEditedByTheTeacherIsReadBack) {
  Fixture f;
  TempDir dir;
  auto excel = f.program.StartExcel();
  office::excel::Workbook book = excel->Workbooks().Add();
  excel->Range("A1").Value(Value::Number(1));
  book.SaveAs(dir.File("Standings.xls"));
  excel->Range("A1").Value(Value::Number(2));
  f.program.launcher = [&](const std::string& path) {
    f.opened.push_back(path);
    office::excel::Application teacher;
    office::excel::Workbook edited = teacher.Workbooks().Open(path);
    EXPECT_EQ(teacher.Range("A1").Value(), Value::Number(2));  // saved before it was opened
    teacher.Range("A1").Value(Value::Number(3));
    edited.Save();
    return true;
  };
  f.host.ExpectMsgBox(ui::vbOK, "DON'T CLICK OK until editing is complete.");

  office::excel::Workbook back = LetTeacherEdit(
      f.program, *excel, book, "DON'T CLICK OK until editing is complete.\r\nDo NOT Quit Excel.");

  EXPECT_EQ(f.opened, std::vector<std::string>{dir.File("Standings.xls")});
  EXPECT_EQ(excel->Workbooks().Count(), 1);
  EXPECT_EQ(back.FullName(), dir.File("Standings.xls"));
  EXPECT_EQ(excel->Range("A1").Value(), Value::Number(3));
}

// The program's own launcher: the desktop's program for a file, else, for a workbook or document
// the desktop cannot open (ours are OOXML under .xls and .doc names), the office suite; when
// nothing opens it, a box names the file and its folder. No program is started here: the test
// stands in for the start.
TEST(TeacherCopies, WhatTheDesktopCannotOpenGoesToTheOfficeSuiteOrIsNamed) {
  struct Case {
    const char* what;
    bool suite_opens;
  };
  for (const Case c : {Case{"the office suite opens it", true}, Case{"nothing opens it", false}}) {
    SCOPED_TRACE(c.what);
    ui::testing::ScriptedHost host;
    testing::DataFolder data;
    Program program{host};
    program.SetProgramFolders(data.Documents());
    TempDir dir;
    std::vector<std::string> started;
    program.start_file_program = [&](const std::string& name, const std::string& path) {
      started.push_back(name + " " + path);
      return name == "soffice" && c.suite_opens;
    };
    auto excel = program.StartExcel();
    office::excel::Workbook book = excel->Workbooks().Add();
    book.SaveAs(dir.File("Standings.xls"));
    if (!c.suite_opens) {
      host.ExpectMsgBox(ui::vbOK, "In the folder " + dir.Path() + ":\r\n  Standings.xls");
    }
    host.ExpectMsgBox(ui::vbOK, "DON'T CLICK OK");

    LetTeacherEdit(program, *excel, book, "DON'T CLICK OK until editing is complete.");

    const std::string path = dir.File("Standings.xls");
    EXPECT_EQ(started, (std::vector<std::string>{"xdg-open " + path, "soffice " + path}));
    EXPECT_EQ(host.Boxes().size(), c.suite_opens ? 1u : 2u);
  }
}

}  // namespace
}  // namespace shell
