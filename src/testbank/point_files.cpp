#include "testbank/point_files.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/utf8.h"
#include "platform/windows1252.h"

namespace testbank {
namespace {

bool Holds(const std::string& text, std::string_view lower_word) {
  return platform::ToLower(text).find(lower_word) != std::string::npos;
}

// A part record's text: the heading, ":", first, ":", last; the heading gives way so that the
// numbers, which the selection windows read, always fit the 83 bytes.
std::string PartText(const std::string& heading, const std::string& numbers) {
  return std::string(platform::Utf8Prefix(heading, kPointTextSize - numbers.size())) + numbers;
}

// The last record number a reader reaches: record numbers are 16-bit.
constexpr long kLastRecord = INT16_MAX;

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string QuestionPointFile(const std::string& title_code) {
  return title_code + "QPoint.txt";
}
std::string PartPointFile(const std::string& title_code) {
  return title_code + "PPoint.txt";
}
std::string UserQuestionPointFile(const std::string& title_code) {
  return title_code + "TQPoint.txt";
}
std::string UserPartPointFile(const std::string& title_code) {
  return title_code + "TPPoint.txt";
}

std::string PointRecord(std::string_view text) {
  std::string record(kPointRecordSize, '\0');
  record[0] = static_cast<char>(kPointTextSize & 0xff);
  record[1] = static_cast<char>(kPointTextSize >> 8);
  const std::string_view cut = platform::Utf8Prefix(text, kPointTextSize);
  record.replace(2, kPointTextSize,
                 std::string(cut) + std::string(kPointTextSize - cut.size(), ' '));
  return record;
}

// The two files of one kind, their records (record 1, the count, is written at the end), the
// question count and the part still waiting for its last question number.
struct mkPFile::Kind {
  Kind(const std::string& question_path, const std::string& part_path)
      : question_file(question_path), part_file(part_path) {}

  platform::AtomicFile question_file;
  platform::AtomicFile part_file;
  std::vector<std::string> questions;
  std::vector<std::string> parts;
  // The pending part: its heading cut to 75 bytes and its first question number; none before the
  // first part heading.
  std::optional<std::pair<std::string, long>> pending;

