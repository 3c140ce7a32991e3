/*
 * Reads the test center's scan file into its non-blank lines, cuts each line at fixed character
 * columns into a ScanRow, and carries a version forward for sheets that give none. For a library
 * exam, key rows are built from the fields of the exam-key records instead. The other helpers
 * parse the exam parameters and the question codes of the library's answer text. Characters
 * decodes each line before any column is cut, so a non-ASCII letter in a name takes one column,
 * not two.
 */
#include "course/exams/scan_import/scan_records.h"

#include <charconv>
#include <filesystem>

#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/utf8.h"
#include "platform/windows1252.h"

namespace course {
namespace {

// The characters of a line: UTF-8 as it is, anything else as Windows-1252, so that the fixed
// columns count characters, never bytes.
std::u32string Characters(std::string_view line) {
  // A line is decoded as UTF-8 only when all of it is valid UTF-8; a single bad byte sends the
  // whole line through the one-byte-per-character table.
  if (platform::IsValidUtf8(line)) return platform::DecodeUtf8(line);
  std::u32string chars;
  for (const char c : line)
    chars.push_back(platform::Windows1252ToChar(static_cast<std::uint8_t>(c)));
  return chars;
}

// Columns first to first + count - 1 (1-based) of the line, as much of them as exists.
std::string Columns(const std::u32string& line, std::size_t first, std::size_t count) {
  // A first column past the end gives an empty field; otherwise substr clamps the count, so
  // columns 46-70 of a 50-character line give 5 characters.
  if (first > line.size()) return {};
  return platform::EncodeUtf8(std::u32string_view(line).substr(first - 1, count));
}

}  // namespace

std::vector<std::string> ReadScanLines(const std::string& path) {
  std::string bytes;
  try {
    if (!std::filesystem::is_regular_file(path))
      throw office::Error(office::err::kFileNotFound, path);
    bytes = platform::ReadWholeFile(path);
  } catch (const office::Error&) {
    throw office::Error(office::err::kFileNotFound, "File not found: " + path);
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    // One CR before the LF is dropped, so CRLF and LF files give the same lines; a last line
    // without a line end is still kept.
    if (end > start && bytes[end - 1] == '\r') --end;
    std::string line = bytes.substr(start, end - start);
    // Lines of only blanks, tabs or CRs are not sheets: "A\n\n \nB" gives two lines.
    if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(std::move(line));
    start = next;
  }
  return lines;
}

ScanRow ReadScanRecord(std::string_view text, VersionColumns version, int questions) {
  const std::u32string line = Characters(text);
  ScanRow row;
  row.name = Columns(line, 1, 14);
  row.number = Columns(line, 21, 8);
  switch (version) {
    case VersionColumns::kStudent:
      row.version = Columns(line, 37, 1);
      break;
    case VersionColumns::kKey:
      row.version = Columns(line, 37, 2);
      break;
    case VersionColumns::kSixKeys:
      row.version = Columns(line, 38, 1);
      break;
  }
  // The screen name joins two column groups that are not next to each other, 15-20 then 35-36,
  // into at most eight characters.
  row.screen_name = Columns(line, 15, 6) + Columns(line, 35, 2);
  // A question count of zero or less reads no answers.
  row.answers = Columns(line, 46, questions > 0 ? static_cast<std::size_t>(questions) : 0);
  return row;
}

bool VersionCarry::Apply(std::string& version) {
  const bool missing = version == " " || version == "0";
  if (missing) version = previous_;
  // previous_ is updated even after a replacement, so the versions "2", " ", "0" become "2", "2",
  // "2".
  previous_ = version;
  return missing;
}

ScanRow LibraryKeyRow(const std::vector<std::string>& fields) {
  // A record with too few fields gives empty strings rather than failing; number and screen name
  // are never set here.
  const auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
  ScanRow row;
  row.version = field(2);
  row.name = "KEY" + row.version;
  row.answers = field(4);
  for (char& c : row.answers) {
    // Only capitals A to E are mapped, so "CAB" becomes "312"; any other character passes
    // unchanged.
    if (c >= 'A' && c <= 'E') c = static_cast<char>('1' + (c - 'A'));
  }
  return row;
}

std::string LibraryAnswerTextName(std::string_view document) {
  const std::size_t doc = document.find(".doc");
  // There must be four characters before the first ".doc"; those four and everything from ".doc"
  // on are dropped.
  if (doc == std::string_view::npos || doc < 4) return {};
  return std::string(document.substr(0, doc - 4)) + "Report4.txt";
}

std::vector<std::string> SplitAtBlanks(std::string_view text) {
  std::vector<std::string> parts;
  for (;;) {
    const std::size_t blank = text.find(' ');
    // Blanks next to each other give empty parts: "25  90" gives "25", "", "90", and an empty text
    // gives one empty part.
    parts.emplace_back(text.substr(0, blank));
    if (blank == std::string_view::npos) break;
    text.remove_prefix(blank + 1);
  }
  return parts;
}

std::optional<double> NumberOf(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // from_chars accepts neither surrounding blanks nor a leading "+", so both are stripped first;
  // the whole rest must parse, so "12x" gives none.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string QuestionCode(std::string_view line) {
  // Only one final "M" is dropped, so "Q3:12M" gives "12"; a line with no colon is kept whole.
  if (!line.empty() && line.back() == 'M') line.remove_suffix(1);
  const std::size_t colon = line.rfind(':');
  if (colon != std::string_view::npos) line.remove_prefix(colon + 1);
  return std::string(line);
}

}  // namespace course
