/*
 * Keeps, for five WordprocessingML element types, the order in which the schema wants their
 * children, and uses it in two ways. SortChildren puts a node's existing element children in that
 * order. InsertInOrder hands the same table to the shared OOXML helper, so a new child lands where
 * the order puts it. Both go through Table, which maps an Order to its name list, and OrderIndex,
 * which turns a prefixed name into its place in that list. Attribute text is also read as numbers
 * and as on/off toggles, each falling back to the caller's value when the text gives none.
 */
#include "office/word/files/docx_schema.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "office/common/ooxml_xml.h"

namespace office::word::docx {
namespace {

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
// Paragraph property children. w:rPr and w:sectPr sit near the end, so a paragraph mark's format
// and a section break inside pPr sort after every other property. The place in the list is the
// sort key and is computed on each call, so inserting a name here changes nothing stored.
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
// Section property children. Several w:headerReference or w:footerReference children share one
// index, and the stable sort keeps them in their written order.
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
// Style children: identity and UI elements first, then w:pPr and w:rPr, then table formatting.
// Rewriting a style's properties is followed by a sort with this order.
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
// Settings children. Names are compared as the prefixed text pugixml reports, so m:mathPr and
// sl:schemaLibrary match only when the part uses those exact prefixes.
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

// Returns a view of a static array, so the span stays valid for the program's lifetime and nothing
// is copied.
std::span<const char* const> Table(Order order) {
  switch (order) {
    case Order::kRunProperties:
      return kRunPropertiesOrder;
    case Order::kParagraphProperties:
      return kParagraphPropertiesOrder;
    case Order::kSectionProperties:
      return kSectionPropertiesOrder;
    case Order::kStyle:
      return kStyleOrder;
    case Order::kSettings:
      return kSettingsOrder;
  }
  // Reached only for a value outside the enumerators. The empty span makes OrderIndex give -1 for
  // every name, so SortChildren then treats all children as unnamed.
  return {};
}

// The place of an element name in the order, or -1 when the order does not name it.
int OrderIndex(Order order, const char* name) {
  const std::span<const char* const> table = Table(order);
  // A linear strcmp scan in which the first equal entry wins. For example, w:b in the run order
  // gives 2, after w:rStyle at 0 and w:rFonts at 1.
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (std::strcmp(table[i], name) == 0) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// Pairs each element child with its index in the order. Children the order does not name get 1000,
// 1001, … in document order, which is above any index in these tables, so they sort after the
// named ones and keep their relative order. Example: w:sz, w:foo, w:b get 23, 1000, 2 and end up
// as w:b, w:sz, w:foo.
void SortChildren(pugi::xml_node node, Order order) {
  std::vector<std::pair<int, pugi::xml_node>> children;
  int unknown = 1000;
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    // Text, comment and other non-element nodes are never moved. After a reorder they therefore
    // stand before all the element children, which are appended at the end.
    if (c.type() != pugi::node_element) continue;
    const int index = OrderIndex(order, c.name());
    children.emplace_back(index >= 0 ? index : unknown++, c);
  }
  // Children already in order (as most are, written in order) stay where they are.
  const auto by_index = [](const auto& a, const auto& b) { return a.first < b.first; };
  // Returning here moves nothing when the order already holds, so an unchanged node keeps its
  // layout, including non-element nodes between elements.
  if (std::is_sorted(children.begin(), children.end(), by_index)) return;
  // stable_sort keeps children with equal indexes, such as repeated names, in their written order.
  std::stable_sort(children.begin(), children.end(), by_index);
  // append_move detaches each child and appends it at the end, so appending in sorted order
  // rebuilds the whole sequence of elements.
  for (auto& [index, child] : children) node.append_move(child);
}

pugi::xml_node InsertInOrder(pugi::xml_node parent, const char* name, Order order) {
  // Passes the same table SortChildren uses, so a child inserted here and a later sort agree on
  // its place.
  return ooxml::InsertInOrder(parent, name, Table(order), ooxml::Unnamed::kFirst);
}

long AttrLong(const pugi::xml_node& node, const char* attr, long fallback) {
  // A missing attribute gives pugixml's empty value, and empty text gives fallback. strtod reads
  // leading whitespace, a sign, decimals and exponents and stops at what follows. So "12.7" gives
  // 12 and "-3.9" gives -3 (the cast truncates toward zero), "1e3" gives 1000, "15pt" gives 15,
  // and "auto" gives fallback.
  const char* text = node.attribute(attr).value();
  if (!*text) return fallback;
  // errno is cleared first so the ERANGE test sees only this call's result.
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // NaN fails both comparisons, so "nan" gives fallback. So do values at or beyond ±1e12 and text
  // with no number at its start.
  if (end == text || errno == ERANGE || !(v > -1e12 && v < 1e12)) return fallback;
  return static_cast<long>(v);
}

double AttrDouble(const pugi::xml_node& node, const char* attr, double fallback) {
  const char* text = node.attribute(attr).value();
  if (!*text) return fallback;
  char* end = nullptr;
  // Parses the same way as AttrLong but keeps the fraction: "1.5" gives 1.5. An overflowing value
  // comes back as HUGE_VAL, which the ±1e12 window rejects.
  const double v = std::strtod(text, &end);
  if (end == text || !(v > -1e12 && v < 1e12)) return fallback;
  return v;
}

bool Toggle(const pugi::xml_node& node) {
  // A toggle element with no w:val is on.
  const pugi::xml_attribute val = node.attribute("w:val");
  if (!val) return true;
  const std::string v = val.value();
  // Only the exact texts "0", "false" and "off" turn the toggle off. The comparison is
  // case-sensitive, so "1", "on" and any other text, including "False", read as on.
  return !(v == "0" || v == "false" || v == "off");
}

}  // namespace office::word::docx
