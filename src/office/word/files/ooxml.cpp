/*
 * Shared helpers for reading and writing WordprocessingML packages. ZIP entries come in and go out
 * as (name, bytes) pairs through office::ReadZip and office::WriteZip, and XML is parsed and
 * serialized through pugixml, with a writer that collects output into a string. A relationships
 * part is found by a name derived from the part it describes. It is then parsed, and its internal
 * targets are resolved to package part names by folding "." and ".." segments. Fixed tables list
 * element names in schema position; SortChildren and InsertInOrder both look names up through
 * OrderIndex, so a name's place in its table alone decides where it goes.
 */
#include "office/word/files/ooxml.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "office/common/zip_package.h"
#include "platform/error.h"

namespace office::word::ooxml {
namespace {

// Collects whatever pugixml prints into out. pugixml may call write several times in chunks, so
// each call appends, and one writer should serve only one print or save.
struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, std::size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

// Element names in schema order.
constexpr const char* kRunPropertiesOrder[] = {"w:rStyle",
                                               "w:rFonts",
                                               "w:b",
                                               "w:bCs",
                                               "w:i",
                                               "w:iCs",
                                               "w:caps",
                                               "w:smallCaps",
                                               "w:strike",
                                               "w:dstrike",
                                               "w:outline",
                                               "w:shadow",
                                               "w:emboss",
                                               "w:imprint",
                                               "w:noProof",
                                               "w:snapToGrid",
                                               "w:vanish",
                                               "w:webHidden",
                                               "w:color",
                                               "w:spacing",
                                               "w:w",
                                               "w:kern",
                                               "w:position",
                                               "w:sz",
                                               "w:szCs",
                                               "w:highlight",
                                               "w:u",
                                               "w:effect",
                                               "w:bdr",
                                               "w:shd",
                                               "w:fitText",
                                               "w:vertAlign",
                                               "w:rtl",
                                               "w:cs",
                                               "w:em",
                                               "w:lang",
                                               "w:eastAsianLayout",
                                               "w:specVanish",
                                               "w:oMath",
                                               "w:rPrChange"};
// A name's position is its sort key for Order::kParagraphProperties. A name can sit at different
// positions in different tables ("w:shd", "w:spacing" and "w:snapToGrid" also appear among run
// properties), and each lookup consults only the table its Order selects.
constexpr const char* kParagraphPropertiesOrder[] = {"w:pStyle",
                                                     "w:keepNext",
                                                     "w:keepLines",
                                                     "w:pageBreakBefore",
                                                     "w:framePr",
                                                     "w:widowControl",
                                                     "w:numPr",
                                                     "w:suppressLineNumbers",
                                                     "w:pBdr",
                                                     "w:shd",
                                                     "w:tabs",
                                                     "w:suppressAutoHyphens",
                                                     "w:kinsoku",
                                                     "w:wordWrap",
                                                     "w:overflowPunct",
                                                     "w:topLinePunct",
                                                     "w:autoSpaceDE",
                                                     "w:autoSpaceDN",
                                                     "w:bidi",
                                                     "w:adjustRightInd",
                                                     "w:snapToGrid",
                                                     "w:spacing",
                                                     "w:ind",
                                                     "w:contextualSpacing",
                                                     "w:mirrorIndents",
                                                     "w:suppressOverlap",
                                                     "w:jc",
                                                     "w:textDirection",
                                                     "w:textAlignment",
                                                     "w:textboxTightWrap",
                                                     "w:outlineLvl",
                                                     "w:divId",
                                                     "w:cnfStyle",
                                                     "w:rPr",
                                                     "w:sectPr",
                                                     "w:pPrChange"};
// Used for Order::kSectionProperties. Several w:headerReference or w:footerReference children
// share one index, so sorting keeps them in their existing relative order.
constexpr const char* kSectionPropertiesOrder[] = {"w:headerReference",
                                                   "w:footerReference",
                                                   "w:footnotePr",
                                                   "w:endnotePr",
                                                   "w:type",
                                                   "w:pgSz",
                                                   "w:pgMar",
                                                   "w:paperSrc",
                                                   "w:pgBorders",
                                                   "w:lnNumType",
                                                   "w:pgNumType",
                                                   "w:cols",
                                                   "w:formProt",
                                                   "w:vAlign",
                                                   "w:noEndnote",
                                                   "w:titlePg",
                                                   "w:textDirection",
                                                   "w:bidi",
                                                   "w:rtlGutter",
                                                   "w:docGrid",
                                                   "w:printerSettings",
                                                   "w:sectPrChange"};
// Used for Order::kStyle. The names are laid out two per line, and reading left to right, then top
// to bottom, gives the sort order.
constexpr const char* kStyleOrder[] = {"w:name",          "w:aliases",
                                       "w:basedOn",       "w:next",
                                       "w:link",          "w:autoRedefine",
                                       "w:hidden",        "w:uiPriority",
                                       "w:semiHidden",    "w:unhideWhenUsed",
                                       "w:qFormat",       "w:locked",
                                       "w:personal",      "w:personalCompose",
                                       "w:personalReply", "w:rsid",
                                       "w:pPr",           "w:rPr",
                                       "w:tblPr",         "w:trPr",
                                       "w:tcPr",          "w:tblStylePr"};
// Used for Order::kSettings. Names are matched as literal qualified text, so "m:mathPr" and
// "sl:schemaLibrary" match only children written with exactly those prefixes; a child that uses
// another prefix for the same namespace counts as unknown.
constexpr const char* kSettingsOrder[] = {"w:writeProtection",
                                          "w:view",
                                          "w:zoom",
                                          "w:removePersonalInformation",
                                          "w:removeDateAndTime",
                                          "w:doNotDisplayPageBoundaries",
                                          "w:displayBackgroundShape",
                                          "w:printPostScriptOverText",
                                          "w:printFractionalCharacterWidth",
                                          "w:printFormsData",
                                          "w:embedTrueTypeFonts",
                                          "w:embedSystemFonts",
                                          "w:saveSubsetFonts",
                                          "w:saveFormsData",
                                          "w:mirrorMargins",
                                          "w:alignBordersAndEdges",
                                          "w:bordersDoNotSurroundHeader",
                                          "w:bordersDoNotSurroundFooter",
                                          "w:gutterAtTop",
                                          "w:hideSpellingErrors",
                                          "w:hideGrammaticalErrors",
                                          "w:activeWritingStyle",
                                          "w:proofState",
                                          "w:formsDesign",
                                          "w:attachedTemplate",
                                          "w:linkStyles",
                                          "w:stylePaneFormatFilter",
                                          "w:stylePaneSortMethod",
                                          "w:documentType",
                                          "w:mailMerge",
                                          "w:revisionView",
                                          "w:trackRevisions",
                                          "w:doNotTrackMoves",
                                          "w:doNotTrackFormatting",
                                          "w:documentProtection",
                                          "w:autoFormatOverride",
                                          "w:styleLockTheme",
                                          "w:styleLockQFSet",
                                          "w:defaultTabStop",
                                          "w:autoHyphenation",
                                          "w:consecutiveHyphenLimit",
                                          "w:hyphenationZone",
                                          "w:doNotHyphenateCaps",
                                          "w:showEnvelope",
                                          "w:summaryLength",
                                          "w:clickAndTypeStyle",
                                          "w:defaultTableStyle",
                                          "w:evenAndOddHeaders",
                                          "w:bookFoldRevPrinting",
                                          "w:bookFoldPrinting",
                                          "w:bookFoldPrintingSheets",
                                          "w:drawingGridHorizontalSpacing",
                                          "w:drawingGridVerticalSpacing",
                                          "w:displayHorizontalDrawingGridEvery",
                                          "w:displayVerticalDrawingGridEvery",
                                          "w:doNotUseMarginsForDrawingGridOrigin",
                                          "w:drawingGridHorizontalOrigin",
                                          "w:drawingGridVerticalOrigin",
                                          "w:doNotShadeFormData",
                                          "w:noPunctuationKerning",
                                          "w:characterSpacingControl",
                                          "w:printTwoOnOne",
                                          "w:strictFirstAndLastChars",
                                          "w:noLineBreaksAfter",
                                          "w:noLineBreaksBefore",
                                          "w:savePreviewPicture",
                                          "w:doNotValidateAgainstSchema",
                                          "w:saveInvalidXml",
                                          "w:ignoreMixedContent",
                                          "w:alwaysShowPlaceholderText",
                                          "w:doNotDemarcateInvalidXml",
                                          "w:saveXmlDataOnly",
                                          "w:useXSLTWhenSaving",
                                          "w:saveThroughXslt",
                                          "w:showXMLTags",
                                          "w:alwaysMergeEmptyNamespace",
                                          "w:updateFields",
                                          "w:hdrShapeDefaults",
                                          "w:footnotePr",
                                          "w:endnotePr",
                                          "w:compat",
                                          "w:docVars",
                                          "w:rsids",
                                          "m:mathPr",
                                          "w:attachedSchema",
                                          "w:themeFontLang",
                                          "w:clrSchemeMapping",
                                          "w:doNotIncludeSubdocsInStats",
                                          "w:doNotAutoCompressPictures",
                                          "w:forceUpgrade",
                                          "w:captions",
                                          "w:readModeInkLockDown",
                                          "w:smartTagType",
                                          "sl:schemaLibrary",
                                          "w:shapeDefaults",
                                          "w:doNotEmbedSmartTags",
                                          "w:decimalSymbol",
                                          "w:listSeparator"};

// Linear search comparing qualified names as plain C strings. It returns the first matching
// position, or -1 when the name is absent. N comes from the array type, so adding a name to a
// table needs no other change.
template <std::size_t N>
int IndexIn(const char* const (&table)[N], const char* name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (std::strcmp(table[i], name) == 0) return static_cast<int>(i);
  }
  return -1;
}

// Dispatches to the table for the order. The trailing -1 is reached only for a value outside the
// enumeration, and callers treat -1 as a name the table does not hold.
int OrderIndex(Order order, const char* name) {
  switch (order) {
    case Order::kRunProperties:
      return IndexIn(kRunPropertiesOrder, name);
    case Order::kParagraphProperties:
      return IndexIn(kParagraphPropertiesOrder, name);
    case Order::kSectionProperties:
      return IndexIn(kSectionPropertiesOrder, name);
    case Order::kStyle:
      return IndexIn(kStyleOrder, name);
    case Order::kSettings:
      return IndexIn(kSettingsOrder, name);
  }
  return -1;
}

// Keeps everything up to and including the last slash: "word/document.xml" gives "word/". A
// root-level name with no slash gives an empty folder, so its targets resolve from the package
// root.
std::string FolderOf(std::string_view part) {
  const auto slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// Resolves a relative target against a folder, folding "." and "..".
std::string ResolvePartName(const std::string& folder, std::string_view target) {
  // A target beginning with "/" is taken from the package root with its slash dropped. Any other
  // target is appended to the folder, which already ends in "/" or is empty.
  std::string joined = !target.empty() && target[0] == '/' ? std::string(target.substr(1))
                                                           : folder + std::string(target);
  std::vector<std::string> segments;
  std::size_t start = 0;
  // The condition start <= size lets the last segment be seen even after a trailing slash. Empty
  // and "." segments are dropped, and ".." removes the previous segment (or nothing at the root).
  // Example: folder "word/" with "../media/a.png" gives segments word, .., media, a.png, so the
  // result is "media/a.png"; "/word//x.xml" gives "word/x.xml".
  while (start <= joined.size()) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    std::string seg = joined.substr(start, end - start);
    if (seg == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!seg.empty() && seg != ".") {
      segments.push_back(seg);
    }
    start = end + 1;
  }
  // Rejoins the kept segments with single slashes and no leading slash; an input made only of "."
  // and ".." segments gives an empty string.
  std::string out;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i) out += '/';
    out += segments[i];
  }
  return out;
}

}  // namespace

