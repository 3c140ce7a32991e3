// The point files: headings in, fixed-length records out, and the records read back as the
// selection windows read them.
#include "testbank/point_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/error.h"
#include "support/error_number.h"
#include "support/temp_dir.h"

namespace testbank {
namespace {

using corvane::testing::ErrorNumberOf;
using corvane::testing::TempDir;
using Texts = std::vector<std::string>;

// The title code for every file name here: PartPointFile(kCode) and the like.
constexpr const char* kCode = "AB";

// The texts of a point file's records, padding taken off.
Texts RecordTexts(const std::string& path) {
  const std::string bytes = TempDir::ReadFile(path);
  // A point file is whole records only.
  EXPECT_EQ(bytes.size() % kPointRecordSize, 0u) << path;
  Texts out;
  for (std::size_t at = 0; at + kPointRecordSize <= bytes.size(); at += kPointRecordSize) {
    // The text starts after the record's two leading bytes and runs kPointTextSize bytes.
    std::string text = bytes.substr(at + 2, kPointTextSize);
    // An all-space text becomes "": find_last_not_of gives npos, and npos + 1 is 0.
    text.erase(text.find_last_not_of(' ') + 1);
    out.push_back(text);
  }
  return out;
}

struct Files {
  Texts parts, questions, user_parts, user_questions;
};

// A missing file reads as no records, so a case can expect {} for a file the run did not write.
Files ReadAll(const TempDir& dir) {
  auto read = [&](const std::string& name) {
    const std::string path = dir.File(name);
    return std::filesystem::exists(path) ? RecordTexts(path) : Texts{};
  };
  return {read(PartPointFile(kCode)), read(QuestionPointFile(kCode)),
          read(UserPartPointFile(kCode)), read(UserQuestionPointFile(kCode))};
}

// Feeds the headings to mkPFile in order and finishes it; rebuild_regular false keeps the regular
// files as they were.
void Rebuild(const TempDir& dir, const Texts& headings, bool rebuild_regular = true) {
  mkPFile writer(dir.Path(), kCode, rebuild_regular);
  for (const std::string& heading : headings) writer.wFile(heading);
  writer.Finish();
}

std::string Repeat(char c, std::size_t n) {
  return std::string(n, c);
}

// ManyQuestions(2) gives "AB1 question" and "AB2 question".
Texts ManyQuestions(int n) {
  Texts out;
  for (int i = 1; i <= n; ++i) out.push_back("AB" + std::to_string(i) + " question");
  return out;
}

Texts Joined(Texts a, const Texts& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct RunCase {
  const char* name;
  Texts headings;
  Files expected;
};

TEST(PointFiles, HeadingRunsGiveTheseRecords) {
  const std::string e_acute = "\xC3\xA9";
  const Texts over_long_run =
      Joined(Joined({"Part AA First"}, ManyQuestions(999)), {"Part AB " + Repeat('x', 80), "AB1"});
  // Each file's first record is its count. A part record is heading:first:last in question
  // numbers, and an empty part has last one below first ("Part AC Stocks:2:1"). Part text is cut
  // to 75 bytes and question text to 83, dropping a two-byte character whole rather than splitting
  // it: "Part AB " + 66 p is 74 bytes, and é would make 76. In the last case ":1000:1000" cuts the
  // heading to 73 bytes, so the record text is 83.
  const RunCase cases[] = {
      {"two parts",
       {"Part AB Bonds", "AB01 Price", "AB02 Yield", "Part AC Stocks", "AC01 Value",
        "END OF DOCUMENT"},
       {{"2", "Part AB Bonds:1:2", "Part AC Stocks:3:3"},
        {"3", "AB01 Price", "AB02 Yield", "AC01 Value"},
        {"1", ":0"},
        {"0"}}},
      {"two part headings in a row after questions",
       {"Part AB Bonds", "AB01 Price", "Part AC Stocks", "Part AD Funds", "AD01 Fee"},
       {{"3", "Part AB Bonds:1:1", "Part AC Stocks:2:1", "Part AD Funds:2:2"},
        {"2", "AB01 Price", "AD01 Fee"},
        {"1", ":0"},
        {"0"}}},
      {"two part headings before the first question",
       {"Part AB Bonds", "Part AC Stocks", "AC01 Value"},
       {{"1", "Part AC Stocks:1:1"}, {"1", "AC01 Value"}, {"1", ":0"}, {"0"}}},
      {"the word part in lower case",
       {"Part AB Bonds", "AB01 Price", "Review of the part before", "AB02 Yield"},
       {{"2", "Part AB Bonds:1:1", "Review of the part before:2:2"},
        {"2", "AB01 Price", "AB02 Yield"},
        {"1", ":0"},
        {"0"}}},
      {"user headings",
       {"Part TQ User questions", "TQ01 Mine", "Note on tqs", "End of Document"},
       {{}, {}, {"1", "Part TQ User questions:1:2"}, {"2", "TQ01 Mine", "Note on tqs"}}},
      {"83 and 75 byte cuts",
       {"Part AB " + Repeat('p', 80), "AB01 " + Repeat('q', 90)},
       {{"1", "Part AB " + Repeat('p', 67) + ":1:1"},
        {"1", "AB01 " + Repeat('q', 78)},
        {"1", ":0"},
        {"0"}}},
      {"a two-byte character at the cut",
       {"Part AB " + Repeat('p', 66) + e_acute, "AB01 " + Repeat('q', 77) + e_acute},
       {{"1", "Part AB " + Repeat('p', 66) + ":1:1"},
        {"1", "AB01 " + Repeat('q', 77)},
        {"1", ":0"},
        {"0"}}},
      {"a heading with a colon",
       {"Part AB: Bonds", "AB01 Price"},
       {{"1", "Part AB: Bonds:1:1"}, {"1", "AB01 Price"}, {"1", ":0"}, {"0"}}},
      {"a question before any part",
       {"AB01 Price", "Part AC Stocks", "AC01 Value"},
       {{"2", ":1", "Part AC Stocks:2:2"}, {"2", "AB01 Price", "AC01 Value"}, {"1", ":0"}, {"0"}}},
      {"an over-long part record shortens its heading",
       over_long_run,
       {{"2", "Part AA First:1:999", "Part AB " + Repeat('x', 65) + ":1000:1000"},
        Joined(Joined({"1000"}, ManyQuestions(999)), {"AB1"}),
        {"1", ":0"},
        {"0"}}},
  };
  for (const RunCase& c : cases) {
    TempDir dir;
    Rebuild(dir, c.headings);
    const Files files = ReadAll(dir);
    EXPECT_EQ(files.parts, c.expected.parts) << c.name;
    EXPECT_EQ(files.questions, c.expected.questions) << c.name;
    EXPECT_EQ(files.user_parts, c.expected.user_parts) << c.name;
    EXPECT_EQ(files.user_questions, c.expected.user_questions) << c.name;
  }
}

// After the two leading bytes, the text is padded with spaces to kPointTextSize and the record
// ends in 81 zero bytes; the count record "1" is padded the same way.
TEST(PointFiles, RecordsHaveTheirLengthTextPaddingAndZeroFiller) {
  TempDir dir;
  Rebuild(dir, {"Part AB Bonds", "AB01 Price \xC3\xA9t\xC3\xA9"});
  const std::string bytes = TempDir::ReadFile(dir.File(QuestionPointFile(kCode)));
  ASSERT_EQ(bytes.size(), 2 * kPointRecordSize);
  const std::string second = bytes.substr(kPointRecordSize);
  EXPECT_EQ(second.substr(0, 2), std::string("\x53\x00", 2));
  const std::string text = "AB01 Price \xC3\xA9t\xC3\xA9";
  EXPECT_EQ(second.substr(2, kPointTextSize), text + Repeat(' ', kPointTextSize - text.size()));
  EXPECT_EQ(second.substr(2 + kPointTextSize), Repeat('\0', 81));
  EXPECT_EQ(bytes.substr(2, kPointTextSize), "1" + Repeat(' ', kPointTextSize - 1));
}

TEST(PointFiles, ReaderGivesPartEntriesRangesAndQuestionEntries) {
  TempDir dir;
  Rebuild(dir, {"Part TQ User questions", "TQ01 Mine", "Part AB Bonds", "AB01 Price", "AB02 Yield",
                "Part AC: Stocks", "AC01 Value"});
  const PFile points(dir.Path(), kCode);
  EXPECT_EQ(points.nParts(), 2);
  EXPECT_EQ(points.nQues(), 3);
  EXPECT_EQ(points.nUParts(), 1);
  EXPECT_EQ(points.nTQues(), 1);
  // gPart gives the heading and "--" with the record number.
  EXPECT_EQ(points.gPart(2), "Part AB Bonds--2");
  // qRange splits the record text at colons, padding kept: "Part AB Bonds:1:2" is 17 bytes, so 66
  // spaces follow the 2.
  EXPECT_EQ(points.qRange(2), (Texts{"Part AB Bonds", "1", "2" + Repeat(' ', 66)}));
  // "AB02 Yield" is 10 bytes, padded with 73 spaces, then "--3".
  EXPECT_EQ(points.gQues(3), "AB02 Yield" + Repeat(' ', 73) + "--3");
  // A colon in the heading ends the entry there and shifts the range's elements.
  EXPECT_EQ(points.gPart(3), "Part AC--3");
  EXPECT_EQ(points.qRange(3), (Texts{"Part AC", " Stocks", "3", "3" + Repeat(' ', 64)}));
  EXPECT_EQ(points.gUPart(2), "Part TQ User questions--2");
  EXPECT_EQ(points.qURange(2)[1], "1");
  EXPECT_EQ(points.gTQues(2).substr(0, 9), "TQ01 Mine");
}

TEST(PointFiles, ReaderTakesRecordsMadeOnWindowsAndMissingFilesAsEmpty) {
  TempDir dir;
  const std::string windows = "Part AB \xE9tudes:1:1";  // Windows-1252 e acute
  // PointRecord builds the record that the writer makes from the text, so the file is made without
  // a rebuild.
  dir.WriteFile(PartPointFile(kCode), PointRecord("1") + PointRecord(windows));
  const PFile points(dir.Path(), kCode);
  EXPECT_EQ(points.nParts(), 1);
  EXPECT_EQ(points.gPart(2), "Part AB \xC3\xA9tudes--2");
  EXPECT_EQ(points.nQues(), 0);
  EXPECT_EQ(points.nUParts(), 0);
  // With no question file, gQues gives an empty text and the record number.
  EXPECT_EQ(points.gQues(2), "--2");
}

// Records read with their numbers checked: a part list of the whole records, the damaged ones
// named by file and record, and each listed part's questions within the question file.
TEST(PointFiles, DamagedRecordsAreLeftOutOfThePartListAndNamed) {
  struct Case {
    const char* name;
    Texts parts;  // the regular part file's records, the count first
    Texts entries;
    std::vector<std::pair<int, std::string>> damaged;  // record and text
  };
  // "count past the records" is damaged yet its one part is still listed. "questions the file
  // lacks" checks the three questions written below: first 0, last 4 past 3, and last 1 more than
  // one below first 3.
  const Case cases[] = {
      {"whole",
       {"2", "Part AB Bonds:1:2", "Part AC Empty:3:2"},
       {"Part AB Bonds--2", "Part AC Empty--3"},
       {}},
      {"count past the records",
       {"32767", "Part AB Bonds:1:2"},
       {"Part AB Bonds--2"},
       {{1, "32767"}}},
      {"numbers past any record",
       {"2", "Part AB:1:99999999999", "Part AC Stocks:2:3"},
       {"Part AC Stocks--3"},
       {{2, "Part AB:1:99999999999"}}},
      {"numbers that are none",
       {"3", "Part AB:x:2", "Part AC:1:", "Part AD:-1:2"},
       {},
       {{2, "Part AB:x:2"}, {3, "Part AC:1:"}, {4, "Part AD:-1:2"}}},
      {"a heading's line break kept",
       {"1", "Part AB Bonds\r\n:1:x"},
       {},
       {{2, "Part AB Bonds:1:x"}}},
      {"questions the file lacks",
       {"3", "Part AB:0:1", "Part AC:2:4", "Part AD:3:1"},
       {},
       {{2, "Part AB:0:1"}, {3, "Part AC:2:4"}, {4, "Part AD:3:1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string parts;
    for (const std::string& text : c.parts) parts += PointRecord(text);
    dir.WriteFile(PartPointFile(kCode), parts);
    // Three questions, so every part range is checked against records 2 to 4.
    dir.WriteFile(QuestionPointFile(kCode), PointRecord("3") + PointRecord("AB01") +
                                                PointRecord("AB02") + PointRecord("AC01"));
    const PFile points(dir.Path(), kCode);
    const PartList list = points.ListParts();
    EXPECT_EQ(list.entries, c.entries);
    ASSERT_EQ(list.damaged.size(), c.damaged.size());
    for (std::size_t i = 0; i < c.damaged.size(); ++i) {
      EXPECT_EQ(list.damaged[i].file, PartPointFile(kCode));
      EXPECT_EQ(list.damaged[i].record, c.damaged[i].first);
      EXPECT_EQ(list.damaged[i].text, c.damaged[i].second);
      // The trouble text names the file and record and quotes the text.
      EXPECT_NE(PointFilesTrouble(list)->text.find(PartPointFile(kCode) + ", record " +
                                                   std::to_string(c.damaged[i].first) + ": \"" +
                                                   c.damaged[i].second + "\""),
                std::string::npos);
    }
  }
  TempDir dir;
  Rebuild(dir, {"Part AB Bonds", "AB01 Price", "AB02 Yield", "Part AC Empty", "Part AD Stocks",
                "AD01 Value", "Part TQ Mine"});
  const PFile points(dir.Path(), kCode);
  EXPECT_TRUE(points.ListParts().damaged.empty());
  // {-1, -1} stands for no span.
  const auto span = [](std::optional<QuestionSpan> s) {
    return s ? std::pair<int, int>{s->first, s->last} : std::pair<int, int>{-1, -1};
  };
  // Spans are in question-file records, where the count takes record 1: Part AB's questions 1 and
  // 2 are records 2 and 3.
  EXPECT_EQ(span(points.PartQuestions(2)), (std::pair<int, int>{2, 3}));
  // Part AC has no questions: first 4 past last 3.
  EXPECT_EQ(span(points.PartQuestions(3)), (std::pair<int, int>{4, 3}));
  EXPECT_EQ(span(points.PartQuestions(4)), (std::pair<int, int>{4, 4}));
  // The user part without questions; a record past the file holds no fields at all.
  EXPECT_EQ(span(points.UserPartQuestions(2)), (std::pair<int, int>{2, 1}));
  EXPECT_EQ(span(points.PartQuestions(9)), (std::pair<int, int>{1, 0}));
}

// A point file gone while the others are there is named, with the job that makes it anew, in
// place of blaming the records that lean on it.
TEST(PointFiles, AMissingFileIsNamedAndItsPartsLeftOut) {
  // With a question or part file gone, only the user part is listed; with both user files gone,
  // only the regular one.
  const struct {
    std::vector<std::string> removed;
    Texts entries;
    std::string prompt;
  } cases[] = {
      {{QuestionPointFile(kCode)},
       {"Part TQ Mine--2"},
       "The point file ABQPoint.txt is missing from the testbank folder"},
      {{PartPointFile(kCode)},
       {"Part TQ Mine--2"},
       "The point file ABPPoint.txt is missing from the testbank folder"},
      {{UserQuestionPointFile(kCode), UserPartPointFile(kCode)},
       {"Part AB Bonds--2"},
       "The point files ABTQPoint.txt and ABTPPoint.txt are missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt);
    TempDir dir;
    Rebuild(dir, {"Part AB Bonds", "AB01 Price", "Part TQ Mine", "TQ01 Q"});
    for (const std::string& file : c.removed) std::filesystem::remove(dir.File(file));
    const PartList list = PFile(dir.Path(), kCode).ListParts();
    EXPECT_EQ(list.entries, c.entries);
    EXPECT_TRUE(list.damaged.empty());
    EXPECT_EQ(list.missing, c.removed);
    const auto message = PointFilesTrouble(list);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->title, "Missing point files");
    EXPECT_TRUE(message->text.starts_with(c.prompt)) << message->text;
    EXPECT_NE(message->text.find("\"Add new questions to catalog lists\""), std::string::npos);
  }
  // A folder with no point files at all is no trouble.
  TempDir none;
  EXPECT_FALSE(PointFilesTrouble(PFile(none.Path(), kCode).ListParts()).has_value());
}

TEST(PointFiles, ARebuildThatDoesNotFinishLeavesTheFilesAsTheyWere) {
  TempDir dir;
  Rebuild(dir, {"Part AB Bonds", "AB01 Price", "Part TQ Mine", "TQ01 Q"});
  const Files before = ReadAll(dir);
  {
    // The writer is destroyed without Finish.
    mkPFile writer(dir.Path(), kCode);
    writer.wFile("Part AC Stocks");
    writer.wFile("AC01 Value");
  }
  // Only the four point files remain: nothing the unfinished writer made is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 4);
  const Files after = ReadAll(dir);
  EXPECT_EQ(after.parts, before.parts);
  EXPECT_EQ(after.questions, before.questions);
  EXPECT_EQ(after.user_parts, before.user_parts);
  EXPECT_EQ(after.user_questions, before.user_questions);
}

TEST(PointFiles, AUserQuestionsRunLeavesTheRegularFilesByteForByte) {
  TempDir dir;
  Rebuild(dir, {"Part AB Bonds", "AB01 Price"});
  const std::string parts = TempDir::ReadFile(dir.File(PartPointFile(kCode)));
  const std::string questions = TempDir::ReadFile(dir.File(QuestionPointFile(kCode)));
  // Only TQ01 Q becomes a user question; the heading without TQ and Part ZZ Other do not.
  Rebuild(dir, {"Part TQ Mine", "TQ01 Q", "A heading without the user code", "Part ZZ Other"},
          false);
  EXPECT_EQ(TempDir::ReadFile(dir.File(PartPointFile(kCode))), parts);
  EXPECT_EQ(TempDir::ReadFile(dir.File(QuestionPointFile(kCode))), questions);
  EXPECT_EQ(ReadAll(dir).user_questions, (Texts{"1", "TQ01 Q"}));
}

TEST(PointFiles, AMissingFolderRefusesTheWriter) {
  TempDir dir;
  // The writer fails when it is built, before any heading is written.
  EXPECT_EQ(ErrorNumberOf([&] { mkPFile writer(dir.File("gone"), kCode); }),
            office::err::kFolderNotWritable);
}

}  // namespace
}  // namespace testbank
