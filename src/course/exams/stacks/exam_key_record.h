// The exam-key records of a library exam: one text per version, its fields joined by "/\", written
// into the roster's cells below "ExamKey" for the scan import, the analyzer transfer and the
// publishing list to find again.
#pragma once

#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "course/settings/course_context.h"
#include "office/excel/object_model/workbook.h"

namespace course {

// The line of built-in example parameters that version 1's stacks carry, and its explanation.
inline constexpr const char* kExamParametersMarker = "ExamParameters=";
inline constexpr const char* kExampleParametersLine = "ExamParameters=<25 90 70 5 3 4 7 17 22>";
inline constexpr const char* kExampleParametersNote =
    "means 25 questions on exam with 90 and 70 the A- and C- cutoffs. Most questions are worth 5 "
    "points but some are worth 3, those being question numbers 4, 7, 17, and 22. Modify and save "
    "for your parameters.";

// The exam parameters in text: from the last "ExamParameters=" in it, the rest of that line less
// its first character, up to the first ">" (the whole rest of the line when there is none). Empty
// when the text holds no such line.
std::string ExamParametersIn(std::string_view text);

// The answers of answer lines ("1.  C", CR, "2.  A", ...): the text without paragraph marks, full
// stops, digits and blanks ("CA").
std::string AnswersOf(std::string_view answer_lines);

// One record: source name, time and date, decoy pair, parameters and answers joined by "/\".
std::string ExamKeyRecord(const std::string& source_name, std::time_t when,
                          const std::string& decoy_pair, const std::string& parameters,
                          const std::string& answers);

// Appends records to the roster of the grades folder. The first record starts the course's
// spreadsheet instance (the context's xlApp) and opens the roster; Save saves it and quits the
// instance; a writer destroyed without Save closes the roster unsaved and quits.
class ExamKeyWriter {
 public:
  explicit ExamKeyWriter(CourseContext& context) : context_(context) {}
  ~ExamKeyWriter();
  ExamKeyWriter(const ExamKeyWriter&) = delete;
  ExamKeyWriter& operator=(const ExamKeyWriter&) = delete;

  // Writes the record into the first empty cell below "ExamKey". Throws what opening the roster
  // throws, and office::Error 1004 when the roster has no name "ExamKey".
  void Append(const std::string& record);
  // Saves the roster and quits the instance; nothing when no record was written.
  void Save();
  // Closes the roster without saving and quits the instance; nothing when none is open.
  void Abandon() noexcept;
  // The roster's path.
  std::string RosterPath() const;

 private:
  CourseContext& context_;
  std::unique_ptr<office::excel::Workbook> roster_;
  bool started_ = false;  // the instance in xlApp is this writer's
};

}  // namespace course
