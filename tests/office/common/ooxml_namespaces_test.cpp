// Namespace prefixes of parsed parts brought to the engines' spelling, and what must stay as the
// file has it: a prefix bound to two namespaces in different places, a prefix the engines read by
// bound to a namespace of its own, elements in no namespace.
#include "office/common/ooxml_namespaces.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "office/common/ooxml_xml.h"
#include "support/xml_namespaces.h"

namespace office::ooxml {
namespace {

using corvane::testing::NamespaceFault;

// kMain and kRel are the transitional spreadsheet main and relationships namespaces. The two
// Strict constants below are the Strict spellings of the same pair, which let the cases check that
// a part keeps its own flavour.
constexpr char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kStrictMain[] = "http://purl.oclc.org/ooxml/spreadsheetml/main";
constexpr char kStrictRel[] = "http://purl.oclc.org/ooxml/officeDocument/relationships";

// Each case parses a part and writes it back with PartXml. The check drops everything up to the
// first newline, which is the declaration line. If there were no newline, find would give npos,
// npos + 1 would wrap to 0, and the whole text would be compared. NamespaceFault must then report
// nothing, so every prefix the written part uses has to be declared.
TEST(OoxmlNamespacesTest, PartsReadUnderTheEnginesPrefixesOrAsTheFileHasThem) {
  struct Case {
    const char* what;
    std::string xml;
    std::string written;  // the part as written back
  };
  // In the first case, x is bound to kMain and becomes the default namespace, and rel becomes r
  // with its declaration moved to the root. In the third case, k cannot move to the root, because
  // one root declaration cannot bind it to both urn:a and urn:b.
  const Case cases[] = {
      {"other prefixes become the engines'",
       std::string("<x:workbook xmlns:x=\"") + kMain + "\"><x:sheets><x:sheet xmlns:rel=\"" + kRel +
           "\" rel:id=\"rId1\"/></x:sheets></x:workbook>",
       std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRel +
           "\"><sheets><sheet r:id=\"rId1\"/></sheets></workbook>"},
      {"declarations of other namespaces move to the root",
       "<root><a xmlns:k=\"urn:k\"><k:x/></a><b xmlns:k=\"urn:k\" k:y=\"1\"/></root>",
       "<root xmlns:k=\"urn:k\"><a><k:x/></a><b k:y=\"1\"/></root>"},
      {"a prefix bound to two namespaces stays where it is bound",
       "<root xmlns:k=\"urn:a\"><k:one/><b xmlns:k=\"urn:b\"><k:two/></b></root>",
       "<root xmlns:k=\"urn:a\"><k:one/><b xmlns:k=\"urn:b\"><k:two/></b></root>"},
      {"a prefix the engines read by, bound to another namespace, is left alone",
       "<w:doc xmlns:w=\"urn:other\"><w:x/></w:doc>",
       "<w:doc xmlns:w=\"urn:other\"><w:x/></w:doc>"},
      {"several declarations leave one element, its other attributes stay",
       "<root><a xmlns:k=\"urn:k\" z=\"1\" xmlns:j=\"urn:j\"><k:x j:y=\"2\"/></a></root>",
       "<root xmlns:j=\"urn:j\" xmlns:k=\"urn:k\"><a z=\"1\"><k:x j:y=\"2\"/></a></root>"},
      {"xmlns=\"\" stays where it takes elements out of the default namespace",
       std::string("<worksheet xmlns=\"") + kMain +
           "\"><ext><plain xmlns=\"\"><inner/></plain></ext></worksheet>",
       std::string("<worksheet xmlns=\"") + kMain +
           "\"><ext><plain xmlns=\"\"><inner/></plain></ext></worksheet>"},
      {"elements in no namespace stay there when the root takes the default one",
       std::string("<x:worksheet xmlns:x=\"") + kMain +
           "\"><x:ext><plain><inner/></plain><other/></x:ext></x:worksheet>",
       std::string("<worksheet xmlns=\"") + kMain +
           "\"><ext><plain xmlns=\"\"><inner/></plain><other xmlns=\"\"/></ext></worksheet>"},
      {"Strict namespaces read under the engines' prefixes and stay Strict",
       std::string("<x:workbook xmlns:x=\"") + kStrictMain + "\"><x:sheets><x:sheet xmlns:rel=\"" +
           kStrictRel + "\" rel:id=\"rId1\"/></x:sheets></x:workbook>",
       std::string("<workbook xmlns=\"") + kStrictMain + "\" xmlns:r=\"" + kStrictRel +
           "\"><sheets><sheet r:id=\"rId1\"/></sheets></workbook>"},
      {"Strict markup in a transitional part reads as the root's spelling",
       std::string("<x:workbook xmlns:x=\"") + kMain + "\" xmlns:y=\"" + kStrictMain +
           "\"><x:a/><y:b/><c xmlns=\"" + kStrictMain + "\" xmlns:q=\"" + kStrictRel +
           "\" q:id=\"rId1\"/></x:workbook>",
       std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kStrictRel +
           "\"><a/><b/><c r:id=\"rId1\"/></workbook>"},
      {"transitional markup in a Strict part reads as Strict",
       std::string("<workbook xmlns=\"") + kStrictMain + "\" xmlns:r=\"" + kStrictRel +
           "\"><t:a xmlns:t=\"" + kMain + "\" xmlns:tr=\"" + kRel + "\" tr:id=\"rId2\"/>" +
           "<b r:id=\"rId1\"/></workbook>",
       std::string("<workbook xmlns=\"") + kStrictMain + "\" xmlns:r=\"" + kStrictRel +
           "\"><a r:id=\"rId2\"/><b r:id=\"rId1\"/></workbook>"},
  };
  // In the ninth case the elements take the root's transitional spelling, yet r is declared with
  // kStrictRel, the only relationships namespace that part used. In the tenth case, t:a and tr:id
  // become a and r:id in the Strict namespaces.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pugi::xml_document doc;
    ASSERT_TRUE(ParseXml(doc, c.xml));
    const std::string xml = PartXml(doc);
    EXPECT_EQ(xml.substr(xml.find('\n') + 1), c.written);
    EXPECT_EQ(NamespaceFault(xml), "");
  }
}

// A piece cut out of a part (rows of a sheet) reads under the engines' names from the bindings in
// scope where it stood: its text renamed before it is parsed, or, where it declares namespaces
// itself, the parsed piece.
TEST(OoxmlNamespacesTest, PiecesReadUnderTheEnginesNamesFromTheBindingsWhereTheyStood) {
  // These are the bindings in scope where the piece stood, as prefix and namespace pairs. The
  // empty prefix is the default namespace, here kMain, so an unprefixed c in the first piece reads
  // as the main c.
  const std::vector<std::pair<std::string, std::string>> outer = {
      {"x", kMain}, {"rel", kRel}, {"k", "urn:k"}, {"", kMain}};
  // Each top-level node is printed raw in turn, so a fragment with two rows compares as one
  // string.
  auto print = [](const pugi::xml_document& doc) {
    std::ostringstream out;
    for (pugi::xml_node n : doc.children()) n.print(out, "", pugi::format_raw);
    return out.str();
  };
  // parse_fragment lets a piece hold several top-level elements, as the first case's two rows do.
  auto parse = [](pugi::xml_document& doc, std::string_view xml) {
    return static_cast<bool>(
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_fragment));
  };
  struct Case {
    const char* what;
    std::string piece;
    std::string read;
  };
  // In the first case only names change: x: is dropped and rel:id becomes r:id. Values that look
  // like markup or names, "a>b", "x:z" and "1 > 0", stay as written, and k:y stays because urn:k
  // is not one of the engines' namespaces.
  const Case cases[] = {
      {"names and attributes under prefixes of the engines' namespaces",
       "<x:row r=\"1\"><x:c rel:id=\"a>b\" k:y=\"x:z\"><x:v>1 > 0</x:v></x:c><x:c/>"
       "<c/></x:row><x:row/>",
       "<row r=\"1\"><c r:id=\"a>b\" k:y=\"x:z\"><v>1 > 0</v></c><c/><c/></row><row/>"},
      {"a piece declaring the namespace itself",
       std::string("<row><y:c xmlns:y=\"") + kMain + "\" r=\"A1\"><y:v>2</y:v></y:c></row>",
       "<row><c r=\"A1\"><v>2</v></c></row>"},
      {"a prefix bound to another namespace within the piece",
       "<x:row><x:c xmlns:x=\"urn:other\"/></x:row>", "<row><x:c xmlns:x=\"urn:other\"/></row>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pugi::xml_document piece, expected;
    // When RespellPiece gives no text, the piece is parsed as written and UnifyPiece renames the
    // parsed nodes, using both the original text and the outer bindings. Either path must print
    // the same as the expected reading.
    if (const std::optional<std::string> respelled = RespellPiece(c.piece, outer)) {
      ASSERT_TRUE(parse(piece, *respelled));
    } else {
      ASSERT_TRUE(parse(piece, c.piece));
      UnifyPiece(piece, c.piece, outer);
    }
    // The expected text goes through the same parse and print, so only the tree is compared, not
    // quoting or spacing.
    ASSERT_TRUE(parse(expected, c.read));
    EXPECT_EQ(print(piece), print(expected));
  }
}

// The built document never declares r, yet drawing uses r:id. PartXml must add that declaration
// for NamespaceFault to find nothing.
TEST(OoxmlNamespacesTest, WrittenPartsAndKeptPiecesDeclareThePrefixesTheyUse) {
  // A new element with a prefix of the office formats, in a part that never declared it.
  pugi::xml_document doc;
  pugi::xml_node sheet = doc.append_child("worksheet");
  sheet.append_attribute("xmlns") = kMain;
  sheet.append_child("drawing").append_attribute("r:id") = "rId3";
  EXPECT_EQ(NamespaceFault(PartXml(doc)), "");

  // A piece taken out of its part carries the declarations its ancestors made for it, but for
  // the prefixes every written part declares.
  pugi::xml_document part;
  ASSERT_TRUE(ParseXml(part, std::string("<w:document xmlns:w=\"") +
                                 "http://schemas.openxmlformats.org/wordprocessingml/2006/main" +
                                 "\"><w:body><w:p xmlns:k=\"urn:k\"><w:r><k:mark/></w:r></w:p>"
                                 "</w:body></w:document>"));
  // pugixml child lookups take the qualified names as they appear in the document, prefix
  // included.
  const pugi::xml_node run = part.child("w:document").child("w:body").child("w:p").child("w:r");
  // k is declared on the w:p ancestor, so the cut-out run carries that declaration. The w prefix
  // is used but gets no declaration.
  EXPECT_EQ(ElementXml(run), "<w:r xmlns:k=\"urn:k\"><k:mark/></w:r>");

  // Looked up in an index where the root declares many prefixes: the nearest binding still wins.
  std::string many = std::string("<w:document xmlns:w=\"") +
                     "http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
  // This adds 200 root declarations, p0 through p199, on top of w.
  for (int k = 0; k < 200; ++k)
    many += " xmlns:p" + std::to_string(k) + "=\"urn:p" + std::to_string(k) + "\"";
  // p7 is bound again on w:p to urn:near, while p150 is bound only at the root.
  many +=
      "><w:body><w:p xmlns:p7=\"urn:near\"><w:r><p7:a/><p150:b/></w:r></w:p></w:body>"
      "</w:document>";
  pugi::xml_document big;
  ASSERT_TRUE(ParseXml(big, many));
  const pugi::xml_node big_run = big.child("w:document").child("w:body").child("w:p").child("w:r");
  // This text is taken before any DeclarationIndex exists, so it serves as the reference for the
  // result with the index present.
  const std::string carried = ElementXml(big_run);
  {
    // While the index over big is alive, ElementXml must give the same text. The block ends the
    // index's life before the final check.
    const DeclarationIndex index(big);
    EXPECT_EQ(ElementXml(big_run), carried);
  }
  // Of all the bindings in scope, only the two prefixes the run uses are carried, and p7 takes its
  // nearer binding rather than the root's urn:p7.
  EXPECT_EQ(carried, "<w:r xmlns:p150=\"urn:p150\" xmlns:p7=\"urn:near\"><p7:a/><p150:b/></w:r>");
}

// LeaveOutUnboundMarkup reports whether it removed anything. An empty kept means the element must
// print exactly as its input.
TEST(OoxmlNamespacesTest, MarkupOfPrefixesNothingBindsIsLeftOut) {
  struct Case {
    const char* what;
    const char* xml;
    const char* kept;  // "" when nothing is left out
  };
  // Here zz is bound nowhere, while w and w14 go undeclared yet are kept as prefixes the formats
  // define. In the last case k:y stands outside the k:x that binds k, so it is removed.
  const Case cases[] = {
      {"an element with all it holds", "<r><zz:x><w:t>a</w:t></zz:x><w:t>b</w:t></r>",
       "<r><w:t>b</w:t></r>"},
      {"an attribute", "<r zz:a=\"1\" w:b=\"2\"/>", "<r w:b=\"2\"/>"},
      {"a prefix named in a markup compatibility value",
       "<r xmlns:mc=\"urn:mc\" xmlns:k=\"urn:k\" mc:Ignorable=\"zz k\"/>",
       "<r xmlns:mc=\"urn:mc\" xmlns:k=\"urn:k\" mc:Ignorable=\"k\"/>"},
      {"a value naming nothing bound goes whole", "<r mc:Ignorable=\"zz\"/>", "<r/>"},
      {"prefixes the formats define stay", "<r><w15:x/><w14:y w14:val=\"1\"/></r>", ""},
      {"a prefix bound where it stands stays", "<r><k:x xmlns:k=\"urn:k\"/></r>", ""},
      {"nested in markup bound elsewhere", "<r><k:x xmlns:k=\"urn:k\"/><k:y/></r>",
       "<r><k:x xmlns:k=\"urn:k\"/></r>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.xml));
    const bool left_out = LeaveOutUnboundMarkup(doc.document_element());
    // Dereferencing kept tests for the empty string: a first character of '\0' means no removal is
    // expected.
    EXPECT_EQ(left_out, *c.kept != '\0');
    std::ostringstream out;
    doc.document_element().print(out, "", pugi::format_raw);
    EXPECT_EQ(out.str(), left_out ? c.kept : c.xml);
  }
}

}  // namespace
}  // namespace office::ooxml
