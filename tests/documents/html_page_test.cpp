// The student question-request page: how the Question List is dealt over the three lists, which
// description each code takes, and the texts written unchanged.
#include "documents/html_page.h"

#include <gtest/gtest.h>

#include "documents/frm_select_questions.h"
#include "documents/question_list.h"
#include "new_document_fixture.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace documents {
namespace {

using Texts = std::vector<std::string>;
using testing::NewDocument;

// The page's option lines of list g (1 to 3), "None" first.
Texts Options(const Texts& page, int g) {
  // Collects the lines after the opening select of list Q<g>, up to the first "</select></p>"
  // after it. When the opening line is missing the result is empty, and only the first select of
  // that name is read.
  Texts out;
  bool in = false;
  for (const std::string& line : page) {
    if (line == "<p> <select size=\"1\" name=\"Q" + std::to_string(g) + "\">")
      in = true;
    else if (in && line == "</select></p>")
      break;
    else if (in)
      out.push_back(line);
  }
  return out;
}

// The description of a code as the point files list it, less the heading's paragraph mark.
std::string DescriptionOf(NewDocument& t, const std::string& part, const std::string& code) {
  // Ticking no codes only shows the part, so ListQuestions holds that part's entries for the
  // search below.
  t.Tick(part, {});
  const ui::ListBox& questions = t.program.frmSelect_Questions_MF->ListQuestions;
  for (int i = 0; i < questions.ListCount(); ++i) {
    if (CodeOfEntry(questions.List(i)) != code) continue;
    // The description is what follows the code in the entry, e.g. from the fifth character on for
    // "FV01".
    std::string description = questions.List(i).substr(code.size());
    // std::erase both strips and counts the carriage returns; any count but one fails the check,
    // yet the stripped text is still returned.
    EXPECT_EQ(std::erase(description, '\r'), 1u) << "the point file keeps the paragraph mark";
    return description;
  }
  // An empty result means no entry of the part carries the code.
  return "";
}

TEST(StudentPage, DealingAndDescriptions) {
  struct Case {
    Texts codes;
    std::vector<std::size_t> sizes;  // options of Q1, Q2, Q3 besides "None"
  };
  // Seven codes are dealt 3, 2 and 2, and fifteen are dealt 5, 5 and 5; with no codes each list
  // holds only "None".
  const Case cases[] = {
      {{"FV01", "FV02", "FV03", "FV04", "FV05", "FV06", "PV01"}, {3, 2, 2}},
      {{}, {0, 0, 0}},
      {{"FV01", "FV02", "FV03", "FV04", "FV05", "FV06", "PV01", "PV02", "PV03", "PV04", "PV05",
        "PV06", "AN01", "AN02", "AN03"},
       {5, 5, 5}},
  };
  // One fixture serves all cases: for each case the selected list is refilled and page.html is
  // written again.
  NewDocument t;
  t.ChooseByPart();
  frmSelect_Questions_MF& select = *t.program.frmSelect_Questions_MF;
  for (const Case& c : cases) {
    select.ListSelectedQuestions.Clear();
    for (const std::string& code : c.codes) select.ListSelectedQuestions.AddItem(code);
    HTML page(t.program);
    page.mkPage("T", "page", "inet_get3");
    const std::string path = platform::JoinPath(t.program.sUserDocDir, "page.html");
    const Texts lines = platform::ReadTextLines(path);
    // Every carriage return ends a line.
    const std::string bytes = platform::ReadWholeFile(path);
    // Each carriage return is found in turn and must be followed by a line feed; the offset of a
    // bare one is reported.
    for (std::size_t at = bytes.find('\r'); at != std::string::npos;
         at = bytes.find('\r', at + 1)) {
      EXPECT_EQ(bytes.substr(at, 2), "\r\n") << at;
    }
    for (int g = 1; g <= 3; ++g) {
      const Texts options = Options(lines, g);
      // ASSERT rather than EXPECT, since options[0] is read next and would be out of range on an
      // empty result.
      ASSERT_EQ(options.size(), c.sizes[g - 1] + 1) << c.codes.size() << " Q" << g;
      EXPECT_EQ(options[0], "<option selected>None</option>");
    }
    if (c.codes.size() == 7) {
      EXPECT_EQ(page.Groups()[0], (std::vector<int>{0, 3, 6}));
      // DescriptionOf changes the part shown in the select window, but only after the page has
      // already been written.
      EXPECT_EQ(Options(lines, 1)[1],
                "<option value=\"FV01\">" + DescriptionOf(t, "FV", "FV01") + "</option>");
    }
  }
}

TEST(StudentPage, ContainedCodeTakesTheLastEntryAndUnknownCodeNone) {
  NewDocument t;
  t.ChooseByPart();
  frmSelect_Questions_MF& select = *t.program.frmSelect_Questions_MF;
  // "FV0" is contained in every FV code and "ZZ01" in none. With three codes each list gets one,
  // Q1 taking "FV0" and Q2 "ZZ01".
  for (const char* code : {"FV0", "ZZ01", "FV01"}) select.ListSelectedQuestions.AddItem(code);
  t.program.sWebPageInstructions = "Pick <two> & go";
  HTML page(t.program);
  const std::string path = platform::JoinPath(t.program.sUserDocDir, "page.html");
  // A stale page.html is written first, so the check of its first line shows that mkPage replaced
  // it.
  platform::WriteTextLines(path, {"old"});
  page.mkPage("A & B <C>", "page", "inet_get3");
  const Texts lines = platform::ReadTextLines(path);
  // The contained code's description is expected to be that of FV06.
  const std::string last = DescriptionOf(t, "FV", "FV06");
  ASSERT_FALSE(last.empty());
  EXPECT_EQ(Options(lines, 1)[1], "<option value=\"FV0\">" + last + "</option>");
  EXPECT_EQ(Options(lines, 2)[1], "<option value=\"ZZ01\"></option>");
  EXPECT_EQ(lines[0], "<html>");
  // The title and the instructions come out with "&", "<" and ">" as given.
  EXPECT_EQ(lines[2], "<title>A & B <C></title>");
  EXPECT_EQ(lines[5],
            "<p align=\"center\"><b><font size=\"5\" color=\"#000FFF\">Pick <two> & "
            "go</font></b></p>");
  // The third argument of mkPage becomes the form's action, with ".asp" added.
  EXPECT_EQ(lines[7], "<form action=\"inet_get3.asp\" method=\"get\" name=\"Test_1_questions\">");
  EXPECT_EQ(lines.back(), "</html>");
}

}  // namespace
}  // namespace documents
