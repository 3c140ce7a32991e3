// The titles file "Corvane.ini" of the data folder: one record per installed testbank title, a
// line "TITLE/\" and the title followed by three lines whose values are the testbank folder, the
// settings file name and the title code (their keys are not read).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {

struct TitleRecord {
  std::string test_bank_dir;
  std::string ini_file;
  std::string title_code;
};

// The titles of the file's records, in file order. A TITLE line without "/\" names no title and
// is passed over. Throws office::Error 53 when the file is missing.
std::vector<std::string> ReadTitles(const std::string& path);

// The record of the first title equal to `title` (case counts), or nullopt when no record has
// it. Throws office::Error 53 when the file is missing, 9 when fewer than three lines follow the
// title's line or one of them holds no "/\".
std::optional<TitleRecord> FindTitleRecord(const std::string& path, const std::string& title);

}  // namespace shell
