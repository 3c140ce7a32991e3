// The members of a formula's tree beside reading and writing it: its hash, the tree of a name
// alone, and the marks of calls given spans of sheets they do not read.
#include <algorithm>
#include <functional>
#include <iterator>

#include "office/excel/calc/formula.h"

namespace office::excel {

// Seeds with the node and reference counts, then folds in, in order, each node's packed kind, op
// and child count, its index and aux, each reference's corners and sheets, then every number and
// text.
std::size_t FormulaHash(const Formula& formula) {
  std::size_t h = formula.nodes.size() * 31 + formula.refs.size();
  // Mixes each value with shifted copies of the running hash, so the same values in another order
  // give another hash.
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  for (const Node& n : formula.nodes) {
    mix(static_cast<std::size_t>(n.kind) | static_cast<std::size_t>(n.op) << 8 |
        static_cast<std::size_t>(n.child_count) << 16);
    mix(n.index);
    mix(n.aux);
  }
  for (const RefSpec& r : formula.refs) {
    // The row goes in the high bits and the column in the low ones, so row 1 column 0 gives 1 <<
    // 32 and row 0 column 1 gives 1.
    mix(static_cast<std::size_t>(r.row0) << 32 ^ static_cast<std::size_t>(r.col0));
    mix(static_cast<std::size_t>(r.row1) << 32 ^ static_cast<std::size_t>(r.col1));
    mix(r.sheet);
    mix(r.last_sheet);
  }
  for (double d : formula.numbers) mix(std::hash<double>{}(d));
  for (const std::string& t : formula.texts) mix(std::hash<std::string>{}(t));
  return h;
}

Formula Formula::OfName(std::string_view name) {
  Formula f;
  f.texts.emplace_back(name);
  // A lone node is the root, since root keeps its default 0; its default index 0 points at the one
  // text, the name.
  Node n;
  n.kind = Node::Kind::kName;
  f.nodes.push_back(n);
  return f;
}

bool TakesSheetSpans(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "AVERAGE", "AVERAGEA", "COUNT",   "COUNTA", "ISREF",   "MAX",      "MAXA",
      "MIN",     "MINA",     "PRODUCT", "RANK",   "RANK.EQ", "RANK.AVG", "STDEV",
      "STDEV.P", "STDEV.S",  "STDEVA",  "STDEVP", "STDEVPA", "SUM",      "VAR",
      "VAR.P",   "VAR.S",    "VARA",    "VARP",   "VARPA",
  };
  // The match is exact and case-sensitive, so callers pass the upper-case name a function node
  // keeps.
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

void MarkSheetSpanArguments(Formula& formula) {
  for (Node& call : formula.nodes) {
    if (call.kind != Node::Kind::kFunction) continue;
    // The mark is cleared first so that a call whose span argument has gone loses its old mark.
    call.aux = 0;
    for (std::uint32_t arg : formula.Children(call)) {
      // Parentheses are looked through, so SUM((Quiz1:Quiz9!C2)) is judged by its reference; a
      // kParen's one child is its first.
      while (formula.nodes[arg].kind == Node::Kind::kParen)
        arg = formula.Children(formula.nodes[arg])[0];
      const Node& a = formula.nodes[arg];
      if (a.kind == Node::Kind::kRef && formula.Ref(a).IsSheetSpan()) {
        // The first span argument settles the mark, which depends only on the function's name.
        call.aux = TakesSheetSpans(formula.Text(call)) ? 0 : 1;
        break;
      }
    }
  }
}

}  // namespace office::excel
