/*
 * Works out what the roster should hold from the term's files alone. Roster rows come from the
 * class lists sorted by name. Each sheet is scored against the key its version selects, and a
 * sheet without a version borrows the previous sheet's version. Exam scores are scaled linearly,
 * and the parts a student has are combined as a weighted mean and graded.
 */
#include "term_model.h"

#include <algorithm>

namespace shell::testing {

std::vector<ModelRow> RosterRows(const TermFixtures& term) {
  std::vector<ModelRow> rows;
  for (std::size_t i = 0; i < term.students.size(); ++i) {
    const TermStudent& s = term.students[i];
    ModelRow row;
    row.name = s.last + ", " + s.first + " " + s.mi;
    row.number = s.number;
    // The roster shows lecture "001" as "1"; every other lecture stays as typed.
    row.lecture = s.lecture == "001" ? "1" : s.lecture;
    row.lab = s.lab;
    for (const auto& [section, code] : term.lab_codes) {
      if (section == s.lab) row.lab_code = code;
    }
    // The username is the e-mail's part before '@'; with no '@' it is the whole address.
    row.username = s.email.substr(0, s.email.find('@'));
    row.screen_name = s.screen_name;
    row.student = i;
    rows.push_back(std::move(row));
  }
  // std::sort is not stable, so rows with equal names come out in no set order.
  std::sort(rows.begin(), rows.end(),
            [](const ModelRow& a, const ModelRow& b) { return a.name < b.name; });
  return rows;
}

std::optional<double> RawPoints(const ExamSheet& sheet, const ExamKeys& keys,
                                const std::vector<double>& points) {
  if (sheet.version.empty()) return std::nullopt;
  // Versions pair onto four keys, e.g. version 6 gives (6 - 1) % 4 = 1, the second key (pair 26).
  const std::size_t key = static_cast<std::size_t>(std::stoi(sheet.version) - 1) % keys.size();
  return ScanPoints(sheet.answers, keys[key], points);
}

std::vector<ExamSheet> AsScored(std::vector<ExamSheet> sheets) {
  // The loop starts at the second sheet, so a first sheet without a version stays empty; a run of
  // such sheets all take the last version before it.
  for (std::size_t s = 1; s < sheets.size(); ++s) {
    if (sheets[s].version.empty()) sheets[s].version = sheets[s - 1].version;
  }
  return sheets;
}

double ScaledScore(double raw_points, double for_90, double for_70) {
  // For example, with 88 for a 90 and 64 for a 70, raw 76 gives 70 + 12 * 20 / 24 = 80.
  return 70 + (raw_points - for_70) * 20 / (for_90 - for_70);
}

std::optional<double> Mean(const std::vector<double>& values) {
  if (values.empty()) return std::nullopt;
  double sum = 0;
  for (double v : values) sum += v;
  return sum / double(values.size());
}

std::optional<double> CourseScore(const CourseParts& parts) {
  const std::pair<std::optional<double>, double> weighted[] = {{Mean(parts.exam_scores), 0.6},
                                                               {parts.quiz_average, 0.1},
                                                               {parts.lab_total, 0.2},
                                                               {parts.game_score, 0.1}};
  double sum = 0, weights = 0;
  // Missing parts drop out with their weights: exams 80 and lab 90 alone give (48 + 18) / 0.8 =
  // 82.5.
  for (const auto& [part, weight] : weighted) {
    if (!part) continue;
    sum += *part * weight;
    weights += weight;
  }
  if (weights == 0) return std::nullopt;
  return sum / weights;
}

std::string FinalGrade(double course_score) {
  if (course_score >= 90) return "A";
  if (course_score >= 80) return "B";
  if (course_score >= 70) return "C";
  if (course_score >= 60) return "D";
  return "F";
}

}  // namespace shell::testing
