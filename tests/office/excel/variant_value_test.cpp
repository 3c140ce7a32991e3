// Cell values handed to the program's procedures as Variants, compared and converted there as the
// language does.
#include "office/excel/object_model/variant_value.h"

#include <gtest/gtest.h>

#include "office/excel/object_model/application.h"

namespace office::excel {
namespace {

TEST(VariantValueTest, CellValuesCompareAndConvertAsTheLanguageHasThem) {
  Application xl;
  xl.Workbooks().Add();
  xl.Range("A1").Value(Value::Number(320));
  xl.Range("A2").Value(Value::Text("'320"));  // typed as text
  xl.Range("A3").Formula("=1/0");
  xl.Range("A4").Value(Value::Boolean(true));
  xl.Range("A5").Value(Value::Text(" 12 "));
  auto cell = [&](const char* address) { return ToVariant(xl.Range(address).Value()); };

  EXPECT_EQ(cell("A1"), office::vb::Variant(320.0));
  EXPECT_EQ(cell("A2"), office::vb::Variant(std::string("320")));
  EXPECT_EQ(cell("A3"), office::vb::Variant(office::vb::ErrorValue{2007}));
  EXPECT_EQ(cell("A4"), office::vb::Variant(true));
  EXPECT_EQ(cell("B1"), office::vb::Variant());
  EXPECT_FALSE(office::vb::Equal(cell("A1"), cell("A2")));  // a number never equals a text
  EXPECT_TRUE(office::vb::Equal(cell("B1"), office::vb::Variant(0.0)));
  EXPECT_TRUE(office::vb::Equal(cell("B1"), office::vb::Variant(std::string())));
  EXPECT_EQ(office::vb::CStr(cell("A4")), "True");
  EXPECT_TRUE(office::vb::IsNumeric(cell("A5")));
  EXPECT_FALSE(office::vb::IsNumeric(cell("A3")));
}

}  // namespace
}  // namespace office::excel
