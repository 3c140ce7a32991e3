/*
 * Maps the teacher's sort key to a StandingsAnswer and, for rank keys, to a sort cell and the
 * ranges to remove, all read from the kKeys table.
 */
#include "course/standings/standings_key.h"

#include <optional>

#include "office/common/vb_value.h"

namespace course {

namespace {

// A key, its sort cell and the columns of its first removal ("3x": none, so the cell below the
// table in J goes instead).
struct KeyColumns {
  const char* key;
  const char* sort_cell;
  const char* first_removal_from;
  const char* first_removal_to;
};

// For example, key 1 sorts by F5 and removes G to K, then D to E; key 5 sorts by L4 and removes M,
// then D to E, then H.
constexpr KeyColumns kKeys[] = {{"1", "F5", "G", "K"}, {"2", "G5", "H", "K"},
                                {"3", "H5", "I", "K"}, {"4", "I5", "J", "J"},
                                {"5", "L4", "M", "M"}, {"3x", "H5", nullptr, nullptr}};

// The key's value when it reads as a number.
std::optional<double> KeyNumber(const std::string& key) {
  if (!office::vb::IsNumericText(key)) return std::nullopt;
  return office::vb::Val(key);
}

bool SameKey(const std::string& answer, const std::string& key) {
  const std::optional<double> number = KeyNumber(key);
  // When the key in the table is not numeric, as with 3x, the answer must match it exactly, case
  // included.
  return number ? KeyNumber(answer) == number : answer == key;
}

}  // namespace

StandingsAnswer ReadStandingsAnswer(const std::string& StandingsKey) {
  // 7 is checked first and is not in kKeys, so ChooseStandingsColumns gives it no sort cell.
  if (SameKey(StandingsKey, "7")) return StandingsAnswer::kLeaveAsIs;
  if (StandingsKey == "v" || StandingsKey == "V") return StandingsAnswer::kShowTeacher;
  for (const KeyColumns& k : kKeys) {
    if (SameKey(StandingsKey, k.key)) return StandingsAnswer::kRank;
  }
  return StandingsAnswer::kUnknown;
}

StandingsChoice ChooseStandingsColumns(const std::string& StandingsKey, int last_row) {
  const std::string last = std::to_string(last_row);
  const auto columns = [&](const std::string& from, const std::string& to) {
    return from + "4:" + to + last;
  };
  StandingsChoice choice;
  for (const KeyColumns& k : kKeys) {
    if (!SameKey(StandingsKey, k.key)) continue;
    // For 3x the cell below the table in J goes first, then column J; for example, last_row 124
    // gives J125, J4:J124, D4:E124.
    const bool cell_below = k.first_removal_from == nullptr;
    choice.sort_cell = k.sort_cell;
    choice.removals.push_back(cell_below ? "J" + std::to_string(last_row + 1)
                                         : columns(k.first_removal_from, k.first_removal_to));
    if (cell_below) choice.removals.push_back(columns("J", "J"));
    choice.removals.push_back(columns("D", "E"));
    if (SameKey(k.key, "5")) choice.removals.push_back(columns("H", "H"));
    break;
  }
  return choice;
}

}  // namespace course
