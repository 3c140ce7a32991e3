// The namespace prefixes of OOXML parts. Writers spell the same namespace under different
// prefixes and declare them on the root or on each element that uses them; the engines read and
// write parts by prefixed names ("r:id", "w:p"). Parsed parts are brought to one spelling, and
// every part written declares every prefix it uses.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace office::ooxml {

// Renames the elements and attributes of the namespaces the engines read by name to the prefixes
// they read them under (the spreadsheet, package relationships and content types namespaces as the
// default one; the document namespace as "w", part relationships as "r", drawings as "xdr" and
// "a"), declares those on the root element alone, and moves the declarations of other prefixes
// from inner elements to the root where no element binds the prefix otherwise. The Strict
// spellings of those namespaces are read under the same prefixes and stay Strict. An xmlns=""
// stays where it stands, and elements in no namespace are marked so (xmlns="") where the root is
// to declare a default namespace. `bytes` are the parsed text: a part whose declarations all stand
// on its root in that spelling is left as it is without a walk of its elements.
void UnifyNamespaces(pugi::xml_document& doc, std::string_view bytes);

// Renames the elements and attributes of a piece cut out of a part (its top-level elements, parsed
// as a fragment) as UnifyNamespaces renames those of a whole part, with `outer` (prefix and
// namespace, "" for the default one) the bindings in scope where the piece stood, and drops the
// declarations of the namespaces it renames. `bytes` are the parsed text: a piece in a part spelled
// as the engines read it is left without a walk of its elements.
void UnifyPiece(pugi::xml_document& piece, std::string_view bytes,
                std::span<const std::pair<std::string, std::string>> outer);

// The text of a piece cut out of a part (elements and text only: no comments, CDATA or processing
// instructions) with its names spelled as UnifyPiece would rename them, where no element of the
// piece declares a namespace and `outer` has prefixes to rename; nullopt otherwise (the piece is
// read as it is, and UnifyPiece renames it once parsed). Renaming the text costs less than
// renaming each element of the parsed piece.
std::optional<std::string> RespellPiece(std::string_view bytes,
                                        std::span<const std::pair<std::string, std::string>> outer);

// The bindings in scope at an element, its own among them, nearest first (prefix and namespace, ""
// for the default one).
std::vector<std::pair<std::string, std::string>> BindingsInScope(const pugi::xml_node& element);

// True when an element or attribute of the tree uses a prefix no declaration binds where it
// stands ("xml" is always bound).
bool HasUndeclaredPrefix(const pugi::xml_node& root);

// Declares on the document element every prefix the tree uses without a binding in scope, from
// the namespaces the office formats define. A prefix of no namespace known here stays undeclared.
void DeclareUsedPrefixes(pugi::xml_document& doc);

// Whether the office formats define the prefix ("w", "w14", "wps"): one a written part may use
// undeclared, as DeclareUsedPrefixes declares it.
bool IsKnownPrefix(std::string_view prefix);

// Leaves out of the tree below and with `root` what uses a prefix that no declaration where it
// stands binds and the office formats do not define: such elements with all they hold, such
// attributes, and such prefixes named in the values of markup compatibility's attributes. No
// reader could tell what such markup means, and a file holding it is refused. Returns whether
// anything was left out.
bool LeaveOutUnboundMarkup(pugi::xml_node root);

// The declarations (attribute name and namespace) that an element kept apart from its part needs
// to read the same wherever it is put: of the prefixes it and what it holds use and its ancestors
// bind, but for those the engines read by name, which every part they write declares. Each
// ancestor's declarations are looked through, or looked up where a DeclarationIndex holds them.
std::vector<std::pair<std::string, std::string>> DeclarationsToCarry(const pugi::xml_node& element);

// The declarations of the elements of a parsed part that declare many prefixes, by prefix, for
// DeclarationsToCarry while the index lives: a reader that keeps many elements of a part whose
// root declares a million prefixes then finds each element's in constant time, not by a walk of
// the million. The part's declarations must not change while the index lives; indexes nest, the
// innermost consulted first.
class DeclarationIndex {
 public:
  explicit DeclarationIndex(const pugi::xml_document& doc);
  ~DeclarationIndex();
  DeclarationIndex(const DeclarationIndex&) = delete;
  DeclarationIndex& operator=(const DeclarationIndex&) = delete;

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Namespaces by prefix.
  using Bindings = std::unordered_map<std::string, std::string, Hash, std::equal_to<>>;

  // The declarations an element makes, by the innermost index that holds them; null when none
  // does (the element declares few prefixes, or is of another part).
  const Bindings* DeclarationsOf(const pugi::xml_node& element) const;
  // The innermost index alive on this thread, or null.
  static const DeclarationIndex* Current();

 private:
  std::unordered_map<const void*, Bindings> by_element_;
  const DeclarationIndex* outer_;
};

}  // namespace office::ooxml
