// What a term's roster should hold, worked out from the term's files alone: the roster's rows in
// name order with what the class lists and the screen-name form give each student, and the raw
// points of each exam sheet against its version's key.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "term_fixtures.h"

namespace shell::testing {

struct ModelRow {
  std::string name;  // "Last, First MI"
  std::string number;
  std::string lecture;  // as the roster shows it: "320" or "1"
  std::string lab;
  std::string lab_code;
  std::string username;
  std::string screen_name;
  std::size_t student = 0;  // the index into TermFixtures::students
};

// The roster's rows from row 8 down, in name order.
std::vector<ModelRow> RosterRows(const TermFixtures& term);

// The raw points of a sheet: each question answered as its version's key (versions 1 to 8, key
// (version - 1) mod 4) earns `points`; none for a sheet without a version.
std::optional<double> RawPoints(const ExamSheet& sheet, const ExamKeys& keys, double points);

}  // namespace shell::testing
