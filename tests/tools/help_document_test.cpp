// The help document, as the teacher reads it: its table of the files a new document brings names
// every one of them, as the program names them, and the PDF holds the whole guide.
#include "help_document.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "generator/document_names.h"
#include "office/render/pdf_reading.h"
#include "support/temp_dir.h"

namespace {

using corvane::testing::TempDir;
using office::render::testing::CommandOutput;

// The PDF's text in reading order, every run of white space one blank.
std::string PdfWords(const std::string& pdf) {
  const std::string text = CommandOutput("pdftotext '" + pdf + "' -");
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

std::string Rendered(const TempDir& temp, const std::string& markdown) {
  const std::string source = temp.WriteFile("guide.md", markdown);
  office::render::testing::EnsureApplication();
  tools::RenderHelpDocument(source, temp.File("guide.pdf"));
  return PdfWords(temp.File("guide.pdf"));
}

// The first words of every heading, paragraph and list item of the guide's source, in order, as
// they read once the Markdown marks are gone. Table rows are left out.
std::vector<std::string> BlockOpenings(const std::string& markdown) {
  std::vector<std::string> openings;
  std::istringstream lines(markdown);
  std::string line;
  bool in_block = false;
  const std::regex item("^\\s*(#+|[-*+]|\\d+\\.)\\s+");
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const bool blank = line.find_first_not_of(" \t") == std::string::npos;
    const bool starts = std::regex_search(line, item);
    if (blank || line.starts_with("|")) {
      in_block = false;
      continue;
    }
    if (in_block && !starts) continue;
    in_block = true;
    std::string text = std::regex_replace(line, item, "");
    text = std::regex_replace(text, std::regex("\\[([^\\]]*)\\]\\([^)]*\\)"), "$1");
    text = std::regex_replace(text, std::regex("[*`]|\\\\(?=[[:punct:]])"), "");
    std::istringstream words(text);
    std::string opening;
    std::string word;
    for (int n = 0; n < 4 && words >> word; ++n) opening += (n ? " " : "") + word;
    if (!opening.empty()) openings.push_back(opening);
  }
  return openings;
}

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

TEST(HelpDocument, ThePdfHoldsEveryHeadingAndParagraphOfTheSourceInOrder) {
  TempDir temp;
  const std::string guide = TempDir::ReadFile(CORVANE_HELP_SOURCE);
  const std::string text = Rendered(temp, guide);
  const std::vector<std::string> openings = BlockOpenings(guide);
  ASSERT_GT(openings.size(), 100u);
  std::size_t at = 0;
  for (const std::string& opening : openings) {
    const std::size_t found = text.find(opening, at);
    ASSERT_NE(found, std::string::npos) << "\"" << opening << "\" after: " << text.substr(at, 200);
    at = found + opening.size();
  }
}

TEST(HelpDocument, AngleBracketsShowAsWrittenInTextCodeAndLinks) {
  TempDir temp;
  const std::string text =
      Rendered(temp,
               "The roster, roster-<course number>-<term>.xls, and <b>not bold</b>.\n\n"
               "Code `a <b> c` and \\<kept> and <https://example.org/x>.\n\n"
               "```\nx <y> z\n```\n\nThe last words.\n");
  for (const char* shown :
       {"roster-<course number>-<term>.xls, and <b>not bold</b>.", "Code a <b> c and <kept> and",
        "https://example.org/x", "x <y> z", "The last words."}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  }
  EXPECT_EQ(text.find('\\'), std::string::npos) << text;
}

}  // namespace
