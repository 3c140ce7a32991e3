// Writing a Formula back as text, in A1 or R1C1 notation.
#include "office/excel/calc/formula.h"
#include "platform/case_folding.h"

namespace office::excel {

namespace {

const char* BinaryText(BinaryOp op) {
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

class Writer {
 public:
  Writer(const Formula& f, Notation notation, CellAddress host,
         const std::function<std::string(SheetId)>& sheet_name)
      : f_(f), notation_(notation), host_(host), sheet_name_(sheet_name) {}

  void Write(std::uint32_t index) {
    const Node& n = f_.nodes[index];
    switch (n.kind) {
      case Node::Kind::kNumber:
        out_ += NumberToText(f_.Number(n));
        break;
      case Node::Kind::kText: {
        out_ += '"';
        for (char c : f_.Text(n)) {
          if (c == '"') out_ += '"';
          out_ += c;
        }
        out_ += '"';
        break;
      }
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

  std::string Take() { return std::move(out_); }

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

  void WriteSheet(SheetId id) {
    std::string name = sheet_name_ ? sheet_name_(id) : std::string();
    if (name.empty()) {
      out_ += "#REF!";  // the error's text ends in the "!" a sheet's name takes
      return;
    }
    if (SheetNameNeedsQuotes(name)) {
      out_ += '\'';
      for (char c : name) {
        if (c == '\'') out_ += '\'';
        out_ += c;
      }
      out_ += '\'';
    } else {
      out_ += name;
    }
    out_ += '!';
  }

  std::string RowText(int row, bool abs) const {
    if (notation_ == Notation::kA1) return (abs ? "$" : "") + std::to_string(row + 1);
    if (abs) return "R" + std::to_string(row + 1);
    int d = row - host_.row;
    return d == 0 ? "R" : "R[" + std::to_string(d) + "]";
  }
  std::string ColText(int col, bool abs) const {
    if (notation_ == Notation::kA1) return (abs ? "$" : "") + ColumnLetters(col);
    if (abs) return "C" + std::to_string(col + 1);
    int d = col - host_.col;
    return d == 0 ? "C" : "C[" + std::to_string(d) + "]";
  }

  void WriteRef(const RefSpec& r) {
    if (r.sheet != kHostSheet) WriteSheet(r.sheet);
    bool a1 = notation_ == Notation::kA1;
    switch (r.shape) {
      case RefSpec::Shape::kCell:
        out_ += a1 ? ColText(r.col0, r.col0_abs) + RowText(r.row0, r.row0_abs)
                   : RowText(r.row0, r.row0_abs) + ColText(r.col0, r.col0_abs);
        break;
      case RefSpec::Shape::kArea:
        out_ += a1 ? ColText(r.col0, r.col0_abs) + RowText(r.row0, r.row0_abs)
                   : RowText(r.row0, r.row0_abs) + ColText(r.col0, r.col0_abs);
        out_ += ':';
        out_ += a1 ? ColText(r.col1, r.col1_abs) + RowText(r.row1, r.row1_abs)
                   : RowText(r.row1, r.row1_abs) + ColText(r.col1, r.col1_abs);
        break;
      case RefSpec::Shape::kWholeRows:
        out_ += RowText(r.row0, r.row0_abs);
        if (a1 || r.row1 != r.row0 || r.row1_abs != r.row0_abs)
          out_ += ":" + RowText(r.row1, r.row1_abs);
        break;
      case RefSpec::Shape::kWholeColumns:
        out_ += ColText(r.col0, r.col0_abs);
        if (a1 || r.col1 != r.col0 || r.col1_abs != r.col0_abs)
          out_ += ":" + ColText(r.col1, r.col1_abs);
        break;
    }
  }

  const Formula& f_;
  Notation notation_;
  CellAddress host_;
  const std::function<std::string(SheetId)>& sheet_name_;
  std::string out_;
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

std::string WriteFormula(const Formula& formula, Notation notation, CellAddress host,
                         const std::function<std::string(SheetId)>& sheet_name) {
  if (formula.nodes.empty()) return "";
  Writer w(formula, notation, host, sheet_name);
  w.Write(formula.root);
  return w.Take();
}

}  // namespace office::excel
