// The Exam Analyzer of an exam: which workbook of the grades folder holds an exam's scores. The
// scan-sheet import remembers, per exam number, the analyzer it wrote last, in a small file of
// the grades folder beside the course settings; the transfers out of the analyzer read that one,
// so that an exam imported again under another name (a library exam re-imported with its keys on
// the scan sheets) is read from the workbook the teacher scaled.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "office/excel/object_model/application.h"

namespace course {

// The grades folder's file of the analyzers the scan-sheet import wrote: one line per exam
// number, the number, "=" and the analyzer's file name.
inline constexpr const char* kExamAnalyzersFile = "ExamAnalyzers.ini";

// The analyzer of a library exam, named after its version-1 document: the name less its last 8
// characters, then "Analysis.xls" ("ex1_Fall_Ver1.doc" gives "ex1_Fall_Analysis.xls").
std::string LibraryAnalyzerName(std::string_view document);

// Records that the scan-sheet import of exam `exam` wrote `file` into the grades folder, in place
// of what was recorded for that exam. Throws office::Error 76 or 70 when the record cannot be
// written.
void RememberExamAnalyzer(const std::string& grades_folder, const std::string& exam,
                          const std::string& file);

// The analyzer of exam `exam`: the one its last scan-sheet import wrote, while that file is in the
// grades folder; else, for an exam from the exam library, the one its newest version-1 exam-key
// record names; else "exam" + exam + "_" + term + ".xls". The roster's records are read, only
// when no import is remembered, in an instance from `start_excel` (a new one when unset) that
// opens the roster read-only; a roster that cannot be read gives no records. Never throws.
std::string ExamAnalyzerFile(
    const std::string& grades_folder, const std::string& roster, const std::string& exam,
    const std::string& term,
    const std::function<std::unique_ptr<office::excel::Application>()>& start_excel);

}  // namespace course
