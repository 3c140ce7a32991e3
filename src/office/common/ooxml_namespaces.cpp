#include "office/common/ooxml_namespaces.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace office::ooxml {
namespace {

struct Binding {
  std::string_view prefix;
  std::string_view uri;
};

// The namespaces the engines read by name, under the prefix they read them with.
constexpr Binding kUnified[] = {
    {"", "http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
    {"", "http://schemas.openxmlformats.org/package/2006/relationships"},
    {"", "http://schemas.openxmlformats.org/package/2006/content-types"},
    {"w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"xdr", "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"},
    {"a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
};

// The prefixes the office formats define, for a prefix a written part uses undeclared (a piece of
// one document put into another that declared it elsewhere).
constexpr Binding kKnown[] = {
    {"w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
    {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
    {"xdr", "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"},
    {"a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
    {"mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
    {"x14ac", "http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac"},
    {"x14", "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"},
    {"x15", "http://schemas.microsoft.com/office/spreadsheetml/2010/11/main"},
    {"xr", "http://schemas.microsoft.com/office/spreadsheetml/2014/revision"},
    {"xr2", "http://schemas.microsoft.com/office/spreadsheetml/2015/revision2"},
    {"xr3", "http://schemas.microsoft.com/office/spreadsheetml/2016/revision3"},
    {"xr6", "http://schemas.microsoft.com/office/spreadsheetml/2016/revision6"},
    {"xr10", "http://schemas.microsoft.com/office/spreadsheetml/2016/revision10"},
    {"x16r2", "http://schemas.microsoft.com/office/spreadsheetml/2015/02/main"},
    {"xm", "http://schemas.microsoft.com/office/excel/2006/main"},
    {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
    {"pic", "http://schemas.openxmlformats.org/drawingml/2006/picture"},
    {"c", "http://schemas.openxmlformats.org/drawingml/2006/chart"},
    {"m", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
    {"v", "urn:schemas-microsoft-com:vml"},
    {"o", "urn:schemas-microsoft-com:office:office"},
    {"w10", "urn:schemas-microsoft-com:office:word"},
    {"wne", "http://schemas.microsoft.com/office/word/2006/wordml"},
    {"w14", "http://schemas.microsoft.com/office/word/2010/wordml"},
    {"w15", "http://schemas.microsoft.com/office/word/2012/wordml"},
    {"w16se", "http://schemas.microsoft.com/office/word/2015/wordml/symex"},
    {"w16cid", "http://schemas.microsoft.com/office/word/2016/wordml/cid"},
    {"w16", "http://schemas.microsoft.com/office/word/2018/wordml"},
    {"w16cex", "http://schemas.microsoft.com/office/word/2018/wordml/cex"},
    {"w16sdtdh", "http://schemas.microsoft.com/office/word/2020/wordml/sdtdatahash"},
    {"wp14", "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"},
    {"wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
    {"wpg", "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"},
    {"wpc", "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas"},
    {"wpi", "http://schemas.microsoft.com/office/word/2010/wordprocessingInk"},
    {"a14", "http://schemas.microsoft.com/office/drawing/2010/main"},
    {"w16du", "http://schemas.microsoft.com/office/word/2023/wordml/word16du"},
    {"w16sdtfl", "http://schemas.microsoft.com/office/word/2024/wordml/sdtformatlock"},
    {"aink", "http://schemas.microsoft.com/office/drawing/2016/ink"},
    {"am3d", "http://schemas.microsoft.com/office/drawing/2017/model3d"},
};

const Binding* UnifiedFor(std::string_view uri) {
  for (const Binding& b : kUnified)
    if (b.uri == uri) return &b;
  return nullptr;
}

bool IsUnifiedPrefix(std::string_view prefix) {
  for (const Binding& b : kUnified)
    if (!b.prefix.empty() && b.prefix == prefix) return true;
  return false;
}

// The prefix a declaration attribute binds ("" for the default namespace), or none.
std::optional<std::string_view> DeclaredPrefix(const pugi::xml_attribute& a) {
  const std::string_view name = a.name();
  if (name == "xmlns") return std::string_view();
  if (name.starts_with("xmlns:")) return name.substr(6);
  return std::nullopt;
}

// The prefix of a qualified name: "" when it has none.
std::string_view PrefixOf(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

std::string_view LocalOf(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node FirstElementChild(const pugi::xml_node& n) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return c;
  return {};
}

pugi::xml_node NextElementSibling(const pugi::xml_node& n) {
  for (pugi::xml_node c = n.next_sibling(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element) return c;
  return {};
}

// Walks the elements below and with `root` in document order, keeping the bindings in scope at
// each; visit(element, scope) sees the element's own declarations in the scope.
class ScopedWalk {
 public:
  // The binding of a prefix where the visited element stands; null when unbound.
  const std::string_view* Find(std::string_view prefix) const {
    for (auto it = bound_.rbegin(); it != bound_.rend(); ++it)
      if (it->prefix == prefix) return &it->uri;
    return nullptr;
  }

  template <typename Visit>
  void Run(pugi::xml_node root, Visit&& visit) {
    pugi::xml_node n = root;
    while (n) {
      marks_.push_back(bound_.size());
      for (pugi::xml_attribute a : n.attributes())
        if (auto p = DeclaredPrefix(a)) bound_.push_back({*p, a.value()});
      visit(n);
      if (pugi::xml_node child = FirstElementChild(n)) {
        n = child;
        continue;
      }
      while (n) {
        bound_.resize(marks_.back());
        marks_.pop_back();
        if (n == root) {
          n = {};
          break;
        }
        if (pugi::xml_node next = NextElementSibling(n)) {
          n = next;
          break;
        }
        n = n.parent();
      }
    }
  }

 private:
  std::vector<Binding> bound_;
  std::vector<std::size_t> marks_;
};

// Whether a part's declarations already stand on its root in the unified spelling, with no
// declaration below the root: then nothing needs renaming or moving.
bool AlreadyUnified(const pugi::xml_node& root, std::string_view bytes) {
  for (pugi::xml_attribute a : root.attributes()) {
    const auto p = DeclaredPrefix(a);
    if (!p) continue;
    const Binding* u = UnifiedFor(a.value());
    if (u && u->prefix != *p) return false;
    if (!u && IsUnifiedPrefix(*p)) return false;
  }
  const pugi::xml_node child = FirstElementChild(root);
  if (!child) return true;
  const std::ptrdiff_t at = child.offset_debug();
  if (at < 0 || static_cast<std::size_t>(at) > bytes.size()) return false;
  return bytes.find("xmlns", static_cast<std::size_t>(at)) == std::string_view::npos;
}

// The declarations of a tree: those below the root by prefix, the prefixes bound to different
// namespaces in different places, and the namespaces of kUnified declared anywhere.
struct Declarations {
  std::map<std::string, std::string, std::less<>> below_root;
  std::set<std::string, std::less<>> conflicting;
  std::set<std::string, std::less<>> unified_used;  // namespaces of kUnified that are declared
  bool unsafe = false;                              // a spelling the unified one would clash with
};

Declarations Survey(const pugi::xml_node& root) {
  Declarations d;
  std::string_view unified_default;
  ScopedWalk walk;
  walk.Run(root, [&](pugi::xml_node n) {
    for (pugi::xml_attribute a : n.attributes()) {
      const auto p = DeclaredPrefix(a);
      if (!p) continue;
      const std::string_view uri = a.value();
      if (const Binding* u = UnifiedFor(uri)) {
        d.unified_used.insert(std::string(uri));
        if (u->prefix.empty()) {
          if (!unified_default.empty() && unified_default != uri) d.unsafe = true;
          unified_default = u->uri;
        }
        continue;
      }
      // Another namespace under a prefix the engines read by, or as the default one: renaming to
      // the unified spelling would change what names mean.
      if (IsUnifiedPrefix(*p) || (p->empty() && !uri.empty())) d.unsafe = true;
      if (n == root) continue;
      auto [it, inserted] = d.below_root.emplace(std::string(*p), std::string(uri));
      if (!inserted && it->second != uri) d.conflicting.insert(std::string(*p));
    }
  });
  for (pugi::xml_attribute a : root.attributes()) {
    const auto p = DeclaredPrefix(a);
    if (!p || UnifiedFor(a.value())) continue;
    auto it = d.below_root.find(*p);
    if (it != d.below_root.end() && it->second != a.value()) d.conflicting.insert(std::string(*p));
  }
  return d;
}

// The name in the unified spelling when its prefix binds a namespace of kUnified.
std::optional<std::string> Renamed(std::string_view name, const ScopedWalk& walk,
                                   bool is_attribute) {
  const std::string_view prefix = PrefixOf(name);
  // An unprefixed attribute belongs to no namespace.
  if (is_attribute && prefix.empty()) return std::nullopt;
  if (prefix == "xml" || prefix == "xmlns" || name == "xmlns") return std::nullopt;
  const std::string_view* uri = walk.Find(prefix);
  if (!uri) return std::nullopt;
  const Binding* u = UnifiedFor(*uri);
  if (!u || u->prefix == prefix) return std::nullopt;
  std::string out(u->prefix);
  if (!out.empty()) out += ':';
  out += LocalOf(name);
  return out;
}

}  // namespace

void UnifyNamespaces(pugi::xml_document& doc, std::string_view bytes) {
  pugi::xml_node root = doc.document_element();
  if (!root || AlreadyUnified(root, bytes)) return;
  const Declarations d = Survey(root);
  if (d.unsafe) return;

  // Names first, while the declarations still say what each prefix means.
  ScopedWalk walk;
  walk.Run(root, [&](pugi::xml_node n) {
    if (auto name = Renamed(n.name(), walk, false)) n.set_name(name->c_str());
    for (pugi::xml_attribute a : n.attributes())
      if (auto name = Renamed(a.name(), walk, true)) a.set_name(name->c_str());
  });

  // Then the declarations: the unified ones and the movable others leave every element...
  std::vector<std::pair<pugi::xml_node, pugi::xml_attribute>> drop;
  ScopedWalk again;
  again.Run(root, [&](pugi::xml_node n) {
    for (pugi::xml_attribute a : n.attributes()) {
      const auto p = DeclaredPrefix(a);
      if (!p) continue;
      const Binding* unified = UnifiedFor(a.value());
      // The root's own declarations in the engines' spelling stay where they stand.
      if (n == root && unified && unified->prefix == *p) continue;
      if (unified || (n != root && !d.conflicting.count(*p))) drop.emplace_back(n, a);
    }
  });
  for (auto& [n, a] : drop) n.remove_attribute(a);
  // ...and stand on the root.
  for (auto it = std::rbegin(kUnified); it != std::rend(kUnified); ++it) {
    if (!d.unified_used.count(it->uri)) continue;
    const std::string name = it->prefix.empty() ? "xmlns" : "xmlns:" + std::string(it->prefix);
    if (!root.attribute(name.c_str()))
      root.prepend_attribute(name.c_str()).set_value(std::string(it->uri).c_str());
  }
  for (const auto& [prefix, uri] : d.below_root) {
    if (d.conflicting.count(prefix)) continue;
    const std::string name = "xmlns:" + prefix;
    if (!root.attribute(name.c_str())) root.append_attribute(name.c_str()).set_value(uri.c_str());
  }
}

namespace {

// What an attribute's value names: markup compatibility lists prefixes (mc:Ignorable, Requires)
// or qualified names (mc:ProcessContent="w:p").
enum class PrefixesInValue { kNone, kPrefixes, kQualifiedNames };
PrefixesInValue NamedPrefixes(const pugi::xml_node& element, const pugi::xml_attribute& a) {
  const std::string_view name = a.name();
  if (name == "Requires") {
    return LocalOf(element.name()) == "Choice" ? PrefixesInValue::kPrefixes
                                               : PrefixesInValue::kNone;
  }
  if (PrefixOf(name).empty()) return PrefixesInValue::kNone;
  const std::string_view local = LocalOf(name);
  if (local == "Ignorable" || local == "MustUnderstand") return PrefixesInValue::kPrefixes;
  if (local == "ProcessContent" || local == "PreserveElements" || local == "PreserveAttributes")
    return PrefixesInValue::kQualifiedNames;
  return PrefixesInValue::kNone;
}

// The prefixes used where no declaration binds them, in names and in the values of markup
// compatibility's attributes; with `skip_unified`, but for the prefixes of kUnified.
std::set<std::string> UndeclaredPrefixes(const pugi::xml_node& root, bool first_only,
                                         bool skip_unified = false) {
  std::set<std::string> out;
  ScopedWalk walk;
  auto check = [&](std::string_view name) {
    const std::string_view prefix = PrefixOf(name);
    if (prefix.empty() || prefix == "xml" || prefix == "xmlns") return;
    if (skip_unified && IsUnifiedPrefix(prefix)) return;
    if (!walk.Find(prefix)) out.insert(std::string(prefix));
  };
  walk.Run(root, [&](pugi::xml_node n) {
    if (first_only && !out.empty()) return;
    check(n.name());
    for (pugi::xml_attribute a : n.attributes()) {
      check(a.name());
      // Markup compatibility names prefixes in attribute values, which must be bound as well.
      const PrefixesInValue named = NamedPrefixes(n, a);
      if (named == PrefixesInValue::kNone) continue;
      const std::string_view value = a.value();
      for (std::size_t at = 0; at < value.size();) {
        const std::size_t end = std::min(value.find_first_of(" \t\r\n", at), value.size());
        const std::string_view token = value.substr(at, end - at);
        if (!token.empty())
          check(named == PrefixesInValue::kPrefixes ? std::string(token) + ":" : token);
        at = end + 1;
      }
    }
  });
  return out;
}

pugi::xml_node RootOf(const pugi::xml_node& node) {
  return node.type() == pugi::node_document ? FirstElementChild(node) : node;
}

}  // namespace

bool HasUndeclaredPrefix(const pugi::xml_node& root) {
  const pugi::xml_node element = RootOf(root);
  return element && !UndeclaredPrefixes(element, true).empty();
}

void DeclareUsedPrefixes(pugi::xml_document& doc) {
  pugi::xml_node root = doc.document_element();
  if (!root) return;
  for (const std::string& prefix : UndeclaredPrefixes(root, false)) {
    for (const Binding& b : kKnown) {
      if (b.prefix != prefix) continue;
      root.append_attribute(("xmlns:" + prefix).c_str()).set_value(std::string(b.uri).c_str());
      break;
    }
  }
}

std::vector<std::pair<std::string, std::string>> DeclarationsToCarry(
    const pugi::xml_node& element) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& prefix : UndeclaredPrefixes(element, false, true)) {
    const std::string name = "xmlns:" + prefix;
    for (pugi::xml_node n = element.parent(); n; n = n.parent()) {
      if (pugi::xml_attribute a = n.attribute(name.c_str())) {
        out.emplace_back(name, a.value());
        break;
      }
    }
  }
  return out;
}

}  // namespace office::ooxml
