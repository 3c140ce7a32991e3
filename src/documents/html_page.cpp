/*
 * Builds the student question-request page from the Question List of the by-part window. mkPage
 * calls loadQuestionLists first, which fills codes_ and descriptions_ in list order and deals the
 * list positions out in turn over the three groups. mkPage then writes each group as a drop-down
 * list named Q1 to Q3, each starting with a None option. Descriptions are found by matching the
 * code's first two characters against the part entries and the code against those parts' question
 * entries, all ignoring letter case. All page lines are written in one call.
 */
#include "documents/html_page.h"

#include "documents/frm_select_questions.h"
#include "documents/question_list.h"
#include "platform/case_folding.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "shell/program.h"
#include "testbank/point_files.h"

namespace documents {

namespace {

bool ContainsNoCase(const std::string& text, const std::string& part) {
  // Both sides are upper-cased, so "part ab" is found in "PART AB Heading".
  return platform::ToUpper(text).find(platform::ToUpper(part)) != std::string::npos;
}

}  // namespace

void HTML::loadQuestionLists() {
  const frmSelect_Questions_MF& select = *program_.frmSelect_Questions_MF;
  const testbank::PFile points(program_.sTestBankDir, program_.sTitleCode);
  // Cleared on each call, so a second mkPage does not carry over the first page's codes or groups.
  codes_.clear();
  descriptions_.clear();
  groups_.assign(kGroups, {});
  int group = 0;
  for (int j = 0; j < select.ListSelectedQuestions.ListCount(); ++j) {
    const std::string& code = select.ListSelectedQuestions.List(j);
    std::string description;
    for (int p = 0; p < select.ListParts.ListCount(); ++p) {
      const std::string& part = select.ListParts.List(p);
      // A code's first two characters name its part, e.g. code "AB12" is looked up in part entries
      // holding "PART AB" in any letter case.
      if (!ContainsNoCase(part, "PART " + code.substr(0, 2))) continue;
      // Each matching question entry overwrites description, so the last match wins; a code found
      // nowhere keeps an empty description.
      for (const std::string& entry : QuestionsOfPart(points, part)) {
        if (!ContainsNoCase(entry, code)) continue;
        const std::size_t blank = entry.find(' ');
        // The description keeps its leading blank and the padded tail, e.g. entry "AB12 Heading
        // --57" gives " Heading   --57".
        description = blank == std::string::npos ? std::string() : entry.substr(blank);
        // The heading's paragraph mark comes with it from the point file; a page line ends only
        // in its CR LF.
        std::erase(description, '\r');
      }
    }
    codes_.push_back(code);
    descriptions_.push_back(description);
    // Round-robin dealing: with five codes, group 0 gets positions 0 and 3, group 1 gets 1 and 4,
    // and group 2 gets 2.
    groups_[group].push_back(j);
    group = (group + 1) % kGroups;
  }
}

void HTML::mkPage(const std::string& Title, const std::string& Name, const std::string& ASPName,
                  const std::string& folder) {
  std::vector<std::string> lines = {"<html>",
                                    "<head>",
                                    "<title>" + Title + "</title>",
                                    "</head>",
                                    "<body bgcolor=\"orange\">",
                                    "<p align=\"center\"><b><font size=\"5\" color=\"#000FFF\">" +
                                        program_.sWebPageInstructions + "</font></b></p>",
                                    "<font color=\"#000FFF\">"};
  loadQuestionLists();
  lines.push_back("<form action=\"" + ASPName + ".asp\" method=\"get\" name=\"Test_1_questions\">");
  // The select names Q1 to Q3 count from 1, while groups_ counts from 0.
  for (int g = 1; g <= kGroups; ++g) {
    lines.push_back("<p>Choose Question #" + std::to_string(g) + "&nbsp;</p>");
    lines.push_back("<p> <select size=\"1\" name=\"Q" + std::to_string(g) + "\">");
    lines.push_back("<option selected>None</option>");
    for (const int j : groups_[g - 1]) {
      lines.push_back("<option value=\"" + codes_[j] + "\">" + descriptions_[j] + "</option>");
    }
    lines.push_back("</select></p>");
  }
  for (const char* line :
       {"<p>Enter your screen name: </p>",
        "<p><input type=\"text\" name=\"testfilename\" size=\"15\"><b></p>", "<p>&nbsp;</p>",
        "</font>",
        "<p><font color=\"#000FFF\">When this phase is complete, students hit the submit button "
        "and an html file containing the questions is prepared for them.</font></p>",
        "<font color=\"#FF0000\">",
        "  <p><input type=\"Submit\" value=\"Submit\" name=\"B1\"><input type=\"Reset\" "
        "value=\"Reset\" name=\"B2\"></p>",
        "</form>", "</font>", "</body>", "</html>"}) {
    lines.emplace_back(line);
  }
  // An empty folder argument sends the page to program_.sUserDocDir.
  platform::WriteTextLines(
      platform::JoinPath(folder.empty() ? program_.sUserDocDir : folder, Name + ".html"), lines);
}

}  // namespace documents