// Forwards to the shared ZIP reader, which raises kFileCorrupt on failure; limit caps the total
// unpacked size.
Parts ReadZip(std::string_view bytes, std::size_t limit) {
  return office::ReadZip(bytes, err::kFileCorrupt, limit);
}

// Forwards to the shared ZIP writer, naming kFileCorrupt as the error it raises.
std::string WriteZip(const Parts& parts) {
  return office::WriteZip(parts, err::kFileCorrupt);
}

// parse_ws_pcdata_single keeps a whitespace-only text node when it is an element's only child, so
// <w:t> </w:t> keeps its space. encoding_auto lets pugixml detect the encoding. Loading replaces
// whatever doc held before.
bool ParseXml(pugi::xml_document& doc, std::string_view bytes) {
  const auto result =
      doc.load_buffer(bytes.data(), bytes.size(),
                      pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
  return static_cast<bool>(result);
}

// format_raw writes no indentation or newlines, and printing a node writes no XML declaration, so
// the text can be inserted into another document with AppendFragment.
std::string NodeToString(const pugi::xml_node& node) {
  StringWriter w;
  node.print(w, "", pugi::format_raw, pugi::encoding_utf8);
  return w.out;
}

// Saves without pugixml's own declaration and prepends a fixed one with standalone="yes". The
// output therefore carries exactly that declaration, whatever the parsed source had.
std::string DocumentToString(const pugi::xml_document& doc) {
  StringWriter w;
  doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + w.out;
}

// An empty fragment counts as success with nothing added. Otherwise pugixml parses the text as
// UTF-8, with the same whitespace rule as ParseXml, and appends the parsed nodes to parent in
// order.
bool AppendFragment(pugi::xml_node parent, std::string_view xml) {
  if (xml.empty()) return true;
  return static_cast<bool>(parent.append_buffer(xml.data(), xml.size(),
                                                pugi::parse_default | pugi::parse_ws_pcdata_single,
                                                pugi::encoding_utf8));
}

// Puts the name in a "_rels" folder beside it: "word/document.xml" gives
// "word/_rels/document.xml.rels", and the empty name of the package itself gives "_rels/.rels".
std::string RelsPartName(std::string_view part) {
  const auto slash = part.rfind('/');
  const std::string folder =
      slash == std::string_view::npos ? "" : std::string(part.substr(0, slash + 1));
  const std::string name =
      std::string(slash == std::string_view::npos ? part : part.substr(slash + 1));
  return folder + "_rels/" + name + ".rels";
}

// A missing or unparsable relationships part yields an empty list, which looks the same to callers
// as a part with no relationships.
std::vector<Relationship> ReadRelationships(const Parts& parts, std::string_view part) {
  std::vector<Relationship> rels;
  const std::string rels_name = RelsPartName(part);
  const std::string* bytes = nullptr;
  // There is no break, so if several entries carry the same name, the last one is read.
  for (const auto& [n, b] : parts) {
    if (n == rels_name) bytes = &b;
  }
  if (!bytes) return rels;
  pugi::xml_document doc;
  if (!ParseXml(doc, *bytes)) return rels;
  const std::string folder = FolderOf(part);
  // Only children of the root element named exactly "Relationship", with no prefix, are read. An
  // absent attribute reads as an empty string.
  for (pugi::xml_node r : doc.first_child().children()) {
    if (std::strcmp(r.name(), "Relationship") != 0) continue;
    Relationship rel;
    rel.id = r.attribute("Id").value();
    rel.type = r.attribute("Type").value();
    // Only the exact value "External" marks an external target, which keeps its text as written;
    // every other target is resolved against this part's folder.
    rel.external = std::strcmp(r.attribute("TargetMode").value(), "External") == 0;
    const std::string target = r.attribute("Target").value();
    rel.target = rel.external ? target : ResolvePartName(folder, target);
    rels.push_back(std::move(rel));
  }
  return rels;
}

// Matches the end of the full type URI, so "/styles" finds a type ending in ".../styles" but not
// one ending in ".../stylesWithEffects". The first match in list order wins, and an empty suffix
// matches the first relationship.
const Relationship* FindRelationship(const std::vector<Relationship>& rels,
                                     std::string_view suffix) {
  for (const Relationship& r : rels) {
    if (r.type.size() >= suffix.size() &&
        r.type.compare(r.type.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return &r;
    }
  }
  return nullptr;
}

// Each element child gets its table index as key. Names the table lacks get 1000, 1001, ... in the
// order met, which puts them after every named element while keeping their relative order. Text,
// comments and other non-element nodes are not collected.
void SortChildren(pugi::xml_node node, Order order) {
  std::vector<std::pair<int, pugi::xml_node>> children;
  int unknown = 1000;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const int index = OrderIndex(order, c.name());
    children.emplace_back(index >= 0 ? index : unknown++, c);
  }
  // stable_sort keeps repeated names in their original order. Appending each child in sorted order
  // moves it to the end, so the elements come out sorted and any non-element children end up
  // before them. Example: w:b, w:foo, w:rFonts get keys 2, 1000, 1 and end as w:rFonts, w:b,
  // w:foo.
  std::stable_sort(children.begin(), children.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [index, child] : children) node.append_move(child);
}

// Inserts before the first element child whose table index is larger than the new name's,
// otherwise appends. A new name therefore goes after existing children with the same or a smaller
// index, and children the table lacks (index -1) never stop the scan. Example: adding w:i under
// w:b, w:sz inserts it before w:sz.
pugi::xml_node InsertInOrder(pugi::xml_node parent, const char* name, Order order) {
  const int index = OrderIndex(order, name);
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const int other = OrderIndex(order, c.name());
    if (other > index) return parent.insert_child_before(name, c);
  }
  return parent.append_child(name);
}

