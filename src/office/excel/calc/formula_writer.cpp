// Writing a Formula back as text, in A1 or R1C1 notation.
#include <cassert>
#include <charconv>
#include <cstring>

#include "office/excel/calc/decimal.h"
#include "office/excel/calc/formula.h"
#include "office/excel/calc/stored_function_names.h"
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

// Text handed to an output string in blocks: a formula's text is mostly single characters and
// short words, each too small to be worth a call into the string.
class Output {
 public:
  explicit Output(std::string& out) : out_(out) {}
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  void Put(char c) {
    if (used_ == sizeof buffer_) Flush();
    buffer_[used_++] = c;
  }
  void Append(std::string_view text) {
    if (text.size() > sizeof buffer_ - used_) {
      Flush();
      if (text.size() > sizeof buffer_) {
        out_ += text;
        return;
      }
    }
    std::memcpy(buffer_ + used_, text.data(), text.size());
    used_ += text.size();
  }
  // Room for up to `size` characters (at most kRoom) written at once; Commit takes their end.
  char* Room(std::size_t size) {
    assert(size <= kRoom && "more room than the buffer holds");
    if (size > sizeof buffer_ - used_) Flush();
    return buffer_ + used_;
  }
  void Commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_); }
  // Hands what the buffer holds to the string.
  void Flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }

  static constexpr std::size_t kRoom = 256;

 private:
  std::string& out_;
  char buffer_[kRoom];
  std::size_t used_ = 0;
};

// Writes the text of a formula's nodes.
class Writer {
 public:
  Writer(const Formula& f, Notation notation, CellAddress host,
         const std::function<std::string(SheetId)>& sheet_name, FunctionNames names,
         std::string& out)
      : f_(f),
        notation_(notation),
        host_(host),
        sheet_name_(sheet_name),
        stored_names_(names == FunctionNames::kStored),
        out_(out) {}

  // Writes the tree below node `index`; Finish hands the last of the text to the output.
  void Write(std::uint32_t index) {
    const Node& n = f_.nodes[index];
    switch (n.kind) {
      case Node::Kind::kNumber:
        WriteNumber(f_.Number(n));
        break;
      case Node::Kind::kText:
        AppendDoubled(f_.Text(n), '"');
        break;
      case Node::Kind::kBoolean:
        out_.Append(n.index != 0 ? "TRUE" : "FALSE");
        break;
      case Node::Kind::kError:
        if (const std::string* table = f_.TableText(n))
          out_.Append(*table);
        else
          out_.Append(ErrorText(static_cast<ErrorCode>(n.index)));
        break;
      case Node::Kind::kMissing:
        break;
      case Node::Kind::kRef:
        // A table reference is written as it was, while its table's sheet is there.
        if (const std::string* table = f_.TableText(n);
            table && sheet_name_ && !sheet_name_(f_.Ref(n).sheet).empty())
          out_.Append(*table);
        else
          WriteRef(ResolveRef(f_.Ref(n), host_));
        break;
      case Node::Kind::kName:
        if (n.aux != kHostSheet) WriteSheet(n.aux);
        out_.Append(f_.Text(n));
        break;
      case Node::Kind::kFunction: {
        if (stored_names_) out_.Append(PrefixText(static_cast<FunctionPrefix>(n.op)));
        out_.Append(f_.Text(n));
        out_.Put('(');
        const auto args = f_.Children(n);
        for (std::size_t i = 0; i < args.size(); ++i) {
          if (i) out_.Put(',');
          Write(args[i]);
        }
        out_.Put(')');
        break;
      }
      case Node::Kind::kParen:
        out_.Put('(');
        Write(f_.Children(n)[0]);
        out_.Put(')');
        break;
      case Node::Kind::kUnary: {
        UnaryOp op = static_cast<UnaryOp>(n.op);
        if (op == UnaryOp::kPercent) {
          Write(f_.Children(n)[0]);
          out_.Put('%');
        } else {
          out_.Put(op == UnaryOp::kMinus ? '-' : '+');
          Write(f_.Children(n)[0]);
        }
        break;
      }
      case Node::Kind::kBinary:
        WriteOperand(n, 0);
        out_.Append(BinaryText(static_cast<BinaryOp>(n.op)));
        WriteOperand(n, 1);
        break;
      case Node::Kind::kArray: {
        out_.Put('{');
        const auto items = f_.Children(n);
        for (std::size_t i = 0; i < items.size(); ++i) {
          if (i) out_.Put((n.aux && i % n.aux == 0) ? ';' : ',');
          Write(items[i]);
        }
        out_.Put('}');
        break;
      }
    }
  }

  void Finish() { out_.Flush(); }

 private:
  // The most characters an int takes, with its sign.
  static constexpr std::size_t kIntRoom = 11;

  void WriteNumber(double number) { out_.Append(NumberToText(number)); }

  // An operand of ":" that is a name spelled like column letters ("abc") would read back as a
  // whole-column reference (U:abc); it is written in parentheses.
  void WriteOperand(const Node& n, std::size_t i) {
    const std::uint32_t index = f_.Children(n)[i];
    const Node& child = f_.nodes[index];
    bool guard = static_cast<BinaryOp>(n.op) == BinaryOp::kRange &&
                 child.kind == Node::Kind::kName && ColumnFromLetters(f_.Text(child)).has_value();
    if (guard) out_.Put('(');
    Write(index);
    if (guard) out_.Put(')');
  }

