// The exam header template "master_header.doc": what the stacks take from it. Each block is the
// content of a bookmark; the template's text is its own and can be edited by the teacher.
#pragma once

namespace course {

// The template's file name in the course templates folder.
inline constexpr const char* kHeaderTemplate = "master_header.doc";
// The placeholder in the cover block's last line that the course text replaces.
inline constexpr const char* kCoursePlaceholder = "Tamberline Learning Module";

namespace header_block {
inline constexpr const char* kCover = "instructions1";
inline constexpr const char* kInstructions = "instructions2";
// Instead of each other: exams whose prefix contains "ex1", and all others.
inline constexpr const char* kFirstExamInstructions = "instructions2a";
inline constexpr const char* kOtherExamInstructions = "instructions2b";
inline constexpr const char* kClosingInstructions = "instructions2c";
// Follows the printed version number on its line.
inline constexpr const char* kAfterVersion = "instructions3";
// The formula sheets of exams 1 to 4: "ex1_formulas" to "ex4_formulas".
inline constexpr const char* kFormulasSuffix = "_formulas";
inline constexpr const char* kDetachablePage = "instructions_detachable_page";
}  // namespace header_block

}  // namespace course
