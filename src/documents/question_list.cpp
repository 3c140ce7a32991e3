/*
 * Implements the Question List shared by the two selection windows and the helpers that read
 * point-file entries. The editing handlers act on the single selection in ListSelectedQuestions: a
 * move swaps an entry with its neighbour and keeps it selected, and a removal recounts the list.
 * AppendCode only adds and scrolls, so callers call ShowCount afterwards. The free functions split
 * entries: CodeOfEntry takes the code before the first blank, RecordOfEntry the number after the
 * last "--", and QuestionsOfPart uses that number to read a part's question range from the regular
 * or the user-question point files.
 */
#include "documents/question_list.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/case_folding.h"

namespace documents {

QuestionListWindow::QuestionListWindow(ui::Host& host, std::string name)
    : Form(host, std::move(name)) {
  lblList.SetCaption("Question List");
  cmdUP.SetCaption("Up");
  cmdDown.SetCaption("Down");
  cmdRemove.SetCaption("Remove");
  lblSelected.SetCaption("#");
  // The count box is for display only; the windows write it through ShowCount.
  txtNQ.SetEnabled(false);
  txtNQ.SetAlignment(ui::Alignment::kCenter);
  txtNQ.SetToolTipText("total number of questions on above list");

  cmdUP.OnClick([this] { cmdUP_Click(); });
  cmdDown.OnClick([this] { cmdDown_Click(); });
  cmdRemove.OnClick([this] { cmdRemove_Click(); });
}

void QuestionListWindow::cmdUP_Click() {
  MoveSelected(true);
}

void QuestionListWindow::cmdDown_Click() {
  MoveSelected(false);
}

void QuestionListWindow::MoveSelected(bool up) {
  ui::ListBox& list = ListSelectedQuestions;
  const int index = list.ListIndex();
  if (index < 0) return;
  // Moving the first entry up gives other = -1 and moving the last one down gives other =
  // ListCount, and both return unchanged.
  const int other = up ? index - 1 : index + 1;
  if (other < 0 || other >= list.ListCount()) return;
  // Swapping the two texts instead of removing and inserting leaves every other entry in place.
  const std::string moved = list.List(index);
  list.SetList(index, list.List(other));
  list.SetList(other, moved);
  list.SetListIndex(other);
}

void QuestionListWindow::cmdRemove_Click() {
  const int index = ListSelectedQuestions.ListIndex();
  if (index < 0) return;
  ListSelectedQuestions.RemoveItem(index);
  ShowCount();
}

void QuestionListWindow::AppendCode(const std::string& code) {
  ListSelectedQuestions.AddItem(code);
  // Setting TopIndex to the last index scrolls the new entry into view.
  ListSelectedQuestions.SetTopIndex(ListSelectedQuestions.ListCount() - 1);
}

void QuestionListWindow::ShowCount() {
  txtNQ.SetText(std::to_string(ListSelectedQuestions.ListCount()));
}

bool QuestionListWindow::ConfirmCancel() {
  return ui::MsgBox(GetHost(),
                    "This cancels everything you have done to this form!\r\n\r\nDo you wish to "
                    "cancel?",
                    ui::vbYesNo, "Close this form?") == ui::vbYes;
}

bool AddSecondTime(ui::Host& host, const std::string& code) {
  // Any answer other than No counts as Yes.
  return ui::MsgBox(host,
                    "This question, " + code +
                        ", is already on the list.\r\n\r\nChoose Yes to add it a second time, or "
                        "No to continue without\r\n adding it a second time.",
                    ui::vbYesNo, "Warning") != ui::vbNo;
}

int FindEntry(const ui::ListBox& list, const std::string& code, bool ignore_case) {
  // Returns the first match, so with duplicates the earliest index is reported.
  for (int i = 0; i < list.ListCount(); ++i) {
    const std::string& entry = list.List(i);
    if (ignore_case ? platform::EqualsNoCase(entry, code) : entry == code) return i;
  }
  return -1;
}

int RecordOfEntry(const std::string& entry) {
  // The last "--" is used, so an earlier one inside the heading is passed over. Digits are read up
  // to the first non-digit, e.g. "PART AB Heading --1234x" gives 1234.
  const std::size_t dashes = entry.rfind("--");
  if (dashes == std::string::npos) return 0;
  int record = 0;
  for (std::size_t i = dashes + 2; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i) {
    record = record * 10 + (entry[i] - '0');
    // Checked after every digit, so a number above 32767 yields 0 before the int can overflow.
    if (record > INT16_MAX) return 0;
  }
  return record;
}

std::vector<std::string> QuestionsOfPart(const testbank::PFile& points,
                                         const std::string& part_entry) {
  std::vector<std::string> questions;
  const int entry_record = RecordOfEntry(part_entry);
  // Records below 2 list nothing, and 0 also stands for a missing or out-of-range number. Past
  // this check the value lies between 2 and 32767, so it fits in std::int16_t.
  if (entry_record < 2) return questions;
  const auto record = static_cast<std::int16_t>(entry_record);
  // "TQ" anywhere in the entry, in any letter case, picks the user-question files.
  const bool user = platform::ToUpper(part_entry).find("TQ") != std::string::npos;
  const std::optional<testbank::QuestionSpan> span =
      user ? points.UserPartQuestions(record) : points.PartQuestions(record);
  if (!span) return questions;
  // Both ends of the span are included: first 10 and last 12 give three entries.
  for (int rec = span->first; rec <= span->last; ++rec) {
    const auto question = static_cast<std::int16_t>(rec);
    questions.push_back(user ? points.gTQues(question) : points.gQues(question));
  }
  return questions;
}

std::string CodeOfEntry(const std::string& entry) {
  return entry.substr(0, entry.find(' '));
}

}  // namespace documents
