#include "office/common/ooxml_namespaces.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>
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
    // The same namespaces as Strict files spell them.
    {"", "http://purl.oclc.org/ooxml/spreadsheetml/main"},
    {"w", "http://purl.oclc.org/ooxml/wordprocessingml/main"},
    {"r", "http://purl.oclc.org/ooxml/officeDocument/relationships"},
    {"xdr", "http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing"},
    {"a", "http://purl.oclc.org/ooxml/drawingml/main"},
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
// each; visit(element, scope) sees the element's own declarations in the scope. A prefix is found
// in the bindings of its own, so that a part declaring many prefixes is walked in time linear in
// its size.
class ScopedWalk {
 public:
  // With the bindings in scope where the walked elements stand (those of a piece cut out of its
  // part).
  explicit ScopedWalk(std::span<const Binding> outer = {}) {
    for (const Binding& b : outer) Bind(b.prefix, b.uri);
  }

  // The binding of a prefix where the visited element stands; null when unbound.
  const std::string_view* Find(std::string_view prefix) const {
    const auto it = by_prefix_.find(prefix);
    return it == by_prefix_.end() || it->second.empty() ? nullptr : &it->second.back();
  }

  template <typename Visit>
  void Run(pugi::xml_node root, Visit&& visit) {
    pugi::xml_node n = root;
    while (n) {
      marks_.push_back(pushed_.size());
      for (pugi::xml_attribute a : n.attributes())
        if (auto p = DeclaredPrefix(a)) Bind(*p, a.value());
      visit(n);
      if (pugi::xml_node child = FirstElementChild(n)) {
        n = child;
        continue;
      }
      while (n) {
        Unbind(marks_.back());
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
  void Bind(std::string_view prefix, std::string_view uri) {
    std::vector<std::string_view>& uris = by_prefix_[prefix];
    uris.push_back(uri);
    pushed_.push_back(&uris);  // the map's values stay where they are as it grows
  }
  void Unbind(std::size_t mark) {
    while (pushed_.size() > mark) {
      pushed_.back()->pop_back();
      pushed_.pop_back();
    }
  }

  std::unordered_map<std::string_view, std::vector<std::string_view>> by_prefix_;
  std::vector<std::vector<std::string_view>*> pushed_;
  std::vector<std::size_t> marks_;
};

// Removes attributes of an element in time linear in its attributes: pugixml checks that each
// removed attribute belongs to the element by walking them.
void RemoveAttributes(pugi::xml_node n, std::span<const pugi::xml_attribute> drop) {
  if (drop.size() == 1) {
    n.remove_attribute(drop.front());
    return;
  }
  std::unordered_set<const void*> dropped;
  for (const pugi::xml_attribute& a : drop) dropped.insert(a.internal_object());
  std::vector<std::pair<std::string, std::string>> kept;
  for (pugi::xml_attribute a : n.attributes())
    if (!dropped.count(a.internal_object())) kept.emplace_back(a.name(), a.value());
  n.remove_attributes();
  for (const auto& [name, value] : kept) n.append_attribute(name.c_str()).set_value(value.c_str());
}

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
// namespaces in different places, and the namespaces of kUnified the part is read in.
struct Declarations {
  std::map<std::string, std::string, std::less<>> below_root;
  std::set<std::string, std::less<>> conflicting;
  // The namespace of kUnified each of the engines' prefixes stands for in the part. Where a part
  // spells one namespace both Strict and transitional (a writer's pieces put into another's part),
  // both read alike under the prefix, and the part keeps the spelling the root gives it.
  std::map<std::string_view, std::string_view> unified_by_prefix;
  bool undeclares_default = false;  // some element declares xmlns=""
  bool renames_to_default = false;  // a namespace read unprefixed is declared under a prefix
  bool unsafe = false;              // a spelling the unified one would clash with

  // Takes in one declaration; `movable` for one below the root, which may move to it.
  void Note(std::string_view prefix, std::string_view uri, bool movable) {
    if (const Binding* u = UnifiedFor(uri)) {
      unified_by_prefix.emplace(u->prefix, u->uri);  // the first met, until the root says more
      renames_to_default = renames_to_default || (u->prefix.empty() && !prefix.empty());
      return;
    }
    // Another namespace under a prefix the engines read by, or as the default one: renaming to
    // the unified spelling would change what names mean.
    if (IsUnifiedPrefix(prefix) || (prefix.empty() && !uri.empty())) unsafe = true;
    if (prefix.empty()) {
      // xmlns="" takes the elements below it out of the default namespace: it stays where it
      // stands.
      undeclares_default = true;
      return;
    }
    if (!movable) return;
    auto [it, inserted] = below_root.emplace(std::string(prefix), std::string(uri));
    if (!inserted && it->second != uri) conflicting.insert(std::string(prefix));
  }
};

Declarations Survey(const pugi::xml_node& root) {
  Declarations d;
  ScopedWalk walk;
  walk.Run(root, [&](pugi::xml_node n) {
    for (pugi::xml_attribute a : n.attributes())
      if (const auto p = DeclaredPrefix(a)) d.Note(*p, a.value(), n != root);
  });
  // Of the two spellings of a namespace, the one the root's name is in, and above that the one
  // the root declares under the engines' prefix, which stays there.
  const std::string_view root_prefix = PrefixOf(root.name());
  for (pugi::xml_attribute a : root.attributes()) {
    const auto p = DeclaredPrefix(a);
    const Binding* u = p ? UnifiedFor(a.value()) : nullptr;
    if (u && *p == root_prefix) d.unified_by_prefix[u->prefix] = u->uri;
  }
  for (pugi::xml_attribute a : root.attributes()) {
    const auto p = DeclaredPrefix(a);
    if (!p) continue;
    if (const Binding* u = UnifiedFor(a.value())) {
      if (u->prefix == *p) d.unified_by_prefix[u->prefix] = u->uri;
      continue;
    }
    auto it = d.below_root.find(*p);
    if (it != d.below_root.end() && it->second != a.value()) d.conflicting.insert(std::string(*p));
  }
  // An element renamed to the unprefixed spelling below an xmlns="" would leave its namespace.
  if (d.undeclares_default && d.renames_to_default) d.unsafe = true;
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

// Renames the element and its attributes to the unified spelling.
void RenameElement(pugi::xml_node n, const ScopedWalk& walk) {
  if (auto name = Renamed(n.name(), walk, false)) n.set_name(name->c_str());
  for (pugi::xml_attribute a : n.attributes())
    if (auto name = Renamed(a.name(), walk, true)) a.set_name(name->c_str());
}

// Whether the part's declarations, with those of `outer` in scope, leave nothing to rename.
bool SpelledAsUnified(std::span<const Binding> outer) {
  for (const Binding& b : outer) {
    const Binding* u = UnifiedFor(b.uri);
    if (u ? u->prefix != b.prefix : IsUnifiedPrefix(b.prefix) || b.prefix.empty()) return false;
  }
  return true;
}

// The prefixes to rename, and to what, where the bindings in scope are `scope` throughout (no
// element declares any); nullopt where the default namespace is read under a prefix, none where
// renaming would be unsafe or there is nothing to rename.
std::optional<std::vector<std::pair<std::string_view, std::string_view>>> FixedRenames(
    std::span<const Binding> scope) {
  Declarations d;
  std::vector<std::pair<std::string_view, std::string_view>> renames;  // from, to
  std::unordered_set<std::string_view> seen;
  for (const Binding& b : scope) {
    d.Note(b.prefix, b.uri, false);
    if (!seen.insert(b.prefix).second) continue;  // nearer bindings come first
    const Binding* u = UnifiedFor(b.uri);
    if (!u || u->prefix == b.prefix) continue;
    if (b.prefix.empty()) return std::nullopt;
    renames.emplace_back(b.prefix, u->prefix);
  }
  if (d.unsafe || (d.undeclares_default && d.renames_to_default)) renames.clear();
  return renames;
}

// Appends the name that starts at `at` with its prefix renamed as `renames` says; where it ends.
std::size_t AppendName(std::string_view text, std::size_t at,
                       std::span<const std::pair<std::string_view, std::string_view>> renames,
                       std::string& out) {
  std::size_t end = at, colon = std::string_view::npos;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '=' || c == '/' || c == '>' ||
        c == '<' || c == '"' || c == '\'')
      break;
    if (c == ':' && colon == std::string_view::npos) colon = end;
  }
  const std::string_view name = text.substr(at, end - at);
  if (colon != std::string_view::npos) {
    const std::string_view prefix = text.substr(at, colon - at);
    for (const auto& [from, to] : renames) {
      if (from != prefix) continue;
      out.append(to);
      if (!to.empty()) out += ':';
      out.append(text.substr(colon + 1, end - colon - 1));
      return end;
    }
  }
  out.append(name);
  return end;
}

}  // namespace

std::optional<std::string> RespellPiece(
    std::string_view bytes, std::span<const std::pair<std::string, std::string>> outer) {
  if (bytes.find("xmlns") != std::string_view::npos) return std::nullopt;
  std::vector<Binding> scope;
  scope.reserve(outer.size());
  for (const auto& [prefix, uri] : outer) scope.push_back({prefix, uri});
  const auto renames = FixedRenames(scope);
  if (!renames || renames->empty()) return std::nullopt;
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t open = bytes.find('<', at);
    if (open == std::string_view::npos) {
      out.append(bytes.substr(at));
      break;
    }
    out.append(bytes.substr(at, open + 1 - at));
    at = open + 1;
    if (at < bytes.size() && bytes[at] == '/') {
      out += '/';
      ++at;
    }
    at = AppendName(bytes, at, *renames, out);
    // The attributes, to the end of the tag.
    while (at < bytes.size() && bytes[at] != '>' && bytes[at] != '<') {
      const char c = bytes[at];
      if (c == '"' || c == '\'') {
        const std::size_t close = bytes.find(c, at + 1);
        if (close == std::string_view::npos) return std::nullopt;
        out.append(bytes.substr(at, close + 1 - at));
        at = close + 1;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '=') {
        out += c;
        ++at;
      } else {
        at = AppendName(bytes, at, *renames, out);
      }
    }
  }
  return out;
}

