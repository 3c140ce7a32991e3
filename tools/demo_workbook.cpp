// Fills a Book with the demo title's sheets: parameters first, then each part's questions as
// blocks of label and formula rows, with the place of each answer among its choices drawn in the
// workbook.
#include "demo_workbook.h"

#include <algorithm>

#include "platform/error.h"
#include "program/corvane_add_in.h"

namespace tools {

namespace {

constexpr int kLabelColumn = 0;  // A
constexpr int kValueColumn = 1;  // B

// The code's set-up passage: the code less its last two characters, then "m".
std::string SetUpCode(const std::string& code) {
  return code.substr(0, code.size() - 2) + "m";
}

// Replaces every "[label]" of a formula by the absolute address of that cell of the question.
std::string ExpandFormula(const std::string& formula, const std::string& code,
                          const DemoWorkbookCells& cells) {
  std::string out;
  std::size_t i = 0;
  while (i < formula.size()) {
    const std::size_t open = formula.find('[', i);
    if (open == std::string::npos) break;
    const std::size_t close = formula.find(']', open);
    if (close == std::string::npos) break;
    const std::string label = formula.substr(open + 1, close - open - 1);
    const auto ref = cells.Find(code, label);
    if (!ref) {
      throw office::Error(office::err::kInvalidCall,
                          "Question " + code + " has no cell named " + label + ".");
    }
    out += formula.substr(i, open - i) + office::excel::A1Text(ref->at, true, true);
    i = close + 1;
  }
  return out + formula.substr(i);
}

class SheetFiller {
 public:
  SheetFiller(office::excel::Book& book, const std::string& name)
      : book_(book), name_(name), id_(book.AddSheet(name)) {}

  void Row(const std::string& label, const std::string& value) {
    book_.SetValue(id_, {row_, kLabelColumn}, office::excel::Value::Text(label));
    if (!value.empty())
      book_.SetValue(id_, {row_, kValueColumn}, office::excel::Value::Text(value));
    ++row_;
  }
  DemoCellRef Formula(const std::string& label, const std::string& formula,
                      const std::string& format) {
    const office::excel::CellAddress at{row_, kValueColumn};
    book_.SetValue(id_, {row_, kLabelColumn}, office::excel::Value::Text(label));
    book_.SetNumberFormat(id_, at, format);
    book_.SetFormula(id_, at, formula);
    ++row_;
    return {name_, at};
  }
  void Skip() { ++row_; }

