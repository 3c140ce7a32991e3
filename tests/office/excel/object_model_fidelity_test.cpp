// Where the object model must give what the office program gives: saves that recalculate, text
// entered after an apostrophe, dates read as dates, saves onto links, hidden columns and whole
// ranges' addresses.
#include <gtest/gtest.h>

#include <filesystem>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/variant_value.h"
#include "platform/error.h"
#include "scripted_prompts.h"
#include "support/temp_dir.h"

namespace office::excel {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;
using testing::ScriptedPrompts;

constexpr int kManual = -4135;

// The value A2 holds once the workbook saved by `save` is opened again.
double SavedA2(bool calculate_before_save, const std::function<void(Workbook&, TempDir&)>& save,
               const std::string& reopened) {
  TempDir dir;
  {
    Application xl;
    xl.Calculation(kManual);
    xl.CalculateBeforeSave(calculate_before_save);
    Workbook wb = xl.Workbooks().Add();
    xl.Range("A1").Value(Value::Number(1));
    xl.Range("A2").Formula("=A1*10");
    xl.Calculate();
    xl.Range("A1").Value(Value::Number(7));  // after the last Calculate
    save(wb, dir);
  }
  Application reader;
  reader.Calculation(kManual);
  reader.Workbooks().Open(dir.File(reopened));
  return reader.Range("A2").Value().number();
}

TEST(ObjectModelFidelityTest, EverySaveOfAManualWorkbookRecalculatesFirstUnlessTurnedOff) {
  EXPECT_TRUE(Application().CalculateBeforeSave());
  struct SaveCase {
    const char* name;
    std::function<void(Workbook&, TempDir&)> save;
    const char* reopened;
  };
  const SaveCase cases[] = {
      {"SaveAs", [](Workbook& wb, TempDir& d) { wb.SaveAs(d.File("a.xlsx")); }, "a.xlsx"},
      {"Save",
       [](Workbook& wb, TempDir& d) {
         wb.SaveAs(d.File("b.xlsx"));
         wb.Worksheets().Item(1).Range("A1").Value(Value::Number(7));
         wb.Save();
       },
       "b.xlsx"},
      {"SaveCopyAs", [](Workbook& wb, TempDir& d) { wb.SaveCopyAs(d.File("c.xlsx")); }, "c.xlsx"},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SavedA2(true, c.save, c.reopened), 70);
    EXPECT_EQ(SavedA2(false, c.save, c.reopened), 10);
  }
}

TEST(ObjectModelFidelityTest, AnApostropheMarksTextAndStaysOutOfTheValue) {
  TempDir dir;
  {
    Application xl;
    Workbook wb = xl.Workbooks().Add();
    struct Entry {
      const char* cell;
      const char* typed;
    };
    for (const Entry& e : {Entry{"A1", "'0042"}, Entry{"A2", "'=5+6"}, Entry{"A3", "0042"},
                           Entry{"A4", "'"}, Entry{"A5", "''x"}})
      xl.Range(e.cell).Value(Value::Text(e.typed));
    xl.Range("B1").Value(Value::Text("'1"));
    xl.Range("B1").Value(Value::Number(5));  // a later value drops the mark
    wb.SaveAs(dir.File("prefix.xlsx"));
  }
  Application xl;
  xl.Workbooks().Open(dir.File("prefix.xlsx"));
  struct Expected {
    const char* cell;
    Value value;
    const char* formula;
    const char* prefix;
  };
  const Expected cases[] = {
      {"A1", Value::Text("0042"), "'0042", "'"}, {"A2", Value::Text("=5+6"), "'=5+6", "'"},
      {"A3", Value::Number(42), "42", ""},       {"A4", Value::Text(""), "'", "'"},
      {"A5", Value::Text("'x"), "''x", "'"},     {"B1", Value::Number(5), "5", ""},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_EQ(xl.Range(c.cell).Value(), c.value);
    EXPECT_EQ(xl.Range(c.cell).Formula(), c.formula);
    EXPECT_EQ(xl.Range(c.cell).PrefixCharacter(), c.prefix);
  }
}

