/*
 * Builds the exam-key record text of a library exam from its parameters line and answer lines.
 * ExamKeyWriter appends such records below the roster's "ExamKey" name. A writer opens the roster
 * on its first Append; Save, or else the destructor's Abandon, then closes it and quits the
 * spreadsheet instance it started.
 */
#include "course/exams/stacks/exam_key_record.h"

#include <cctype>

#include "course/common/course_log.h"
#include "course/common/roster_access.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/range.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace course {

namespace {
constexpr const char* kFieldSeparator = "/\\";
}  // namespace

std::string ExamParametersIn(std::string_view text) {
  const std::string_view marker = kExamParametersMarker;
  const std::size_t at = text.rfind(marker);
  if (at == std::string_view::npos) return {};
  std::string_view rest = text.substr(at + marker.size());
  // The parameters end at the first line or paragraph break. The first character dropped is the
  // "<" of the example line, which gives "25 90 70 5 3 4 7 17 22".
  rest = rest.substr(0, rest.find_first_of("\r\n\v\a"));
  if (!rest.empty()) rest.remove_prefix(1);
  return std::string(rest.substr(0, rest.find('>')));
}

std::string AnswersOf(std::string_view answer_lines) {
  std::string answers;
  for (const char c : answer_lines) {
    if (c == '\r' || c == '\n' || c == '.' || c == ' ' ||
        std::isdigit(static_cast<unsigned char>(c))) {
      continue;
    }
    answers += c;
  }
  return answers;
}

std::string ExamKeyRecord(const std::string& source_name, std::time_t when,
                          const std::string& decoy_pair, const std::string& parameters,
                          const std::string& answers) {
  const std::string sep = kFieldSeparator;
  // Time and date share one field, joined by a blank, so the record has five fields.
  return source_name + sep + LongTime(when) + " " + ShortDate(when) + sep + decoy_pair + sep +
         parameters + sep + answers;
}

ExamKeyWriter::~ExamKeyWriter() {
  Abandon();
}

std::string ExamKeyWriter::RosterPath() const {
  return platform::JoinPath(context_.course.sDirGrades.value_or(""), context_.course.sRoster);
}

void ExamKeyWriter::Append(const std::string& record) {
  if (!roster_) {
    auto& excel = *context_.xlApp;
    excel = context_.start_excel();
    // started_ is set before the roster opens, so when OpenRoster throws, the destructor's Abandon
    // still quits the instance.
    started_ = true;
    roster_ = std::make_unique<office::excel::Workbook>(
        OpenRoster(*excel, context_.course.sDirGrades.value_or(""), context_.course.sRoster));
  }
  roster_->Activate();
  const office::excel::Range anchor = roster_->Names().Item("ExamKey").RefersToRange();
  // The record goes into the first cell below the anchor whose text is empty; filled cells are
  // passed over.
  for (int below = 1;; ++below) {
    office::excel::Range cell = anchor.Offset(below, 0);
    if (!cell.Text().empty()) continue;
    cell.Value(office::excel::Value::Text(record));
    return;
  }
}

void ExamKeyWriter::Save() {
  if (!roster_) return;
  roster_->Close(true);
  roster_.reset();
  (*context_.xlApp)->Quit();
  context_.xlApp->reset();
  // With started_ cleared, the destructor's Abandon does nothing after a save.
  started_ = false;
}

void ExamKeyWriter::Abandon() noexcept {
  if (!started_) return;
  office::ResumeNext resume;
  // The roster is closed unsaved before its instance quits, and both handles are reset, so a
  // second call returns at once.
  if (roster_) resume([&] { roster_->Close(false); });
  roster_.reset();
  if (*context_.xlApp) resume([&] { (*context_.xlApp)->Quit(); });
  context_.xlApp->reset();
  started_ = false;
}

}  // namespace course
