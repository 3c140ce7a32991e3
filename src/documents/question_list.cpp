#include "documents/question_list.h"

#include <cstdint>

#include "platform/case_folding.h"

namespace documents {

void MoveSelectedEntry(ui::ListBox& list, bool up) {
  const int index = list.ListIndex();
  if (index < 0) return;
  const int other = up ? index - 1 : index + 1;
  if (other < 0 || other >= list.ListCount()) return;
  const std::string moved = list.List(index);
  list.SetList(index, list.List(other));
  list.SetList(other, moved);
  list.SetListIndex(other);
}

bool RemoveSelectedEntry(ui::ListBox& list) {
  const int index = list.ListIndex();
  if (index < 0) return false;
  list.RemoveItem(index);
  return true;
}

void ShowCount(const ui::ListBox& list, ui::TextBox& count) {
  count.SetText(std::to_string(list.ListCount()));
}

bool AddSecondTime(ui::Host& host, const std::string& code) {
  return ui::MsgBox(host,
                    "This question, " + code +
                        ", is already on the list.\r\n\r\nChoose Yes to add it a second time, or "
                        "No to continue without\r\n adding it a second time.",
                    ui::vbYesNo, "Warning") != ui::vbNo;
}

int FindEntry(const ui::ListBox& list, const std::string& code, bool ignore_case) {
  for (int i = 0; i < list.ListCount(); ++i) {
    const std::string& entry = list.List(i);
    if (ignore_case ? platform::EqualsNoCase(entry, code) : entry == code) return i;
  }
  return -1;
}

int RecordOfEntry(const std::string& entry) {
  const std::size_t dashes = entry.rfind("--");
  if (dashes == std::string::npos) return 0;
  int record = 0;
  for (std::size_t i = dashes + 2; i < entry.size() && entry[i] >= '0' && entry[i] <= '9'; ++i) {
    record = record * 10 + (entry[i] - '0');
  }
  return record;
}

namespace {

// The leading whole number of a field ("12" of "12   "); 0 when it holds none.
int NumberOf(const std::string& field) {
  std::size_t i = field.find_first_not_of(' ');
  int n = 0;
  for (; i != std::string::npos && i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    n = n * 10 + (field[i] - '0');
  }
  return n;
}

}  // namespace

std::vector<std::string> QuestionsOfPart(const testbank::PFile& points,
                                         const std::string& part_entry) {
  const auto record = static_cast<std::int16_t>(RecordOfEntry(part_entry));
  const bool user = platform::ToUpper(part_entry).find("TQ") != std::string::npos;
  const std::vector<std::string> range = user ? points.qURange(record) : points.qRange(record);
  std::vector<std::string> questions;
  if (range.size() < 3) return questions;
  const int first = NumberOf(range[range.size() - 2]);
  const int last = NumberOf(range[range.size() - 1]);
  for (int k = first + 1; k <= last + 1; ++k) {
    const auto rec = static_cast<std::int16_t>(k);
    questions.push_back(user ? points.gTQues(rec) : points.gQues(rec));
  }
  return questions;
}

std::string CodeOfEntry(const std::string& entry) {
  return entry.substr(0, entry.find(' '));
}

}  // namespace documents
