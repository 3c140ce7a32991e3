// What the two selection windows share: the Question List with its editing buttons (up, down,
// remove), its count box and the cancel question, the duplicate question, and the reading of a
// part's questions from the point files.
#pragma once

#include <string>
#include <vector>

#include "testbank/point_files.h"
#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/host.h"
#include "ui/label.h"
#include "ui/list_box.h"
#include "ui/text_box.h"

namespace documents {

// A window that builds an ordered Question List: the list, its Up, Down and Remove buttons with
// their handlers, and the count box. The window lays the controls out itself.
class QuestionListWindow : public ui::Form {
 public:
  ui::Label lblList{"lblList"};
  ui::ListBox ListSelectedQuestions{"ListSelectedQuestions"};
  ui::CommandButton cmdUP{"cmdUP"};
  ui::CommandButton cmdDown{"cmdDown"};
  ui::CommandButton cmdRemove{"cmdRemove"};
  ui::Label lblSelected{"lblSelected"};
  ui::TextBox txtNQ{"txtNQ"};

  // Swaps the selected code with the one above (below); nothing when none is selected or it is
  // already first (last). The selection moves with the code.
  void cmdUP_Click();
  void cmdDown_Click();
  // Removes the selected code and counts the list again; nothing when none is selected.
  void cmdRemove_Click();

 protected:
  QuestionListWindow(ui::Host& host, std::string name);

  // Appends a code to the Question List and scrolls the list to show it.
  void AppendCode(const std::string& code);
  // Shows the number of codes on the list in the count box.
  void ShowCount();
  // Asks whether to cancel everything done in the window; true for Yes.
  bool ConfirmCancel();

 private:
  void MoveSelected(bool up);
};
// Asks whether a code already on the list goes on a second time; true for Yes.
bool AddSecondTime(ui::Host& host, const std::string& code);
// The index of the first entry equal to the code (ignoring letter case when asked), or -1.
int FindEntry(const ui::ListBox& list, const std::string& code, bool ignore_case);

// The record number after a list entry's "--"; 0 when there is none or it is past a record
// number's reach.
int RecordOfEntry(const std::string& entry);
// The question entries of the part listed as part_entry: read from the user-question files when
// the entry holds "TQ" in any letter case, else from the regular ones. A part's first and last
// question numbers are the last two ":"-fields of its record, so a heading holding a colon still
// lists its questions; a damaged part record lists none.
std::vector<std::string> QuestionsOfPart(const testbank::PFile& points,
                                         const std::string& part_entry);
// The text before the first blank: the question code of a question entry.
std::string CodeOfEntry(const std::string& entry);

}  // namespace documents
