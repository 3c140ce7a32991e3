#include "term_fixtures.h"

#include <random>
#include <utility>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/workbooks.h"
#include "office/excel/object_model/worksheet.h"
#include "platform/text_file.h"

namespace shell::testing {
namespace {

namespace xl = office::excel;

constexpr int kExamQuestions = 25;
const char* const kVersionPairs[] = {"15", "26", "37", "48"};
const char* const kLastNames[] = {"Abel", "Baker", "Cruz",  "Diaz", "Engel", "Fox",  "Gupta",
                                  "Hale", "Ito",   "Jones", "Kim",  "Lee",   "Moss", "Nash"};
const char* const kFirstNames[] = {"Ana", "Bo", "Cy", "Dee", "Eva", "Finn", "Gus", "Ida", "Jo"};

std::string Pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string Digits(unsigned value, int width) {
  std::string text = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - text.size(), '0') + text;
}

// A uniform draw below n; the engine's sequence is the same on every platform.
unsigned Below(std::mt19937& rng, unsigned n) {
  return static_cast<unsigned>(rng() % n);
}

// The key's answers with `wrong` of its questions answered otherwise, chosen by the draw.
std::string WithErrors(std::mt19937& rng, const std::string& key, unsigned wrong) {
  std::string answers = key;
  for (unsigned i = 0; i < wrong; ++i) {
    const std::size_t q = Below(rng, static_cast<unsigned>(key.size()));
    answers[q] = char('1' + (answers[q] - '1' + 1 + Below(rng, 4)) % 5);
  }
  return answers;
}

// Exam sheets answered from their version's key; a version bubbled as the pair's first or second
// printed number. The student at `no_version` leaves the version out.
std::vector<ExamSheet> TakeExam(std::mt19937& rng, const std::vector<TermStudent>& students,
                                const ExamKeys& keys, std::size_t no_version) {
  std::vector<ExamSheet> sheets;
  for (std::size_t s = 0; s < students.size(); ++s) {
    const unsigned key = Below(rng, 4);
    const std::string version = std::to_string(key + 1 + 4 * Below(rng, 2));
    sheets.push_back({students[s].number, s == no_version ? "" : version,
                      WithErrors(rng, keys[key], Below(rng, 12))});
  }
  return sheets;
}

// Two students who do alike all term, so that their course scores tie.
constexpr std::pair<std::size_t, std::size_t> kTwins = {4, 5};

void MatchTwin(std::vector<ExamSheet>& sheets) {
  sheets[kTwins.second].version = sheets[kTwins.first].version;
  sheets[kTwins.second].answers = sheets[kTwins.first].answers;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

void WriteScans(const std::string& path, const TermFixtures& term,
                const std::vector<ExamSheet>& sheets, const ExamKeys& keys_first) {
  std::vector<std::string> lines;
  for (std::size_t k = 0; k < keys_first.size(); ++k) {
    lines.push_back(ScanLine("KEY", "", "", kVersionPairs[k], keys_first[k]));
  }
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    const TermStudent& student = term.students[s];
    lines.push_back(ScanLine(student.last + ", " + student.first, student.screen_name,
                             sheets[s].number, sheets[s].version, sheets[s].answers));
  }
  platform::WriteTextLines(path, lines);
}

}  // namespace

ClassList TermFixtures::Lecture() const {
  ClassList rows;
  for (const char* section : {"320", "001"}) {
    for (const TermStudent& s : students) {
      if (s.lecture == section)
        rows.push_back({term, s.last, s.first, s.mi, "'" + s.number, s.lecture, s.email});
    }
  }
  return rows;
}

ClassList TermFixtures::Labs() const {
  ClassList rows;
  for (const auto& [section, code] : lab_codes) {
    for (const TermStudent& s : students) {
      if (s.lab == section)
        rows.push_back({term, s.last, s.first, s.mi, "'" + s.number, s.lab, s.email});
    }
  }
  return rows;
}

