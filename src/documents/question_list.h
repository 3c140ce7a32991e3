// What the two selection windows share: the Question List's editing buttons (up, down, remove),
// its count box and the duplicate question, and the reading of a part's questions from the point
// files.
#pragma once

#include <string>
#include <vector>

#include "testbank/point_files.h"
#include "ui/host.h"
#include "ui/list_box.h"
#include "ui/text_box.h"

namespace documents {

// Swaps the selected entry with the one above (up) or below; nothing when none is selected or it
// is already first (last). The selection moves with the entry.
void MoveSelectedEntry(ui::ListBox& list, bool up);
// Removes the selected entry; false when none is selected.
bool RemoveSelectedEntry(ui::ListBox& list);
// Shows the number of entries in the count box.
void ShowCount(const ui::ListBox& list, ui::TextBox& count);
// Asks whether a code already on the list goes on a second time; true for Yes.
bool AddSecondTime(ui::Host& host, const std::string& code);
// The index of the first entry equal to the code (ignoring letter case when asked), or -1.
int FindEntry(const ui::ListBox& list, const std::string& code, bool ignore_case);

// The record number after a list entry's "--"; 0 when there is none.
int RecordOfEntry(const std::string& entry);
// The question entries of the part listed as part_entry: read from the user-question files when
// the entry holds "TQ" in any letter case, else from the regular ones. A part's first and last
// question numbers are the last two ":"-fields of its record, so a heading holding a colon still
// lists its questions.
std::vector<std::string> QuestionsOfPart(const testbank::PFile& points,
                                         const std::string& part_entry);
// The text before the first blank: the question code of a question entry.
std::string CodeOfEntry(const std::string& entry);

}  // namespace documents
