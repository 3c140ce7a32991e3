// Templates open read-only: they are written only under a new name, even after a failed SaveAs.
#include "course/common/template_access.h"

#include <gtest/gtest.h>

#include "office/excel/object_model/workbooks.h"
#include "support/error_number.h"
#include "support/temp_dir.h"

namespace course {
namespace {

using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;
using office::excel::Application;
using office::excel::Value;

TEST(TemplateAccess, OpensReadOnlySoOnlyANewNameIsWritten) {
  TempDir dir;
  {
    Application excel;
    auto book = excel.Workbooks().Add();
    excel.Range("A1").Value(Value::Text("template"));
    book.SaveAs(dir.File("master_lab.xls"));
  }
  // The template's bytes as saved, compared after every write attempt below.
  const std::string before = TempDir::ReadFile(dir.File("master_lab.xls"));

  Application excel;
  auto book = OpenTemplate(excel, dir.Path(), "master_lab.xls");
  EXPECT_EQ(excel.ActiveWorkbook().Name(), "master_lab.xls");
  excel.Range("A1").Value(Value::Text("changed"));
  // A workbook opened by OpenTemplate is read-only, so Save fails with error 1004.
  EXPECT_EQ(ErrorNumberOf([&] { book.Save(); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { book.SaveAs(dir.File("missing/lab_A_Spring.xls")); }), 1004);
  // A SaveAs into a missing folder fails and leaves the workbook still bound to the template, so
  // Save keeps failing.
  EXPECT_EQ(ErrorNumberOf([&] { book.Save(); }), 1004);
  EXPECT_EQ(TempDir::ReadFile(dir.File("master_lab.xls")), before);

  // Once SaveAs succeeds under a new name, Save writes that new file and the template stays as it
  // was.
  book.SaveAs(dir.File("lab_A_Spring.xls"));
  book.Save();
  EXPECT_EQ(TempDir::ReadFile(dir.File("master_lab.xls")), before);

  // A template that is not in the folder also fails with 1004.
  EXPECT_EQ(ErrorNumberOf([&] { OpenTemplate(excel, dir.Path(), "master_roster.xls"); }), 1004);
}

}  // namespace
}  // namespace course
