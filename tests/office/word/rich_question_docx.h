// A question as a testbank holds a rich one, as a small package built in code: a numbered list and
// a Symbol-font bullet from the numbering part, a PNG picture of 100 x 50 points, a footnote, a
// symbol element and Symbol-font text (a private-use character and an ASCII one), a table 400
// points wide with single borders, a shaded heading cell spanning two columns, a cell with a red
// double line below it and a vertically merged cell, an equation, a text box ("Box text≥", the sign
// in the Symbol font), a hyperlink and a chart (which no output but .docx can show).
#pragma once

#include <string>

#include "office/word/docx_builder.h"
#include "support/package_bytes.h"

namespace corvane::testing {

// A 4 x 2 pixel red PNG.
inline std::string RedPng() {
  static constexpr char kPng[] =
      "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00"
      "\x00\x02\x08\x02\x00\x00\x00\xF0\xCA\xEA\x34\x00\x00\x00\x10\x49\x44\x41\x54\x78\x9C\x63"
      "\xF8\xCF\xC0\x00\x47\x0C\xC8\x1C\x00\x6F\xAA\x07\xF9\x80\xDC\x00\x28\x00\x00\x00\x00\x49"
      "\x45\x4E\x44\xAE\x42\x60\x82";
  return std::string(kPng, sizeof kPng - 1);
}

inline constexpr char kRichNamespaces[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

inline std::string RichParagraph(const std::string& content, const std::string& properties = "") {
  return "<w:p>" + (properties.empty() ? "" : "<w:pPr>" + properties + "</w:pPr>") + content +
         "</w:p>";
}

inline std::string ListItem(int num_id, const std::string& text) {
  return RichParagraph("<w:r><w:t>" + text + "</w:t></w:r>",
                       "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + std::to_string(num_id) +
                           "\"/></w:numPr>");
}

inline std::string Cell(const std::string& text, const std::string& properties = "") {
  return "<w:tc>" + (properties.empty() ? "" : "<w:tcPr>" + properties + "</w:tcPr>") +
         RichParagraph("<w:r><w:t>" + text + "</w:t></w:r>") + "</w:tc>";
}

inline constexpr char kFootnotesRelationship[] =
    "<Relationship Id=\"rIdNotes\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes\" "
    "Target=\"footnotes.xml\"/>";

// A footnotes part (word/footnotes.xml) with its separator and footnote 1 of the text.
inline std::string FootnotesXml(const std::string& text) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:footnotes ") + kRichNamespaces +
         "><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p>"
         "</w:footnote><w:footnote w:id=\"1\"><w:p><w:r><w:footnoteRef/></w:r><w:r><w:t "
         "xml:space=\"preserve\">" +
         text + "</w:t></w:r></w:p></w:footnote></w:footnotes>";
}

// A paragraph of text ending with the reference to footnote 1.
inline std::string FootnoteReference(const std::string& text) {
  return RichParagraph("<w:r><w:t>" + text +
                       "</w:t></w:r><w:r><w:rPr><w:vertAlign w:val=\"superscript\"/>"
                       "</w:rPr><w:footnoteReference w:id=\"1\"/></w:r>");
}

// Single half-point lines on every edge of a table (the children of w:tblBorders).
inline std::string TableBorders() {
  std::string borders;
  for (const char* edge : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
    borders += std::string("<w:") + edge + " w:val=\"single\" w:sz=\"4\" w:color=\"auto\"/>";
  }
  return borders;
}

// The body of the rich question; `picture` is the image the drawing shows.
inline std::string RichQuestionDocx(const std::string& picture = RedPng()) {
  const std::string drawing =
      "<w:r><w:drawing xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
      "wordprocessingDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><wp:inline>"
      "<wp:extent cx=\"1270000\" cy=\"635000\"/><wp:docPr id=\"1\" name=\"Picture 1\" "
      "descr=\"Cash flows\"/><a:graphic><a:graphicData "
      "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill>"
      "<a:blip r:embed=\"rIdImage\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>"
      "</wp:inline></w:drawing></w:r>";
  const std::string chart =
      "<w:r><w:drawing xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/"
      "wordprocessingDrawing\" xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
      "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><wp:inline>"
      "<wp:extent cx=\"2540000\" cy=\"1270000\"/><a:graphic><a:graphicData "
      "uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart r:id=\"rIdChart\"/>"
      "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
  const std::string equation =
      "<m:oMath xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\">"
      "<m:f><m:num><m:r><m:t>a</m:t></m:r></m:num><m:den><m:r><m:t>b</m:t></m:r></m:den></m:f>"
      "<m:r><m:t>+</m:t></m:r><m:sSup><m:e><m:r><m:t>x</m:t></m:r></m:e><m:sup><m:r><m:t>2</m:t>"
      "</m:r></m:sup></m:sSup></m:oMath>";
  const std::string text_box =
      "<w:r><w:pict xmlns:v=\"urn:schemas-microsoft-com:vml\"><v:shape "
      "style=\"width:120pt;height:40pt\"><v:textbox><w:txbxContent><w:p><w:r><w:t>Box "
      "text</w:t></w:r><w:r><w:rPr><w:rFonts w:ascii=\"Symbol\"/></w:rPr><w:t>\xEF\x82\xB3</w:t>"
      "</w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>";
  const std::string body =
      RichParagraph("<w:r><w:t>Read the statements.</w:t></w:r>") + ListItem(1, "First") +
      ListItem(1, "Second") + ListItem(2, "Point") + RichParagraph(drawing) +
      FootnoteReference("Rates vary") +
      RichParagraph(
          "<w:r><w:t xml:space=\"preserve\">Spread </w:t></w:r><w:r><w:sym w:font=\"Symbol\" "
          "w:char=\"F0B1\"/></w:r><w:r><w:rPr><w:rFonts w:ascii=\"Symbol\" w:hAnsi=\"Symbol\"/>"
          "</w:rPr><w:t>\xEF\x81\xA1</w:t></w:r><w:r><w:rPr><w:rFonts w:ascii=\"Symbol\"/></w:rPr>"
          "<w:t>b</w:t></w:r>") +
      "<w:tbl><w:tblPr><w:tblW w:w=\"8000\" w:type=\"dxa\"/><w:tblBorders>" + TableBorders() +
      "</w:tblBorders></w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol "
      "w:w=\"2000\"/><w:gridCol "
      "w:w=\"4000\"/></w:tblGrid><w:tr>" +
      Cell("Wide",
           "<w:gridSpan w:val=\"2\"/><w:shd w:val=\"clear\" w:color=\"auto\" "
           "w:fill=\"D9D9D9\"/>") +
      Cell("C1",
           "<w:tcBorders><w:bottom w:val=\"double\" w:sz=\"4\" w:color=\"C00000\"/>"
           "</w:tcBorders>") +
      "</w:tr><w:tr>" + Cell("Tall", "<w:vMerge w:val=\"restart\"/>") + Cell("B2") + Cell("C2") +
      "</w:tr><w:tr>" + Cell("", "<w:vMerge/>") + Cell("B3") + Cell("C3") + "</w:tr></w:tbl>" +
      RichParagraph(equation) + RichParagraph(text_box) +
      RichParagraph(
          "<w:hyperlink r:id=\"rIdLink\"><w:r><w:t>the rates page</w:t></w:r></w:hyperlink>") +
      RichParagraph(chart);
  const std::string rels =
      "<Relationship Id=\"rIdImage\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
      "Target=\"media/image1.png\"/>"
      "<Relationship Id=\"rIdNumbering\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering\" "
      "Target=\"numbering.xml\"/>" +
      std::string(kFootnotesRelationship) +
      "<Relationship Id=\"rIdLink\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
      "Target=\"https://example.org/rates\" TargetMode=\"External\"/>";
  const std::string numbering =
      std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:numbering ") + kRichNamespaces +
      "><w:abstractNum w:abstractNumId=\"0\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"1\"><w:lvl w:ilvl=\"0\"><w:numFmt w:val=\"bullet\"/>"
      "<w:lvlText w:val=\"\xEF\x82\xB7\"/><w:rPr><w:rFonts w:ascii=\"Symbol\" "
      "w:hAnsi=\"Symbol\"/></w:rPr></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num></w:numbering>";
  return WithParts(MakeDocx(body, "", rels),
                   {{"word/numbering.xml", numbering},
                    {"word/footnotes.xml", FootnotesXml(" Quoted yearly.")},
                    {"word/media/image1.png", picture}});
}

}  // namespace corvane::testing
