// The document log: "Report.txt" in the folder of the documents made, to which every new document
// adds one block naming the document and the question codes it holds, in order, and what its files
// left out. The log is only ever appended to, once a run has succeeded; it is never made aside.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "generator/placed_question.h"

namespace generator {

inline constexpr const char* kDocumentLogFile = "Report.txt";

// The block's lines for a document made at a time: "#", the date and time in the system's
// short date and long time forms, ", Corvane is creating an exam"; "CORVDOCUMENT:" and the
// document's name; then "CORVCODE: ", each question's number, ":" and its code in capitals.
std::vector<std::string> DocumentLogBlock(const std::string& document_name,
                                          const std::vector<PlacedQuestion>& questions,
                                          std::time_t when);
// The lines naming what a file written for the request could not hold: "CORVOMITTED:", the file's
// name, ": " and what was left out.
std::vector<std::string> OmissionLogLines(const std::string& file_name,
                                          const std::vector<std::string>& omitted);

// Appends the block of a document whose run has succeeded, then the omission lines of its files,
// each line ended by CR LF, to the folder's log (created when missing); what the log held stays.
// Throws office::Error 76 / 70 when the folder is missing or cannot be written.
void AppendDocumentLog(const std::string& folder, const std::string& document_name,
                       const std::vector<PlacedQuestion>& questions,
                       const std::vector<std::string>& omission_lines);

}  // namespace generator