  long QuestionCount() const { return static_cast<long>(questions.size()); }
  // The pending part's record with the current question count as its last number.
  void ClosePending() {
    std::string numbers = ":";
    if (pending) numbers += std::to_string(pending->second) + ":";
    numbers += std::to_string(QuestionCount());
    parts.push_back(PartText(pending ? pending->first : std::string(), numbers));
  }
  void Write() {
    ClosePending();
    part_file.Write(PointRecord(std::to_string(parts.size())));
    for (const std::string& text : parts) part_file.Write(PointRecord(text));
    question_file.Write(PointRecord(std::to_string(questions.size())));
    for (const std::string& text : questions) question_file.Write(PointRecord(text));
  }
};

mkPFile::mkPFile(const std::string& folder, const std::string& title_code, bool rebuild_regular)
    : folder_(folder), title_code_(title_code), rebuild_regular_(rebuild_regular) {
  user_ = std::make_unique<Kind>(platform::JoinPath(folder_, UserQuestionPointFile(title_code_)),
                                 platform::JoinPath(folder_, UserPartPointFile(title_code_)));
}

mkPFile::~mkPFile() = default;

void mkPFile::wFile(std::string inText) {
  if (Holds(inText, "end of document")) return;
  if (Holds(inText, "tq")) {
    wTQFile(inText);
    return;
  }
  if (!rebuild_regular_) return;
  if (!regular_) OpenQFiles();
  Handle(*regular_, inText, Holds(inText, "part "));
}

void mkPFile::wTQFile(const std::string& inText) {
  Handle(*user_, inText, Holds(inText, "part "));
}

void mkPFile::OpenQFiles() {
  regular_ = std::make_unique<Kind>(platform::JoinPath(folder_, QuestionPointFile(title_code_)),
                                    platform::JoinPath(folder_, PartPointFile(title_code_)));
}

void mkPFile::Handle(Kind& kind, const std::string& inText, bool part) {
  if (!part) {
    kind.questions.push_back(inText);
    return;
  }
  // A part without a question gives no record when no question came before it at all.
  if (kind.QuestionCount() != 0) kind.ClosePending();
  kind.pending.emplace(std::string(platform::Utf8Prefix(inText, kPointPartHeadingSize)),
                       kind.QuestionCount() + 1);
}

void mkPFile::Finish() {
  if (regular_) regular_->Write();
  user_->Write();
  if (regular_) {
    regular_->part_file.Commit();
    regular_->question_file.Commit();
  }
  user_->question_file.Commit();
  user_->part_file.Commit();
  regular_.reset();
  user_.reset();
}

PFile::File PFile::Read(const std::string& path) {
  File file;
  file.path = path;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    file.missing = true;
    return file;
  }
  try {
    file.bytes = platform::ReadWholeFile(path);
  } catch (const office::Error&) {
    file.unreadable = true;
  }
  return file;
}

std::string PFile::Record(const File& file, std::int16_t rec) {
  if (file.unreadable) {
    throw office::Error(office::err::kPermissionDenied, "Permission denied: " + file.path);
  }
  if (rec < 1) {
    throw office::Error(office::err::kInvalidCall, "Bad record number");
  }
  const std::size_t at = static_cast<std::size_t>(rec - 1) * kPointRecordSize;
  if (at + 2 > file.bytes.size()) return {};
  const auto length = static_cast<std::size_t>(static_cast<unsigned char>(file.bytes[at])) |
                      static_cast<std::size_t>(static_cast<unsigned char>(file.bytes[at + 1])) << 8;
  const std::size_t available = std::min(file.bytes.size() - at - 2, kPointRecordSize - 2);
  return platform::ToUtf8(std::string_view(file.bytes).substr(at + 2, std::min(length, available)));
}

std::int16_t PFile::Count(const File& file) {
  if (file.unreadable) return 0;
  const std::string text = Trimmed(Record(file, 1));
  int count = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (ec != std::errc() || end != text.data() + text.size() || count < 0 || count > INT16_MAX) {
    return 0;
  }
  return static_cast<std::int16_t>(count);
}

PFile::PFile(const std::string& folder, const std::string& title_code)
    : questions_(Read(platform::JoinPath(folder, QuestionPointFile(title_code)))),
      parts_(Read(platform::JoinPath(folder, PartPointFile(title_code)))),
      user_questions_(Read(platform::JoinPath(folder, UserQuestionPointFile(title_code)))),
      user_parts_(Read(platform::JoinPath(folder, UserPartPointFile(title_code)))),
      n_ques_(Count(questions_)),
      n_parts_(Count(parts_)),
      n_uparts_(Count(user_parts_)),
      n_tques_(Count(user_questions_)) {}

namespace {

std::string Entry(const std::string& text, std::int16_t rec) {
  return text + "--" + std::to_string(rec);
}

// A record's text as quoted in a message: the line breaks a heading kept left out, and the
// blanks at its end.
std::string OnOneLine(std::string text) {
  std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '\v'; });
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The whole number a field holds between blanks, within a record number's reach; nullopt for
// anything else.
std::optional<long> WholeNumber(const std::string& field) {
  const std::string text = Trimmed(field);
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0 ||
      value > kLastRecord) {
    return std::nullopt;
  }
  return value;
}

std::vector<std::string> SplitAtColons(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t colon = text.find(':'); colon != std::string::npos;
       colon = text.find(':', from)) {
    out.push_back(text.substr(from, colon - from));
    from = colon + 1;
  }
  out.push_back(text.substr(from));
  return out;
}

}  // namespace

std::string PFile::gPart(std::int16_t rec) const {
  const std::string text = Record(parts_, rec);
  return Entry(text.substr(0, text.find(':')), rec);
}

std::string PFile::gQues(std::int16_t rec) const {
  return Entry(Record(questions_, rec), rec);
}

std::vector<std::string> PFile::qRange(std::int16_t rec) const {
  return SplitAtColons(Record(parts_, rec));
}

std::string PFile::gUPart(std::int16_t rec) const {
  const std::string text = Record(user_parts_, rec);
  return Entry(text.substr(0, text.find(':')), rec);
}

std::string PFile::gTQues(std::int16_t rec) const {
  return Entry(Record(user_questions_, rec), rec);
}

std::vector<std::string> PFile::qURange(std::int16_t rec) const {
  return SplitAtColons(Record(user_parts_, rec));
}

