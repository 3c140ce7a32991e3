// The document log: "Report.txt" in the folder of the documents made, to which every new document
// adds one block naming the document and the question codes it holds, in order.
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
// Appends the block, each line ended by CR LF, to the folder's log (created when missing).
// Throws office::Error 76 / 70 when the folder is missing or cannot be written.
void AppendDocumentLog(const std::string& folder, const std::string& document_name,
                       const std::vector<PlacedQuestion>& questions);

// The lines naming what a file written for the request could not hold: "CORVOMITTED:", the file's
// name, ": " and what was left out.
std::vector<std::string> OmissionLogLines(const std::string& file_name,
                                          const std::vector<std::string>& omitted);
// Appends those lines to the folder's log; nothing when nothing was left out. Throws as
// AppendDocumentLog does.
void AppendOmissionsLog(const std::string& folder, const std::string& file_name,
                        const std::vector<std::string>& omitted);

}  // namespace generator
