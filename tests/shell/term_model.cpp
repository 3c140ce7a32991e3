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
    row.lecture = s.lecture == "001" ? "1" : s.lecture;
    row.lab = s.lab;
    for (const auto& [section, code] : term.lab_codes) {
      if (section == s.lab) row.lab_code = code;
    }
    row.username = s.email.substr(0, s.email.find('@'));
    row.screen_name = s.screen_name;
    row.student = i;
    rows.push_back(std::move(row));
  }
  std::sort(rows.begin(), rows.end(),
            [](const ModelRow& a, const ModelRow& b) { return a.name < b.name; });
  return rows;
}

std::optional<double> RawPoints(const ExamSheet& sheet, const ExamKeys& keys, double points) {
  if (sheet.version.empty()) return std::nullopt;
  const std::size_t key = static_cast<std::size_t>(std::stoi(sheet.version) - 1) % keys.size();
  return ScanPoints(sheet.answers, keys[key], std::vector<double>(keys[key].size(), points));
}

}  // namespace shell::testing
