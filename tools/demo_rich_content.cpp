// Puts the rich content into the written demo documents as XML, with the parts, relationships and
// content types a teacher's office program writes beside it.
#include "demo_rich_content.h"

#include <pugixml.hpp>

#include <cstring>
#include <string_view>

#include "office/common/ooxml_content_types.h"
#include "office/common/ooxml_package.h"
#include "office/common/ooxml_relationships.h"
#include "office/common/ooxml_xml.h"
#include "office/common/zip_package.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace tools {
namespace {

// The main part's name inside the zip package; AddPart makes each relationship target relative to
// this part's "word/" folder.
constexpr const char* kMain = "word/document.xml";
// The namespace declared on the root of each new part built here, so that its "w:" names resolve.
constexpr const char* kWordNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// 16 by 8 red pixels, and 8 by 8 blue ones: sizes that tell them apart in a PDF's image list.
constexpr std::string_view kRedPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x10\x00\x00\x00"
    "\x08\x08\x02\x00\x00\x00\x7f\x14\xe8\xc0\x00\x00\x00\x13\x49\x44\x41\x54\x78\xda\x63\x38\x21"
    "\x27\x47\x12\x62\x18\xd5\x40\x0b\x0d\x00\xe4\x55\x82\x01\x70\xbb\x23\x68\x00\x00\x00\x00\x49"
    "\x45\x4e\x44\xae\x42\x60\x82",
    76);
// Each literal holds zero bytes, so the length is given; without it the view would end at the
// first zero.
constexpr std::string_view kBluePng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x08\x00\x00\x00"
    "\x08\x08\x02\x00\x00\x00\x4b\x6d\x29\xdc\x00\x00\x00\x11\x49\x44\x41\x54\x78\xda\x63\x90\xb3"
    "\x39\x81\x15\x31\x0c\x2d\x09\x00\x29\xec\x48\x81\xf9\x69\x43\x87\x00\x00\x00\x00\x49\x45\x4e"
    "\x44\xae\x42\x60\x82",
    74);

// Only the three characters that would break element text are replaced; for example, "A & B"
// becomes "A &amp; B". Quotes pass unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

// xml:space="preserve" keeps leading and trailing blanks, such as the space FootnotesPart puts
// after the footnote mark.
std::string Run(const std::string& text) {
  return "<w:r><w:t xml:space=\"preserve\">" + Escaped(text) + "</w:t></w:r>";
}

// The w:pPr element is written only when properties are given, and ahead of the content, because
// it must be the paragraph's first child.
std::string Paragraph(const std::string& content, const std::string& properties = "") {
  return "<w:p>" + (properties.empty() ? "" : "<w:pPr>" + properties + "</w:pPr>") + content +
         "</w:p>";
}

// The width is in twentieths of a point. The extra properties, such as a span or shading, follow
// the width inside w:tcPr. The content goes into one paragraph, because a cell must hold one.
std::string Cell(const std::string& content, int width, const std::string& more = "") {
  return "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(width) + "\" w:type=\"dxa\"/>" + more +
         "</w:tcPr>" + Paragraph(content) + "</w:tc>";
}

// A table with single borders all round, as a word processor's default table grid draws it.
std::string Table(int columns, int width, const std::string& rows) {
  // Every grid column gets the same width, so callers pass cells of that width.
  std::string grid;
  for (int i = 0; i < columns; ++i) grid += "<w:gridCol w:w=\"" + std::to_string(width) + "\"/>";
  std::string borders;
  // All six sides get single lines with w:sz 4, in eighths of a point, so each line is half a
  // point wide.
  for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
    borders +=
        std::string("<w:") + side + " w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/>";
  }
  // A table width of 0 with type auto leaves the width to the grid and the cells.
  return "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>" + borders +
         "</w:tblBorders><w:tblLook w:val=\"04A0\" w:firstRow=\"1\" w:lastRow=\"0\" "
         "w:firstColumn=\"1\" w:lastColumn=\"0\" w:noHBand=\"0\" w:noVBand=\"1\"/></w:tblPr>"
         "<w:tblGrid>" +
         grid + "</w:tblGrid>" + rows + "</w:tbl>";
}

