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

// A package whose document body is `body` (the children of w:body), with an optional styles part
// (the children of w:styles) and extra relationships of the document part.
inline std::string MakeDocx(const std::string& body, const std::string& styles = "",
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
  if (!styles.empty()) {
    types +=
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/"
        ">";
  }
  types += "</Types>";
  parts.emplace_back("[Content_Types].xml", types);
  parts.emplace_back(
      "_rels/.rels",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"word/document.xml\"/></Relationships>");
  std::string rels =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  if (!styles.empty()) {
    rels +=
        "<Relationship Id=\"rIdS\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>";
  }
  rels += extra_rels + "</Relationships>";
  parts.emplace_back("word/_rels/document.xml.rels", rels);
  parts.emplace_back("word/document.xml",
                     std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document ") +
                         kWordNs + "><w:body>" + body + "</w:body></w:document>");
  if (!styles.empty()) {
    parts.emplace_back("word/styles.xml",
                       std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:styles ") +
                           kWordNs + ">" + styles + "</w:styles>");
  }
  return office::WriteZip(parts, office::err::kFileCorrupt);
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
