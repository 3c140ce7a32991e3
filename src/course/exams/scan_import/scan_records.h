// The test center's scan file and the exam library's keys as the scan-sheet import reads them:
// one record a line at fixed character columns, the version rule for sheets that give none, the
// key rows of the roster's exam-key records, the exam parameters and the question codes of the
// library's answer text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace course {

// The five values one record gives an analyzer row.
struct ScanRow {
  std::string name;         // columns 1-14, blanks kept
  std::string number;       // columns 21-28
  std::string version;      // see ReadScanRecord
  std::string screen_name;  // columns 15-20 and 35-36
  std::string answers;      // Q characters from column 46
  bool operator==(const ScanRow&) const = default;
};

// How a record's version is read.
enum class VersionColumns {
  kStudent,  // column 37
  kKey,      // columns 37-38: the two versions the key scores
  kSixKeys,  // column 38, for every sheet of a six-key exam
};

// The records of a scan file: its lines, each as UTF-8 (a line that is not UTF-8 is read as
// Windows-1252), less the blank ones (empty or blanks only, such as a final line end doubled),
// which are no sheets. Throws office::Error 53 when the file cannot be read.
std::vector<std::string> ReadScanLines(const std::string& path);

// One record cut at its character columns. A line that ends before a field gives the part of the
// field that exists, possibly empty.
ScanRow ReadScanRecord(std::string_view line, VersionColumns version, int questions);

// The rule for sheets without a version: a version of exactly " " or "0" takes the previous
// record's version (the first record's: ""). Apply returns true when it replaced the version.
class VersionCarry {
 public:
  bool Apply(std::string& version);

 private:
  std::string previous_;
};

// A library key row from the fields of a version's exam-key record: name "KEY" + the version
// pair, version the pair, answers the key letters as digits (A to E are 1 to 5).
ScanRow LibraryKeyRow(const std::vector<std::string>& fields);

// The answer-text name of a library exam from the version-1 document name: "ex1_Fall_Ver1.doc"
// gives "ex1_Fall_Report4.txt"; empty when the name holds no ".doc" with four characters before
// it. (course::LibraryAnalyzerName names its analyzer.)
std::string LibraryAnswerTextName(std::string_view document);

// The exam parameters: field 4 of the version-1 record split at single blanks (empty parts kept).
std::vector<std::string> SplitAtBlanks(std::string_view text);

// The number a text reads as (blanks around it allowed), or none.
std::optional<double> NumberOf(std::string_view text);

// The question code of an answer-text line: the text after its last ":" once a final "M" is
// dropped.
std::string QuestionCode(std::string_view line);

}  // namespace course
