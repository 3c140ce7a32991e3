// A testbank question whose bookmark ends inside a table (set by hand, or written so by another
// word processor): new documents carry the whole rows it touches, the key takes each question's
// own answer, and a question whose rows hold part of another one stops the run.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "demo_title.h"
#include "office/word/docx_builder.h"
#include "office/word/saved_package.h"
#include "platform/file_io.h"
#include "request_fixture.h"

namespace generator::testing {
namespace {

constexpr const char* kTimeValue = "DFIN_TimeValue.doc";
const std::vector<std::string> kCodes = {"FV01", "FV02", "FV03"};

// A cash-flow table of two rows, "Year | Cash" and "1 | 100", and the empty paragraph after it.
std::string CashFlowDocx() {
  const auto cell = [](const std::string& text) {
    return "<w:tc><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:tc>";
  };
  return corvane::testing::MakeDocx(
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr>" +
      cell("Year") + cell("Cash") + "</w:tr><w:tr>" + cell("1") + cell("100") +
      "</w:tr></w:tbl><w:p/>");
}

// Where the table goes into FV02 and where its bookmark then ends, as characters into the table
// ("Year" 0-3, its cell mark 4, "Cash" 5-8, cell and row marks 9-10, "1" 11, "100" 13-15).
struct Placement {
  const char* name;
  bool closing;  // after the question's last paragraph, else between its stem and answer line
  long into;
};

// The answer the question's own marker gives in a document, "" when it holds none.
std::string MarkedAnswer(word::Document& doc, const std::string& code) {
  const std::string text = doc.Bookmarks().Item(code).Range().Text();
  std::smatch m;
  return std::regex_search(text, m, std::regex(R"(\{ANSWER: ([A-E])\})")) ? m[1].str() : "";
}

class QuestionBookmarkTableTest : public RequestTest {
 protected:
  // Puts the table into FV02 and sets FV02's bookmark to end inside it; FV03 keeps its own span.
  void PlaceTable(const Placement& p) {
    const std::string table = temp.WriteFile("cash.docx", CashFlowDocx());
    EditBankDocument(kTimeValue, [&](word::Document& bank) {
      CopyDocument(table);
      bank.Activate();
      const long start = bank.Bookmarks().Item("FV02").Start();
      const long next_end = bank.Bookmarks().Item("FV03").End();
      long at = bank.Bookmarks().Item("FV02").End();
      if (!p.closing) {
        bank.Range(start, start).Select();
        Word().Selection().MoveDown(word::Unit::kParagraph, 2);
        at = Word().Selection().Start();
      }
      const long before = bank.Content().End();
      bank.Range(at, at).Select();
      Word().Selection().Paste();
      const long pasted = bank.Content().End() - before;
      bank.Bookmarks().Add("FV02", bank.Range(start, at + p.into));
      if (p.closing) bank.Bookmarks().Add("FV03", bank.Range(at + pasted, next_end + pasted));
    });
  }
  // Each version's key line of each question is the answer of its own marker.
  void ExpectKeysOfTheirOwnMarkers(QuestionRequest& request, int versions) {
    for (int v = 1; v <= versions; ++v) {
      const std::string name = "exam1_Ver" + std::to_string(v) + ".doc";
      SCOPED_TRACE(name);
      request.NewFileName(name);
      request.MakeKey(request);
      word::Document doc = Open(name);
      const std::string text = doc.Content().Text();
      const std::size_t key = text.find("ANSWER KEY FOR");
      ASSERT_NE(key, std::string::npos);
      for (std::size_t k = 0; k < kCodes.size(); ++k) {
        const std::string line =
            "\r" + std::to_string(k + 1) + ".  " + MarkedAnswer(doc, kCodes[k]) + "\r";
        EXPECT_NE(text.find(line, key), std::string::npos) << kCodes[k];
      }
      EXPECT_EQ(text.find("\r4.  ", key), std::string::npos);
      doc.Close();
    }
  }
};

// A question that ends with its table: every version holds the rows its bookmark touches inside
// the question, keys right, its web copy shows the table, and the run says nothing.
TEST_F(QuestionBookmarkTableTest, AClosingTableComesInWholeRowsAndEveryKeyIsTheQuestionsOwn) {
  struct Case {
    Placement placement;
    std::vector<std::string> cells;  // what the question holds of the table, in whole rows
  };
  const Case cases[] = {
      {{"in its first cell", true, 2}, {"Year", "Cash"}},
      {{"in the first cell of its last row", true, 12}, {"Year", "Cash", "1", "100"}},
      {{"in its last cell", true, 15}, {"Year", "Cash", "1", "100"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement.name);
    tools::WriteDemoTitle(program.sAppDataDir);
    PlaceTable(c.placement);
    auto request = Make({.codes = kCodes, .versions = 2});
    ASSERT_EQ(request->ReturnCode(), "");
    for (const char* name : {"exam1_Ver1.doc", "exam1_Ver2.doc"}) {
      SCOPED_TRACE(name);
      const corvane::testing::SavedPackage saved(platform::ReadWholeFile(DocPath(name)));
      EXPECT_EQ(saved.All("w:tr").size(), c.cells.size() / 2);
      EXPECT_EQ(saved.All("w:tc").size(), c.cells.size());
      word::Document doc = Open(name);
      const std::string question = doc.Bookmarks().Item("FV02").Range().Text();
      for (const std::string& cell : c.cells)
        EXPECT_NE(question.find(cell + "\r\a"), std::string::npos) << cell;
      EXPECT_NE(MarkedAnswer(doc, "FV02"), "");
      doc.Close();
    }
    ExpectKeysOfTheirOwnMarkers(*request, 2);
    request->NewFileName("exam1_Ver2.doc");
    request->SaveDocAsHtm(*request);
    const std::string page = platform::ReadWholeFile(DocPath("exam1_Ver2.htm"));
    EXPECT_NE(page.find("<table"), std::string::npos);
    EXPECT_NE(page.find(c.cells.back()), std::string::npos);
    EXPECT_TRUE(host.Boxes().empty());
  }
}

// A bookmark cut off inside a table before the question's answer line: the question brings the
// rows it touches, and its key line is left empty with a box naming it, while the questions after
// it keep their own answers.
TEST_F(QuestionBookmarkTableTest, AQuestionCutOffBeforeItsAnswerIsNamedAndShiftsNoKey) {
  PlaceTable({"in the first row", false, 7});
  auto request = Make({.codes = kCodes, .versions = 2});
  ASSERT_EQ(request->ReturnCode(), "");
  for (int v = 1; v <= 2; ++v) {
    host.ExpectMsgBox(ui::vbOK, "these questions hold no answer line");
  }
  ExpectKeysOfTheirOwnMarkers(*request, 2);
  ASSERT_EQ(host.Boxes().size(), 2u);
  EXPECT_NE(host.Boxes()[0].prompt.find("exam1_Ver1.doc"), std::string::npos);
  EXPECT_NE(host.Boxes()[0].prompt.find("\r\n  2. FV02"), std::string::npos);
  word::Document doc = Open("exam1_Ver1.doc");
  const std::string question = doc.Bookmarks().Item("FV02").Range().Text();
  EXPECT_NE(question.find("Cash\r\a"), std::string::npos);
  EXPECT_EQ(question.find("100"), std::string::npos);
  EXPECT_EQ(MarkedAnswer(doc, "FV02"), "");
}

// Rows that would also bring part of the next question stop the run before any version, with a
// box naming the question, its document and the question it would cut into.
TEST_F(QuestionBookmarkTableTest, RowsHoldingPartOfAnotherQuestionStopTheRun) {
  PlaceTable({"in its first cell", true, 2});
  EditBankDocument(kTimeValue, [](word::Document& bank) {
    const long cash = bank.Bookmarks().Item("FV02").End() + 3;  // into "Cash"
    bank.Bookmarks().Add("FV03", bank.Range(cash, bank.Bookmarks().Item("FV03").End()));
  });
  auto request = Request({.codes = kCodes, .versions = 2});
  host.ExpectMsgBox(ui::vbOK,
                    "The question FV02 in the testbank document DFIN_TimeValue.doc cannot be "
                    "carried whole: its bookmark ends inside a table whose rows also hold part of "
                    "FV03");
  request->FindAndCopy(*request, program.oTestBank);
  EXPECT_EQ(request->ReturnCode(), "Wrong:FV02");
  EXPECT_EQ(Word().Documents().Count(), 0);
  EXPECT_FALSE(Exists("exam1_Ver1.doc"));
}

}  // namespace
}  // namespace generator::testing