// An inline picture of 1.6 by 0.8 inches showing the image of the relationship.
std::string Picture(const std::string& relationship, int id, const std::string& name) {
  // The extent is in EMUs at 914400 an inch: 1.6 × 914400 = 1463040 and 0.8 × 914400 = 731520. The
  // same string sets both the frame's extent and the picture's own size, so the image is not
  // scaled against its frame.
  const std::string size = "cx=\"1463040\" cy=\"731520\"";
  return "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent " +
         size + "/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:docPr id=\"" +
         std::to_string(id) + "\" name=\"Picture " + std::to_string(id) + "\" descr=\"" + name +
         "\"/><wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/>"
         "</wp:cNvGraphicFramePr><a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr>"
         "<pic:cNvPr id=\"0\" name=\"" +
         name + "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + relationship +
         "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
         "<a:off x=\"0\" y=\"0\"/><a:ext " +
         size +
         "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
         "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

// Level 0 of the given list. The 720 twips of indent set the text half an inch in, and the 360
// hanging twips pull the number or bullet back a quarter inch.
std::string ListItem(const std::string& text, int num_id) {
  return Paragraph(Run(text), "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" +
                                  std::to_string(num_id) +
                                  "\"/></w:numPr><w:ind w:left=\"720\" w:hanging=\"360\"/>");
}

// A numbering part with one list (numbering id 1): decimal numbers "1.", or the bullet a word
// processor writes as a Symbol-font character.
std::string NumberingPart(bool numbered) {
  // Only the level's format and its text differ between the two kinds. The bullet text needs the
  // Symbol font set below.
  const std::string level = numbered
                                ? "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/>"
                                : "<w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"\xEF\x82\xB7\"/>";
  const std::string font =
      numbered ? ""
               : "<w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\" w:hint=\"default\"/>"
                 "</w:rPr>";
  // The only list is numId 1, bound to abstractNum 0; every ListItem call passes 1 to match it.
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
         "<w:numbering xmlns:w=\"" + kWordNamespace +
         "\"><w:abstractNum w:abstractNumId=\"0\"><w:multiLevelType w:val=\"hybridMultilevel\"/>"
         "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>" +
         level +
         "<w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>" +
         font + "</w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/>" +
         "</w:num></w:numbering>";
}

// The separator (id -1) and continuation separator (id 0) come first. The one real footnote has id
// 1, which the footnoteReference that AddToTimeValue appends to the stem must name.
std::string FootnotesPart(const std::string& text) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") +
         "<w:footnotes xmlns:w=\"" + kWordNamespace +
         "\"><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p>"
         "</w:footnote><w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r>"
         "<w:continuationSeparator/></w:r></w:p></w:footnote><w:footnote w:id=\"1\"><w:p>"
         "<w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr><w:footnoteRef/></w:r>" +
         Run(" " + text) + "</w:p></w:footnote></w:footnotes>";
}

// The paragraph holding the start of the bookmark of that name.
pugi::xml_node BookmarkParagraph(pugi::xml_node body, const std::string& code) {
  // find_node searches descendants depth first and returns the first match, or a null node when
  // none matches.
  pugi::xml_node start = body.find_node([&](const pugi::xml_node& n) {
    return std::strcmp(n.name(), "w:bookmarkStart") == 0 && code == n.attribute("w:name").value();
  });
  // The search climbs from the start mark to its enclosing paragraph. A missing start, or a start
  // that has no paragraph above it, ends as a null node and throws.
  pugi::xml_node p = start;
  while (p && std::strcmp(p.name(), "w:p") != 0) p = p.parent();
  if (!p) throw office::Error(office::err::kBookmarkMissing, "No bookmark " + code + ".");
  return p;
}

// The end mark of the bookmark of that name.
pugi::xml_node BookmarkEnd(pugi::xml_node body, const std::string& code) {
  // The end is matched by the start's w:id, because a bookmarkEnd carries no name.
  const pugi::xml_node start = body.find_node([&](const pugi::xml_node& n) {
    return std::strcmp(n.name(), "w:bookmarkStart") == 0 && code == n.attribute("w:name").value();
  });
  const std::string id = start.attribute("w:id").value();
  const pugi::xml_node end = body.find_node([&](const pugi::xml_node& n) {
    return std::strcmp(n.name(), "w:bookmarkEnd") == 0 && id == n.attribute("w:id").value();
  });
  if (!start || !end)
    throw office::Error(office::err::kBookmarkMissing, "No bookmark " + code + ".");
  return end;
}

