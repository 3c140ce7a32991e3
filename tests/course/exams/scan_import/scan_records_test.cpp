// The scan file's records at their character columns, the version rule for sheets without one,
// and the library's key rows, file names, parameters and question codes.
#include "course/exams/scan_import/scan_records.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/error.h"
#include "support/temp_dir.h"

namespace course {
namespace {

using corvane::testing::TempDir;

// name 1-14, screen 15-20, number 21-28, 29-34 unread, screen 35-36, version 37-38, 39-45
// unread, answers from 46.
const std::string kLine =
    "Doe, Jane     "
    "jdoe12"
    "00012345"
    "xxxxxx"
    "ab"
    "15"
    "yyyyyyy"
    "1234512345";

// Every case reads the same 45-column prefix, so the expected rows show only how the version mode
// and a short line change the cut. kKey takes both digits at 37-38 ("15"), kStudent takes column
// 37 ("1") and kSixKeys takes column 38 ("5"). The screen pieces at 15-20 and 35-36 come back
// joined as "jdoe12ab".
TEST(ScanRecords, CutsEachFieldAtItsColumns) {
  struct Case {
    const char* what;
    std::string line;
    VersionColumns version;
    int questions;
    ScanRow row;
  };
  // A line cut at 24 characters keeps the partial number "0001" and only the first screen piece. A
  // line cut at 36 still holds both screen pieces but has no version or answers. Asking for 12
  // questions when 10 answers stand returns the 10.
  const Case cases[] = {
      {"a key's two-digit code",
       kLine,
       VersionColumns::kKey,
       10,
       {"Doe, Jane     ", "00012345", "15", "jdoe12ab", "1234512345"}},
      {"a student's one digit",
       kLine,
       VersionColumns::kStudent,
       3,
       {"Doe, Jane     ", "00012345", "1", "jdoe12ab", "123"}},
      {"column 38 under six keys",
       kLine,
       VersionColumns::kSixKeys,
       3,
       {"Doe, Jane     ", "00012345", "5", "jdoe12ab", "123"}},
      {"more questions than answers",
       kLine,
       VersionColumns::kStudent,
       12,
       {"Doe, Jane     ", "00012345", "1", "jdoe12ab", "1234512345"}},
      {"a line ending inside the number",
       kLine.substr(0, 24),
       VersionColumns::kStudent,
       3,
       {"Doe, Jane     ", "0001", "", "jdoe12", ""}},
      {"a line ending before the version",
       kLine.substr(0, 36),
       VersionColumns::kKey,
       3,
       {"Doe, Jane     ", "00012345", "", "jdoe12ab", ""}},
      {"an empty line", "", VersionColumns::kStudent, 3, {}},
      // A Windows-1252 name keeps one column per character.
      {"a name in Windows-1252",
       "M\xFCller, Jan   " + kLine.substr(14),
       VersionColumns::kStudent,
       3,
       {"M\u00FCller, Jan   ", "00012345", "1", "jdoe12ab", "123"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadScanRecord(c.line, c.version, c.questions), c.row);
  }
}

TEST(ScanRecords, ABlankOrZeroVersionTakesThePreviousRecords) {
  VersionCarry carry;
  std::vector<std::pair<std::string, bool>> seen;
  // Apply edits the copy it is given and returns whether it replaced it. A first " " has nothing
  // to carry, so it becomes "" yet counts as replaced. " " after "48" becomes "48", and "0" after
  // "2" becomes "2". "", "3" and "00" stay as given and count as not replaced.
  for (std::string version : {" ", "15", "48", " ", "2", "0", "", "3", "00"}) {
    const bool replaced = carry.Apply(version);
    seen.emplace_back(version, replaced);
  }
  const std::vector<std::pair<std::string, bool>> expected = {
      {"", true},  {"15", false}, {"48", false}, {"48", true}, {"2", false},
      {"2", true}, {"", false},   {"3", false},  {"00", false}};
  EXPECT_EQ(seen, expected);
}

// A blank line, a doubled final line end among them, is no sheet.
TEST(ScanRecords, ReadsLinesWhateverTheirEndsAndPassesOverBlankOnes) {
  TempDir dir;
  const std::string path = dir.File("ex1.sdf");
  // Binary mode writes the \r\n bytes unchanged. Mixed CRLF and LF ends, an empty line and a line
  // of blanks and a tab all reach the reader, yet only the three lines with text come back, comma
  // intact.
  std::ofstream(path, std::ios::binary) << "one, with a comma\r\ntwo\n\n  \t\r\nfour\r\n\r\n";
  EXPECT_EQ(ReadScanLines(path), (std::vector<std::string>{"one, with a comma", "two", "four"}));
  // The new stream truncates the file, and a last line with no end still counts as one line.
  std::ofstream(path, std::ios::binary) << "no end";
  EXPECT_EQ(ReadScanLines(path).size(), 1u);
  EXPECT_THROW(ReadScanLines(dir.File("missing.sdf")), office::Error);
  EXPECT_THROW(ReadScanLines(dir.Path()), office::Error);
}

TEST(ScanRecords, LibraryKeysNamesParametersAndCodes) {
  const ScanRow key = LibraryKeyRow(
      {"ex1_Fall_Ver1.doc", "9:00 12/1/2026", "16", "25 90 70 5 3 4 7 17 22", "CAEBDX"});
  // The third field "16" gives both the KEY suffix and the version. The letters C A E B D become 3
  // 1 5 2 4, while X is kept.
  EXPECT_EQ(key, (ScanRow{"KEY16", "", "16", "", "31524X"}));
  EXPECT_EQ(LibraryKeyRow({"ex1_Ver2.doc"}).name, "KEY");

  EXPECT_EQ(LibraryAnswerTextName("ex1_Fall_Ver1.doc"), "ex1_Fall_Report4.txt");
  EXPECT_EQ(LibraryAnswerTextName("ex1_Fall_Ver1.txt"), "");

  // Each single blank splits, so two blanks leave an empty field between them.
  EXPECT_EQ(SplitAtBlanks("4  7"), (std::vector<std::string>{"4", "", "7"}));
  EXPECT_EQ(NumberOf(" 3"), 3.0);
  EXPECT_EQ(NumberOf("2.5"), 2.5);
  // Words and empty text give nullopt rather than zero.
  EXPECT_EQ(NumberOf("three"), std::nullopt);
  EXPECT_EQ(NumberOf(""), std::nullopt);

  // The code is what follows the last colon, keeping its leading blank and dropping the trailing
  // M. Text with no colon comes back whole.
  EXPECT_EQ(QuestionCode("1. FIN-03: 3.10M"), " 3.10");
  EXPECT_EQ(QuestionCode("2. a:b:C12"), "C12");
  EXPECT_EQ(QuestionCode("no colon"), "no colon");
}

}  // namespace
}  // namespace course