 private:
  office::excel::Book& book_;
  std::string name_;
  office::excel::SheetId id_;
  int row_ = 0;
};

// The formula of a wrong choice, kept clear of the answer and of the wrong choices before it, so
// that a student can tell every choice apart on any draw: the mistake it stands for while that
// lies at least 2.5% of the answer away from the answer and from each earlier wrong choice (and
// is not negative where the answer is not), else the first of the answer raised by 6%, 12%, 18%
// or 24% of itself that lies clear of them. The raised values lie 6% apart, so each earlier
// choice rules out one of them at most and one of the four is always left.
std::string ClearChoice(const std::string& formula, const std::string& answer,
                        const std::vector<std::string>& earlier) {
  const std::string mistake = "(" + formula.substr(1) + ")";
  const std::string margin = "0.025*ABS([" + answer + "])";
  auto clear = [&](const std::string& value) {
    std::string test = "AND(ABS(" + value + "-[" + answer + "])>=" + margin;
    for (const std::string& label : earlier) {
      test += ",ABS(" + value + "-[" + label + "])>=" + margin;
    }
    return test + ")";
  };
  auto raised = [&](int percent) {
    return "([" + answer + "]+" + std::to_string(percent) + "/100*ABS([" + answer + "]))";
  };
  std::string out = raised(24);
  for (int percent : {18, 12, 6}) {
    out = "IF(" + clear(raised(percent)) + "," + raised(percent) + "," + out + ")";
  }
  const std::string sign_ok = "OR(" + mistake + ">=0,[" + answer + "]<0)";
  return "=IF(AND(" + sign_ok + "," + clear(mistake) + ")," + mistake + "," + out + ")";
}

void FillQuestion(SheetFiller& sheet, const DemoQuestion& q, DemoWorkbookCells& cells) {
  sheet.Row(q.code, q.IsSetUp() ? "set-up of the questions that follow" : q.title);
  std::vector<std::string> wrong_choices;  // filled so far
  for (const DemoCell& cell : q.cells) {
    const bool wrong = !q.IsSetUp() && cell.label != q.answer &&
                       std::find(q.choices.begin(), q.choices.end(), cell.label) != q.choices.end();
    // The label is known before its formula is expanded, so a cell may not name itself.
    const std::string formula = ExpandFormula(
        wrong ? ClearChoice(cell.formula, q.answer, wrong_choices) : cell.formula, q.code, cells);
    if (wrong) wrong_choices.push_back(cell.label);
    cells.Add(q.code, cell.label, sheet.Formula(cell.label, formula, cell.format));
  }
  if (!q.IsSetUp()) {
    const std::string format = [&] {
      for (const DemoCell& c : q.cells) {
        if (c.label == q.answer) return c.format;
      }
      return std::string("General");
    }();
    cells.Add(q.code, "pos", sheet.Formula("pos", "=RANDBETWEEN(1,5)", "0"));
    cells.Add(
        q.code, "key",
        sheet.Formula("key", ExpandFormula("=MID(\"ABCDE\",[pos],1)", q.code, cells), "General"));
    // Choice k shows the answer when k is the drawn position, the wrong choices in turn otherwise.
    std::string list = "[" + q.answer + "]";
    for (const std::string& label : q.choices) {
      if (label != q.answer) list += ",[" + label + "]";
    }
    for (int k = 1; k <= 5; ++k) {
      const std::string formula = "=CHOOSE(MOD(" + std::to_string(k) + "-[pos],5)+1," + list + ")";
      cells.Add(
          q.code, PrintedChoiceLabel(k),
          sheet.Formula(PrintedChoiceLabel(k), ExpandFormula(formula, q.code, cells), format));
    }
  }
  sheet.Skip();
}

}  // namespace

std::string DemoCellRef::Item() const {
  return sheet + "!R" + std::to_string(at.row + 1) + "C" + std::to_string(at.col + 1);
}

std::optional<DemoCellRef> DemoWorkbookCells::Find(const std::string& code,
                                                   const std::string& label) const {
  if (auto it = cells_.find({code, label}); it != cells_.end()) return it->second;
  if (code.size() > 2 && code.back() == 'm') {
    const std::string set_up = SetUpCode(code);
    if (set_up != code) {
      if (auto it = cells_.find({set_up, label}); it != cells_.end()) return it->second;
    }
  }
  return std::nullopt;
}

DemoCellRef DemoWorkbookCells::At(const std::string& code, const std::string& label) const {
  if (auto ref = Find(code, label)) return *ref;
  throw office::Error(office::err::kSubscriptOutOfRange,
                      "Question " + code + " has no cell named " + label + ".");
}

void DemoWorkbookCells::Add(const std::string& code, const std::string& label, DemoCellRef ref) {
  cells_[{code, label}] = std::move(ref);
}

std::string PrintedChoiceLabel(int k) {
  return "ch" + std::to_string(k);
}

DemoWorkbookCells FillDemoWorkbook(office::excel::Book& book) {
  // The demo uses the program's add-in, which is installed wherever the title is used.
  for (const office::excel::FunctionEntry& f : program::CorvaneAddIn().functions)
    book.Engine().Functions().Add(f);
  DemoWorkbookCells cells;
  SheetFiller parameters(book, "Parameters");
  parameters.Row("Parameter", "Value");
  for (const DemoParameter& p : DemoParameters()) parameters.Formula(p.label, p.formula, p.format);

  for (const DemoDocument& doc : DemoDocuments()) {
    for (const DemoPart& part : doc.parts) {
      SheetFiller sheet(book, part.sheet);
      sheet.Row("Part " + part.code, part.title);
      sheet.Skip();
      for (const DemoQuestion& q : part.questions) {
        // A member reads its set-up's cells, which stand above it on the same sheet.
        FillQuestion(sheet, q, cells);
      }
    }
  }
  book.CalculateFull();
  return cells;
}

void SetDemoColumnWidths(office::excel::WorkbookContent& content) {
  // The widest value text is a money amount in the millions, "$1,234,567.89", with room to spare.
  constexpr double kValueWidth = 16;
  const office::excel::Book& book = *content.book;
  for (int i = 0; i < book.SheetCount(); ++i) {
    const office::excel::Sheet& sheet = book.SheetAt(i);
    std::size_t longest = 0;
    for (int row = 0; row <= sheet.LastRow(); ++row) {
      longest = std::max(longest, book.GetText(sheet.Id(), {row, kLabelColumn}).size());
    }
    office::excel::SheetLayout& layout = content.Layout(sheet.Id());
    layout.column_widths[kLabelColumn] = static_cast<double>(longest) + 2;
    layout.column_widths[kValueColumn] = kValueWidth;
  }
}

bool DrawWithoutErrors(office::excel::Book& book, const DemoWorkbookCells& cells,
                       std::uint64_t seed, int max_draws) {
  book.Engine().Random().Seed(seed);
  for (int draw = 0; draw < max_draws; ++draw) {
    book.CalculateFull();
    bool clean = true;
    for (const auto& [key, ref] : cells.All()) {
      const auto sheet = book.FindSheet(ref.sheet);
      if (sheet && book.GetValue(*sheet, ref.at).IsError()) {
        clean = false;
        break;
      }
    }
    if (clean) return true;
  }
  return false;
}

}  // namespace tools
