/*
 * Asks the teacher for the lab code of each new section met down the class list's SEC column,
 * records every row's kind, and shows progress every tenth row. FirstCharacters cuts a text by
 * UTF-8 characters, not bytes, for the lab-section prefix. ReportUnreadClassListRows runs after
 * the walk: it takes the walk's end row and looks below it for rows that still hold data.
 */
#include "course/settings/lab_codes.h"

#include <algorithm>

#include "course/common/label_match.h"
#include "office/common/vb_value.h"
#include "office/excel/object_model/variant_value.h"
#include "office/excel/object_model/worksheet.h"
#include "platform/case_folding.h"
#include "platform/utf8.h"
#include "ui/message_box.h"

namespace course {
namespace {

using office::excel::Range;
using office::excel::ToVariant;
using office::vb::Variant;

constexpr int kLastCell = 11;

// What follows the section value in the prompt of a new section.
std::string SectionPromptTail(const std::vector<std::string>& labels) {
  std::string label_list;
  // Every label but the last is listed, each after two spaces: {"A", "B", "Smith"} gives "  A  B",
  // and the example uses "A".
  for (std::size_t i = 0; i + 1 < labels.size(); ++i) label_list += "  " + labels[i];
  const std::string first = labels.empty() ? std::string() : labels.front();
  return "Choose the proper response. \r\n"
         " - Type  lecture  and click OK if this number is a lecture\r\n"
         "     or online section taught by the Section Designer. - If this number is a lab then "
         "enter a lab descriptor.\r\n"
         "     The descriptor is usually one of the suffix names\r\n"
         "     below immediately followed by the class time.\r\n"
         "   " +
         label_list +
         "\r\n"
         "   For example, to assign this number to the 10am lab for \r\n"
         "     " +
         first + " type " + first +
         "10am and click OK.\r\n"
         "\r\n"
         " - click CANCEL to skip all entries with this number\r\n"
         "\r\n";
}

// Whether the descriptor files under one of the labels, as the lab workbooks file it.
bool ContainsLabel(const std::string& descriptor, const std::vector<std::string>& labels) {
  return MatchLabel(labels, descriptor).has_value();
}

bool IsSection(const Variant& value) {
  return std::holds_alternative<std::string>(value) || std::holds_alternative<double>(value);
}

// The section's lab code, or "" when the teacher skips it.
std::string AskLabCode(ui::Host& host, const std::string& section,
                       const std::vector<std::string>& labels, const std::string& surname,
                       const std::string& prompt_tail) {
  // With "Courier", no prompt appears; each section gets surname + section, which contains the
  // surname, so its rows count as lecture rows.
  if (!labels.empty() && labels.front() == "Courier") return surname + section;
  for (;;) {
    const std::string answer =
        ui::InputBox(host,
                     "There may be many section numbers.  Here is one.\r\n    " + section +
                         "\r\n\r\n" + prompt_tail,
                     "Assign this section number...");
    // Only an empty answer, "lecture" or an answer matching a label ends the loop; anything else
    // brings the prompt back.
    if (answer.empty()) return {};
    if (answer == "lecture") return surname + section;
    if (ContainsLabel(answer, labels)) return answer;
    ui::MsgBox(host, "The code " + answer + " does not match any instructor name!");
  }
}

}  // namespace

std::string FirstCharacters(const std::string& text, std::size_t n) {
  std::size_t at = 0;
  // Each step moves past one whole UTF-8 character. A text shorter than n characters is returned
  // whole: "00" with n = 3 gives "00".
  for (std::size_t i = 0; i < n && at < text.size(); ++i) at += platform::Utf8CharLength(text, at);
  return text.substr(0, at);
}

LabCodes AssignLabCodes(const CourseContext& cx, const Range& anchor,
                        const ClassListHeadings& headings, const std::vector<std::string>& labels,
                        const std::string& surname) {
  const std::string prompt_tail = SectionPromptTail(labels);
  // Heading columns count from 1 and offsets from 0: cell(1, 3) reads anchor.Offset(1, 2), the
  // first row below the anchor.
  const auto cell = [&](int row, int column) {
    return ToVariant(anchor.Offset(row, column - 1).Value());
  };
  int local_tick = 0;
  // The program's tick counter is used when the context gives one, otherwise a local one; either
  // way it starts at 0.
  int& tick = cx.nProgressTick ? *cx.nProgressTick : local_tick;
  tick = 0;

  LabCodes codes;
  // The first row counts as a new section unless its value equals "blank" or "blankNG".
  Variant previous = std::string("blank");
  ClassListRowKind kind = ClassListRowKind::kSkipped;
  int row = 1;
  for (Variant section = cell(row, headings.sec); IsSection(section);) {
    const std::string section_text = office::vb::CStr(section);
    // Example: after section "101", a row with "101NG" keeps the section's kind and no prompt
    // appears.
    if (!office::vb::Equal(section, previous) &&
        !office::vb::Equal(section, office::vb::CStr(previous) + "NG")) {
      const std::string code = AskLabCode(cx.host, section_text, labels, surname, prompt_tail);
      // A skipped section's kind stays in force for all its rows until the next new section.
      if (code.empty()) {
        kind = ClassListRowKind::kSkipped;
      } else {
        // The raw cell value is stored with the code, not its text.
        codes.sections.push_back({anchor.Offset(row, headings.sec - 1).Value(), code});
        kind = code.find(surname) != std::string::npos ? ClassListRowKind::kLecture
                                                       : ClassListRowKind::kLab;
      }
    }
    // Every row gets an entry, so rows[r - 1] stays aligned with class-list row r.
    ClassListRow& entry = codes.rows.emplace_back();
    entry.kind = kind;
    if (kind == ClassListRowKind::kLecture) ++codes.lecture_count;
    if (kind == ClassListRowKind::kLab) {
      // A leading apostrophe is dropped from the ID.
      std::string id = office::vb::CStr(cell(row, headings.id));
      if (id.starts_with('\'')) id.erase(0, 1);
      entry.student_number = std::move(id);
      entry.lab_section = FirstCharacters(section_text, 3);
    }

    ++row;
    // The loop stops at the first row whose SEC cell is neither text nor a number; that row
    // becomes end_row.
    previous = std::move(section);
    section = cell(row, headings.sec);
    // The caption names the next row's section and the lecture count so far. The bar is 90 times
    // row / 1000 rounded to a whole number: row 401 gives 0, row 601 gives 90.
    if (++tick == 10 && cx.frmPercentage) {
      ui::frmPercentage& progress = cx.frmPercentage->Get();
      progress.SetCaption("Counting students in section " + office::vb::CStr(section) + ", " +
                          std::to_string(codes.lecture_count));
      progress.Show();
      progress.PBarMakeDoc.SetValue(90 * std::min(1.0, office::vb::RoundHalfEven(row / 1000.0)));
      progress.Refresh();
      tick = 0;
    }
  }
  codes.end_row = row;
  return codes;
}

void ReportUnreadClassListRows(ui::Host& host, const Range& anchor, int end_row) {
  const auto sheet = anchor.Worksheet();
  const auto last = sheet.Cells().SpecialCells(kLastCell);
  // Sheet row of the row that stopped the walk: an anchor on row 2 with end_row 31 gives row 33,
  // and the message says the list was read to row 32.
  const int end_sheet_row = anchor.Row() + end_row;
  int unread = 0;
  int first = 0;
  // Rows from just below the stopping row to the last used row are checked across the used
  // columns; a row counts as unread when any cell holds a value.
  for (int r = end_sheet_row + 1; r <= last.Row(); ++r) {
    bool holds_data = false;
    for (int c = 1; c <= last.Column() && !holds_data; ++c) {
      holds_data = !sheet.Cells(r, c).Value().IsEmpty();
    }
    if (!holds_data) continue;
    if (unread++ == 0) first = r;
  }
  if (unread == 0) return;
  ui::MsgBox(host, "The class list was read down to row " + std::to_string(end_sheet_row - 1) +
                       ": row " + std::to_string(end_sheet_row) +
                       " has no section number in its SEC column.\r\n\r\n" +
                       std::to_string(unread) + (unread == 1 ? " row" : " rows") +
                       " with data below it, from row " + std::to_string(first) +
                       " on, were not read into the roster.");
}

}  // namespace course
