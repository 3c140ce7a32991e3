/*
 * Builds the lines of one document's log block and its omission lines, then appends them together
 * to the folder's log file. DocumentLogBlock takes the time as an argument, so its text depends
 * only on its inputs; AppendDocumentLog passes it the current time.
 */
#include "generator/document_log.h"

#include <array>

#include "platform/case_folding.h"
#include "platform/paths.h"
#include "platform/text_file.h"

namespace generator {

namespace {

// The time in a strftime form of the system's locale.
std::string Format(std::time_t when, const char* form) {
  // localtime_r fills the broken-down time in the local zone, and strftime then applies the
  // locale's forms for %x and %X.
  std::tm local{};
  localtime_r(&when, &local);
  std::array<char, 128> text{};
  // strftime returns 0 when the text would not fit in 128 characters, which leaves that part
  // empty; n never counts the terminating null.
  const std::size_t n = std::strftime(text.data(), text.size(), form, &local);
  return std::string(text.data(), n);
}

}  // namespace

std::vector<std::string> DocumentLogBlock(const std::string& document_name,
                                          const std::vector<PlacedQuestion>& questions,
                                          std::time_t when) {
  std::vector<std::string> lines;
  lines.push_back("#" + Format(when, "%x") + " " + Format(when, "%X") +
                  ", Corvane is creating an exam");
  lines.push_back("CORVDOCUMENT:" + document_name);
  for (const PlacedQuestion& question : questions) {
    lines.push_back("CORVCODE: " + std::to_string(question.number) + ":" +
                    platform::ToUpper(question.code));
  }
  return lines;
}

std::vector<std::string> OmissionLogLines(const std::string& file_name,
                                          const std::vector<std::string>& omitted) {
  std::vector<std::string> lines;
  for (const std::string& what : omitted) lines.push_back("CORVOMITTED:" + file_name + ": " + what);
  return lines;
}

void AppendDocumentLog(const std::string& folder, const std::string& document_name,
                       const std::vector<PlacedQuestion>& questions,
                       const std::vector<std::string>& omission_lines) {
  // The block comes first and the omission lines after it, all written by one append call.
  std::vector<std::string> lines = DocumentLogBlock(document_name, questions, std::time(nullptr));
  lines.insert(lines.end(), omission_lines.begin(), omission_lines.end());
  platform::AppendTextLines(platform::JoinPath(folder, kDocumentLogFile), lines);
}

}  // namespace generator
