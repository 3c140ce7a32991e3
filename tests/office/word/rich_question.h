// A question as a teacher's office program writes one into a testbank: a footnote, a comment, a
// numbered list, a picture and a table with a merged cell, each with the parts of its package.
#pragma once

#include <string>
#include <vector>

#include "office/word/docx_builder.h"

namespace corvane::testing {

inline constexpr char kRichNamespaces[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";

// A PNG of one pixel.
inline std::string OnePixelPng() {
  static constexpr unsigned char kBytes[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
      0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
      0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78,
      0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00,
      0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  return std::string(reinterpret_cast<const char*>(kBytes), sizeof kBytes);
}

// A run holding an inline picture whose bytes the relationship names.
inline std::string PictureRun(const std::string& rel_id) {
  return "<w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/>"
         "<wp:docPr id=\"1\" name=\"Picture 1\"/><a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:nvPicPr>"
         "<pic:cNvPr id=\"0\" name=\"chart.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill>"
         "<a:blip r:embed=\"" +
         rel_id +
         "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
         "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>"
         "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
         "</a:graphic></wp:inline></w:drawing></w:r>";
}

inline std::string NumberedParagraph(const std::string& num_id, const std::string& text) {
  return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + num_id +
         "\"/></w:numPr></w:pPr><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

// A numbering part of one list, numId 1 over abstractNum 0, of the format and level text given.
inline std::string NumberingPart(const std::string& format, const std::string& level_text) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:numbering ") + kRichNamespaces +
         "><w:abstractNum w:abstractNumId=\"0\"><w:nsid w:val=\"1A2B3C4D\"/><w:lvl "
         "w:ilvl=\"0\"><w:start w:val=\"1\"/>"
         "<w:numFmt w:val=\"" +
         format + "\"/><w:lvlText w:val=\"" + level_text +
         "\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/></w:pPr>"
         "</w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
         "</w:numbering>";
}

// A footnotes part with its separators and one note of the id and text given.
inline std::string FootnotesPart(const std::string& id, const std::string& text) {
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:footnotes ") + kRichNamespaces +
         "><w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p>"
         "</w:footnote><w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r>"
         "<w:continuationSeparator/></w:r></w:p></w:footnote><w:footnote w:id=\"" +
         id +
         "\"><w:p><w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr><w:footnoteRef/></w:r>"
         "<w:r><w:t xml:space=\"preserve\"> " +
         text + "</w:t></w:r></w:p></w:footnote></w:footnotes>";
}

// What a rich question differs by from source to source.
struct RichQuestion {
  std::string picture = OnePixelPng();
  std::string list_format = "decimal";
  std::string list_text = "%1.";
  std::string note = "Cash flows are at year end.";
};

// A document holding a rich question: a stem with a footnote and a comment, a numbered list of
// two statements, a picture, a table of three rows (the second one cell spanning both columns)
// and a closing paragraph. Every part names its pieces by the same ids, as testbanks of one
// writer do: the picture is rId8, the list numId 1, the note 1.
inline std::string RichQuestionDocx(const RichQuestion& q = {}) {
  const std::string cell =
      "<w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t>";
  const std::string end_cell = "</w:t></w:r></w:p></w:tc>";
  const std::string body =
      "<w:p><w:r><w:t>Stem with a note</w:t></w:r><w:r><w:rPr><w:vertAlign "
      "w:val=\"superscript\"/></w:rPr><w:footnoteReference w:id=\"1\"/></w:r>"
      "<w:commentRangeStart w:id=\"0\"/><w:r><w:t xml:space=\"preserve\"> and a comment</w:t>"
      "</w:r><w:commentRangeEnd w:id=\"0\"/><w:r><w:commentReference w:id=\"0\"/></w:r></w:p>" +
      NumberedParagraph("1", "First statement") + NumberedParagraph("1", "Second statement") +
      "<w:p>" + PictureRun("rId8") +
      "</w:p><w:tbl><w:tblPr><w:tblW w:w=\"5000\" w:type=\"dxa\"/></w:tblPr><w:tblGrid>"
      "<w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"3000\"/></w:tblGrid><w:tr>" +
      cell + "Year" + end_cell + cell + "Cash flow" + end_cell +
      "</w:tr><w:tr><w:tc><w:tcPr><w:tcW w:w=\"5000\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/>"
      "</w:tcPr><w:p><w:r><w:t>Merged</w:t></w:r></w:p></w:tc></w:tr><w:tr>" +
      cell + "1" + end_cell + cell + "100" + end_cell +
      "</w:tr></w:tbl><w:p><w:r><w:t>After the table</w:t></w:r></w:p>";
  const std::string comments =
      std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:comments ") + kRichNamespaces +
      "><w:comment w:id=\"0\" w:author=\"Teacher\"><w:p><w:r><w:t>Answer: B</w:t></w:r></w:p>"
      "</w:comment></w:comments>";
  const std::string ct = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  return MakeDocxWith(
      std::string("<w:document ") + kRichNamespaces + "><w:body>" + body + "</w:body></w:document>",
      {{"word/media/image1.png", "image/png", q.picture, "image", "rId8"},
       {"word/numbering.xml", ct + "numbering+xml", NumberingPart(q.list_format, q.list_text),
        "numbering", "rId9"},
       {"word/footnotes.xml", ct + "footnotes+xml", FootnotesPart("1", q.note), "footnotes",
        "rId10"},
       {"word/comments.xml", ct + "comments+xml", comments, "comments", "rId11"}});
}

}  // namespace corvane::testing
