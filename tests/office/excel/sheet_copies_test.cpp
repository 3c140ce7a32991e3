// Sheets added at a position, copied with everything on them, and deleted: what referred to a
// deleted sheet refers to #REF!, and the deletion question is asked through the installed prompts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "platform/error.h"
#include "support/error_number.h"
#include "support/temp_dir.h"

namespace office::excel {
namespace {

using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;

std::vector<std::string> SheetNames(const Workbook& wb) {
  std::vector<std::string> names;
  for (int i = 1; i <= wb.Sheets().Count(); ++i) names.push_back(wb.Sheets()(i).Name());
  return names;
}

class AnsweringPrompts : public SheetPrompts {
 public:
  explicit AnsweringPrompts(bool answer) : answer_(answer) {}
  bool ConfirmDelete(const std::string& sheet_name) override {
    asked.push_back(sheet_name);
    return answer_;
  }
  std::vector<std::string> asked;

 private:
  bool answer_;
};

TEST(SheetCopiesTest, SheetsAreAddedWhereAskedAndBecomeActive) {
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  wb.Sheets().Add(std::nullopt, wb.Sheets()(1));
  EXPECT_EQ(SheetNames(wb), (std::vector<std::string>{"Sheet1", "Sheet2"}));
  EXPECT_EQ(xl.ActiveSheet().Name(), "Sheet2");
  wb.Sheets()(2).Name("Sheet3");
  wb.Sheets().Add();  // before the active sheet, under the first free number from the count on
  EXPECT_EQ(SheetNames(wb), (std::vector<std::string>{"Sheet1", "Sheet4", "Sheet3"}));
  wb.Sheets().Add(wb.Sheets()(1));
  EXPECT_EQ(SheetNames(wb), (std::vector<std::string>{"Sheet5", "Sheet1", "Sheet4", "Sheet3"}));
  Workbook other = xl.Workbooks().Add();
  EXPECT_EQ(ErrorNumberOf([&] { wb.Sheets().Add(other.Sheets()(1)); }), 1004);
}

// The lab workbook's attendance sheets: the template's "Sign-Up" copied after the last sheet,
// once per lab time, with its cells, formats, widths, merges and names, through a save.
TEST(SheetCopiesTest, ACopyHasEverythingTheSheetHasUnderANumberedName) {
  TempDir dir;
  const std::string path = dir.File("lab.xls");
  {
    Application xl;
    Workbook wb = xl.Workbooks().Add();
    Worksheet sign_up = wb.Sheets()(1);
    sign_up.Name("Sign-Up");
    wb.Sheets().Add(std::nullopt, sign_up).Name("Quizzes");
    sign_up.Range("A1").Value(Value::Text("TEACHER:"));
    sign_up.Range("A2").Value(Value::Number(1));
    sign_up.Range("B2").Formula("='Sign-Up'!A2+A2+Quizzes!A1");
    sign_up.Range("C2").Borders(9).LineStyle(1);
    sign_up.Range("B1").ColumnWidth(30);
    sign_up.Range("A1:C1").Merge();
    sign_up.Names().Add("Lines", "='Sign-Up'!$A$2:$C$2");
    wb.Sheets()("Quizzes").Range("A1").Value(Value::Number(10));
    sign_up.Copy(std::nullopt, wb.Sheets()(2));
    sign_up.Copy(std::nullopt, wb.Sheets()(3));
    wb.Sheets()(4).Copy(std::nullopt, wb.Sheets()(4));  // a copy of a copy counts on
    EXPECT_EQ(SheetNames(wb), (std::vector<std::string>{"Sign-Up", "Quizzes", "Sign-Up (2)",
                                                        "Sign-Up (3)", "Sign-Up (4)"}));
    EXPECT_EQ(xl.ActiveSheet().Name(), "Sign-Up (4)");
    // The copy's own cells change apart from the original's.
    wb.Sheets()("Sign-Up (2)").Range("A2").Value(Value::Number(5));
    wb.SaveAs(path);
  }
  Application xl;
  Workbook wb = xl.Workbooks().Open(path);
  Worksheet copy = wb.Sheets()("Sign-Up (2)");
  EXPECT_EQ(copy.Range("A1").Value(), Value::Text("TEACHER:"));
  EXPECT_EQ(copy.Range("B2").Formula(), "='Sign-Up (2)'!A2+A2+Quizzes!A1");
  EXPECT_EQ(copy.Range("B2").Value(), Value::Number(20));
  EXPECT_EQ(wb.Sheets()("Sign-Up").Range("B2").Value(), Value::Number(12));
  EXPECT_EQ(copy.Range("C2").Borders(9).LineStyle(), 1);
  EXPECT_EQ(copy.Range("B1").ColumnWidth(), 30);
  EXPECT_TRUE(copy.Range("A1:C1").MergeCells());
  EXPECT_EQ(copy.Names()("Lines").RefersTo(), "='Sign-Up (2)'!$A$2:$C$2");
  EXPECT_EQ(wb.Sheets()("Sign-Up").Names()("Lines").RefersTo(), "='Sign-Up'!$A$2:$C$2");
}

TEST(SheetCopiesTest, ADeletedSheetLeavesReferencesToRef) {
  TempDir dir;
  Application xl;
  Workbook wb = xl.Workbooks().Add();
  Worksheet first = wb.Sheets()(1);
  Worksheet analysis = wb.Sheets().Add(std::nullopt, first);
  analysis.Name("Analysis");
  analysis.Range("A1").Value(Value::Number(4));
  analysis.Range("A2").Formula("=A1*2");
  first.Range("A1").Formula("=Analysis!A1*2");
  first.Range("A2").Formula("=A1+1");
  wb.Names().Add("Stats", "=Analysis!$A$1:$A$2");
  first.Range("A3").Formula("=SUM(Stats)");
  EXPECT_EQ(first.Range("A3").Value(), Value::Number(12));

  // With alerts displayed, the question is asked; declined, the sheet stays.
  AnsweringPrompts no(false), yes(true);
  xl.SetSheetPrompts(&no);
  EXPECT_FALSE(analysis.Delete());
  EXPECT_EQ(no.asked, (std::vector<std::string>{"Analysis"}));
  EXPECT_EQ(wb.Sheets().Count(), 2);
  xl.DisplayAlerts(false);
  xl.SetSheetPrompts(&yes);
  EXPECT_TRUE(analysis.Delete());
  EXPECT_TRUE(yes.asked.empty());
  xl.SetSheetPrompts(nullptr);

  EXPECT_EQ(SheetNames(wb), (std::vector<std::string>{"Sheet1"}));
  EXPECT_EQ(xl.ActiveSheet().Name(), "Sheet1");
  EXPECT_EQ(first.Range("A1").Formula(), "=#REF!A1*2");
  EXPECT_EQ(first.Range("A1").Value(), Value::Error(ErrorCode::kRef));
  EXPECT_EQ(first.Range("A2").Value(), Value::Error(ErrorCode::kRef));
  EXPECT_EQ(wb.Names()("Stats").RefersTo(), "=#REF!$A$1:$A$2");
  EXPECT_EQ(first.Range("A3").Value(), Value::Error(ErrorCode::kRef));
  EXPECT_EQ(ErrorNumberOf([&] { analysis.Name(); }), 1004);
  EXPECT_EQ(ErrorNumberOf([&] { first.Delete(); }), 1004);  // the last sheet

  // Saved and opened again, the references stay #REF!.
  wb.SaveAs(dir.File("after.xlsx"));
  wb.Close();
  Worksheet back = xl.Workbooks().Open(dir.File("after.xlsx")).Sheets()(1);
  EXPECT_EQ(back.Range("A1").Formula(), "=#REF!A1*2");
  EXPECT_EQ(back.Range("A1").Value(), Value::Error(ErrorCode::kRef));
}

}  // namespace
}  // namespace office::excel