  // The text between `quote`s, each `quote` inside it doubled.
  void AppendDoubled(std::string_view text, char quote) {
    out_.Put(quote);
    for (std::size_t at; (at = text.find(quote)) != std::string_view::npos;) {
      out_.Append(text.substr(0, at + 1));
      out_.Put(quote);
      text.remove_prefix(at + 1);
    }
    out_.Append(text);
    out_.Put(quote);
  }

  // A sheet's name and its "!", or with `last` the names of a span's ends ("Quiz1:Quiz9!"),
  // quoted together when either needs quotes.
  void WriteSheet(SheetId id, SheetId last = kHostSheet) {
    std::string name = sheet_name_ ? sheet_name_(id) : std::string();
    if (last != kHostSheet && !name.empty()) {
      const std::string other = sheet_name_(last);
      const bool quoted = SheetNameNeedsQuotes(name) || SheetNameNeedsQuotes(other);
      if (!other.empty()) {
        name += ':';
        name += other;
        if (quoted)
          AppendDoubled(name, '\'');
        else
          out_.Append(name);
        out_.Put('!');
        return;
      }
      name.clear();
    }
    if (name.empty()) {
      out_.Append("#REF!");  // the error's text ends in the "!" a sheet's name takes
      return;
    }
    if (SheetNameNeedsQuotes(name))
      AppendDoubled(name, '\'');
    else
      out_.Append(name);
    out_.Put('!');
  }

  // A row or column part of an R1C1 reference: its letter, then its number when absolute or
  // its distance from the formula's cell in brackets when relative and not zero.
  void WriteR1C1Part(char letter, int at, bool abs, int host_at) {
    char* text = out_.Room(3 + kIntRoom);
    *text++ = letter;
    if (abs) {
      text = std::to_chars(text, text + kIntRoom, at + 1).ptr;
    } else if (at != host_at) {
      *text++ = '[';
      text = std::to_chars(text, text + kIntRoom, at - host_at).ptr;
      *text++ = ']';
    }
    out_.Commit(text);
  }
  void WriteRow(int row, bool abs) {
    if (notation_ == Notation::kR1C1) return WriteR1C1Part('R', row, abs, host_.row);
    char* text = out_.Room(1 + kIntRoom);
    if (abs) *text++ = '$';
    out_.Commit(std::to_chars(text, text + kIntRoom, row + 1).ptr);
  }
  void WriteColumn(int col, bool abs) {
    if (notation_ == Notation::kR1C1) return WriteR1C1Part('C', col, abs, host_.col);
    char* text = out_.Room(1 + kColumnLettersRoom);
    if (abs) *text++ = '$';
    out_.Commit(WriteColumnLetters(text, col));
  }
  void WriteCell(int row, bool row_abs, int col, bool col_abs) {
    if (notation_ == Notation::kR1C1) {
      WriteRow(row, row_abs);
      WriteColumn(col, col_abs);
      return;
    }
    out_.Commit(WriteA1Text(out_.Room(kA1TextRoom), {row, col}, row_abs, col_abs));
  }

  void WriteRef(const RefSpec& r) {
    if (r.sheet != kHostSheet) WriteSheet(r.sheet, r.last_sheet);
    bool a1 = notation_ == Notation::kA1;
    switch (r.shape) {
      case RefSpec::Shape::kCell:
        WriteCell(r.row0, r.row0_abs, r.col0, r.col0_abs);
        break;
      case RefSpec::Shape::kArea:
        WriteCell(r.row0, r.row0_abs, r.col0, r.col0_abs);
        out_.Put(':');
        WriteCell(r.row1, r.row1_abs, r.col1, r.col1_abs);
        break;
      case RefSpec::Shape::kWholeRows:
        WriteRow(r.row0, r.row0_abs);
        if (a1 || r.row1 != r.row0 || r.row1_abs != r.row0_abs) {
          out_.Put(':');
          WriteRow(r.row1, r.row1_abs);
        }
        break;
      case RefSpec::Shape::kWholeColumns:
        WriteColumn(r.col0, r.col0_abs);
        if (a1 || r.col1 != r.col0 || r.col1_abs != r.col0_abs) {
          out_.Put(':');
          WriteColumn(r.col1, r.col1_abs);
        }
        break;
    }
  }

  const Formula& f_;
  Notation notation_;
  CellAddress host_;
  const std::function<std::string(SheetId)>& sheet_name_;
  bool stored_names_;
  Output out_;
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
                       CellAddress host, const std::function<std::string(SheetId)>& sheet_name,
                       FunctionNames names) {
  if (formula.nodes.empty()) return;
  Writer writer(formula, notation, host, sheet_name, names, out);
  writer.Write(formula.root);
  writer.Finish();
}

std::string WriteFormula(const Formula& formula, Notation notation, CellAddress host,
                         const std::function<std::string(SheetId)>& sheet_name,
                         FunctionNames names) {
  std::string out;
  AppendFormulaText(out, formula, notation, host, sheet_name, names);
  return out;
}

}  // namespace office::excel
