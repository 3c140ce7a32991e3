// The teacher's sort key of the standings (StandingsKey) and what it chooses: the column the
// students are ranked by and the cells removed so that only that exam's columns stay. A key that
// reads as a number counts by its value ("01" is 1); any other key is compared as typed.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace course {

enum class StandingsAnswer {
  kRank,         // sort, rank and trim by the choice
  kLeaveAsIs,    // 7: write the page of the table as it stands
  kShowTeacher,  // "v" or "V": show the table, then ask again
  kUnknown,      // none of the keys: asked again
};

// What a key chooses; `last_row` is the table's last row (N + 4). The removals are ranges of
// rows 4 to the last (one of them a single cell below the table), removed in order with the
// cells to their right moving left. No sort cell: the key chooses nothing (an unknown key).
struct StandingsChoice {
  std::optional<std::string> sort_cell;
  std::vector<std::string> removals;
};

StandingsAnswer ReadStandingsAnswer(const std::string& StandingsKey);
StandingsChoice ChooseStandingsColumns(const std::string& StandingsKey, int last_row);

}  // namespace course