void UnifyNamespaces(pugi::xml_document& doc, std::string_view bytes) {
  pugi::xml_node root = doc.document_element();
  if (!root || AlreadyUnified(root, bytes)) return;
  const Declarations d = Survey(root);
  if (d.unsafe) return;
  std::unordered_set<std::string> on_root;
  for (pugi::xml_attribute a : root.attributes()) on_root.insert(a.name());
  // The root is to declare a default namespace it did not: the unprefixed elements that were in
  // no namespace say so, at the top of each such run.
  bool default_added = false;
  for (const auto& [prefix, uri] : d.unified_by_prefix)
    default_added = default_added || (prefix.empty() && !on_root.count("xmlns"));

  // Names first, while the declarations still say what each prefix means.
  std::unordered_set<const void*> in_no_namespace;
  ScopedWalk walk;
  walk.Run(root, [&](pugi::xml_node n) {
    if (default_added && n != root && PrefixOf(n.name()).empty() && !walk.Find("")) {
      if (!in_no_namespace.count(n.parent().internal_object()))
        n.append_attribute("xmlns").set_value("");
      in_no_namespace.insert(n.internal_object());
    }
    RenameElement(n, walk);
  });

  // Then the declarations: the unified ones and the movable others leave every element...
  std::vector<pugi::xml_attribute> drop;
  ScopedWalk again;
  again.Run(root, [&](pugi::xml_node n) {
    drop.clear();
    for (pugi::xml_attribute a : n.attributes()) {
      const auto p = DeclaredPrefix(a);
      if (!p) continue;
      const Binding* unified = UnifiedFor(a.value());
      // The root's own declarations in the engines' spelling stay where they stand.
      if (n == root && unified && unified->prefix == *p) continue;
      if (unified || (n != root && !p->empty() && !d.conflicting.count(*p))) drop.push_back(a);
    }
    if (drop.empty()) return;
    for (const pugi::xml_attribute& a : drop)
      if (n == root) on_root.erase(a.name());
    RemoveAttributes(n, drop);
  });
  // ...and stand on the root.
  for (auto it = std::rbegin(kUnified); it != std::rend(kUnified); ++it) {
    const auto kept = d.unified_by_prefix.find(it->prefix);
    if (kept == d.unified_by_prefix.end() || kept->second != it->uri) continue;
    const std::string name = it->prefix.empty() ? "xmlns" : "xmlns:" + std::string(it->prefix);
    if (on_root.count(name)) continue;
    pugi::xml_attribute added = root.prepend_attribute(name.c_str());
    added.set_value(std::string(it->uri).c_str());
    on_root.insert(name);
  }
  for (const auto& [prefix, uri] : d.below_root) {
    if (d.conflicting.count(prefix)) continue;
    const std::string name = "xmlns:" + prefix;
    if (!on_root.count(name)) root.append_attribute(name.c_str()).set_value(uri.c_str());
  }
}

