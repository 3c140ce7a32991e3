/*
 * Keeps the add-in list in memory and mirrors it to a settings file of tab-separated lines. A
 * change builds a full copy, writes it and only then replaces the list, so a failed write leaves
 * memory as it was. An empty path makes every write do nothing.
 */
#include "office/excel/object_model/add_in_list.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/file_io.h"

namespace office::excel {

// The file holds one add-in a line: title, tab, file name, tab, 1 or 0 for installed.
AddInList::AddInList(std::string settings_file) : file_(std::move(settings_file)) {
  std::error_code ec;
  // The error_code overload turns a failing check into "no file", so the default list is used
  // instead of an exception; the default reaches the file only with the first change.
  if (file_.empty() || !std::filesystem::is_regular_file(file_, ec)) {
    entries_.push_back({"Analysis ToolPak", "analys32.xll", false});
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    // Drops the carriage return of a CRLF file, or the flag would read "1\r" and count as not
    // installed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t a = line.find('\t');
    const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    // Example: "Analysis ToolPak\tanalys32.xll\t1" gives a 16 and b 29, so title, file name and
    // installed. A line with fewer than two tabs or an empty title is skipped, and any flag text
    // other than exactly "1" means not installed.
    if (b == std::string::npos || a == 0) continue;
    entries_.push_back(
        {line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1) == "1"});
  }
}

std::optional<std::size_t> AddInList::Find(std::string_view key) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (platform::EqualsNoCase(entries_[i].title, key) ||
        platform::EqualsNoCase(entries_[i].name, key))
      return i;
  }
  return std::nullopt;
}

void AddInList::SetInstalled(std::size_t index, bool installed) {
  std::vector<AddInEntry> next = entries_;
  // Working on a copy means an index past the end throws from at() before anything changes.
  next.at(index).installed = installed;
  Write(next);
  entries_ = std::move(next);
}

void AddInList::Add(AddInEntry entry) {
  std::vector<AddInEntry> next = entries_;
  if (auto i = Find(entry.title))
    next[*i] = std::move(entry);
  else
    next.push_back(std::move(entry));
  Write(next);
  entries_ = std::move(next);
}

void AddInList::Write(const std::vector<AddInEntry>& entries) const {
  if (file_.empty()) return;
  std::string text;
  for (const AddInEntry& e : entries)
    text += e.title + "\t" + e.name + "\t" + (e.installed ? "1" : "0") + "\n";
  try {
    platform::WriteFileAtomically(file_, text);
  } catch (const office::Error& e) {
    throw office::Error(
        office::err::kExcelFailure,
        "Unable to set the Installed property of the AddIn class. " + e.Description());
  }
}

}  // namespace office::excel
