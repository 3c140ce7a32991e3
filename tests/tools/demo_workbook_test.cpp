#include "demo_workbook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "office/excel/files/workbook_content.h"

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
  // What a student reads of a question on the current draw: its stem with the numbers filled in,
  // then its choices in printed order.
  std::string QuestionText(const DemoQuestion& q) const {
    std::string text;
    std::size_t at = 0;
    for (std::size_t open = q.stem.find('{'); open != std::string::npos;
         open = q.stem.find('{', at)) {
      const std::size_t close = q.stem.find('}', open);
      text +=
          q.stem.substr(at, open - at) + TextOf(q.code, q.stem.substr(open + 1, close - open - 1));
      at = close + 1;
    }
    text += q.stem.substr(at);
    for (int k = 1; k <= 5; ++k) text += " | " + TextOf(q.code, PrintedChoiceLabel(k));
    return text;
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
            const std::string label = PrintedChoiceLabel(k);
            shown.insert(TextOf(q.code, label));
            listed += " " + label + "=" + TextOf(q.code, label);
          }
          EXPECT_EQ(shown.size(), 5u) << q.code << " draw " << draw << listed;
          const std::string key = TextOf(q.code, "key");
          ASSERT_TRUE(key.size() == 1 && key[0] >= 'A' && key[0] <= 'E') << q.code << key;
          EXPECT_EQ(TextOf(q.code, PrintedChoiceLabel(key[0] - 'A' + 1)), TextOf(q.code, q.answer))
              << q.code;
        }
      }
    }
  }
  EXPECT_GT(repayment_errors, 0);
  EXPECT_LT(repayment_errors, kDraws / 2);
}

// What a student sees must not give a question away, on any draw: each wrong choice stands at
// least 2% of the answer away from the answer and from every other wrong choice, and where the
// answer is never negative no wrong choice is.
TEST_F(DemoWorkbook, WrongChoicesStandClearOfTheAnswerAndOfEachOther) {
  constexpr int kDraws = 1000;
  std::map<std::string, int> too_close;
  std::map<std::string, bool> answer_negative, choice_negative;
  engine_.Random().Seed(2026);
  for (int draw = 0; draw < kDraws; ++draw) {
    book_.CalculateFull();
    for (const DemoDocument& doc : DemoDocuments()) {
      for (const DemoPart& part : doc.parts) {
        for (const DemoQuestion& q : part.questions) {
          if (q.IsSetUp() || ValueOf(q.code, q.answer).IsError()) continue;
          const double answer = ValueOf(q.code, q.answer).number();
          const double margin = 0.02 * std::abs(answer);
          answer_negative[q.code] = answer_negative[q.code] || answer < 0;
          std::vector<double> wrong;
          for (const std::string& label : q.choices) {
            if (label == q.answer) continue;
            wrong.push_back(ValueOf(q.code, label).number());
            choice_negative[q.code] = choice_negative[q.code] || wrong.back() < 0;
          }
          bool close = false;
          for (std::size_t i = 0; i < wrong.size(); ++i) {
            close = close || std::abs(wrong[i] - answer) < margin;
            for (std::size_t j = i + 1; j < wrong.size(); ++j) {
              close = close || std::abs(wrong[i] - wrong[j]) < margin;
            }
          }
          too_close[q.code] += close;
        }
      }
    }
  }
  for (const auto& [code, draws] : too_close) {
    EXPECT_EQ(draws, 0) << code << " has choices too close together in " << draws << " draws";
  }
  for (const auto& [code, negative] : choice_negative) {
    if (!answer_negative[code]) {
      EXPECT_FALSE(negative) << code << " shows a negative wrong choice";
    }
  }
}

// Versions differ: over 20 draws every question reads at least ten different ways and puts its
// answer under at least four different letters.
TEST_F(DemoWorkbook, DrawsRarelyRepeatAQuestionOrItsAnswerLetter) {
  std::map<std::string, std::set<std::string>> texts, letters;
  engine_.Random().Seed(20);
  for (int draw = 0; draw < 20; ++draw) {
    book_.CalculateFull();
    for (const DemoDocument& doc : DemoDocuments()) {
      for (const DemoPart& part : doc.parts) {
        for (const DemoQuestion& q : part.questions) {
          if (q.IsSetUp()) continue;
          texts[q.code].insert(QuestionText(q));
          letters[q.code].insert(TextOf(q.code, "key"));
        }
      }
    }
  }
  for (const auto& [code, read] : texts) {
    EXPECT_GE(read.size(), 10u) << code;
    EXPECT_GE(letters[code].size(), 4u) << code;
  }
}

// Every answer moves among its choices, so a hidden note names no choice letter.
TEST(DemoContent, NotesNameNoChoiceLetter) {
  for (const DemoDocument& doc : DemoDocuments()) {
    for (const DemoPart& part : doc.parts) {
      for (const DemoQuestion& q : part.questions) {
        const std::string note = " " + q.note;
        for (char letter = 'a'; letter <= 'e'; ++letter) {
          for (const char* before : {" ", "("}) {
            EXPECT_EQ(note.find(before + std::string(1, letter) + "."), std::string::npos)
                << q.code << ": " << q.note;
          }
        }
      }
    }
  }
}

// The workbook's columns are wide enough that every value shows as itself, never as "###":
// the value column holds the longest display text of many draws, the label column every label.
TEST(DemoWorkbookColumns, AreWideEnoughForEveryValueAndLabel) {
  office::excel::CalcEngine engine;
  office::excel::WorkbookContent content(engine);
  office::excel::Book& book = *content.book;
  const DemoWorkbookCells cells = FillDemoWorkbook(book);
  SetDemoColumnWidths(content);
  auto width = [&](office::excel::SheetId sheet, int column) {
    const auto& widths = content.Layout(sheet).column_widths;
    const auto it = widths.find(column);
    return it == widths.end() ? content.Layout(sheet).default_column_width : it->second;
  };
  engine.Random().Seed(99);
  for (int draw = 0; draw < 300; ++draw) {
    book.CalculateFull();
    for (const auto& [key, ref] : cells.All()) {
      const office::excel::SheetId sheet = *book.FindSheet(ref.sheet);
      const std::string text = book.GetText(sheet, ref.at);
      EXPECT_LE(static_cast<double>(text.size()) + 1, width(sheet, ref.at.col))
          << key.first << " " << key.second << " shows " << text;
    }
  }
  for (int i = 0; i < book.SheetCount(); ++i) {
    const office::excel::SheetId sheet = book.SheetAt(i).Id();
    for (int row = 0; row < 200; ++row) {
      const std::string label = book.GetText(sheet, {row, 0});
      EXPECT_LE(static_cast<double>(label.size()), width(sheet, 0)) << label;
    }
  }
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
