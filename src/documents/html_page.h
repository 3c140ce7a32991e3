// documents::HTML: the student question-request page, written beside a new document. It shares the
// Question List of the by-part window out over three drop-down lists, each code with its
// description from the point files, with a field for the student's screen name and a Submit
// button that sends the choice to a script beside the page.
#pragma once

#include <string>
#include <vector>

namespace shell {
class Program;
}  // namespace shell

namespace documents {

class HTML {
 public:
  explicit HTML(shell::Program& program) : program_(program) {}

  // Writes Name + ".html" in the folder (the user documents folder when none is given), replacing
  // a file of that name. Title goes into the title line, ASPName names the script the form is
  // sent to. The texts are written unchanged. Throws office::Error 76 / 70 when the folder is
  // missing or cannot be written.
  void mkPage(const std::string& Title, const std::string& Name, const std::string& ASPName,
              const std::string& folder = {});

  // The three groups' codes (positions in the Question List, from 0) after mkPage.
  const std::vector<std::vector<int>>& Groups() const { return groups_; }

 private:
  static constexpr int kGroups = 3;

  // Reads the codes and their descriptions and deals the codes out over the groups in turn.
  void loadQuestionLists();

  shell::Program& program_;
  std::vector<std::string> codes_;
  std::vector<std::string> descriptions_;
  std::vector<std::vector<int>> groups_;
};

}  // namespace documents