TermFixtures MakeTermFixtures(std::uint32_t seed, int class_size) {
  TermFixtures term;
  term.seed = seed;
  std::mt19937 rng(seed);
  const std::size_t size = static_cast<std::size_t>(class_size);
  for (std::size_t i = 0; i < size; ++i) {
    TermStudent s;
    s.last = std::string(kLastNames[Below(rng, std::size(kLastNames))]) + Digits(unsigned(i), 4);
    s.first = kFirstNames[Below(rng, std::size(kFirstNames))];
    s.mi = Below(rng, 3) == 0 ? "Q" : "";
    s.number = "9" + Digits(unsigned(i) * 7 + 1000 + Below(rng, 7), 7);
    s.lecture = i % 2 == 0 ? "320" : "001";
    s.lab = term.lab_codes[i % 3].first;
    s.email = "u" + s.number + "@uni.edu";
    s.screen_name = "Scr" + Digits(unsigned(i), 4);
    term.students.push_back(std::move(s));
  }
  term.students[1].lab.clear();
  term.students[2].screen_name = "<script>x</script> & \"y\"";

  for (int k = 0; k < 4; ++k) {
    std::string key;
    for (int q = 0; q < kExamQuestions; ++q) key += char('1' + Below(rng, 5));
    term.exam2_keys.push_back(key);
  }
  term.exam2 = TakeExam(rng, term.students, term.exam2_keys, size);
  for (const TermStudent& s : term.students) {
    if (!s.lab.empty() && Below(rng, 2) == 0) term.extra_credit[s.number] = 1 + Below(rng, 5);
    term.online_quizzes[s.number] = {int(Below(rng, 11)), int(Below(rng, 11))};
  }
  for (const TermStudent& s : term.students) {
    if (s.lab.empty()) continue;
    LabEntries entries;
    entries.meetings = int(5 + Below(rng, 6));
    for (int q = 0; q < term.lecture_quizzes; ++q) entries.quizzes.push_back(int(Below(rng, 101)));
    entries.project_points = int(40 + Below(rng, 61));
    for (int r = 0; r < 7; ++r) entries.rounds.push_back(int(Below(rng, 16)));
    term.lab_entries[s.number] = entries;
  }
  for (const TermStudent& s : term.students) term.online_exam[s.number] = int(Below(rng, 6));
  MatchTwin(term.exam2);
  const std::string& first = term.students[kTwins.first].number;
  const std::string& second = term.students[kTwins.second].number;
  term.extra_credit.erase(second);
  if (term.extra_credit.contains(first)) term.extra_credit[second] = term.extra_credit[first];
  term.online_quizzes[second] = term.online_quizzes[first];
  term.online_exam[second] = term.online_exam[first];
  term.lab_entries[second] = term.lab_entries[first];
  return term;
}

void AnswerExam1(TermFixtures& term, const ExamKeys& keys) {
  std::mt19937 rng(term.seed + 1);
  term.exam1 = TakeExam(rng, term.students, keys, 3);
  MatchTwin(term.exam1);
}

void WriteClassLists(const std::string& grades, const ClassList& lecture, const ClassList& labs) {
  const std::vector<std::string> headings = {"TERM", "LNAME", "FNAME", "MI", "ID", "SEC", "EMAIL"};
  for (const auto& [name, rows] : {std::pair{"lecture.xls", &lecture}, {"labs.xls", &labs}}) {
    xl::Application excel;
    xl::Workbook book = excel.Workbooks().Add();
    ClassList list = *rows;
    list.insert(list.begin(), headings);
    for (std::size_t r = 0; r < list.size(); ++r) {
      for (std::size_t c = 0; c < list[r].size(); ++c) {
        excel.ActiveSheet()
            .Cells(static_cast<int>(r) + 1, static_cast<int>(c) + 1)
            .Value(xl::Value::Text("'" + list[r][c]));
      }
    }
    book.SaveAs(grades + "/" + name);
  }
}

void WriteClassLists(const std::string& grades, const TermFixtures& term) {
  WriteClassLists(grades, term.Lecture(), term.Labs());
}

void WriteScreenNames(const std::string& path, const TermFixtures& term) {
  std::vector<std::string> lines = {"Timestamp,CWID,desired screen name"};
  for (const TermStudent& s : term.students) {
    lines.push_back("1/15/2010 10:00:00," + s.number + "," + CsvField(s.screen_name));
  }
  platform::WriteTextLines(path, lines);
}

std::string ScanLine(const std::string& name, const std::string& screen_name,
                     const std::string& number, const std::string& version,
                     const std::string& answers) {
  const std::string screen = Pad(screen_name, 8);
  return Pad(name, 14) + screen.substr(0, 6) + Pad(number, 8) + std::string(6, ' ') +
         screen.substr(6, 2) + Pad(version, 2) + std::string(7, ' ') + answers;
}

void WriteExam1Scans(const std::string& path, const TermFixtures& term) {
  WriteScans(path, term, term.exam1, {});
}

void WriteExam2Scans(const std::string& path, const TermFixtures& term) {
  WriteScans(path, term, term.exam2, term.exam2_keys);
}