// The paragraph after a question's heading: its stem.
pugi::xml_node Stem(pugi::xml_node body, const std::string& code) {
  // next_sibling("w:p") skips sibling elements that are not paragraphs, such as tables. It gives a
  // null node when no paragraph follows.
  return BookmarkParagraph(body, code).next_sibling("w:p");
}

// Inserts the elements of the XML text after the node, in order; returns the last inserted.
pugi::xml_node InsertAfter(pugi::xml_node after, const std::string& xml) {
  // The fragment may have several top-level elements, so it is parsed under a holder in a scratch
  // document. Each element is then copied after the previous one, which keeps their order. The
  // last copy is returned, so callers can chain insertions.
  pugi::xml_document scratch;
  pugi::xml_node holder = scratch.append_child("holder");
  if (!office::ooxml::AppendFragment(holder, xml)) {
    throw office::Error(office::err::kInternalError, "Rich content that is no XML.");
  }
  pugi::xml_node parent = after.parent();
  for (pugi::xml_node n = holder.first_child(); n; n = n.next_sibling()) {
    after = parent.insert_copy_after(n, after);
  }
  return after;
}

// Puts the table after the question's last paragraph and moves the end of its bookmark to the
// end of the table's last cell.
void CloseWithTable(pugi::xml_node body, const std::string& code, const std::string& table) {
  // The table must land after the question's last paragraph that holds text, and it depends on
  // where the end mark sits. When the mark's parent is not a paragraph, the table follows the
  // paragraph just before the mark. When the mark stands in a paragraph with no run before it, the
  // table follows the paragraph before that one. Otherwise, the table follows the mark's own
  // paragraph.
  pugi::xml_node end = BookmarkEnd(body, code);
  // An end that comes before any text of its paragraph closes the paragraph before.
  pugi::xml_node last = end.parent();
  bool text_before = std::strcmp(last.name(), "w:p") != 0;
  for (pugi::xml_node n = end.previous_sibling(); n && !text_before; n = n.previous_sibling())
    text_before = std::strcmp(n.name(), "w:r") == 0;
  if (std::strcmp(last.name(), "w:p") != 0) {
    last = end.previous_sibling("w:p");
  } else if (!text_before) {
    last = last.previous_sibling("w:p");
  }
  // Table yields one w:tbl element, so the node returned here is the table itself.
  const pugi::xml_node inserted = InsertAfter(last, table);
  pugi::xml_node cell_paragraph;
  // Paragraphs are visited in document order, so the loop keeps the last one: that of the
  // bottom-right cell. The end mark moves there, which keeps the whole table inside the bookmark.
  for (const pugi::xpath_node& p : inserted.select_nodes(".//w:p")) cell_paragraph = p.node();
  cell_paragraph.append_move(end);
}

// The runs of the first field of a paragraph, from its begin mark to its end mark.
std::string FirstFieldRuns(pugi::xml_node p) {
  // The depth count pairs each begin with its end, so a field nested inside the first does not
  // stop the copy early. For example, begin, begin, end, end stops only at the second end. Only
  // runs that are direct children of the paragraph are read, and a paragraph with no field gives
  // an empty string.
  std::string runs;
  int depth = 0;
  for (pugi::xml_node r = p.child("w:r"); r; r = r.next_sibling("w:r")) {
    const std::string type = r.child("w:fldChar").attribute("w:fldCharType").value();
    if (type == "begin") ++depth;
    if (depth > 0) runs += office::ooxml::ElementXml(r);
    if (type == "end" && --depth == 0) break;
  }
  return runs;
}

// The constructor loads the whole zip package and parses its main part into doc_. Edits made
// through Body stay in doc_ until Save writes them back into the parts and then the file. AddPart
// changes parts_ at once.
class RichDocument {
 public:
  RichDocument(const std::string& folder, const std::string& file)
      : path_(platform::JoinPath(folder, file)),
        parts_(office::ReadZip(platform::ReadWholeFile(path_), office::err::kFileCorrupt)) {
    // A missing main part and one that does not parse both throw as a corrupt file.
    const std::string* main = office::ooxml::FindPart(parts_, kMain);
    if (!main || !office::ooxml::ParseXml(doc_, *main, "its document part")) {
      throw office::Error(office::err::kFileCorrupt, path_ + " holds no document part.");
    }
    // body_ points into doc_ and stays valid only while this object lives.
    body_ = doc_.document_element().child("w:body");
  }

