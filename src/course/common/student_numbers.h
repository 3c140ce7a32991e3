// Student numbers as the course side matches them: the roster keeps 00777001 as the number
// 777001 while a class list or a scan file holds the text "00777001", and both are one student.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace course {

// Whether two student numbers name one student: their texts are equal, or both read as whole
// numbers (blanks around them and a leading apostrophe ignored) of equal value.
bool SameStudentNumber(std::string_view a, std::string_view b);

// The form every spelling of one whole number shares ("00777001", " 777001", "'777001" all give
// "777001"); any other text as it is. Two numbers are the same student when their keys are equal.
std::string StudentNumberKey(std::string_view number);

// The key of a number that names a student: a whole number other than zero, keyed as
// StudentNumberKey keys it. None for a blank, an unread or partly read number ("?????????", "*",
// "12?45") or zero: such a number names no one, so two records that hold it are never taken for
// one student.
std::optional<std::string> KnownStudentNumberKey(std::string_view number);

}  // namespace course