void UnifyPiece(pugi::xml_document& piece, std::string_view bytes,
                std::span<const std::pair<std::string, std::string>> outer) {
  std::vector<Binding> scope;
  scope.reserve(outer.size());
  for (const auto& [prefix, uri] : outer) scope.push_back({prefix, uri});
  // Declarations within the piece are rare: without them, one walk renames.
  const bool declares = bytes.find("xmlns") != std::string_view::npos;
  if (!declares && SpelledAsUnified(scope)) return;
  Declarations d;
  for (const Binding& b : scope) d.Note(b.prefix, b.uri, false);
  // One walk for all the piece's elements: each run leaves the outer bindings as it found them.
  auto each_top = [&](auto&& visit) {
    ScopedWalk walk(scope);
    for (pugi::xml_node top = FirstElementChild(piece); top; top = NextElementSibling(top))
      walk.Run(top, [&](pugi::xml_node n) { visit(n, walk); });
  };
  if (declares) {
    each_top([&](pugi::xml_node n, const ScopedWalk&) {
      for (pugi::xml_attribute a : n.attributes())
        if (const auto p = DeclaredPrefix(a)) d.Note(*p, a.value(), false);
    });
  }
  if (d.unsafe || (d.undeclares_default && d.renames_to_default)) return;
  each_top([](pugi::xml_node n, const ScopedWalk& walk) { RenameElement(n, walk); });
  if (!declares) return;
  // The unified declarations go: the piece's names no longer use them.
  std::vector<pugi::xml_attribute> drop;
  each_top([&](pugi::xml_node n, const ScopedWalk&) {
    drop.clear();
    for (pugi::xml_attribute a : n.attributes())
      if (DeclaredPrefix(a) && UnifiedFor(a.value())) drop.push_back(a);
    if (!drop.empty()) RemoveAttributes(n, drop);
  });
}

