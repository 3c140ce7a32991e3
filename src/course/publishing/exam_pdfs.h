// course::PublishExamPdfs: the public edition of an exam. Each of the exam's eight stacks gets a
// public copy (the stack suffix's letter doubled) in which the words "ANSWER KEY" and the public
// block of the hidden key show, and the eight copies are printed to the PDF printer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "course/settings/course_context.h"

namespace course {

// The question count the exam parameters begin with: the number their first two characters
// make, cut to its integer part ("9 104 ..." gives 9, "25 107 ..." 25); none when they do not
// begin with a number.
std::optional<int> PublicKeyQuestionCount(std::string_view parameters);

// Makes and prints the public copies of the exam whose exam-key fields are given (field 0 the
// version-1 document's name, field 3 the exam parameters), in the program's Word, which is
// started when none runs; the stacks are never changed. Ends with a box: the closing one, or one
// naming what stopped it (a missing stack, a stack without "ANSWER KEY", parameters without a
// question count, a failure of Word); a stop prints nothing and leaves none of its documents
// open. The PDF printer stays Word's active printer.
void PublishExamPdfs(CourseContext& cx, const std::vector<std::string>& key_fields);

}  // namespace course