  pugi::xml_node Body() const { return body_; }

  // Adds a part with its relationship from the document part and its content type.
  void AddPart(const std::string& name, std::string bytes, const std::string& id,
               const std::string& kind, const std::string& content_type) {
    // The relationships and content types are read back from parts_ on each call, so successive
    // AddPart calls add to one another's entries.
    office::ooxml::SetPart(parts_, name, std::move(bytes));
    office::ooxml::Relationships rels = office::ooxml::Relationships::Read(parts_, kMain);
    // The target drops the "word/" prefix; for example, "word/media/image1.png" becomes
    // "media/image1.png", relative to the main part.
    rels.Add(id, office::ooxml::RelationshipType(kind), name.substr(std::strlen("word/")));
    office::ooxml::SetPart(parts_, rels.PartName(), rels.Xml());
    office::ooxml::ContentTypes types = office::ooxml::ContentTypes::Read(parts_);
    const std::string extension = name.substr(name.rfind('.') + 1);
    // A PNG gets one Default entry by extension, which covers every .png part. Any other part gets
    // an Override for its own path, such as "/word/numbering.xml".
    if (extension == "png") {
      types.EnsureDefault("png", content_type);
    } else {
      types.SetOverride("/" + name, content_type);
    }
    office::ooxml::SetPart(parts_, office::ooxml::kContentTypesPart, types.Xml());
  }

  // The edited XML returns to the parts only here; without a call to Save, the body edits are
  // lost.
  void Save() {
    office::ooxml::SetPart(parts_, kMain, office::ooxml::PartXml(doc_));
    platform::WriteFileAtomically(path_, office::WriteZip(parts_, office::err::kFileCorrupt));
  }

 private:
  // parts_ is initialized from path_. This holds because members are initialized in declaration
  // order and path_ comes first.
  std::string path_;
  office::ZipParts parts_;
  pugi::xml_document doc_;
  pugi::xml_node body_;
};

