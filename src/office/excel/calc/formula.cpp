// The members of a formula's tree that no parse needs: its hash, and the tree of a name alone.
#include <functional>

#include "office/excel/calc/formula.h"

namespace office::excel {

std::size_t FormulaHash(const Formula& formula) {
  std::size_t h = formula.nodes.size() * 31 + formula.refs.size();
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  for (const Node& n : formula.nodes) {
    mix(static_cast<std::size_t>(n.kind) | static_cast<std::size_t>(n.op) << 8 |
        static_cast<std::size_t>(n.child_count) << 16);
    mix(n.index);
    mix(n.aux);
  }
  for (const RefSpec& r : formula.refs) {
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
  Node n;
  n.kind = Node::Kind::kName;
  f.nodes.push_back(n);
  return f;
}

}  // namespace office::excel
