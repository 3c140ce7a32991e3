// One stack document: a version document with the header template's cover and instruction blocks,
// the cover line, the printed version number, hidden version lines, its hidden answer key reworked
// into a one-row table, a formula sheet and the detachable page, each sheet starting on a page of
// its own, and no field left.
#pragma once

#include <functional>
#include <string>

#include "office/word/object_model/document.h"

namespace course {

struct StackRequest {
  std::string source_name;  // <prefix>_Ver<v>.doc
  std::string prefix;
  std::string label;  // "Exam 1" to "Exam 4" or "Decoy"
  std::string term;
  std::string course;  // the course text of the cover; empty keeps the placeholder
  std::string decoy_pair;
  int version = 1;  // 1 to 4
  int pass = 1;     // 1 real, 2 decoy
  int question_count = 1;
  bool library = false;
  // Called once the cover and instructions are in, before the printed number (progress).
  std::function<void(char printed)> on_instructions = {};

  char Printed() const { return decoy_pair.at(static_cast<std::size_t>(pass - 1)); }
};

// What a stack gives its version's exam-key record.
struct StackKey {
  bool found = false;        // the version has an answer key with answer lines
  std::string answer_lines;  // the answer lines, separated by CR
  std::string parameters;    // version 1's exam parameters ("" for other versions)
};

// Turns the open version document `stack` into its stack, copying blocks from the open template
// `header` through their application's clipboard; `stack` is then the active document, unsaved.
// Returns the key's answer lines and, for version 1, the exam parameters. Throws office::Error 5941
// for a bookmark the template lacks, and the Word engine's errors.
StackKey AssembleStack(office::word::Document& header, office::word::Document& stack,
                       const StackRequest& request);

}  // namespace course
