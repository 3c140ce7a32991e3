// Documents a teacher might receive that cost a copy and paste much: pictures that lead to one
// another in a long chain, many pictures, many lists and notes, one very large picture. Built in
// code as .docx bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "office/common/zip_package.h"
#include "platform/error.h"

namespace hostile_input {

inline constexpr char kWordNamespaces[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";
inline constexpr char kRelationshipType[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A paragraph holding an inline picture whose bytes the relationship names.
inline std::string PictureParagraph(const std::string& rel_id) {
  return "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/>"
         "<wp:docPr id=\"1\" name=\"Picture\"/><a:graphic><a:graphicData "
         "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
         "<pic:nvPicPr><pic:cNvPr id=\"0\" name=\"p.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
         "<pic:blipFill><a:blip r:embed=\"" +
         rel_id +
         "\"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData></a:graphic></wp:inline>"
         "</w:drawing></w:r></w:p>";
}

inline std::string Relationship(const std::string& id, const std::string& kind,
                                const std::string& target) {
  return "<Relationship Id=\"" + id + "\" Type=\"" + kRelationshipType + kind + "\" Target=\"" +
         target + "\"/>";
}

inline std::string RelationshipsPart(const std::string& relationships) {
  return "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
         relationships + "</Relationships>";
}

// A package of the document body, the document part's relationships and the other parts.
inline std::string Package(const std::string& body, const std::string& relationships,
                           office::ZipParts parts) {
  const std::string ct = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
  parts.emplace_back(
      "[Content_Types].xml",
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"png\" ContentType=\"image/png\"/>"
      "<Default Extension=\"bin\" ContentType=\"application/octet-stream\"/>"
      "<Override PartName=\"/word/document.xml\" ContentType=\"" +
          ct + "document.main+xml\"/><Override PartName=\"/word/numbering.xml\" ContentType=\"" +
          ct + "numbering+xml\"/><Override PartName=\"/word/footnotes.xml\" ContentType=\"" + ct +
          "footnotes+xml\"/></Types>");
  parts.emplace_back("_rels/.rels", RelationshipsPart(Relationship("rId1", "officeDocument",
                                                                   "word/document.xml")));
  parts.emplace_back("word/_rels/document.xml.rels", RelationshipsPart(relationships));
  parts.emplace_back("word/document.xml", std::string("<w:document ") + kWordNamespaces +
                                              "><w:body>" + body + "</w:body></w:document>");
  return office::WriteZip(parts, office::err::kFileCorrupt);
}

// A picture whose part relates to the next part, and that to the next, `length` parts in all.
inline std::string ChainOfParts(int length) {
  office::ZipParts parts;
  for (int i = 0; i < length; ++i) {
    const std::string name = "p" + std::to_string(i) + ".bin";
    parts.emplace_back("word/media/" + name, "part " + std::to_string(i));
    if (i + 1 < length) {
      parts.emplace_back(
          "word/media/_rels/" + name + ".rels",
          RelationshipsPart(Relationship("rId1", "image", "p" + std::to_string(i + 1) + ".bin")));
    }
  }
  return Package(PictureParagraph("rId1"), Relationship("rId1", "image", "media/p0.bin"),
                 std::move(parts));
}

// `count` pictures, each of bytes of its own.
inline std::string ManyPictures(int count) {
  std::string body, relationships;
  office::ZipParts parts;
  for (int i = 1; i <= count; ++i) {
    const std::string id = "rId" + std::to_string(i);
    const std::string name = "image" + std::to_string(i) + ".png";
    body += PictureParagraph(id);
    relationships += Relationship(id, "image", "media/" + name);
    parts.emplace_back("word/media/" + name, "picture " + std::to_string(i));
  }
  return Package(body, relationships, std::move(parts));
}

// `count` lists, each of a definition of its own, and `count` footnotes, one paragraph each.
inline std::string ManyListsAndNotes(int count) {
  std::string body, numbering, nums, notes;
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    body += "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"" + n +
            "\"/></w:numPr></w:pPr><w:r><w:t>Item " + n +
            "</w:t></w:r><w:r><w:footnoteReference w:id=\"" + n + "\"/></w:r></w:p>";
    numbering += "<w:abstractNum w:abstractNumId=\"" + n +
                 "\"><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
                 "<w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>";
    nums += "<w:num w:numId=\"" + n + "\"><w:abstractNumId w:val=\"" + n + "\"/></w:num>";
    notes += "<w:footnote w:id=\"" + n + "\"><w:p><w:r><w:t>Note " + n + "</w:t></w:r></w:p>" +
             "</w:footnote>";
  }
  office::ZipParts parts;
  parts.emplace_back("word/numbering.xml", std::string("<w:numbering ") + kWordNamespaces + ">" +
                                               numbering + nums + "</w:numbering>");
  parts.emplace_back("word/footnotes.xml", std::string("<w:footnotes ") + kWordNamespaces + ">" +
                                               notes + "</w:footnotes>");
  return Package(body,
                 Relationship("rIdN", "numbering", "numbering.xml") +
                     Relationship("rIdF", "footnotes", "footnotes.xml"),
                 std::move(parts));
}

// One picture of `bytes` bytes that do not compress.
inline std::string BigPicture(std::size_t bytes) {
  std::string picture(bytes, '\0');
  std::uint64_t state = 88172645463325252u;
  for (char& c : picture) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    c = static_cast<char>(state);
  }
  office::ZipParts parts;
  parts.emplace_back("word/media/image1.png", std::move(picture));
  return Package(PictureParagraph("rId1"), Relationship("rId1", "image", "media/image1.png"),
                 std::move(parts));
}

}  // namespace hostile_input
