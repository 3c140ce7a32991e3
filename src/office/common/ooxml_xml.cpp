/*
 * Reads and writes the XML of parts through pugixml. Parse loads the bytes with kParseOptions,
 * then walks the tree once with DepthCheck to reject over-deep nesting and, when asked, to count
 * elements and text. Only after that does it normalise namespace prefixes with UnifyNamespaces.
 * PartXml and ElementXml write raw UTF-8 into a StringWriter, and they work on a copy when prefix
 * declarations must be added. InsertInOrder places a new child by its rank in a schema order
 * table.
 */
#include "office/common/ooxml_xml.h"

#include <algorithm>
#include <cstring>

#include "office/common/ooxml_namespaces.h"
#include "office/common/ooxml_package.h"
#include "platform/error.h"

namespace office::ooxml {
namespace {

// parse_ws_pcdata_single keeps whitespace-only text when it is an element's only child, so such
// values survive a read and write.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, std::size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

// Finds an element nested deeper than kMaxXmlDepth (pugixml walks the tree without recursing),
// counting the elements and text it passes when asked to.
struct DepthCheck : pugi::xml_tree_walker {
  explicit DepthCheck(XmlCounts* counts) : counts(counts) {}
  bool too_deep = false;
  XmlCounts* counts;
  // Returning false stops the walk at the first element at depth 1000 or more, which leaves
  // too_deep set; any counts taken up to then are partial. Text lengths come from node values, so
  // entities are already expanded.
  bool for_each(pugi::xml_node& node) override {
    const pugi::xml_node_type type = node.type();
    if (type == pugi::node_element) {
      // depth() counts from 0 for the document element.
      too_deep = depth() >= kMaxXmlDepth;
      if (counts) ++counts->elements;
    } else if (counts && (type == pugi::node_pcdata || type == pugi::node_cdata)) {
      counts->text_bytes += std::strlen(node.value());
    }
    return !too_deep;
  }
};

// Parses as ParseXml says, counting into *counts when it is given.
bool Parse(pugi::xml_document& doc, std::string_view bytes, std::string_view part,
           XmlCounts* counts) {
  const pugi::xml_parse_result result =
      doc.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
  if (result.status == pugi::status_out_of_memory) {
    // The partial tree is dropped before throwing, so the caller's document holds nothing
    // half-read.
    doc.reset();
    throw Error(err::kOutOfMemory, "there is not enough memory to read " + std::string(part));
  }
  if (!result) return false;
  DepthCheck check(counts);
  doc.traverse(check);
  if (check.too_deep) {
    doc.reset();
    throw Error(err::kFileCorrupt, std::string(part) + " nests elements more than " +
                                       std::to_string(kMaxXmlDepth) +
                                       " levels deep: it is too deep to open");
  }
  UnifyNamespaces(doc, bytes);
  return true;
}

}  // namespace

bool ParseXml(pugi::xml_document& doc, std::string_view bytes, std::string_view part) {
  return Parse(doc, bytes, part, nullptr);
}

bool ParseXml(pugi::xml_document& doc, std::string_view bytes, std::string_view part,
              XmlCounts& counts) {
  // Counts are cleared first, so they stay zero when the text does not parse.
  counts = {};
  return Parse(doc, bytes, part, &counts);
}

bool ParsePart(pugi::xml_document& doc, const ZipParts& parts, std::string_view name) {
  const std::string* bytes = FindPart(parts, name);
  return bytes && ParseXml(doc, *bytes, "the part " + std::string(name));
}

bool AppendFragment(pugi::xml_node parent, std::string_view xml) {
  // An empty fragment appends nothing and counts as success.
  if (xml.empty()) return true;
  return static_cast<bool>(
      parent.append_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_utf8));
}

std::string PartXml(const pugi::xml_document& doc) {
  StringWriter w;
  if (HasUndeclaredPrefix(doc)) {
    pugi::xml_document declared;
    // The whole document is copied, so the declarations added never land in the caller's const
    // tree.
    declared.reset(doc);
    DeclareUsedPrefixes(declared);
    declared.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  } else {
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  }
  // The declaration is written by hand because saving uses format_no_declaration.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + w.out;
}

std::string ElementXml(const pugi::xml_node& node) {
  StringWriter w;
  const auto carried = node.type() == pugi::node_element
                           ? DeclarationsToCarry(node)
                           : std::vector<std::pair<std::string, std::string>>();
  if (carried.empty()) {
    node.print(w, "", pugi::format_raw, pugi::encoding_utf8);
    return w.out;
  }
  pugi::xml_document alone;
  // The copy lives in a scratch document, so the declaration attributes added to it never reach
  // the source tree.
  pugi::xml_node copy = alone.append_copy(node);
  for (const auto& [name, uri] : carried)
    copy.append_attribute(name.c_str()).set_value(uri.c_str());
  copy.print(w, "", pugi::format_raw, pugi::encoding_utf8);
  return w.out;
}

// Each name ranks by its index in order; names missing from the table rank -1 with kFirst or
// order.size() with kLast. The new element goes before the first element child of strictly higher
// rank, so it follows those of equal rank, and text nodes are skipped. With order {"a","b","c"}
// and children a and c, inserting b (rank 1) passes a (rank 0) and lands before c (rank 2).
pugi::xml_node InsertInOrder(pugi::xml_node parent, const char* name,
                             std::span<const char* const> order, Unnamed unnamed) {
  auto rank = [&](const char* n) -> std::ptrdiff_t {
    const auto it = std::find_if(order.begin(), order.end(),
                                 [n](const char* named) { return std::strcmp(named, n) == 0; });
    if (it != order.end()) return it - order.begin();
    return unnamed == Unnamed::kFirst ? -1 : static_cast<std::ptrdiff_t>(order.size());
  };
  const std::ptrdiff_t mine = rank(name);
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && rank(c.name()) > mine)
      return parent.insert_child_before(name, c);
  }
  return parent.append_child(name);
}

}  // namespace office::ooxml
