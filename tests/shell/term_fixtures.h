// A course term's files as the people around the course tool hand them over, written from a seed
// and a class size: the registrar's class lists, the screen-name form's answers, the test center's
// scan files, the extra-credit workbooks the lab instructors return and the course-management
// system's gradebook download. The same seed and size write the same files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace shell::testing {

using ClassList = std::vector<std::vector<std::string>>;

struct TermStudent {
  std::string last, first, mi;
  std::string number;   // the student number, eight digits
  std::string lecture;  // "320" or "001"
  std::string lab;      // "901", "902", "903" or "" for the student without a lab
  std::string email;    // its user part is the course-management username
  std::string screen_name;
};

// One sheet of an exam's scan file.
struct ExamSheet {
  std::string number;
  std::string version;  // as bubbled: "1" to "8", or "" when left out
  std::string answers;  // a digit 1 to 5 per question
};

// Four keys of one exam, one per version pair 15, 26, 37 and 48, as digits 1 to 5.
using ExamKeys = std::vector<std::string>;

// What a lab instructor enters for one student: lab meetings attended (of 10), the lecture
// quizzes in percent, project points (of 100) and the trading game's rounds.
struct LabEntries {
  int meetings = 0;
  std::vector<int> quizzes;
  int project_points = 0;
  std::vector<int> rounds;
};

struct TermFixtures {
  std::uint32_t seed = 0;
  std::string term = "Spring 2010";
  std::vector<TermStudent> students;  // in the registrar's order, not by name
  // The lab sections and the lab code each gets in the new-roster wizard.
  std::vector<std::pair<std::string, std::string>> lab_codes = {
      {"901", "a8am"}, {"902", "a9am"}, {"903", "Online"}};
  std::vector<std::string> lab_labels = {"a", "Online"};
  std::string section_designer = "Prof";

  ExamKeys exam2_keys;                         // 25 questions
  std::vector<ExamSheet> exam1, exam2;         // one sheet per student, in scan order
  std::map<std::string, double> extra_credit;  // exam-2 buyback points by student number
  std::string unknown_number = "99999999";     // a number on no class list
  std::string new_username = "newkid";         // in the gradebook download only
  std::map<std::string, std::vector<int>> online_quizzes;  // two scores 0 to 10 by number
  std::map<std::string, int> online_exam;         // the online exam's bonus points 0 to 5 by number
  std::string new_student_number = "90009999";    // the new username's student ID
  int lecture_quizzes = 4;                        // quizzes given in lecture
  std::map<std::string, LabEntries> lab_entries;  // by number, for every student with a lab

  // The registrar's lists, section by section, each in the order students enrolled.
  ClassList Lecture() const;
  ClassList Labs() const;
};

// The term of `class_size` students (at least eight), its answers drawn from `seed`. The fifth and
// sixth student do alike all term, so that their course scores tie.
TermFixtures MakeTermFixtures(std::uint32_t seed, int class_size);

// Exam 1 comes from a library whose keys are known only once the exam is recalculated: its sheets
// answer from these keys, one sheet without its version.
void AnswerExam1(TermFixtures& term, const ExamKeys& keys);

// The term's downloaded class lists in the grades folder, lecture.xls and labs.xls: under the
// registrar's headings TERM, LNAME, FNAME, MI, ID, SEC and EMAIL, every cell a text as typed
// behind an apostrophe.
void WriteClassLists(const std::string& grades, const ClassList& lecture, const ClassList& labs);
void WriteClassLists(const std::string& grades, const TermFixtures& term);

// The screen-name form's answers as a CSV file: Timestamp, CWID and the desired screen name.
void WriteScreenNames(const std::string& path, const TermFixtures& term);

// One line of the test center's scan file: the name in columns 1-14, the screen name's first six
// characters in 15-20 and its last two in 35-36, the student number in 21-28, the version in
// 37-38 and the answers (a digit 1 to 5 per question) from column 46.
std::string ScanLine(const std::string& name, const std::string& screen_name,
                     const std::string& number, const std::string& version,
                     const std::string& answers);

// Exam 1's scan file (no key lines) and exam 2's (its four keys first).
void WriteExam1Scans(const std::string& path, const TermFixtures& term);
void WriteExam2Scans(const std::string& path, const TermFixtures& term);

// The extra-credit workbook exam22_<label>_<term>.xls made from a lab instructor's exam-2 courier
// workbook exam2_<label>_<term>.xls: each student's buyback points two columns right of
// "student_number", and one row of a student the roster does not know.
void WriteExtraCredit(const std::string& grades, const std::string& label,
                      const TermFixtures& term);

// The lab results entered into the lab workbook lab_<label>_<term>.xls the course tool made, on
// the row of each student it lists.
void WriteLabEntries(const std::string& grades, const std::string& label, const TermFixtures& term);

// The course-management system's gradebook download as tab-delimited text, named
// exportedcourse<stamp>.xls: columns last name, first name, a username column the import does not
// read, student ID, " Username", section, Username, the online exam (column 8) and two quizzes
// (9 and 10); a row per student, then a new username with a quiz score only.
void WriteGradebookDownload(const std::string& grades, const std::string& stamp,
                            const TermFixtures& term);

// The raw points of a sheet's answers against a key: each question's points where they agree.
double ScanPoints(const std::string& answers, const std::string& key,
                  const std::vector<double>& points);

// The course's settings file Rostellan01.ini in the grades folder: the roster "roster.xls" of
// that type, the term, the course, the grades folder as its own and the labels in order.
void WriteCourseSettings(const std::string& grades, const std::string& roster_type,
                         const std::vector<std::string>& labels, const std::string& term);

}  // namespace shell::testing