TEST(ObjectModelFidelityTest, NumbersUnderDateFormatsReadAsDates) {
  Application xl;
  xl.Workbooks().Add();
  struct DateCase {
    const char* cell;
    const char* format;  // null: left General
    Value written;
    bool date;
    const char* text;  // CStr of Value
    const char* format_after;
  };
  const DateCase cases[] = {
      {"A1", "m/d/yyyy", Value::Number(46037), true, "1/15/2026", "m/d/yyyy"},
      {"A2", "h:mm AM/PM", Value::Number(0.5625), true, "1:30:00 PM", "h:mm AM/PM"},
      {"A3", "0.00", Value::Number(46037), false, "46037", "0.00"},
      {"A4", nullptr, Value::Number(46037), false, "46037", "General"},
      {"A5", nullptr, Value::Date(46037), true, "1/15/2026", "m/d/yyyy"},
      {"A6", "0.00", Value::Date(46037), false, "46037", "0.00"},  // a format of its own stays
      {"A7", nullptr, Value::Date(46037.5625), true, "1/15/2026 1:30:00 PM", "m/d/yyyy h:mm"},
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(c.cell);
    Range cell = xl.Range(c.cell);
    if (c.format) cell.NumberFormat(c.format);
    cell.Value(c.written);
    const vb::Variant value = ToVariant(cell.Value());
    EXPECT_EQ(cell.Value().IsDate(), c.date);
    EXPECT_EQ(vb::VarType(value), c.date ? vb::vbDate : vb::vbDouble);
    EXPECT_EQ(vb::IsDate(value), c.date);
    EXPECT_EQ(vb::CStr(value), c.text);
    EXPECT_EQ(cell.NumberFormat(), c.format_after);
    EXPECT_FALSE(cell.Value2().IsDate());
    EXPECT_EQ(cell.Value2().number(), c.written.number());
  }
  // A date read from one cell and written to another stays a date there.
  xl.Range("B1").Value(xl.Range("A1").Value());
  EXPECT_TRUE(xl.Range("B1").Value().IsDate());
  EXPECT_EQ(xl.Range("B1").Value(), Value::Number(46037));
}

TEST(ObjectModelFidelityTest, ASaveOntoAnyLinkAsksBeforeReplacing) {
  TempDir dir;
  fs::create_symlink(dir.File("missing-target.xlsx"), dir.File("dangling.xlsx"));
  dir.WriteFile("target.xlsx", "old");
  fs::create_symlink(dir.File("target.xlsx"), dir.File("live.xlsx"));
  for (const char* link : {"dangling.xlsx", "live.xlsx"}) {
    SCOPED_TRACE(link);
    ScriptedPrompts no(false);
    Application xl;
    xl.SetPrompts(&no);
    Workbook wb = xl.Workbooks().Add();
    EXPECT_THROW(wb.SaveAs(dir.File(link)), office::Error);
    ASSERT_EQ(no.asked.size(), 1u);
    EXPECT_NE(no.asked[0].find(link), std::string::npos);
  }
  EXPECT_FALSE(fs::exists(dir.File("missing-target.xlsx")));
  EXPECT_EQ(TempDir::ReadFile(dir.File("target.xlsx")), "old");

  ScriptedPrompts yes(true);
  Application xl;
  xl.SetPrompts(&yes);
  xl.Workbooks().Add().SaveAs(dir.File("dangling.xlsx"));
  EXPECT_EQ(yes.asked.size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(dir.File("missing-target.xlsx")));  // through the link
}

TEST(ObjectModelFidelityTest, HiddenColumnsAndWholeRangesReadAsTheOfficeProgramGivesThem) {
  TempDir dir;
  {
    Application xl;
    Workbook wb = xl.Workbooks().Add();
    xl.Columns("C").ColumnWidth(20);
    xl.Columns("C").Hidden(true);
    xl.Columns("E").Hidden(true);
    EXPECT_EQ(xl.Columns("C").ColumnWidth(), 0);
    EXPECT_EQ(xl.Columns("E").ColumnWidth(), 0);
    wb.SaveAs(dir.File("hidden.xlsx"));
  }
  Application xl;
  xl.Workbooks().Open(dir.File("hidden.xlsx"));
  EXPECT_TRUE(xl.Columns("C").Hidden());
  xl.Columns("C").Hidden(false);
  EXPECT_EQ(xl.Columns("C").ColumnWidth(), 20);  // the width it had before it was hidden
  xl.Columns("E").Hidden(false);
  EXPECT_DOUBLE_EQ(xl.Columns("E").ColumnWidth(), kStandardColumnWidth);

  const std::pair<Range, const char*> addresses[] = {{xl.Columns("C"), "$C:$C"},
                                                     {xl.Columns("B:D"), "$B:$D"},
                                                     {xl.Rows(3), "$3:$3"},
                                                     {xl.Rows("2:4"), "$2:$4"},
                                                     {xl.Cells(), "$1:$1048576"},
                                                     {xl.Range("B2"), "$B$2"},
                                                     {xl.Range("A1:C4"), "$A$1:$C$4"},
                                                     {xl.Range("B2").EntireColumn(), "$B:$B"},
                                                     {xl.Range("B2").EntireRow(), "$2:$2"}};
  for (const auto& [range, address] : addresses) EXPECT_EQ(range.Address(), address);
}

}  // namespace
}  // namespace office::excel
