// What the teacher types that the course tool builds file names from: the term and the course
// number (the roster's name), the lab labels (the lab and courier workbooks' names) and the exam
// number (the Exam Analyzer's and the courier workbooks' names). The first three are also read
// back from the course settings file, whose reader cuts a value at a comma or a second colon.
// Each kind of name has one check, which says what is wrong with a text, naming it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace course {

// The term as typed in the new-roster wizard: nullopt when it can name the roster, else why not
// (a "/", "\", "," or ":" in it).
std::optional<std::string> TermFault(const std::string& term);

// The course number as typed in the new-roster wizard: as TermFault.
std::optional<std::string> CourseNumberFault(const std::string& number);

// A lab label (an instructor's file-name suffix or the Section Designer's surname): nullopt when
// it can name files in the grades folder, else why not (a "/", "\", "," or ":" in it, the label
// "." or "..", an empty label, or what no name may hold: platform::FileNamePartFault).
std::optional<std::string> LabLabelFault(const std::string& label);
// The first of the course's lab labels, as the course settings file gives them, that cannot be
// part of a file name in the grades folder: the message that names it; nullopt when all can.
std::optional<std::string> LabelsPathFault(const std::vector<std::string>& labels);
// A lab label given before (letter case ignored, as labels match): why it is refused, else
// nullopt.
std::optional<std::string> RepeatedLabelFault(const std::string& label,
                                              const std::vector<std::string>& given);

// The exam number the transfers take from the transfer window: nullopt when the text is a whole
// number from 1 to 4 written as one digit, else why not.
std::optional<std::string> ExamNumberFault(const std::string& text);

}  // namespace course
