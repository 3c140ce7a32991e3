#include "demo_workbook.h"

#include <gtest/gtest.h>

#include <set>

namespace tools {
namespace {

class DemoWorkbook : public ::testing::Test {
 protected:
  DemoWorkbook() : book_(engine_), cells_(FillDemoWorkbook(book_)) {}

  office::excel::SheetId SheetOf(const DemoCellRef& ref) const {
    return *book_.FindSheet(ref.sheet);
  }
  office::excel::Value ValueOf(const std::string& code, const std::string& label) const {
    const DemoCellRef ref = cells_.At(code, label);
    return book_.GetValue(SheetOf(ref), ref.at);
  }
  std::string TextOf(const std::string& code, const std::string& label) const {
    const DemoCellRef ref = cells_.At(code, label);
    return book_.GetText(SheetOf(ref), ref.at);
  }
  std::map<std::string, std::string> AllTexts() const {
    std::map<std::string, std::string> texts;
    for (const auto& [key, ref] : cells_.All()) {
      texts[key.first + "/" + key.second] = book_.GetText(SheetOf(ref), ref.at);
    }
    return texts;
  }

  office::excel::CalcEngine engine_;
  office::excel::Book book_;
  DemoWorkbookCells cells_;
};

TEST_F(DemoWorkbook, HasAParametersSheetAndOneSheetPerPart) {
  std::vector<std::string> expected = {"Parameters"};
  for (const DemoDocument& doc : DemoDocuments()) {
    for (const DemoPart& part : doc.parts) expected.push_back(part.sheet);
  }
  std::vector<std::string> names;
  for (int i = 0; i < book_.SheetCount(); ++i) names.push_back(book_.SheetAt(i).Name());
  EXPECT_EQ(names, expected);
  // Every question's cells stand on its part's sheet.
  for (const DemoDocument& doc : DemoDocuments()) {
    for (const DemoPart& part : doc.parts) {
      for (const DemoQuestion& q : part.questions) {
        for (const DemoCell& c : q.cells) EXPECT_EQ(cells_.At(q.code, c.label).sheet, part.sheet);
      }
    }
  }
}

TEST_F(DemoWorkbook, RecalculatingDrawsNewNumbers) {
  const auto before = AllTexts();
  const auto parameter = book_.GetValue(*book_.FindSheet("Parameters"), {1, 1}).number();
  book_.Calculate();
  const auto after = AllTexts();
  int changed = 0;
  for (const auto& [key, text] : before) changed += after.at(key) != text;
  EXPECT_GT(changed, static_cast<int>(before.size()) / 2);
  // Over a few draws the shared market rate moves too.
  bool rate_moved = false;
  for (int i = 0; i < 5 && !rate_moved; ++i) {
    book_.Calculate();
    rate_moved = book_.GetValue(*book_.FindSheet("Parameters"), {1, 1}).number() != parameter;
  }
  EXPECT_TRUE(rate_moved);
}

// Over many draws: the repayment question alone draws errors, and only now and then; every other
// cell is a number or a key letter, the key names the choice that shows the answer, and the five
// choices of a question never show the same text twice.
TEST_F(DemoWorkbook, DrawsAreSoundButForTheRepaymentQuestionsOccasionalError) {
  int repayment_errors = 0;
  constexpr int kDraws = 200;
  engine_.Random().Seed(7);
  for (int draw = 0; draw < kDraws; ++draw) {
    book_.CalculateFull();
    const bool repayment_error = ValueOf("AN03", "ans").IsError();
    repayment_errors += repayment_error;
    for (const auto& [key, ref] : cells_.All()) {
      const office::excel::Value v = book_.GetValue(SheetOf(ref), ref.at);
      if (key.first == "AN03") continue;
      ASSERT_FALSE(v.IsError()) << key.first << " " << key.second << " draw " << draw;
    }
    for (const DemoDocument& doc : DemoDocuments()) {
      for (const DemoPart& part : doc.parts) {
        for (const DemoQuestion& q : part.questions) {
          if (q.IsSetUp() || (q.code == "AN03" && repayment_error)) continue;
          std::set<std::string> shown;
          std::string listed;
          for (int k = 1; k <= 5; ++k) {
            const std::string label = q.shuffled ? ShuffledChoiceLabel(k) : q.choices[k - 1];
            shown.insert(TextOf(q.code, label));
            listed += " " + label + "=" + TextOf(q.code, label);
          }
          EXPECT_EQ(shown.size(), 5u) << q.code << " draw " << draw << listed;
          if (!q.shuffled) continue;
          const std::string key = TextOf(q.code, "key");
          ASSERT_TRUE(key.size() == 1 && key[0] >= 'A' && key[0] <= 'E') << q.code << key;
          EXPECT_EQ(TextOf(q.code, ShuffledChoiceLabel(key[0] - 'A' + 1)), TextOf(q.code, q.answer))
              << q.code;
        }
      }
    }
  }
  EXPECT_GT(repayment_errors, 0);
  EXPECT_LT(repayment_errors, kDraws / 2);
}

TEST_F(DemoWorkbook, DrawWithoutErrorsIsRepeatableForASeed) {
  ASSERT_TRUE(DrawWithoutErrors(book_, cells_, 11));
  const auto first = AllTexts();
  for (const auto& [key, text] : first) EXPECT_EQ(text.find('#'), std::string::npos) << key;
  book_.Calculate();
  ASSERT_TRUE(DrawWithoutErrors(book_, cells_, 11));
  EXPECT_EQ(AllTexts(), first);
}

}  // namespace
}  // namespace tools
