/*
 * Finds which workbook holds an exam's scores and keeps the scan-sheet import's choice as
 * "exam=file" lines in a text file of the grades folder. ExamAnalyzerFile tries the remembered
 * line first, then the roster's newest version-1 exam-key record, then a name built from exam and
 * term. RememberExamAnalyzer rewrites the file with that exam's old lines dropped and its new line
 * last, so each exam keeps one line.
 */
#include "course/common/exam_analyzer.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "course/common/roster_access.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace course {
namespace {

std::string AnalyzersPath(const std::string& grades_folder) {
  return platform::JoinPath(grades_folder, kExamAnalyzersFile);
}

std::vector<std::string> RememberedLines(const std::string& grades_folder) {
  const std::string path = AnalyzersPath(grades_folder);
  if (!std::filesystem::is_regular_file(path)) return {};
  try {
    return platform::ReadTextLines(path);
  } catch (const office::Error&) {
    return {};  // unreadable: nothing remembered
  }
}

// The line's analyzer when the line is the exam's.
std::optional<std::string> AnalyzerOf(std::string_view line, std::string_view exam) {
  const std::size_t at = line.find('=');
  // The text before the first '=' must equal the exam exactly: for exam "1", "1=a.xls" matches but
  // "10=b.xls" does not. The analyzer is everything after that '='.
  if (at == std::string_view::npos || line.substr(0, at) != exam) return std::nullopt;
  return std::string(line.substr(at + 1));
}

std::optional<std::string> RememberedAnalyzer(const std::string& grades_folder,
                                              const std::string& exam) {
  for (const std::string& line : RememberedLines(grades_folder)) {
    const auto file = AnalyzerOf(line, exam);
    if (!file || file->empty()) continue;
    std::error_code ec;
    // A line whose file is no longer in the folder is passed over and the search goes on; with ec,
    // a path that cannot be checked counts as no file rather than throwing.
    if (std::filesystem::is_regular_file(platform::JoinPath(grades_folder, *file), ec)) return file;
  }
  return std::nullopt;
}

}  // namespace

std::string LibraryAnalyzerName(std::string_view document) {
  // A name of 8 characters or fewer keeps nothing, which gives just "Analysis.xls".
  const std::size_t keep = document.size() > 8 ? document.size() - 8 : 0;
  return std::string(document.substr(0, keep)) + "Analysis.xls";
}

void RememberExamAnalyzer(const std::string& grades_folder, const std::string& exam,
                          const std::string& file) {
  std::vector<std::string> lines;
  for (std::string& line : RememberedLines(grades_folder)) {
    if (!AnalyzerOf(line, exam)) lines.push_back(std::move(line));
  }
  lines.push_back(exam + "=" + file);
  platform::WriteTextLines(AnalyzersPath(grades_folder), lines);
}

std::string ExamAnalyzerFile(
    const std::string& grades_folder, const std::string& roster, const std::string& exam,
    const std::string& term,
    const std::function<std::unique_ptr<office::excel::Application>()>& start_excel) {
  if (auto remembered = RememberedAnalyzer(grades_folder, exam)) return *remembered;
  std::vector<std::string> records;
  try {
    // The instance lives only for this block, so the roster is read and the instance released
    // before any name is chosen.
    auto excel = start_excel ? start_excel() : std::make_unique<office::excel::Application>();
    if (excel) records = ReadRosterExamKeyRecords(*excel, grades_folder, roster);
  } catch (const office::Error&) {
    records.clear();  // no instance: no records
  }
  if (const auto found = FindExamKeyRecord(records, exam, "1")) {
    // The record's first field is taken as the version-1 document name that LibraryAnalyzerName
    // shortens.
    return LibraryAnalyzerName(ExamKeyFields(records[*found]).front());
  }
  return "exam" + exam + "_" + term + ".xls";
}

}  // namespace course
