// The smallest .docx package around a document part, for the hostile-input benchmarks.
#pragma once

#include <string>

#include "office/common/zip_package.h"
#include "platform/error.h"

namespace hostile_input {

// A package of content types, the package relationship and `document` as word/document.xml.
inline std::string DocumentPackage(const std::string& document) {
  const office::ZipParts parts = {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
       "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"},
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
       "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"},
      {"word/document.xml", document},
  };
  return office::WriteZip(parts, office::err::kFileCorrupt);
}

}  // namespace hostile_input
