// Versions of the demo title printed by the PDF printer, read back page by page: no question is
// split over two pages and no set-up passage is left at a page foot without its question.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "demo_content.h"
#include "office/render/desktop_print_service.h"
#include "office/render/pdf_reading.h"
#include "office/render/printers.h"
#include "request_fixture.h"

namespace generator::testing {
namespace {

// The pages of a PDF's text, each as its lines that hold something, trimmed.
std::vector<std::vector<std::string>> PagesOf(const std::string& text) {
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  auto end_line = [&] {
    const auto first = line.find_first_not_of(" \t");
    if (first != std::string::npos) {
      pages.back().push_back(line.substr(first, line.find_last_not_of(" \t") - first + 1));
    }
    line.clear();
  };
  for (char c : text) {
    if (c == '\n') {
      end_line();
    } else if (c == '\f') {
      end_line();
      pages.emplace_back();
    } else {
      line += c;
    }
  }
  end_line();
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

// Every demo question but the user questions: thirty, with two set-up families among them.
std::vector<std::string> ThirtyQuestions() {
  std::vector<std::string> codes;
  for (const tools::DemoDocument& document : tools::DemoDocuments()) {
    for (const tools::DemoPart& part : document.parts) {
      for (const tools::DemoQuestion& q : part.questions) {
        if (!q.IsSetUp() && !q.code.starts_with("TQ")) codes.push_back(q.code);
      }
    }
  }
  return codes;
}

class PrintedVersionTest : public RequestTest {};

TEST_F(PrintedVersionTest, EveryQuestionOfAThirtyQuestionVersionPrintsOnOnePage) {
  const std::vector<std::string> codes = ThirtyQuestions();
  ASSERT_EQ(codes.size(), 30u);
  // Eight blank lines between questions, as the Make Document dialog starts with.
  Make({.codes = codes, .versions = 3, .lines = 8});
  office::render::testing::EnsureApplication();
  office::render::DesktopPrintService pdf_printer;
  Word().SetPrintService(&pdf_printer);
  Word().ActivePrinter(office::render::kPdfPrinterName);

  const std::regex number("(\\d+)\\.");
  const std::string set_up_sentence = "The following set-up pertains to the next few questions";
  for (const std::string version : {"exam1_Ver1", "exam1_Ver2", "exam1_Ver3"}) {
    SCOPED_TRACE(version);
    word::Document document = Open(version + ".doc");
    Word().PrintOut();
    document.Close();
    const auto pages = PagesOf(office::render::testing::PdfText(DocPath(version + ".pdf")));
    ASSERT_GE(pages.size(), 4u);
    int questions = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      ASSERT_FALSE(pages[p].empty());
      // A page starts with a question's number or with the sentence that opens a set-up.
      const std::string& top = pages[p].front();
      EXPECT_TRUE(std::regex_match(top, number) || top == set_up_sentence) << top;
      bool set_up_open = false;  // a set-up sentence waits for its question's number
      for (const std::string& line : pages[p]) {
        std::smatch match;
        if (std::regex_match(line, match, number)) {
          EXPECT_EQ(std::stoi(match[1]), ++questions);
          set_up_open = false;
        } else if (line == set_up_sentence) {
          set_up_open = true;
        }
      }
      EXPECT_FALSE(set_up_open) << "a set-up ends the page without its question";
    }
    EXPECT_EQ(questions, 30);
  }
}

}  // namespace
}  // namespace generator::testing