std::vector<std::pair<std::string, std::string>> BindingsInScope(const pugi::xml_node& element) {
  std::vector<std::pair<std::string, std::string>> out;
  std::unordered_set<std::string_view> seen;
  for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent()) {
    for (pugi::xml_attribute a : n.attributes()) {
      const auto p = DeclaredPrefix(a);
      if (p && seen.insert(*p).second) out.emplace_back(std::string(*p), a.value());
    }
  }
  return out;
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

bool IsKnownPrefix(std::string_view prefix) {
  return std::any_of(std::begin(kKnown), std::end(kKnown),
                     [prefix](const Binding& b) { return b.prefix == prefix; });
}

bool LeaveOutUnboundMarkup(pugi::xml_node root) {
  std::set<std::string> unbound = UndeclaredPrefixes(root, false);
  std::erase_if(unbound, [](const std::string& p) { return IsKnownPrefix(p); });
  if (unbound.empty()) return false;
  ScopedWalk walk;
  const auto unbound_name = [&](std::string_view name) {
    const std::string_view prefix = PrefixOf(name);
    return !prefix.empty() && unbound.count(std::string(prefix)) && !walk.Find(prefix);
  };
  // Gathered in document order and removed in reverse, so that what an element holds goes before
  // the element.
  std::vector<pugi::xml_node> elements;
  std::vector<std::pair<pugi::xml_node, pugi::xml_attribute>> attributes;
  bool values_changed = false;
  walk.Run(root, [&](pugi::xml_node n) {
    if (unbound_name(n.name())) elements.push_back(n);
    for (pugi::xml_attribute a : n.attributes()) {
      if (unbound_name(a.name())) {
        attributes.emplace_back(n, a);
        continue;
      }
      const PrefixesInValue named = NamedPrefixes(n, a);
      if (named == PrefixesInValue::kNone) continue;
      std::string kept;
      const std::string_view value = a.value();
      for (std::size_t at = 0; at < value.size();) {
        const std::size_t end = std::min(value.find_first_of(" \t\r\n", at), value.size());
        const std::string_view token = value.substr(at, end - at);
        at = end + 1;
        if (token.empty() ||
            unbound_name(named == PrefixesInValue::kPrefixes ? std::string(token) + ":" : token))
          continue;
        if (!kept.empty()) kept += ' ';
        kept += token;
      }
      if (kept.empty()) {
        attributes.emplace_back(n, a);
      } else if (kept != value) {
        a.set_value(kept.c_str());
        values_changed = true;
      }
    }
  });
  for (auto it = attributes.rbegin(); it != attributes.rend(); ++it)
    it->first.remove_attribute(it->second);
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) it->parent().remove_child(*it);
  return values_changed || !elements.empty() || !attributes.empty();
}

