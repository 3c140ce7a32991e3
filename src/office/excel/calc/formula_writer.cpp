// Writing a Formula back as text, in A1 or R1C1 notation.
#include "office/excel/calc/decimal.h"
#include "office/excel/calc/formula.h"
#include "platform/case_folding.h"

namespace office::excel {

namespace {

std::string_view BinaryText(BinaryOp op) {
  switch (op) {
    case BinaryOp::kAdd:
      return "+";
    case BinaryOp::kSub:
      return "-";
    case BinaryOp::kMul:
      return "*";
    case BinaryOp::kDiv:
      return "/";
    case BinaryOp::kPow:
      return "^";
    case BinaryOp::kConcat:
      return "&";
    case BinaryOp::kEq:
      return "=";
    case BinaryOp::kNe:
      return "<>";
    case BinaryOp::kLt:
      return "<";
    case BinaryOp::kLe:
      return "<=";
    case BinaryOp::kGt:
      return ">";
    case BinaryOp::kGe:
      return ">=";
    case BinaryOp::kRange:
      return ":";
    case BinaryOp::kIntersect:
      return " ";
    case BinaryOp::kUnion:
      return ",";
  }
  return "?";
}

// Appends the text of a formula's nodes to one output string.
class Writer {
 public:
  Writer(const Formula& f, Notation notation, CellAddress host,
         const std::function<std::string(SheetId)>& sheet_name, std::string& out)
      : f_(f), notation_(notation), host_(host), sheet_name_(sheet_name), out_(out) {}

  void Write(std::uint32_t index) {
    const Node& n = f_.nodes[index];
    switch (n.kind) {
      case Node::Kind::kNumber:
        if (!AppendWholeNumberText(out_, f_.Number(n))) out_ += NumberToText(f_.Number(n));
        break;
      case Node::Kind::kText:
        AppendDoubled(f_.Text(n), '"');
        break;
      case Node::Kind::kBoolean:
        out_ += n.index != 0 ? "TRUE" : "FALSE";
        break;
      case Node::Kind::kError:
        out_ += ErrorText(static_cast<ErrorCode>(n.index));
        break;
      case Node::Kind::kMissing:
        break;
      case Node::Kind::kRef:
        WriteRef(ResolveRef(f_.Ref(n), host_));
        break;
      case Node::Kind::kName:
        if (n.aux != kHostSheet) WriteSheet(n.aux);
        out_ += f_.Text(n);
        break;
      case Node::Kind::kFunction: {
        out_ += f_.Text(n);
        out_ += '(';
        const auto args = f_.Children(n);
        for (std::size_t i = 0; i < args.size(); ++i) {
          if (i) out_ += ',';
          Write(args[i]);
        }
        out_ += ')';
        break;
      }
      case Node::Kind::kParen:
        out_ += '(';
        Write(f_.Children(n)[0]);
        out_ += ')';
        break;
      case Node::Kind::kUnary: {
        UnaryOp op = static_cast<UnaryOp>(n.op);
        if (op == UnaryOp::kPercent) {
          Write(f_.Children(n)[0]);
          out_ += '%';
        } else {
          out_ += op == UnaryOp::kMinus ? '-' : '+';
          Write(f_.Children(n)[0]);
        }
        break;
      }
      case Node::Kind::kBinary:
        WriteOperand(n, 0);
        out_ += BinaryText(static_cast<BinaryOp>(n.op));
        WriteOperand(n, 1);
        break;
      case Node::Kind::kArray: {
        out_ += '{';
        const auto items = f_.Children(n);
        for (std::size_t i = 0; i < items.size(); ++i) {
          if (i) out_ += (n.aux && i % n.aux == 0) ? ';' : ',';
          Write(items[i]);
        }
        out_ += '}';
        break;
      }
    }
  }

 private:
  // An operand of ":" that is a name spelled like column letters ("abc") would read back as a
  // whole-column reference (U:abc); it is written in parentheses.
  void WriteOperand(const Node& n, std::size_t i) {
    const std::uint32_t index = f_.Children(n)[i];
    const Node& child = f_.nodes[index];
    bool guard = static_cast<BinaryOp>(n.op) == BinaryOp::kRange &&
                 child.kind == Node::Kind::kName && ColumnFromLetters(f_.Text(child)).has_value();
    if (guard) out_ += '(';
    Write(index);
    if (guard) out_ += ')';
  }