// Parses the text as a double and truncates toward zero: "12.7" gives 12, "-3.9" gives -3, and
// trailing text is ignored, so "240pt" gives 240. The fallback is returned for empty text, text
// with no leading number, an ERANGE result, or a value not strictly inside ±1e12, which also
// rejects NaN.
long AttrLong(const pugi::xml_node& node, const char* attr, long fallback) {
  const char* text = node.attribute(attr).value();
  if (!*text) return fallback;
  // errno is cleared first so that an ERANGE seen afterwards can only come from this strtod call.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || errno == ERANGE || !(v > -1e12 && v < 1e12)) return fallback;
  return static_cast<long>(v);
}

// Parses like AttrLong but keeps the fraction: "1.5" gives 1.5. Infinite and NaN results fail the
// ±1e12 test and return the fallback.
double AttrDouble(const pugi::xml_node& node, const char* attr, double fallback) {
  const char* text = node.attribute(attr).value();
  if (!*text) return fallback;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || !(v > -1e12 && v < 1e12)) return fallback;
  return v;
}

// A toggle with no w:val is on. Only the exact texts "0", "false" and "off" turn it off; anything
// else, including "1", "true" or an empty value, is on.
bool Toggle(const pugi::xml_node& node) {
  const pugi::xml_attribute val = node.attribute("w:val");
  if (!val) return true;
  const std::string v = val.value();
  return !(v == "0" || v == "false" || v == "off");
}

}  // namespace office::word::ooxml
