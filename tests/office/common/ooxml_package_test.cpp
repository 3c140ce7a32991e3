// The OOXML package layer: part names, relationships and content types read from small literal
// packages and edited, and XML parts parsed and written as the engines need them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "office/common/ooxml_content_types.h"
#include "office/common/ooxml_package.h"
#include "office/common/ooxml_relationships.h"
#include "office/common/ooxml_xml.h"
#include "platform/error.h"

namespace office::ooxml {
namespace {

// Every part PartXml and the Xml methods write begins with this exact declaration and a newline,
// whatever declaration the input had.
constexpr const char* kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Relationship types are full URIs under this prefix. FindByType is called with only the ending,
// such as "/worksheet".
constexpr const char* kRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string RelsXml(const std::string& body) {
  return std::string("<Relationships xmlns=\"") + kRelationshipsNamespace + "\">" + body +
         "</Relationships>";
}

// A target resolves against the folder of its source part. For example, "xl/worksheets/sheet1.xml"
// with "../media/a.png" goes up from "xl/worksheets/" to "xl/" and gives "xl/media/a.png". A
// leading "/" starts at the package root, an empty source is the root, extra ".." steps stop at
// the root, and an empty segment collapses.
TEST(OoxmlPartNameTest, TargetsResolveAgainstTheSourcePartsFolder) {
  struct Case {
    const char* source;
    const char* target;
    const char* part;
  };
  const Case cases[] = {
      {"", "xl/workbook.xml", "xl/workbook.xml"},
      {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
      {"xl/worksheets/sheet1.xml", "../media/a.png", "xl/media/a.png"},
      {"xl/workbook.xml", "./styles.xml", "xl/styles.xml"},
      {"xl/workbook.xml", "/custom/x.xml", "custom/x.xml"},
      {"xl/workbook.xml", "../../../up.xml", "up.xml"},
      {"word/document.xml", "media//b.png", "word/media/b.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveTarget(c.source, c.target), c.part) << c.source << " + " << c.target;
}

// FolderOf keeps the trailing slash, and gives "" for a part at the root. RelsPartName puts
// "_rels/" inside the source's folder and appends ".rels" to its file name, and the package itself
// ("") maps to "_rels/.rels".
TEST(OoxmlPartNameTest, FoldersAndRelationshipsParts) {
  EXPECT_EQ(FolderOf("word/document.xml"), "word/");
  EXPECT_EQ(FolderOf("document.xml"), "");
  EXPECT_EQ(RelsPartName(""), "_rels/.rels");
  EXPECT_EQ(RelsPartName("document.xml"), "_rels/document.xml.rels");
  EXPECT_EQ(RelsPartName("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
}

// With duplicate names, FindPart sees only the first entry, and SetPart replaces that entry in
// place, leaving the later "a.xml" untouched. A name not present is appended at the end.
TEST(OoxmlPartNameTest, PartsAreFoundAndSetByTheirFirstEntry) {
  ZipParts parts = {{"a.xml", "first"}, {"b.xml", "b"}, {"a.xml", "second"}};
  ASSERT_NE(FindPart(parts, "a.xml"), nullptr);
  EXPECT_EQ(*FindPart(parts, "a.xml"), "first");
  EXPECT_EQ(FindPart(parts, "c.xml"), nullptr);
  SetPart(parts, "a.xml", "new");
  SetPart(parts, "c.xml", "c");
  const ZipParts expected = {{"a.xml", "new"}, {"b.xml", "b"}, {"a.xml", "second"}, {"c.xml", "c"}};
  EXPECT_EQ(parts, expected);
}

// Read looks up the part RelsPartName gives for "xl/workbook.xml". Internal targets resolve
// against "xl/", so "sheets/../worksheets/s1.xml" becomes "xl/worksheets/s1.xml", while the
// external target is kept verbatim.
TEST(OoxmlRelationshipsTest, ReadResolvesInternalTargetsAndKeepsExternalOnes) {
  const ZipParts parts = {
      {"xl/_rels/workbook.xml.rels",
       RelsXml(std::string("<Relationship Id=\"r1\" Type=\"") + kRelType +
               "worksheet\" Target=\"sheets/../worksheets/s1.xml\"/>"
               "<Relationship Id=\"r2\" Type=\"" +
               kRelType +
               "hyperlink\" Target=\"http://example.com/a\" TargetMode=\"External\"/>"
               "<Relationship Id=\"r3\" Type=\"" +
               kRelType + "worksheet\" Target=\"s2.xml\"/>")}};
  const Relationships rels = Relationships::Read(parts, "xl/workbook.xml");
  EXPECT_TRUE(rels.Loaded());
  EXPECT_EQ(rels.PartName(), "xl/_rels/workbook.xml.rels");
  ASSERT_EQ(rels.All().size(), 3u);
  EXPECT_EQ(rels.All()[0].target, "xl/worksheets/s1.xml");
  EXPECT_FALSE(rels.All()[0].external);
  EXPECT_EQ(rels.All()[1].target, "http://example.com/a");
  EXPECT_TRUE(rels.All()[1].external);
  // Both r1 and r3 are worksheets, and FindByType returns r1, the first in document order.
  ASSERT_NE(rels.FindByType("/worksheet"), nullptr);
  EXPECT_EQ(rels.FindByType("/worksheet")->id, "r1");
  EXPECT_EQ(rels.FindByType("/styles"), nullptr);
  EXPECT_TRUE(rels.HasId("r3"));
  EXPECT_FALSE(rels.HasId("r4"));
}

// A missing part, malformed XML and a wrong root element all read as not loaded with no
// relationships. Xml still writes the declaration and an empty Relationships element.
TEST(OoxmlRelationshipsTest, MissingOrUnreadablePartsGiveNone) {
  const std::pair<const char*, std::string> cases[] = {
      {"no part", ""},
      {"no XML", "<Relationships"},
      {"another root", "<Other><Relationship Id=\"r1\" Type=\"t\" Target=\"a.xml\"/></Other>"},
  };
  for (const auto& [what, xml] : cases) {
    ZipParts parts;
    // The "no part" case leaves parts empty, so there is no relationships part to read.
    if (!xml.empty()) parts.emplace_back("_rels/.rels", xml);
    const Relationships rels = Relationships::Read(parts, "");
    EXPECT_FALSE(rels.Loaded()) << what;
    EXPECT_TRUE(rels.All().empty()) << what;
    EXPECT_EQ(rels.Xml(), std::string(kDeclaration) + "<Relationships xmlns=\"" +
                              kRelationshipsNamespace + "\"/>")
        << what;
  }
}

// An untouched relationship is written back exactly as read, including its attribute order and the
// unknown x attribute. The added one writes its Target as given, "settings.xml", while All()
// reports it resolved against "word/" as "word/settings.xml".
TEST(OoxmlRelationshipsTest, EditsKeepUntouchedRelationshipsAsWritten) {
  // Attribute order and extra attributes as some writers leave them.
  const std::string kept = "<Relationship Type=\"" + std::string(kRelType) +
                           "theme\" Target=\"theme/theme1.xml\" Id=\"rId9\" x=\"1\"/>";
  const ZipParts parts = {
      {"word/_rels/document.xml.rels", RelsXml(kept + "<Relationship Id=\"rId1\" Type=\"" +
                                               kRelType + "styles\" Target=\"styles.xml\"/>")}};
  Relationships rels = Relationships::Read(parts, "word/document.xml");
  rels.RemoveByType("/styles");
  rels.Add("rIdNew", std::string(kRelType) + "settings", "settings.xml");
  ASSERT_EQ(rels.All().size(), 2u);
  EXPECT_EQ(rels.All()[1].target, "word/settings.xml");
  EXPECT_EQ(rels.Xml(), std::string(kDeclaration) + "<Relationships xmlns=\"" +
                            kRelationshipsNamespace + "\">" + kept +
                            "<Relationship Id=\"rIdNew\" Type=\"" + kRelType +
                            "settings\" Target=\"settings.xml\"/></Relationships>");
}

// Override names are passed without the leading slash that the XML holds, so "/a.xml" is not
// found. EnsureDefault leaves the existing png default alone. Of the new defaults, xml, added
// last, is written before rels, both ahead of png. SetOverride changes a.xml in place and appends
// c.xml, and removing an override that is absent does nothing.
TEST(OoxmlContentTypesTest, DefaultsAndOverridesAreLookedUpAndEdited) {
  const std::string types =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"png\" ContentType=\"image/png\"/>"
      "<Override PartName=\"/a.xml\" ContentType=\"x/a\"/>"
      "<Override PartName=\"/b.xml\" ContentType=\"x/b\"/></Types>";
  ContentTypes t = ContentTypes::Read({{"[Content_Types].xml", types}});
  EXPECT_TRUE(t.Loaded());
  EXPECT_TRUE(t.HasDefault("png"));
  EXPECT_FALSE(t.HasDefault("xml"));
  EXPECT_TRUE(t.HasOverride("a.xml"));
  EXPECT_FALSE(t.HasOverride("/a.xml"));
  t.EnsureDefault("png", "image/other");  // already declared: unchanged
  t.EnsureDefault("rels", "x/rels");
  t.EnsureDefault("xml", "x/xml");
  t.SetOverride("a.xml", "x/changed");
  t.SetOverride("c.xml", "x/c");
  t.RemoveOverride("b.xml");
  t.RemoveOverride("never.xml");
  EXPECT_EQ(t.Xml(),
            std::string(kDeclaration) +
                "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"xml\" ContentType=\"x/xml\"/>"
                "<Default Extension=\"rels\" ContentType=\"x/rels\"/>"
                "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                "<Override PartName=\"/a.xml\" ContentType=\"x/changed\"/>"
                "<Override PartName=\"/c.xml\" ContentType=\"x/c\"/></Types>");
}

// A content types part that cannot be read still accepts edits. Xml then builds a fresh Types
// element holding only what was set since.
TEST(OoxmlContentTypesTest, AnUnreadablePartGivesNone) {
  for (const char* xml : {"<Types", "<Other/>"}) {
    ContentTypes t = ContentTypes::Read({{"[Content_Types].xml", xml}});
    EXPECT_FALSE(t.Loaded()) << xml;
    t.SetOverride("a.xml", "x/a");
    EXPECT_EQ(t.Xml(), std::string(kDeclaration) +
                           "<Types xmlns=\"http://schemas.openxmlformats.org/package/"
                           "2006/content-types\"><Override PartName=\"/a.xml\" "
                           "ContentType=\"x/a\"/></Types>")
        << xml;
  }
  // An empty package, with no content types part at all, also reads as not loaded.
  EXPECT_FALSE(ContentTypes::Read({}).Loaded());
}

// The t element's only text is a blank, and it is kept. The entity e, declared in the DTD, stays
// as the literal text "&e;", while &amp; and &#65; expand to "&" and "A". ParsePart returns false
// for both a malformed part and a missing one.
TEST(OoxmlXmlTest, PartsParseAsTheReadersNeedThem) {
  pugi::xml_document doc;
  // Whitespace that is an element's only text is kept; entities a DTD declares are not expanded.
  ASSERT_TRUE(
      ParseXml(doc, "<!DOCTYPE r [<!ENTITY e \"boom\">]><r><t> </t><u>&e;&amp;&#65;</u></r>"));
  EXPECT_STREQ(doc.child("r").child("t").text().get(), " ");
  EXPECT_STREQ(doc.child("r").child("u").text().get(), "&e;&A");
  EXPECT_FALSE(ParseXml(doc, "<r><t></r>"));
  const ZipParts parts = {{"a.xml", "<a/>"}, {"bad.xml", "<a"}};
  EXPECT_TRUE(ParsePart(doc, parts, "a.xml"));
  EXPECT_FALSE(ParsePart(doc, parts, "bad.xml"));
  EXPECT_FALSE(ParsePart(doc, parts, "missing.xml"));
}

// Exactly kMaxXmlDepth levels parse. One level more is not a false return but an Error with
// kFileCorrupt, whose description names the part.
TEST(OoxmlXmlTest, PartsNestedDeeperThanTheLimitAreRefusedNamingThePart) {
  auto nested = [](int levels) {
    std::string xml;
    for (int i = 0; i < levels; ++i) xml += "<e>";
    xml += "text";
    for (int i = 0; i < levels; ++i) xml += "</e>";
    return xml;
  };
  pugi::xml_document doc;
  EXPECT_TRUE(ParseXml(doc, nested(kMaxXmlDepth)));
  const ZipParts parts = {{"deep.xml", nested(kMaxXmlDepth + 1)}};
  try {
    ParsePart(doc, parts, "deep.xml");
    ADD_FAILURE() << "parsed a part nested deeper than the limit";
  } catch (const Error& e) {
    EXPECT_EQ(e.Number(), err::kFileCorrupt);
    EXPECT_NE(e.Description().find("the part deep.xml nests elements more than 1000 levels"),
              std::string::npos)
        << e.Description();
  }
}

// Here the elements are a, b and c, giving 3. The text bytes are 3 for "x&y", 1 for the blank in b
// and 2 for "zz", giving 6.
TEST(OoxmlXmlTest, ParsingCountsElementsAndTextBytes) {
  pugi::xml_document doc;
  XmlCounts counts;
  // Entities count as the bytes they expand to; CDATA is text; a whitespace-only element keeps its
  // blank; the declaration is no element.
  ASSERT_TRUE(ParseXml(doc, "<?xml version=\"1.0\"?><a>x&amp;y<b> </b><c/><![CDATA[zz]]></a>",
                       "a part", counts));
  EXPECT_EQ(counts.elements, 3u);
  EXPECT_EQ(counts.text_bytes, 6u);
  // The counts of the previous parse are replaced, not added to, so this call gives 1 and 0.
  ASSERT_TRUE(ParseXml(doc, "<a/>", "a part", counts));
  EXPECT_EQ(counts.elements, 1u);
  EXPECT_EQ(counts.text_bytes, 0u);
  // Malformed XML gives false rather than an exception, even with counts requested.
  EXPECT_FALSE(ParseXml(doc, "<a>", "a part", counts));
  std::string deep;
  // Each loop runs kMaxXmlDepth + 1 times, one level past the limit.
  for (int i = 0; i <= kMaxXmlDepth; ++i) deep += "<e>";
  for (int i = 0; i <= kMaxXmlDepth; ++i) deep += "</e>";
  EXPECT_THROW(ParseXml(doc, deep, "a part", counts), Error);  // counted or not, it is too deep
}

// The input's own declaration is replaced by kDeclaration, indentation is dropped, and &lt; is
// escaped again on output.
TEST(OoxmlXmlTest, PartsAndElementsAreWrittenWithoutIndentation) {
  pugi::xml_document doc;
  ASSERT_TRUE(ParseXml(doc, "<?xml version=\"1.0\"?>\n<r a=\"1\">\n  <e>x &lt; y</e>\n</r>"));
  EXPECT_EQ(PartXml(doc), std::string(kDeclaration) + "<r a=\"1\"><e>x &lt; y</e></r>");
  EXPECT_EQ(ElementXml(doc.child("r").child("e")), "<e>x &lt; y</e>");
  pugi::xml_node r = doc.child("r");
  // The fragment's nodes are appended after e, with g's blank kept. An empty fragment succeeds and
  // adds nothing, and a malformed one returns false.
  EXPECT_TRUE(AppendFragment(r, "<f/><g> </g>"));
  EXPECT_TRUE(AppendFragment(r, ""));
  EXPECT_EQ(ElementXml(r), "<r a=\"1\"><e>x &lt; y</e><f/><g> </g></r>");
  EXPECT_FALSE(AppendFragment(r, "<h>"));
}

// In the cases, an element missing from kOrder ranks after all named ones with kLast and before
// them with kFirst, and the new element lands after the last sibling of equal or lower rank. For
// example, with a, x and d and kLast, x ranks after c, so c goes right after a. With kFirst it
// goes after x. With none lower, as for a into b and c, it goes first.
TEST(OoxmlXmlTest, NewElementsGoWhereTheOrderPutsThem) {
  constexpr const char* kOrder[] = {"a", "b", "c", "d"};
  struct Case {
    const char* children;
    const char* name;
    Unnamed unnamed;
    const char* expected;
  };
  const Case cases[] = {
      {"<a/><d/>", "c", Unnamed::kLast, "<a/><c/><d/>"},
      {"<b/><c/>", "a", Unnamed::kLast, "<a/><b/><c/>"},
      {"<a/><b/>", "d", Unnamed::kLast, "<a/><b/><d/>"},
      // An element the order does not name, between named ones.
      {"<a/><x/><d/>", "c", Unnamed::kLast, "<a/><c/><x/><d/>"},
      {"<a/><x/><d/>", "c", Unnamed::kFirst, "<a/><x/><c/><d/>"},
      {"<a/><x/>", "x2", Unnamed::kLast, "<a/><x/><x2/>"},
      {"<x/><a/>", "x2", Unnamed::kFirst, "<x/><x2/><a/>"},
  };
  for (const Case& c : cases) {
    pugi::xml_document doc;
    ASSERT_TRUE(ParseXml(doc, std::string("<p>") + c.children + "</p>"));
    pugi::xml_node inserted = InsertInOrder(doc.child("p"), c.name, kOrder, c.unnamed);
    EXPECT_STREQ(inserted.name(), c.name);
    const std::string xml = ElementXml(doc.child("p"));
    // ElementXml of p prints "<p>" and "</p>", 3 and 4 characters, so the substring from 3 of
    // length size - 7 is just the children.
    EXPECT_EQ(xml.substr(3, xml.size() - 7), c.expected) << c.children << " + " << c.name;
  }
}

}  // namespace
}  // namespace office::ooxml
