// Small .docx packages for tests, built from literal XML.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "office/common/zip_package.h"
#include "platform/error.h"
#include "platform/utf8.h"

namespace corvane::testing {

inline constexpr char kWordNs[] =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// A part a package holds besides its document part, with the relationship that names it from the
// document part (none when rel_type is empty).
struct ExtraPart {
  std::string name;  // "word/media/image1.png"
  std::string content_type;
  std::string bytes;
  std::string rel_type;  // the last piece of the type URI: "image", "numbering", "footnotes"
  std::string rel_id;
};

// A package whose document part is `document` (a whole w:document element) holding the extra
// parts, each declared by an Override of its content type and related from the document part, and
// the extra relationships of the document part.
inline std::string MakeDocxWith(const std::string& document, const std::vector<ExtraPart>& extra,
                                const std::string& extra_rels = "") {
  office::ZipParts parts;
  std::string types =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" "
      "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/word/document.xml\" "
      "ContentType=\"application/"
      "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>";
  std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  for (const ExtraPart& p : extra) {
    types += "<Override PartName=\"/" + p.name + "\" ContentType=\"" + p.content_type + "\"/>";
    if (p.rel_type.empty()) continue;
    rels += "<Relationship Id=\"" + p.rel_id +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
            p.rel_type + "\" Target=\"" + p.name.substr(5) + "\"/>";
  }
  parts.emplace_back("[Content_Types].xml", types + "</Types>");
  parts.emplace_back(
      "_rels/.rels",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"word/document.xml\"/></Relationships>");
  parts.emplace_back("word/_rels/document.xml.rels", rels + extra_rels + "</Relationships>");
  parts.emplace_back("word/document.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + document);
  for (const ExtraPart& p : extra) parts.emplace_back(p.name, p.bytes);
  return office::WriteZip(parts, office::err::kFileCorrupt);
}

// A package whose document body is `body` (the children of w:body), with an optional styles part
// (the children of w:styles) and extra relationships of the document part.
inline std::string MakeDocx(const std::string& body, const std::string& styles = "",
                            const std::string& extra_rels = "") {
  std::vector<ExtraPart> extra;
  if (!styles.empty()) {
    extra.push_back({"word/styles.xml",
                     "application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml",
                     std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles ") + kWordNs +
                         ">" + styles + "</w:styles>",
                     "styles", "rIdS"});
  }
  return MakeDocxWith(
      std::string("<w:document ") + kWordNs + "><w:body>" + body + "</w:body></w:document>", extra,
      extra_rels);
}

// The story's text with marks spelled out: paragraph "¶", cell/row "¤", field begin "{",
// separator "|", end "}", object "#", tab "→", page break "▼".
inline std::string Spelled(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    switch (c) {
      case 0x0D:
        out += "¶";
        break;
      case 0x07:
        out += "¤";
        break;
      case 0x13:
        out += "{";
        break;
      case 0x14:
        out += "|";
        break;
      case 0x15:
        out += "}";
        break;
      case 0x01:
        out += "#";
        break;
      case 0x09:
        out += "→";
        break;
      case 0x0C:
        out += "▼";
        break;
      case 0x0B:
        out += "↵";
        break;
      default:
        if (c < 0x80) {
          out += static_cast<char>(c);
        } else {
          platform::AppendUtf8(out, c);
        }
    }
  }
  return out;
}

}  // namespace corvane::testing