std::vector<std::pair<std::string, std::string>> DeclarationsToCarry(
    const pugi::xml_node& element) {
  const std::set<std::string> needed = UndeclaredPrefixes(element, false, true);
  if (needed.empty()) return {};
  const DeclarationIndex* index = DeclarationIndex::Current();
  std::map<std::string, std::string> found;  // by attribute name; the nearest binding of each
  for (pugi::xml_node n = element.parent();
       n && n.type() == pugi::node_element && found.size() < needed.size(); n = n.parent()) {
    const DeclarationIndex::Bindings* indexed = index ? index->DeclarationsOf(n) : nullptr;
    for (const std::string& prefix : needed) {
      if (indexed) {
        if (const auto it = indexed->find(prefix); it != indexed->end())
          found.emplace("xmlns:" + prefix, it->second);
      } else if (pugi::xml_attribute a = n.attribute(("xmlns:" + prefix).c_str())) {
        found.emplace("xmlns:" + prefix, a.value());
      }
    }
  }
  return {found.begin(), found.end()};
}

namespace {

// Elements with fewer declarations are looked through.
constexpr std::size_t kIndexedDeclarations = 64;

thread_local const DeclarationIndex* current_index = nullptr;

}  // namespace

DeclarationIndex::DeclarationIndex(const pugi::xml_document& doc) : outer_(current_index) {
  ScopedWalk walk;
  walk.Run(doc.document_element(), [&](pugi::xml_node n) {
    std::size_t declarations = 0;
    for (pugi::xml_attribute a : n.attributes())
      if (DeclaredPrefix(a) && ++declarations >= kIndexedDeclarations) break;
    if (declarations < kIndexedDeclarations) return;
    Bindings& bindings = by_element_[n.internal_object()];
    for (pugi::xml_attribute a : n.attributes())
      if (const auto p = DeclaredPrefix(a)) bindings.emplace(std::string(*p), a.value());
  });
  current_index = this;
}

DeclarationIndex::~DeclarationIndex() {
  current_index = outer_;
}

const DeclarationIndex::Bindings* DeclarationIndex::DeclarationsOf(
    const pugi::xml_node& element) const {
  const auto it = by_element_.find(element.internal_object());
  if (it != by_element_.end()) return &it->second;
  return outer_ ? outer_->DeclarationsOf(element) : nullptr;
}

const DeclarationIndex* DeclarationIndex::Current() {
  return current_index;
}

}  // namespace office::ooxml
