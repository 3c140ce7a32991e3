// The walk over a formula's references that re-referencing and copying use.
#include "office/excel/calc/formula.h"

namespace office::excel {

void ForEachReference(Formula& formula, const std::function<bool(RefSpec&)>& visit) {
  for (Node& node : formula.nodes) {
    if (node.kind != Node::Kind::kRef) continue;
    if (visit(node.ref)) continue;
    node.kind = Node::Kind::kError;
    node.number = static_cast<double>(ErrorCode::kRef);
    node.ref = RefSpec{};
  }
}

}  // namespace office::excel
