// The point files of a testbank title: its index of parts and questions, which the selection
// windows read instead of opening the testbank documents. Four files in the testbank folder, named
// by the title code and "QPoint.txt", "PPoint.txt" (the regular documents' questions and parts),
// "TQPoint.txt" and "TPPoint.txt" (the user questions'). Each is a file of 166-byte records:
// bytes 0-1 the text's length, 83, as unsigned 16-bit little-endian; bytes 2-84 the text, UTF-8,
// padded with blanks; bytes 85-165 zeros. Record 1 holds the count of the records that follow;
// a question record holds the first 83 bytes of its heading, a part record the first 75 bytes of
// its heading, ":", the numbers of its first and last question with ":" between them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testbank {

inline constexpr std::size_t kPointRecordSize = 166;
inline constexpr std::size_t kPointTextSize = 83;
// The bytes of a part heading a part record keeps before its numbers.
inline constexpr std::size_t kPointPartHeadingSize = 75;

// The file names of the four point files of a title code.
std::string QuestionPointFile(const std::string& title_code);      // "<code>QPoint.txt"
std::string PartPointFile(const std::string& title_code);          // "<code>PPoint.txt"
std::string UserQuestionPointFile(const std::string& title_code);  // "<code>TQPoint.txt"
std::string UserPartPointFile(const std::string& title_code);      // "<code>TPPoint.txt"

// One record as written: the text cut to 83 bytes without halving a character, padded with
// blanks, between its length and the zero filler.
std::string PointRecord(std::string_view text);

// The writer: a rebuild of the point files from the headings of the testbank documents, one
// heading at a time in the order the catalog update reads them. The new files are written beside
// the old ones and replace them only when Finish is called, so a rebuild that stops part-way (an
// error, a writer dropped without Finish) leaves the point files as they were.
class mkPFile {
 public:
  // Starts a rebuild of the point files of title_code in folder: the two user files always, the
  // two regular files from the first regular heading on. With rebuild_regular false (the user
  // questions alone are catalogued) regular headings are passed over, and the regular files stay
  // as they are whatever the headings hold. Throws office::Error 5156 when the new user files
  // cannot be created (a folder that does not exist or cannot be written).
  mkPFile(const std::string& folder, const std::string& title_code, bool rebuild_regular = true);
  ~mkPFile();
  mkPFile(const mkPFile&) = delete;
  mkPFile& operator=(const mkPFile&) = delete;

  // Takes one heading: a heading holding "END OF DOCUMENT" is passed over; one holding "TQ" is a
  // user heading; any other a regular one; a heading holding "Part " (all ignoring case) is a part
  // heading, any other a question heading. Throws office::Error 5156 when the regular files
  // cannot be created.
  void wFile(std::string inText);

  // Ends the rebuild: writes the pending part records and the counts and puts the new files in
  // place of the old ones. Throws office::Error 5156 when a file cannot be written; the files not
  // yet put in place are then as they were.
  void Finish();

 private:
  struct Kind;  // the files, counts and pending part of one kind (regular or user)

  // The user-question branch of wFile.
  void wTQFile(const std::string& inText);
  // Opens the two regular files on the first regular heading.
  void OpenQFiles();
  static void Handle(Kind& kind, const std::string& inText, bool part);

  std::string folder_;
  std::string title_code_;
  bool rebuild_regular_;
  std::unique_ptr<Kind> regular_;  // null until the first regular heading
  std::unique_ptr<Kind> user_;
};

// The question records a part lists: first to last (none when last is first less one).
struct QuestionSpan {
  std::int16_t first = 0;
  std::int16_t last = 0;
};

// A record of a point file that does not hold what it should.
struct DamagedRecord {
  std::string file;  // the point file's name
  int record = 0;    // from 1
  std::string text;  // what it holds, the blanks at its end left out
  std::string why;
};