void WriteExtraCredit(const std::string& grades, const std::string& label,
                      const TermFixtures& term) {
  xl::Application excel;
  xl::Workbook book = excel.Workbooks().Open(grades + "/exam2_" + label + "_" + term.term + ".xls");
  const xl::Range numbers = book.Names().Item("student_number").RefersToRange();
  int last = 0;
  for (int i = 1; i <= numbers.Count(); ++i) {
    xl::Range cell = numbers.Item(i, 1);
    const std::string number = cell.Text();
    if (number.empty()) continue;
    last = i;
    const auto points = term.extra_credit.find(number);
    if (points != term.extra_credit.end())
      cell.Offset(0, 2).Value(xl::Value::Number(points->second));
  }
  // The stranger's row goes inside the list, which the workbook's rows may fill to its end.
  const bool full = last == numbers.Count();
  if (full) numbers.Item(last, 1).EntireRow().Insert();
  xl::Range stranger = numbers.Item(full ? last : last + 1, 1);
  stranger.Value(xl::Value::Text(term.unknown_number));
  stranger.Offset(0, 2).Value(xl::Value::Number(3));
  book.SaveAs(grades + "/exam22_" + label + "_" + term.term + ".xls");
}

void WriteLabEntries(const std::string& grades, const std::string& label,
                     const TermFixtures& term) {
  constexpr int kFirstQuiz = 7;       // J, right of student_number in C
  constexpr int kMeetings = 17;       // T
  constexpr int kProjectPoints = 18;  // U
  constexpr int kFirstRound = 28;     // AE
  xl::Application excel;
  xl::Workbook book = excel.Workbooks().Open(grades + "/lab_" + label + "_" + term.term + ".xls");
  const xl::Range numbers = book.Names().Item("student_number").RefersToRange();
  for (int i = 1; i <= numbers.Count(); ++i) {
    const xl::Range cell = numbers.Item(i, 1);
    const auto entries = term.lab_entries.find(cell.Text());
    if (entries == term.lab_entries.end()) continue;
    const LabEntries& e = entries->second;
    for (std::size_t q = 0; q < e.quizzes.size(); ++q)
      cell.Offset(0, kFirstQuiz + static_cast<int>(q)).Value(xl::Value::Number(e.quizzes[q]));
    cell.Offset(0, kMeetings).Value(xl::Value::Number(e.meetings));
    cell.Offset(0, kProjectPoints).Value(xl::Value::Number(e.project_points));
    for (std::size_t r = 0; r < e.rounds.size(); ++r)
      cell.Offset(0, kFirstRound + static_cast<int>(r)).Value(xl::Value::Number(e.rounds[r]));
  }
  book.Save();
}

void WriteGradebookDownload(const std::string& grades, const std::string& stamp,
                            const TermFixtures& term) {
  std::vector<std::string> lines = {
      "Last Name\tFirst Name\tUsername\tStudent ID\t Username\tSection\tUsername\t"
      "Online Exam instructor.download\tQuiz 1\tQuiz 2"};
  for (const TermStudent& s : term.students) {
    const std::string username = s.email.substr(0, s.email.find('@'));
    const std::vector<int>& quizzes = term.online_quizzes.at(s.number);
    lines.push_back(s.last + "\t" + s.first + "\tx" + s.number + "\t" + s.number + "\t" + username +
                    "\t" + s.lecture + "\t" + username + "\t" +
                    std::to_string(term.online_exam.at(s.number)) + "\t" +
                    std::to_string(quizzes[0]) + "\t" + std::to_string(quizzes[1]));
  }
  lines.push_back("Kid\tNew\tx\t" + term.new_student_number + "\t" + term.new_username + "\t320\t" +
                  term.new_username + "\t\t7\t");
  platform::WriteTextLines(grades + "/exportedcourse" + stamp + ".xls", lines);
}

double ScanPoints(const std::string& answers, const std::string& key,
                  const std::vector<double>& points) {
  double total = 0;
  for (std::size_t q = 0; q < points.size(); ++q) {
    if (q < answers.size() && q < key.size() && answers[q] == key[q]) total += points[q];
  }
  return total;
}

void WriteCourseSettings(const std::string& grades, const std::string& roster_type,
                         const std::vector<std::string>& labels, const std::string& term) {
  std::vector<std::string> lines = {"ROSTER:roster.xls",
                                    "ROSTERTYPE:" + roster_type,
                                    "TERM:" + term,
                                    "COURSE#:Mk215-Fall 2026",
                                    "COURSE:Mk215 Finance",
                                    "DIRGRADES::" + grades + "/",
                                    "DIRDOCS::" + grades + "/",
                                    "%" + std::to_string(labels.size())};
  for (std::size_t k = 0; k < labels.size(); ++k) {
    lines.push_back(std::to_string(k + 1) + ":" + labels[k]);
  }
  platform::WriteTextLines(grades + "/Rostellan01.ini", lines);
}

}  // namespace shell::testing