  // The text between `quote`s, each `quote` inside it doubled.
  void AppendDoubled(std::string_view text, char quote) {
    out_ += quote;
    for (std::size_t at; (at = text.find(quote)) != std::string_view::npos;) {
      out_.append(text.data(), at + 1);
      out_ += quote;
      text.remove_prefix(at + 1);
    }
    out_ += text;
    out_ += quote;
  }

  void WriteSheet(SheetId id) {
    std::string name = sheet_name_ ? sheet_name_(id) : std::string();
    if (name.empty()) {
      out_ += "#REF!";  // the error's text ends in the "!" a sheet's name takes
      return;
    }
    if (SheetNameNeedsQuotes(name))
      AppendDoubled(name, '\'');
    else
      out_ += name;
    out_ += '!';
  }

  // A row or column part of an R1C1 reference: its letter, then its number when absolute or
  // its distance from the formula's cell in brackets when relative and not zero.
  void AppendR1C1Part(char letter, int at, bool abs, int host_at) {
    out_ += letter;
    if (abs) {
      AppendIntegerText(out_, at + 1);
    } else if (at != host_at) {
      out_ += '[';
      AppendIntegerText(out_, at - host_at);
      out_ += ']';
    }
  }
  void AppendRow(int row, bool abs) {
    if (notation_ == Notation::kR1C1) return AppendR1C1Part('R', row, abs, host_.row);
    if (abs) out_ += '$';
    AppendIntegerText(out_, row + 1);
  }
  void AppendColumn(int col, bool abs) {
    if (notation_ == Notation::kR1C1) return AppendR1C1Part('C', col, abs, host_.col);
    if (abs) out_ += '$';
    AppendColumnLetters(out_, col);
  }
  void AppendCell(int row, bool row_abs, int col, bool col_abs) {
    if (notation_ == Notation::kA1) return AppendA1Text(out_, {row, col}, row_abs, col_abs);
    AppendRow(row, row_abs);
    AppendColumn(col, col_abs);
  }

  void WriteRef(const RefSpec& r) {
    if (r.sheet != kHostSheet) WriteSheet(r.sheet);
    bool a1 = notation_ == Notation::kA1;
    switch (r.shape) {
      case RefSpec::Shape::kCell:
        AppendCell(r.row0, r.row0_abs, r.col0, r.col0_abs);
        break;
      case RefSpec::Shape::kArea:
        AppendCell(r.row0, r.row0_abs, r.col0, r.col0_abs);
        out_ += ':';
        AppendCell(r.row1, r.row1_abs, r.col1, r.col1_abs);
        break;
      case RefSpec::Shape::kWholeRows:
        AppendRow(r.row0, r.row0_abs);
        if (a1 || r.row1 != r.row0 || r.row1_abs != r.row0_abs) {
          out_ += ':';
          AppendRow(r.row1, r.row1_abs);
        }
        break;
      case RefSpec::Shape::kWholeColumns:
        AppendColumn(r.col0, r.col0_abs);
        if (a1 || r.col1 != r.col0 || r.col1_abs != r.col0_abs) {
          out_ += ':';
          AppendColumn(r.col1, r.col1_abs);
        }
        break;
    }
  }

  const Formula& f_;
  Notation notation_;
  CellAddress host_;
  const std::function<std::string(SheetId)>& sheet_name_;
  std::string& out_;
};

}  // namespace

bool SheetNameNeedsQuotes(std::string_view name) {
  if (name.empty()) return true;
  if (name[0] >= '0' && name[0] <= '9') return true;
  for (char ch : name) {
    unsigned char c = static_cast<unsigned char>(ch);
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '_' || c == '.' || c >= 0x80;
    if (!plain) return true;
  }
  // A name that reads as a reference (A1, R1C1, TRUE) must be quoted too.
  return LooksLikeReference(name) || platform::EqualsNoCase(name, "TRUE") ||
         platform::EqualsNoCase(name, "FALSE");
}

void AppendFormulaText(std::string& out, const Formula& formula, Notation notation,
                       CellAddress host, const std::function<std::string(SheetId)>& sheet_name) {
  if (formula.nodes.empty()) return;
  Writer(formula, notation, host, sheet_name, out).Write(formula.root);
}

std::string WriteFormula(const Formula& formula, Notation notation, CellAddress host,
                         const std::function<std::string(SheetId)>& sheet_name) {
  std::string out;
  AppendFormulaText(out, formula, notation, host, sheet_name);
  return out;
}

}  // namespace office::excel