// The part list of the selection window, from records that are whole, and the records that are
// not.
struct PartList {
  std::vector<std::string> entries;  // the user parts first, then the regular parts
  std::vector<DamagedRecord> damaged;
  // The point files missing while others of the title are there, in the order user question,
  // user part, question, part file.
  std::vector<std::string> missing;
};

// What the teacher is told of point files that are missing or damaged.
struct PointFilesMessage {
  std::string title;
  std::string text;
};

// The message naming the missing point files and the damaged records (each quoted on one line),
// with the maintenance job that makes the files anew; nullopt when nothing is missing or damaged.
std::optional<PointFilesMessage> PointFilesTrouble(const PartList& list);

// The reader: the four point files as they are on disk when it is created. A record is read as
// UTF-8, or as Windows-1252 where its bytes are not valid UTF-8 (files made on Windows).
class PFile {
 public:
  // Reads the four files of title_code in folder. A file that is missing reads as empty; a count
  // that cannot be read is 0. Never throws.
  PFile(const std::string& folder, const std::string& title_code);

  // The entry of part record rec in the part list: the heading up to its first ":", then "--" and
  // rec. Throws office::Error 70 when the file exists but could not be read.
  std::string gPart(std::int16_t rec) const;
  // The whole 83-byte text of question record rec, padding included, then "--" and rec.
  std::string gQues(std::int16_t rec) const;
  // Part record rec split at every ":": the heading, the first question's number, the last one's
  // followed by the padding.
  std::vector<std::string> qRange(std::int16_t rec) const;
  // The same on the user part file and the user question file.
  std::string gUPart(std::int16_t rec) const;
  std::string gTQues(std::int16_t rec) const;
  std::vector<std::string> qURange(std::int16_t rec) const;

  // The counts of record 1 of the regular question, regular part, user part and user question
  // files.
  std::int16_t nQues() const { return n_ques_; }
  std::int16_t nParts() const { return n_parts_; }
  std::int16_t nUParts() const { return n_uparts_; }
  std::int16_t nTQues() const { return n_tques_; }

  // The question records (from 2) of regular part record rec: its first number plus 1 to its last
  // plus 1, the numbers being the record's last two ":"-fields. An empty span for a record of
  // fewer than three fields. nullopt when the record is damaged: a number that is not a whole
  // number, a first number below 1, a last one below the first less one, or a last one past the
  // questions that the question file counts and holds whole.
  std::optional<QuestionSpan> PartQuestions(std::int16_t rec) const;
  // The same on the user part file and the user question file.
  std::optional<QuestionSpan> UserPartQuestions(std::int16_t rec) const;

  // The entries of the part list: gUPart of the user part records, then gPart of the regular ones,
  // each file read up to its count and no further than the records it holds whole. A part record
  // with damaged numbers is left out, and it and a count past the records are reported. A missing
  // file is reported when another of the four is there; the parts of a missing question file are
  // left out without being reported one by one. Throws office::Error 70 when a file exists but
  // could not be read.
  PartList ListParts() const;

 private:
  // The bytes of one file, or why they could not be read.
  struct File {
    std::string path;
    std::string bytes;
    bool missing = false;
    bool unreadable = false;
  };
  static File Read(const std::string& path);
  // The text of record rec (from 1), of the length its first two bytes give; "" past the end.
  static std::string Record(const File& file, std::int16_t rec);
  static std::int16_t Count(const File& file);
  // The records after record 1 that the file holds whole, no more than a record number reaches.
  static long WholeRecords(const File& file);
  // The span of a part record of `parts` over the questions of `questions` counted `count`.
  static std::optional<QuestionSpan> Span(const File& parts, std::int16_t rec,
                                          const File& questions, std::int16_t count);
  // The entries of one part file, read up to its count; damaged records are added to `list`.
  static void ListPartsOf(const File& parts, std::int16_t count, const File& questions,
                          std::int16_t questions_count, PartList& list);

  File questions_, parts_, user_questions_, user_parts_;
  std::int16_t n_ques_ = 0, n_parts_ = 0, n_uparts_ = 0, n_tques_ = 0;
};

}  // namespace testbank