long PFile::WholeRecords(const File& file) {
  const long records = static_cast<long>(file.bytes.size() / kPointRecordSize);
  return std::clamp(records - 1, 0L, static_cast<long>(kLastRecord) - 1);
}

std::optional<QuestionSpan> PFile::Span(const File& parts, std::int16_t rec, const File& questions,
                                        std::int16_t count) {
  const std::vector<std::string> fields = SplitAtColons(Record(parts, rec));
  if (fields.size() < 3) return QuestionSpan{1, 0};
  const std::optional<long> first = WholeNumber(fields[fields.size() - 2]);
  const std::optional<long> last = WholeNumber(fields[fields.size() - 1]);
  // Question k is record k + 1, so a record number reaches question kLastRecord - 1 at most.
  const long held = std::min<long>(count, WholeRecords(questions));
  if (!first || !last || *first < 1 || *last < *first - 1 || *last > held) return std::nullopt;
  return QuestionSpan{static_cast<std::int16_t>(*first + 1), static_cast<std::int16_t>(*last + 1)};
}

std::optional<QuestionSpan> PFile::PartQuestions(std::int16_t rec) const {
  return Span(parts_, rec, questions_, n_ques_);
}

std::optional<QuestionSpan> PFile::UserPartQuestions(std::int16_t rec) const {
  return Span(user_parts_, rec, user_questions_, n_tques_);
}

void PFile::ListPartsOf(const File& parts, std::int16_t count, const File& questions,
                        std::int16_t questions_count, PartList& list) {
  // Without its question file no part can be checked or shown; the missing file is named instead.
  if (questions.missing) return;
  const std::string name = std::filesystem::path(parts.path).filename().string();
  const long whole = WholeRecords(parts);
  if (count > whole) {
    list.damaged.push_back(
        {name, 1, OnOneLine(Record(parts, 1)),
         "it counts " + std::to_string(count) + " parts, the file holds " + std::to_string(whole)});
  }
  const long listed = std::min<long>(count, whole);
  for (long rec = 2; rec <= listed + 1; ++rec) {
    const auto record = static_cast<std::int16_t>(rec);
    if (Span(parts, record, questions, questions_count)) {
      const std::string text = Record(parts, record);
      list.entries.push_back(Entry(text.substr(0, text.find(':')), record));
    } else {
      list.damaged.push_back({name, record, OnOneLine(Record(parts, record)),
                              "its question numbers are not those of questions in the file"});
    }
  }
}

PartList PFile::ListParts() const {
  PartList list;
  ListPartsOf(user_parts_, n_uparts_, user_questions_, n_tques_, list);
  ListPartsOf(parts_, n_parts_, questions_, n_ques_, list);
  const File* files[] = {&user_questions_, &user_parts_, &questions_, &parts_};
  if (std::ranges::any_of(files, [](const File* file) { return !file->missing; })) {
    for (const File* file : files) {
      if (file->missing) {
        list.missing.push_back(std::filesystem::path(file->path).filename().string());
      }
    }
  }
  return list;
}

std::optional<PointFilesMessage> PointFilesTrouble(const PartList& list) {
  if (list.missing.empty() && list.damaged.empty()) return std::nullopt;
  std::string text;
  if (!list.missing.empty()) {
    text = list.missing.size() == 1 ? "The point file " : "The point files ";
    for (std::size_t i = 0; i < list.missing.size(); ++i) {
      text += (i == 0 ? "" : i + 1 == list.missing.size() ? " and " : ", ") + list.missing[i];
    }
    text += list.missing.size() == 1 ? " is" : " are";
    text += " missing from the testbank folder; the parts of the title listed are incomplete.";
  }
  if (!list.damaged.empty()) {
    if (!text.empty()) text += "\r\n\r\n";
    text += "The point files of this title are damaged; the parts they hold whole are listed.";
    for (const DamagedRecord& record : list.damaged) {
      text += "\r\n\r\n" + record.file + ", record " + std::to_string(record.record) + ": \"" +
              record.text + "\" (" + record.why + ")";
    }
  }
  text +=
      "\r\n\r\nClick on Maintenance, then \"Add new questions to catalog lists\" with "
      "\"Update all files\", to make the point files anew.";
  return PointFilesMessage{list.missing.empty() ? "Damaged point files" : "Missing point files",
                           text};
}

}  // namespace testbank