// The shared prefix of the numbering and footnotes content types; "numbering+xml" or
// "footnotes+xml" completes it.
constexpr const char* kWordprocessingMl =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// Each insertion is placed by a question code taken from RichDemoContent, after that question's
// stem paragraph.
void AddToTimeValue(const std::string& folder, const RichDemoContent& c) {
  RichDocument doc(folder, "DFIN_TimeValue.doc");
  pugi::xml_node body = doc.Body();

  // The table: a title row spanning the columns, a heading row, and the deposit's row whose
  // balance is the linked deposit itself.
  const pugi::xml_node table_stem = Stem(body, c.table_code);
  // The title cell spans all three 2000-wide columns, so it is 6000 wide.
  std::string rows = "<w:tr>" +
                     Cell(Run(c.table_title), 6000,
                          "<w:gridSpan w:val=\"3\"/><w:shd w:val=\"clear\" w:color=\"auto\" "
                          "w:fill=\"D9D9D9\"/>") +
                     "</w:tr><w:tr>";
  for (const std::string& heading : c.table_headings) rows += Cell(Run(heading), 2000);
  // The balance cell copies the runs of the stem's first field, so the table shows the stem's
  // linked number.
  rows += "</w:tr><w:tr>" + Cell(Run("0"), 2000) + Cell(Run("1.0000"), 2000) +
          Cell(FirstFieldRuns(table_stem), 2000) + "</w:tr>";
  InsertAfter(table_stem, Table(3, 2000, rows));

  // The picture.
  InsertAfter(
      Stem(body, c.picture_code),
      Paragraph(Picture(c.picture_relationship, 101, "growth.png"), "<w:jc w:val=\"center\"/>"));
  // The picture's r:embed and this relationship use the same id, c.picture_relationship, which
  // ties the drawing to the image part.
  doc.AddPart("word/media/image1.png", RichDemoPicture(true), c.picture_relationship, "image",
              "image/png");

  // The numbered list.
  std::string items;
  // Every item names list 1, the only list that NumberingPart(true) writes.
  for (const std::string& item : c.list_items) items += ListItem(item, 1);
  InsertAfter(Stem(body, c.list_code), items);
  doc.AddPart("word/numbering.xml", NumberingPart(true), "rId9", "numbering",
              std::string(kWordprocessingMl) + "numbering+xml");

  // The equation: PV = F / (1+r)^n, as a display equation of its own.
  InsertAfter(Stem(body, c.equation_code),
              Paragraph("<m:oMathPara><m:oMath><m:r><m:t>PV=</m:t></m:r><m:f><m:num><m:r>"
                        "<m:t>F</m:t></m:r></m:num><m:den><m:sSup><m:e><m:d><m:e><m:r>"
                        "<m:t>1+r</m:t></m:r></m:e></m:d></m:e><m:sup><m:r><m:t>n</m:t></m:r>"
                        "</m:sup></m:sSup></m:den></m:f></m:oMath></m:oMathPara>"));

  // The footnote, referred to at the end of the stem.
  office::ooxml::AppendFragment(Stem(body, c.footnote_code),
                                "<w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>"
                                "<w:footnoteReference w:id=\"1\"/></w:r>");
  // The reference appended above names footnote 1, the one this part holds.
  doc.AddPart("word/footnotes.xml", FootnotesPart(c.footnote_text), "rId10", "footnotes",
              std::string(kWordprocessingMl) + "footnotes+xml");

  // The table closing a question, inside its bookmark's end.
  const std::vector<std::string>& cells = c.closing_table_cells;
  // The four cells are read by index, so closing_table_cells needs at least four entries.
  CloseWithTable(
      body, c.closing_table_code,
      Table(2, 3000,
            "<w:tr>" + Cell(Run(cells[0]), 3000) + Cell(Run(cells[1]), 3000) + "</w:tr><w:tr>" +
                Cell(Run(cells[2]), 3000) + Cell(Run(cells[3]), 3000) + "</w:tr>"));
  // All the edits above reach the file only through this call.
  doc.Save();
}

// Here the content goes into the set-up passage, placed after the paragraph holding the bookmark
// start. The set-up uses bullets, numbering list 1 and the blue picture.
void AddToAnnuities(const std::string& folder, const RichDemoContent& c) {
  RichDocument doc(folder, "DFIN_AnnuitiesBonds.doc");
  pugi::xml_node body = doc.Body();
  // The set-up: its passage, a bulleted list, a picture, and a table that ends it.
  pugi::xml_node last = BookmarkParagraph(body, c.set_up_table_code);
  std::string bullets;
  for (const std::string& item : c.bullet_items) bullets += ListItem(item, 1);
  // Each insertion starts from the node the previous one returned, so the bullets, the picture and
  // the table stay in that order.
  last = InsertAfter(last, bullets);
  last = InsertAfter(last, Paragraph(Picture(c.picture_relationship, 102, "loan.png")));
  const std::vector<std::string>& cells = c.set_up_table_cells;
  InsertAfter(last, Table(2, 3000,
                          "<w:tr>" + Cell(Run(cells[0]), 3000) + Cell(Run(cells[1]), 3000) +
                              "</w:tr><w:tr>" + Cell(Run(cells[2]), 3000) +
                              Cell(Run(cells[3]), 3000) + "</w:tr>"));
  // The part name repeats the one in AddToTimeValue without conflict, because each document is its
  // own package.
  doc.AddPart("word/media/image1.png", RichDemoPicture(false), c.picture_relationship, "image",
              "image/png");
  doc.AddPart("word/numbering.xml", NumberingPart(false), "rId9", "numbering",
              std::string(kWordprocessingMl) + "numbering+xml");
  doc.Save();
}

}  // namespace

// true gives the red picture used by the time-value document; false gives the blue one used by the
// annuities document.
std::string RichDemoPicture(bool time_value) {
  return std::string(time_value ? kRedPng : kBluePng);
}

// Each document is read, edited and saved on its own. When the second one throws, the first has
// already been saved.
void AddRichDemoContent(const std::string& testbank_folder) {
  const RichDemoContent content;
  AddToTimeValue(testbank_folder, content);
  AddToAnnuities(testbank_folder, content);
}

}  // namespace tools
