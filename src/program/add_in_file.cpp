#include "program/add_in_file.h"

#include <filesystem>
#include <fstream>

#include "platform/file_io.h"

namespace program {

using office::excel::AddInEntry;

// The file holds one add-in a line: title, tab, file name, tab, 1 or 0 for installed.
std::vector<AddInEntry> AddInFile::Load() {
  std::error_code ec;
  if (file_.empty() || !std::filesystem::is_regular_file(file_, ec))
    return {{"Analysis ToolPak", "analys32.xll", false}};
  std::vector<AddInEntry> entries;
  std::ifstream in(file_, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t a = line.find('\t');
    const std::size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos || a == 0) continue;
    entries.push_back(
        {line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1) == "1"});
  }
  return entries;
}

void AddInFile::Save(const std::vector<AddInEntry>& entries) {
  if (file_.empty()) return;
  std::string text;
  for (const AddInEntry& e : entries)
    text += e.title + "\t" + e.name + "\t" + (e.installed ? "1" : "0") + "\n";
  platform::WriteFileAtomically(file_, text);
}

}  // namespace program
