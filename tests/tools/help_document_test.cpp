// The help document's source, as the teacher reads it: its table of the files a new document
// brings names every one of them, as the program names them.
#include <gtest/gtest.h>

#include <string>

#include "generator/document_names.h"
#include "support/temp_dir.h"

namespace {

using corvane::testing::TempDir;

// The rows of the first table after the heading, joined.
std::string TableAfter(const std::string& guide, const std::string& heading) {
  std::string table;
  std::size_t at = guide.find("\n" + heading + "\n");
  if (at == std::string::npos) return table;
  at = guide.find("\n|", at);
  while (at != std::string::npos && at + 1 < guide.size() && guide[at + 1] == '|') {
    const std::size_t end = guide.find('\n', at + 1);
    table += guide.substr(at + 1, end - at);
    at = end;
  }
  return table;
}

TEST(HelpDocument, TheNewDocumentsTableNamesEveryFileMakeDocumentWrites) {
  const std::string table =
      TableAfter(TempDir::ReadFile(CORVANE_HELP_SOURCE), "## Making a new document");
  const std::string version = generator::VersionFileName("name.doc", 1);
  for (const std::string& file :
       {std::string("name.doc"), version, generator::WebCopyFileName("name.doc"),
        generator::WebCopyFileName(version), std::string("CODE_N.doc"), std::string("CODE_N.docx"),
        std::string("CODE_N.rtf"), generator::WebCTFileName("name.doc"),
        std::string("name_QList.html"), std::string("Report.txt")}) {
    EXPECT_NE(table.find(file), std::string::npos) << file;
  }
}

}  // namespace
