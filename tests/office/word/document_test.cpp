// Application, Documents and Document: naming, opening by content, saving, closing, errors.
#include "office/word/object_model/document.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

#include "office/word/docx_builder.h"
#include "office/word/files/docx_reader.h"
#include "office/word/files/docx_writer.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/bookmarks.h"
#include "office/word/object_model/font.h"
#include "office/word/object_model/page_setup.h"
#include "office/word/object_model/paragraph_format.h"
#include "office/word/object_model/range.h"
#include "office/word/object_model/style_objects.h"
#include "office/word/same_document.h"
#include "platform/error.h"
#include "support/bytes_read.h"
#include "support/hostile_paths.h"
#include "support/libreoffice.h"
#include "support/package_bytes.h"
#include "support/temp_dir.h"

namespace office::word {
namespace {

using corvane::testing::BytesReadSoFar;
using corvane::testing::HostilePath;
using corvane::testing::LayHostilePaths;
using corvane::testing::MakeDocx;
using corvane::testing::TempDir;

// Runs f and hands back the office::Error it throws, so a test can check the error number in one
// expression. Exceptions of any other type pass straight through to the test.
template <class F>
Error Failure(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    return e;
  }
  // The failure is non-fatal, so the test goes on. The Error(0, "") returned next then makes the
  // caller's check on Number() fail as well, rather than crash.
  ADD_FAILURE() << "no office::Error";
  return Error(0, "");
}

// Plays the user's answers to the save prompts. Each AskSaveChanges call records the document name
// it was asked about and takes the next queued answer, first in first out. A test must therefore
// queue one answer for every prompt it expects.
class ScriptedPrompts : public DocumentPrompts {
 public:
  std::vector<SaveAnswer> answers;
  std::vector<std::string> asked;
  // Given back unchanged by AskSavePath. An empty optional is the user giving no path, which makes
  // Save fail with kCommandFailed.
  std::optional<std::string> path;
  SaveAnswer AskSaveChanges(const std::string& name) override {
    asked.push_back(name);
    SaveAnswer a = answers.front();
    answers.erase(answers.begin());
    return a;
  }
  std::optional<std::string> AskSavePath(const std::string&) override { return path; }
};

// Each test gets a fresh temporary folder, application and prompt script. SetUp connects the
// prompts to the application before the test body runs, so any question the engine asks reaches
// the script.
class DocumentTest : public ::testing::Test {
 protected:
  TempDir dir;
  Application app;
  ScriptedPrompts prompts;
  void SetUp() override { app.SetPrompts(&prompts); }
};

// New documents are numbered in order of creation, and each Add makes the new one active. Item
// finds "document2" for "Document2", so lookup by name ignores case. An unknown name is
// kBadFileName.
TEST_F(DocumentTest, NewDocumentsAreNamedAndActivated) {
  Document a = app.Documents().Add();
  Document b = app.Documents().Add();
  EXPECT_EQ(a.Name(), "Document1");
  EXPECT_EQ(b.Name(), "Document2");
  EXPECT_EQ(b.Path(), "");
  EXPECT_TRUE(app.ActiveDocument() == b);
  a.Activate();
  EXPECT_TRUE(app.ActiveDocument() == a);
  EXPECT_TRUE(app.Documents().Item("document2") == b);
  EXPECT_EQ(app.Documents().Count(), 2);
  int n = 0;
  // Iterating the collection must visit each document once, so the count of named documents it
  // sees equals Count().
  for (const Document& d : app.Documents()) n += d.Name().empty() ? 0 : 1;
  EXPECT_EQ(n, 2);
  EXPECT_EQ(Failure([&] { app.Documents().Item("nope.doc"); }).Number(), err::kBadFileName);
}

TEST_F(DocumentTest, NoActiveDocumentWithoutDocuments) {
  EXPECT_EQ(Failure([&] { app.ActiveDocument(); }).Number(), err::kNoDocumentOpen);
}

// The saved bytes begin with "PK", the zip signature, even though the name ends in .doc. Opening a
// file that is already open returns the same document rather than a second copy.
TEST_F(DocumentTest, SaveAsWritesOoxmlWhateverTheNameSays) {
  Document doc = app.Documents().Add();
  doc.Content().InsertAfter("Hello");
  doc.SaveAs(dir.File("exam1.doc"));
  EXPECT_EQ(doc.Name(), "exam1.doc");
  EXPECT_EQ(doc.FullName(), dir.File("exam1.doc"));
  EXPECT_EQ(doc.Path(), dir.Path());
  EXPECT_TRUE(doc.Saved());
  EXPECT_EQ(TempDir::ReadFile(dir.File("exam1.doc")).substr(0, 2), "PK");
  doc.Close();
  Document again = app.Documents().Open(dir.File("exam1.doc"));
  // Document text ends with the final paragraph mark "\r", even after a single InsertAfter.
  EXPECT_EQ(again.Content().Text(), "Hello\r");
  EXPECT_TRUE(app.Documents().Item(dir.File("exam1.doc")) == again);
  EXPECT_TRUE(app.Documents().Open(dir.File("exam1.doc")) == again);  // already open: the same one
  EXPECT_EQ(app.Documents().Count(), 1);
}

// Saves that do not wait for the disk write what the others write, in every format and on close.
TEST_F(DocumentTest, UnsyncedSavesWriteTheSameBytes) {
  Document doc = app.Documents().Add();
  doc.Content().InsertAfter("Question 1\rA) 12.5");
  TempDir other;  // the same names there: a web page carries its file's name
  for (const int format : {save_format::kDocument, save_format::kRtf, save_format::kHtml}) {
    // The file names carry no extension, only the numeric format, so both folders hold identical
    // names for each format.
    const std::string synced = dir.File("exam" + std::to_string(format));
    const std::string unsynced = other.File("exam" + std::to_string(format));
    doc.SaveAs(synced, format);
    // Only the second save of each pair runs unsynced. Turning the option back on right away keeps
    // the next synced save a true reference.
    app.Options().SyncSaves(false);
    doc.SaveAs(unsynced, format);
    app.Options().SyncSaves(true);
    EXPECT_EQ(TempDir::ReadFile(unsynced), TempDir::ReadFile(synced)) << format;
  }
  // The second half checks a save made on close. closed.doc keeps the text before the edit. The
  // same " more" edit is then made twice: once saved synced under edited.doc, and once on a
  // reopened closed.doc that is closed unsynced. Both must yield the same bytes.
  doc.SaveAs(dir.File("closed.doc"));
  doc.Content().InsertAfter(" more");
  const std::string edited = dir.File("edited.doc");
  doc.SaveAs(edited);
  const std::string expected = TempDir::ReadFile(edited);
  doc.Close();
  Document again = app.Documents().Open(dir.File("closed.doc"));
  again.Content().InsertAfter(" more");
  app.Options().SyncSaves(false);
  again.Close(SaveOptions::kSaveChanges);
  EXPECT_EQ(TempDir::ReadFile(dir.File("closed.doc")), expected);
}

TEST_F(DocumentTest, OpeningAFileAgainShowsItAsItIsOnDiskNow) {
  const std::string path = dir.File("master.doc");
  Document doc = app.Documents().Add();
  doc.Content().InsertAfter("first");
  doc.SaveAs(path);
  doc.Close();
  // An unchanged file opened again: the edits of the last opening are not in it.
  Document edited = app.Documents().Open(path);
  edited.Content().InsertAfter(" edited");
  edited.Close(SaveOptions::kDoNotSaveChanges);
  Document again = app.Documents().Open(path);
  EXPECT_EQ(again.Content().Text(), "first\r");
  again.Close();
  // A file another program changed in between is read anew.
  Application other;
  Document changed = other.Documents().Open(path);
  changed.Content().InsertAfter(" and second");
  changed.Save();
  changed.Close();
  Document reread = app.Documents().Open(path);
  EXPECT_EQ(reread.Content().Text(), "first and second\r");
  reread.Close();
  // Other bytes of the same size, with the time set back (a coarse file-system clock): read anew.
  const auto body = [](char digit) {
    return std::string("<w:p><w:r><w:t>version ") + digit + "</w:t></w:r></w:p>";
  };
  const std::string one = corvane::testing::MakeDocx(body('1'));
  const std::string two = corvane::testing::MakeDocx(body('2'));
  ASSERT_EQ(one.size(), two.size());
  dir.WriteFile("master.doc", one);
  const auto time = std::filesystem::last_write_time(path);
  // Opening and closing once lets app know the file as version 1 before the bytes change under it.
  app.Documents().Open(path).Close();
  dir.WriteFile("master.doc", two);
  std::filesystem::last_write_time(path, time);
  EXPECT_EQ(app.Documents().Open(path).Content().Text(), "version 2\r");
}

// A document saved, closed and opened again is the document reading its file gives, whether the
// open read the file or took the model the save left.
TEST_F(DocumentTest, ASavedFileOpensAgainAsReadingItGives) {
  const std::string path = dir.File("FV01_5.doc");
  dir.WriteFile("FV01_5.doc",
                corvane::testing::MakeDocx(
                    "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Title: FV01</w:t></w:r></w:p>"
                    "<w:p><w:r><w:t>1. You deposit</w:t></w:r></w:p>",
                    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
                    "<w:name w:val=\"Normal\"/></w:style>"));
  // Each round appends a paragraph, adds a bookmark, closes with saving and reopens. Each time,
  // the reopened model must equal a fresh ReadDocx of the bytes on disk. Example: k = 0 marks
  // range 2..4 as B0, and k = 2 marks range 2..6 as B2.
  Document doc = app.Documents().Open(path);
  for (int k = 0; k < 3; ++k) {
    doc.Content().InsertAfter(" - alternate " + std::to_string(k) + "\r");
    doc.Bookmarks().Add("B" + std::to_string(k), doc.Range(2, 4 + k));
    doc.Close(SaveOptions::kSaveChanges);
    // The closed handle is replaced by the newly opened one, because a handle to a closed document
    // throws kObjectDeleted.
    doc = app.Documents().Open(path);
    SCOPED_TRACE(k);
    corvane::testing::ExpectSameDocument(doc.Data()->model, ReadDocx(TempDir::ReadFile(path)));
  }
  // After the save-close-open cycles, the application's own state still keeps a record for this
  // path.
  EXPECT_TRUE(app.State().known_files.contains(path));
}

TEST_F(DocumentTest, OpeningAMissingFileIs5174) {
  // The message must name the missing file, not only give the error number.
  const Error e = Failure([&] { app.Documents().Open(dir.File("missing.doc")); });
  EXPECT_EQ(e.Number(), office::err::kDocumentNotFound);
  EXPECT_NE(e.Description().find("missing.doc"), std::string::npos);
}

// What is no document file is refused with the open's own errors, naming it and what is wrong with
// it, before a byte of it is read: a FIFO would hold the open for good, a device or a huge file
// would fill the memory.
TEST_F(DocumentTest, WhatIsNoDocumentFileIsRefusedBeforeAByteOfItIsRead) {
  // Each HostilePath is a name under the folder that is not a readable document file. too_large
  // marks the entry that exists but is too big to take in.
  for (const HostilePath& p : LayHostilePaths(dir, ".docx")) {
    const std::uint64_t before = BytesReadSoFar();
    const Error e = Failure([&] { app.Documents().Open(p.path); });
    // BytesReadSoFar is a process-wide read counter. Under 4096 bytes read during the open means
    // the open refused the path before reading its contents.
    EXPECT_LT(BytesReadSoFar() - before, 4096u) << p.name;
    // A file that is too large counts as corrupt. Every other kind of entry is reported as not
    // found, yet the message still says what it really is.
    EXPECT_EQ(e.Number(), p.too_large ? err::kFileCorrupt : err::kDocumentNotFound) << p.name;
    EXPECT_NE(e.Description().find(p.path), std::string::npos) << p.name;
    // What exists is not said to be missing.
    EXPECT_NE(e.Description().find(p.too_large ? "is too large" : "is not a regular file"),
              std::string::npos)
        << e.Description();
  }
  // No refused open may leave a document behind in the collection.
  EXPECT_EQ(app.Documents().Count(), 0);
}

// An open reads the file once, whether it makes the model from the bytes or finds them to be
// those it read or saved last.
TEST_F(DocumentTest, OpeningReadsTheFileOnce) {
  // 2 << 20 is 2,097,152 bytes of pseudo-random data. Seed 1 builds the same package on every run.
  // The picture makes the file far larger than the 64 KiB of slack the read check allows.
  std::mt19937 random(1);
  std::string picture(std::size_t{2} << 20, '\0');
  for (char& c : picture) c = static_cast<char>(random());
  const std::string path = dir.WriteFile(
      "question.docx",
      corvane::testing::WithParts(MakeDocx("<w:p><w:r><w:t>1. A question</w:t></w:r></w:p>"),
                                  {{"word/media/picture.bin", picture}}));
  // The first open reads a file the application has never seen, and that document closes without
  // saving. The second open therefore meets bytes it read before. The second closes with saving,
  // so the third meets bytes the application wrote itself.
  for (const char* how : {"read", "known from the open before", "known from the save"}) {
    const std::uintmax_t size = std::filesystem::file_size(path);
    const std::uint64_t before = BytesReadSoFar();
    Document doc = app.Documents().Open(path);
    // At most the file size plus 65,536 bytes may be read. Reading the whole file twice would pass
    // this bound by about 2 MiB.
    EXPECT_LT(BytesReadSoFar() - before, size + (64u << 10)) << how;
    doc.Content().InsertAfter("?");
    doc.Close(std::string_view(how) == "read" ? SaveOptions::kDoNotSaveChanges
                                              : SaveOptions::kSaveChanges);
  }
}

TEST_F(DocumentTest, AFolderThatCannotBeWrittenIs5156AndTheOldFileStays) {
  Document doc = app.Documents().Add();
  // A folder path that does not exist gives the same error as one that cannot be written.
  EXPECT_EQ(Failure([&] { doc.SaveAs(dir.File("no/such/folder/x.doc")); }).Number(),
            office::err::kFolderNotWritable);
  const std::string target = dir.WriteFile("old.doc", "the old file");
  // A write that fails halfway (the file size limit) must leave the old file as it was.
  signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  // The limit applies to files this process writes. The package the save writes is bigger than 100
  // bytes, so its write fails partway through.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  const Error e = Failure([&] { doc.SaveAs(target); });
  // The old limit comes back before any check, so the rest of the test writes normally.
  setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(e.Number(), office::err::kFolderNotWritable);
  EXPECT_EQ(TempDir::ReadFile(target), "the old file");
  // Names containing ".~" are taken as the save's temporary files. None may be left in the folder
  // after the failure.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos)
        << "temporary file left";
  }
}

TEST_F(DocumentTest, SavingUnderARelativeNameWhenTheCurrentFolderIsGoneIs5156) {
  Document doc = app.Documents().Add();
  // The working folder is remembered so it can be restored after the test deletes it.
  const std::filesystem::path before = std::filesystem::current_path();
  const std::string gone = dir.File("gone");
  std::filesystem::create_directory(gone);
  std::filesystem::current_path(gone);
  // The folder is removed while it is still the working directory, so "x.doc" resolves against a
  // path that no longer exists.
  std::filesystem::remove(gone);
  const Error e = Failure([&] { doc.SaveAs("x.doc"); });
  // The working directory is restored before the check, so TempDir cleanup and later tests run
  // from a folder that exists.
  std::filesystem::current_path(before);
  EXPECT_EQ(e.Number(), office::err::kFolderNotWritable);
}

TEST_F(DocumentTest, SaveAsOntoAnotherOpenDocumentIsRefused) {
  Document exam = app.Documents().Add();
  exam.SaveAs(dir.File("exam.doc"));
  const std::string saved = TempDir::ReadFile(dir.File("exam.doc"));
  std::filesystem::create_symlink(dir.File("exam.doc"), dir.File("link.doc"));
  Document other = app.Documents().Add();
  other.Content().InsertAfter("other");
  for (const std::string& path :
       {dir.File("exam.doc"), dir.Path() + "/./exam.doc", dir.File("link.doc")}) {
    const Error e = Failure([&] { other.SaveAs(path); });
    EXPECT_EQ(e.Number(), err::kCommandFailed) << path;
    EXPECT_NE(e.Description().find("same name as an open document"), std::string::npos)
        << e.Description();
  }
  // After the refusals the target file is untouched, and the refused document keeps its name and
  // its unsaved state.
  EXPECT_EQ(TempDir::ReadFile(dir.File("exam.doc")), saved);
  EXPECT_EQ(other.Name(), "Document2");
  EXPECT_FALSE(other.Saved());
  // Saving a document again onto its own path is no clash.
  exam.SaveAs(dir.File("exam.doc"));  // its own path
  other.SaveAs(dir.File("other.doc"));
  EXPECT_EQ(other.FullName(), dir.File("other.doc"));
}

TEST_F(DocumentTest, ClosingAChangedDocumentAsks) {
  Document doc = app.Documents().Add();
  doc.SaveAs(dir.File("a.doc"));
  doc.Content().InsertAfter("change");
  EXPECT_FALSE(doc.Saved());
  // The first close gets Cancel, which throws kCommandFailed and keeps the document open. The
  // second close gets No, which closes it without saving.
  prompts.answers = {SaveAnswer::kCancel, SaveAnswer::kNo};
  EXPECT_EQ(Failure([&] { doc.Close(); }).Number(), err::kCommandFailed);
  EXPECT_EQ(app.Documents().Count(), 1);
  doc.Close();
  // Both prompts named the document by its file name, one entry per close attempt.
  EXPECT_EQ(prompts.asked, (std::vector<std::string>{"a.doc", "a.doc"}));
  EXPECT_EQ(app.Documents().Count(), 0);
  // Every call on the handle of a closed document is kObjectDeleted.
  EXPECT_EQ(Failure([&] { doc.Name(); }).Number(), err::kObjectDeleted);
  Document reopened = app.Documents().Open(dir.File("a.doc"));
  EXPECT_EQ(reopened.Content().Text(), "\r");  // the change was not saved
  reopened.Close();                            // unchanged: closes without asking
  EXPECT_EQ(prompts.asked.size(), 2u);
}

TEST_F(DocumentTest, CloseSavingChangesAndQuit) {
  Document doc = app.Documents().Add();
  doc.SaveAs(dir.File("b.doc"));
  doc.Content().InsertAfter("kept");
  // No answers are queued here. These closes and the Quit pass SaveOptions, and the test expects
  // them to decide without asking.
  doc.Close(SaveOptions::kSaveChanges);
  Document other = app.Documents().Open(dir.File("b.doc"));
  EXPECT_EQ(other.Content().Text(), "kept\r");
  other.Content().InsertAfter("!");
  // Quit closes every open document. kDoNotSaveChanges drops the "!" edit, so the reopen below
  // shows only "kept".
  app.Quit(SaveOptions::kDoNotSaveChanges);
  EXPECT_EQ(app.Documents().Count(), 0);
  Document last = app.Documents().Open(dir.File("b.doc"));
  EXPECT_EQ(last.Content().Text(), "kept\r");
}

// Closing several documents at once writes what closing each in turn writes, in every case the
// single close has: changed, unchanged, saved in another format.
TEST_F(DocumentTest, ClosingDocumentsTogetherWritesWhatClosingEachWrites) {
  TempDir other_dir;
  Application other;
  // Each call lays out six saved documents. The text of document k ends "A) k*7", so k = 6 gives
  // "A) 42". q5 is saved as RTF, q4 gets no edit after its save and stays unchanged, and an
  // untitled document is left open that is never closed.
  auto lay = [](Application& app, const TempDir& in) {
    std::vector<Document> docs;
    for (int k = 1; k <= 6; ++k) {
      Document doc = app.Documents().Add();
      doc.Content().InsertAfter("Question " + std::to_string(k) + "\rA) " + std::to_string(k * 7));
      doc.SaveAs(in.File("q" + std::to_string(k) + ".doc"),
                 k == 5 ? save_format::kRtf : save_format::kDocument);
      if (k != 4) doc.Content().InsertAfter("\rB) more " + std::to_string(k));
      docs.push_back(doc);
    }
    app.Documents().Add().Content().InsertAfter("not closed");
    return docs;
  };
  const std::vector<Document> each = lay(other, other_dir);
  // The reference application closes its documents one by one. Its files are the bytes the joint
  // close must match.
  for (Document doc : each) doc.Close(SaveOptions::kSaveChanges);
  const std::vector<Document> together = lay(app, dir);
  // Because q4 is unchanged, the joint close must not write it, so its deleted file has to stay
  // missing.
  std::filesystem::remove(dir.File("q4.doc"));  // unchanged: not written again
  app.Documents().CloseSavingChanges(together);

  // Only the untitled document is left, and it becomes the active one.
  EXPECT_EQ(app.Documents().Count(), 1);
  EXPECT_EQ(app.ActiveDocument().Content().Text(), "not closed\r");
  EXPECT_FALSE(std::filesystem::exists(dir.File("q4.doc")));
  for (const int k : {1, 2, 3, 5, 6}) {
    const std::string name = "q" + std::to_string(k) + ".doc";
    EXPECT_EQ(TempDir::ReadFile(dir.File(name)), TempDir::ReadFile(other_dir.File(name))) << name;
  }
  for (const Document& doc : together) {
    EXPECT_EQ(Failure([&] { doc.Name(); }).Number(), err::kObjectDeleted);
  }
  Document again = app.Documents().Open(dir.File("q6.doc"));
  EXPECT_EQ(again.Content().Text(), "Question 6\rA) 42\rB) more 6\r");
}

// A save that fails leaves the documents before it closed and it and the rest open, unsaved and
// whole, whatever their own files became.
TEST_F(DocumentTest, ClosingDocumentsTogetherStopsAtTheFirstFailure) {
  std::vector<Document> docs;
  for (int k = 1; k <= 4; ++k) {
    const std::string path = dir.File("q" + std::to_string(k) + ".doc");
    app.Documents().Add().SaveAs(path);
    app.ActiveDocument().Close();
    // Each document is saved empty, closed and opened again, so its model comes from a file,
    // before it is edited.
    Document doc = app.Documents().Open(path);  // a model from a file: one a save can keep
    doc.Content().InsertAfter("Question " + std::to_string(k));
    docs.push_back(doc);
  }
  // Owner and group may only read q2 now, so its save is the first to fail.
  std::filesystem::permissions(
      dir.File("q2.doc"), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  const Error e = Failure([&] { app.Documents().CloseSavingChanges(docs); });
  // The error names q2.doc. q1 before it was saved and closed, while q2 through q4 stay open,
  // still changed and still holding their text.
  EXPECT_EQ(e.Number(), err::kFolderNotWritable);
  EXPECT_NE(e.Description().find("q2.doc"), std::string::npos) << e.Description();
  EXPECT_EQ(Failure([&] { docs[0].Name(); }).Number(), err::kObjectDeleted);
  EXPECT_EQ(app.Documents().Count(), 3);
  for (int k = 2; k <= 4; ++k) {
    const Document& doc = docs[static_cast<std::size_t>(k - 1)];
    EXPECT_FALSE(doc.Saved()) << k;
    EXPECT_EQ(doc.Content().Text(), "Question " + std::to_string(k) + "\r") << k;
  }
  // q1's save reached the disk before the failure stopped the rest.
  EXPECT_EQ(app.Documents().Open(dir.File("q1.doc")).Content().Text(), "Question 1\r");
}

TEST_F(DocumentTest, AnInvalidCallIs5) {
  Document doc = app.Documents().Add();
  Document other = app.Documents().Add();
  // Format 99 is not a save format, so the call fails before any file is written, as the last
  // check confirms.
  EXPECT_EQ(Failure([&] { doc.SaveAs(dir.File("x.doc"), 99); }).Number(),
            office::err::kInvalidCall);
  // A bookmark cannot take a range that belongs to another document.
  EXPECT_EQ(Failure([&] { doc.Bookmarks().Add("B", other.Range()); }).Number(),
            office::err::kInvalidCall);
  EXPECT_FALSE(std::filesystem::exists(dir.File("x.doc")));
}

TEST_F(DocumentTest, SavingANewDocumentAsksForAPath) {
  Document doc = app.Documents().Add();
  // With no path answered, a Save of a never-saved document fails. Once a path is given, the
  // document is saved and named after it.
  prompts.path.reset();
  EXPECT_EQ(Failure([&] { doc.Save(); }).Number(), err::kCommandFailed);
  prompts.path = dir.File("named.doc");
  doc.Save();
  EXPECT_EQ(doc.Name(), "named.doc");
}

TEST_F(DocumentTest, OtherFormatsFailNamingFileAndFormat) {
  // RTF content under a .doc name is not read as RTF. It is refused, and the message names the
  // file and the format found.
  const std::string rtf = dir.WriteFile("q.doc", "{\\rtf1\\ansi hello}");
  Error e = Failure([&] { app.Documents().Open(rtf); });
  EXPECT_EQ(e.Number(), err::kFileCorrupt);
  EXPECT_NE(e.Description().find(rtf), std::string::npos);
  EXPECT_NE(e.Description().find("Rich Text Format"), std::string::npos);
  const std::string text = dir.WriteFile("t.doc", "just some text\r\n");
  e = Failure([&] { app.Documents().Open(text); });
  EXPECT_NE(e.Description().find("plain text"), std::string::npos);
  const std::string zip = MakeDocx("<w:p/>");
  // Cutting the last 30 bytes off the zip makes a package the open reports as damaged.
  const std::string damaged = dir.WriteFile("d.doc", zip.substr(0, zip.size() - 30));
  e = Failure([&] { app.Documents().Open(damaged); });
  EXPECT_EQ(e.Number(), err::kFileCorrupt);
  EXPECT_NE(e.Description().find("damaged"), std::string::npos);
  EXPECT_EQ(app.Documents().Count(), 0);
}

// The first bytes of an OLE compound file holding a WordDocument stream.
std::string LegacyWordBytes() {
  // These magic bytes open the header block, and the block is padded to 512 bytes.
  std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  bytes.resize(512, '\0');
  const char name[] = "W\0o\0r\0d\0D\0o\0c\0u\0m\0e\0n\0t\0";
  // sizeof name counts the literal's terminating NUL, so subtracting 1 keeps 24 bytes: 12
  // characters of two bytes each. The total is then padded to 2048 bytes.
  bytes += std::string(name, sizeof name - 1);
  bytes.resize(2048, '\0');
  return bytes;
}

TEST_F(DocumentTest, LegacyWordFileIsRefusedWithTheCommandWhenLibreOfficeIsMissing) {
  // A converter path that does not exist. The error must then give the user the command to convert
  // the file themselves.
  app.Conversion().soffice = "/nonexistent/soffice";
  const std::string legacy = dir.WriteFile("FIN.doc", LegacyWordBytes());
  // The bytes alone are detected as a legacy Word file, so the failure below comes from
  // conversion, not from detection.
  EXPECT_EQ(DetectFileFormat(LegacyWordBytes()), FileFormat::kLegacyWord);
  const Error e = Failure([&] { app.Documents().Open(legacy); });
  EXPECT_EQ(e.Number(), err::kFileCorrupt);
  EXPECT_NE(e.Description().find(legacy), std::string::npos);
  EXPECT_NE(e.Description().find("soffice --headless --convert-to docx"), std::string::npos);
}

TEST_F(DocumentTest, AFailureOfAnotherKindIsAnOfficeErrorNamingTheFile) {
  // A converter that is there, and no temporary folder to convert in: the file system's own
  // exception is what the conversion meets.
  app.Conversion().soffice = "/bin/true";
  const std::string legacy = dir.WriteFile("FIN.doc", LegacyWordBytes());
  const char* before = std::getenv("TMPDIR");
  const std::string saved = before ? before : "";
  setenv("TMPDIR", dir.File("no such folder").c_str(), 1);
  long number = 0;
  std::string text;
  // The exception is caught by hand so that TMPDIR is restored right after the open, before any
  // check.
  try {
    app.Documents().Open(legacy);
  } catch (const Error& e) {
    number = e.Number();
    text = e.Description();
  }
  // The variable is put back exactly as found: restored if it was set, removed if it was not.
  if (before)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
  EXPECT_EQ(number, err::kFileCorrupt);
  EXPECT_NE(text.find(legacy), std::string::npos) << text;
  EXPECT_EQ(app.Documents().Count(), 0);
  // No file name at all is no path the file system takes.
  EXPECT_EQ(Failure([&] { app.Documents().Add().SaveAs(""); }).Number(), err::kFolderNotWritable);
}

TEST_F(DocumentTest, LegacyWordFileOpensThroughLibreOffice) {
  // This test runs only where LibreOffice is present.
  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  // LibreOffice writes the legacy file from our .docx, then the engine opens it through
  // LibreOffice.
  const std::string source = dir.WriteFile(
      "src.docx",
      MakeDocx(
          "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"AB12\"/><w:r><w:t>Legacy question</w:t></w:r>"
          "<w:bookmarkEnd w:id=\"1\"/></w:p>"));
  // soffice runs inside the temporary folder, with its profile folder kept there too. It writes
  // src.doc next to src.docx, in the "MS Word 97" format.
  const std::string cmd = "cd '" + dir.Path() + "' && " +
                          corvane::testing::Soffice(dir.File("profile")) +
                          " --convert-to doc:\"MS Word 97\" src.docx >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  Document doc = app.Documents().Open(dir.File("src.doc"));
  EXPECT_EQ(doc.Name(), "src.doc");
  // The bookmark written into the .docx must survive both conversions, with its text intact.
  EXPECT_TRUE(doc.Bookmarks().Exists("AB12"));
  EXPECT_EQ(doc.Bookmarks().Item("AB12").Range().Text(), "Legacy question");
}

// Read one by one by index, the collection lists the bookmarks as they are at each reading:
// after settings change, bookmarks are added, moved or deleted, and text moves them.
TEST_F(DocumentTest, BookmarksByIndexFollowEveryChange) {
  Document doc = app.Documents().Add();
  doc.Content().InsertAfter("abcdef");
  Bookmarks bm = doc.Bookmarks();
  // Bookmarks are added out of order, b then a then c, so each sorting mode shows its effect.
  bm.Add("b", doc.Range(4, 5));
  bm.Add("a", doc.Range(2, 3));
  bm.Add("c", doc.Range(0, 1));
  auto listed = [&] {
    std::string names;
    for (long i = 1; i <= bm.Count(); ++i)
      names += bm.Item(i).Name() + "@" + std::to_string(bm.Item(i).Start()) + " ";
    return names;
  };
  // Name sorting is the default. Location sorting orders by start, so "c@0" comes first.
  EXPECT_EQ(listed(), "a@2 b@4 c@0 ");
  bm.DefaultSorting(kSortByLocation);
  EXPECT_EQ(listed(), "c@0 a@2 b@4 ");
  // Adding an existing name moves that bookmark rather than adding a second one, so c moves from 0
  // to 5.
  bm.Add("c", doc.Range(5, 6));
  EXPECT_EQ(listed(), "a@2 b@4 c@5 ");
  // Two characters inserted at 0 move every start up by 2: 2→4, 4→6, 5→7.
  doc.Range(0, 0).InsertBefore("xy");
  EXPECT_EQ(listed(), "a@4 b@6 c@7 ");
  // The deleted range 4..5 is all of a's text, so a disappears. b and c move down by 1.
  doc.Range(4, 5).Delete();
  EXPECT_EQ(listed(), "b@5 c@6 ");
  // A name starting with "_" is hidden until ShowHidden(true).
  bm.Add("_hidden", doc.Range(0, 1));
  EXPECT_EQ(listed(), "b@5 c@6 ");
  bm.ShowHidden(true);
  EXPECT_EQ(listed(), "_hidden@0 b@5 c@6 ");
  bm.DefaultSorting(kSortByName);
  bm.Item("b").Delete();
  EXPECT_EQ(listed(), "_hidden@0 c@6 ");
  // Deleting text brings two bookmarks to one place, where the first added comes first.
  bm.DefaultSorting(kSortByLocation);
  bm.Item("_hidden").Delete();
  bm.Add("q", doc.Range(3, 5));
  bm.Add("p", doc.Range(2, 5));
  EXPECT_EQ(listed(), "p@2 q@3 c@6 ");
  // Deleting 2..3 leaves p starting at 2 and moves q from 3 to 2. At the shared start the one
  // added first, q, is listed first.
  doc.Range(2, 3).Delete();
  EXPECT_EQ(listed(), "q@2 p@2 c@5 ");
}

TEST_F(DocumentTest, BookmarksCollection) {
  const std::string path = dir.WriteFile(
      "bm.docx",
      MakeDocx("<w:p><w:bookmarkStart w:id=\"1\" "
               "w:name=\"Zeta\"/><w:r><w:t>z</w:t></w:r><w:bookmarkEnd w:id=\"1\"/>"
               "<w:bookmarkStart w:id=\"2\" "
               "w:name=\"alpha\"/><w:r><w:t>a</w:t></w:r><w:bookmarkEnd w:id=\"2\"/>"
               "<w:bookmarkStart w:id=\"3\" w:name=\"_GoBack\"/><w:bookmarkEnd w:id=\"3\"/>"
               "<w:bookmarkStart w:id=\"4\" w:name=\"Mid\"/><w:r><w:t>m</w:t></w:r><w:bookmarkEnd "
               "w:id=\"4\"/></w:p>"));
  Document doc = app.Documents().Open(path);
  Bookmarks bm = doc.Bookmarks();
  // _GoBack starts hidden, so three of the four bookmarks count.
  EXPECT_EQ(bm.Count(), 3);
  // Name sorting ignores case. A byte order would put "Mid" and "Zeta" before "alpha", because 'M'
  // and 'Z' come before 'a'.
  EXPECT_EQ(bm.Item(1).Name(), "alpha");
  EXPECT_EQ(bm.Item(2).Name(), "Mid");
  EXPECT_EQ(bm.Item(3).Name(), "Zeta");
  bm.DefaultSorting(kSortByLocation);
  EXPECT_EQ(bm.Item(1).Name(), "Zeta");
  bm.ShowHidden(true);
  EXPECT_EQ(bm.Count(), 4);
  // Exists ignores case as well, so "ZETA" finds Zeta.
  EXPECT_TRUE(bm.Exists("ZETA"));
  EXPECT_FALSE(bm.Exists("Nope"));
  EXPECT_EQ(Failure([&] { bm.Item("Nope"); }).Number(), office::err::kBookmarkMissing);
  // A missing name and an index past Count are the same error.
  EXPECT_EQ(Failure([&] { bm.Item(9); }).Number(), office::err::kBookmarkMissing);
  // A name starting with a digit is not allowed.
  EXPECT_EQ(Failure([&] { bm.Add("1bad", doc.Range(0, 1)); }).Number(), err::kBadBookmarkName);
  Bookmark added = bm.Add("New_1", doc.Range(1, 3));
  // The document text is "zam", so the range 1..3 is "am".
  EXPECT_EQ(added.Range().Text(), "am");
  added.Select();
  EXPECT_EQ(app.Selection().Text(), "am");
  EXPECT_EQ(app.Selection().Start(), 1);
  bm.Item("Mid").Delete();
  EXPECT_FALSE(bm.Exists("Mid"));
  // Deleting all of a bookmark's text deletes the bookmark, and its handle then throws.
  EXPECT_EQ(Failure([&] {
              added.Range().Delete();
              added.Name();
            }).Number(),
            err::kObjectDeleted);
}

TEST_F(DocumentTest, MasterSetUpSurvivesSaving) {
  Document doc = app.Documents().Add();
  // Most of these values are what a document already has. The checks after reopening cover only
  // some of them.
  app.Options()
      .AllowFastSave(true)
      .UpdateLinksAtOpen(false)
      .UpdateLinksAtPrint(false)
      .UpdateFieldsAtPrint(false);
  app.ActiveWindow().View().ShowFieldCodes(false).ShowHiddenText(true);
  PageSetup ps = doc.PageSetup();
  ps.LineNumbering().Active(false);
  // Orientation 0 is portrait, and InchesToPoints(1) gives 72 points.
  ps.Orientation(0)
      .TopMargin(Application::InchesToPoints(1))
      .BottomMargin(72)
      .LeftMargin(72)
      .RightMargin(72);
  ps.Gutter(0).HeaderDistance(36).FooterDistance(36).SectionStart(2).OddAndEvenPagesHeaderFooter(
      false);
  ps.DifferentFirstPageHeaderFooter(false).VerticalAlignment(0).MirrorMargins(false);
  Font normal = doc.Styles().Item(builtin_style::kNormal).Font();
  normal.Name("Arial").Size(12).Bold(false).Italic(false).Underline(0).UnderlineColor(
      kColorAutomatic);
  normal.StrikeThrough(false).DoubleStrikeThrough(false).Outline(false).Emboss(false).Shadow(false);
  normal.Hidden(false).SmallCaps(false).AllCaps(false).Engrave(false).Superscript(false).Subscript(
      false);
  normal.Spacing(0).Position(0).Kerning(0).Scaling(100).Animation(0);
  ParagraphFormat pf = doc.Content().ParagraphFormat();
  pf.LeftIndent(0).RightIndent(0).FirstLineIndent(0).SpaceBefore(0).SpaceAfter(0).SpaceBeforeAuto(
      false);
  pf.SpaceAfterAuto(false).LineSpacingRule(0).Alignment(0).WidowControl(true).KeepWithNext(false);
  pf.KeepTogether(false).PageBreakBefore(false).NoLineNumber(false).Hyphenation(true).OutlineLevel(
      10);
  pf.CharacterUnitLeftIndent(0).CharacterUnitRightIndent(0).CharacterUnitFirstLineIndent(0);
  pf.LineUnitBefore(0).LineUnitAfter(0).MirrorIndents(false).TextboxTightWrap(0);
  doc.Content().Font().Name("Arial").Size(12);
  doc.SaveAs(dir.File("master.doc"));
  doc.Close();

  Document back = app.Documents().Open(dir.File("master.doc"));
  EXPECT_EQ(back.PageSetup().TopMargin(), 72);
  EXPECT_EQ(back.PageSetup().HeaderDistance(), 36);
  // 612 points is 8.5 inches at 72 points per inch.
  EXPECT_EQ(back.PageSetup().PageWidth(), 612);
  EXPECT_FALSE(back.PageSetup().LineNumbering().Active());
  Font f = back.Styles().Item(builtin_style::kNormal).Font();
  EXPECT_EQ(f.Name(), "Arial");
  EXPECT_EQ(f.Size(), 12);
  EXPECT_EQ(f.Bold(), false);
  EXPECT_EQ(f.Scaling(), 100);
  EXPECT_EQ(back.Content().ParagraphFormat().WidowControl(), true);
  EXPECT_EQ(back.Content().ParagraphFormat().OutlineLevel(), 10);
  EXPECT_EQ(back.Content().Font().Name(), "Arial");
  // The built-in style must keep its local name across the save.
  EXPECT_TRUE(back.Styles().Item(builtin_style::kHeading1).NameLocal() == "heading 1");
}

// One page set-up member: how to set a value unlike a new document's, and how to read it.
struct PageMember {
  const char* name;
  double value;
  std::function<void(PageSetup)> set;
  std::function<double(const PageSetup&)> read;
};

TEST_F(DocumentTest, EachPageSetupMemberSetsItselfOnlyAndChangesTheDocumentOnlyWhenItDiffers) {
  const std::vector<PageMember> members = {
      {"TopMargin", 50, [](PageSetup p) { p.TopMargin(50); },
       [](const PageSetup& p) { return p.TopMargin(); }},
      {"BottomMargin", 51, [](PageSetup p) { p.BottomMargin(51); },
       [](const PageSetup& p) { return p.BottomMargin(); }},
      {"LeftMargin", 52, [](PageSetup p) { p.LeftMargin(52); },
       [](const PageSetup& p) { return p.LeftMargin(); }},
      {"RightMargin", 53, [](PageSetup p) { p.RightMargin(53); },
       [](const PageSetup& p) { return p.RightMargin(); }},
      {"Gutter", 18, [](PageSetup p) { p.Gutter(18); },
       [](const PageSetup& p) { return p.Gutter(); }},
      {"HeaderDistance", 20, [](PageSetup p) { p.HeaderDistance(20); },
       [](const PageSetup& p) { return p.HeaderDistance(); }},
      {"FooterDistance", 21, [](PageSetup p) { p.FooterDistance(21); },
       [](const PageSetup& p) { return p.FooterDistance(); }},
      {"PageWidth", 595, [](PageSetup p) { p.PageWidth(595); },
       [](const PageSetup& p) { return p.PageWidth(); }},
      {"PageHeight", 842, [](PageSetup p) { p.PageHeight(842); },
       [](const PageSetup& p) { return p.PageHeight(); }},
      {"VerticalAlignment", 1, [](PageSetup p) { p.VerticalAlignment(1); },
       [](const PageSetup& p) { return p.VerticalAlignment(); }},
      {"SectionStart", 0, [](PageSetup p) { p.SectionStart(0); },
       [](const PageSetup& p) { return p.SectionStart(); }},
      {"MirrorMargins", 1, [](PageSetup p) { p.MirrorMargins(true); },
       [](const PageSetup& p) { return p.MirrorMargins(); }},
      {"OddAndEvenPagesHeaderFooter", 1, [](PageSetup p) { p.OddAndEvenPagesHeaderFooter(true); },
       [](const PageSetup& p) { return p.OddAndEvenPagesHeaderFooter(); }},
      {"DifferentFirstPageHeaderFooter", 1,
       [](PageSetup p) { p.DifferentFirstPageHeaderFooter(true); },
       [](const PageSetup& p) { return p.DifferentFirstPageHeaderFooter(); }},
      {"LineNumbering.Active", 1, [](PageSetup p) { p.LineNumbering().Active(true); },
       [](const PageSetup& p) { return p.LineNumbering().Active(); }},
      {"LineNumbering.CountBy", 5, [](PageSetup p) { p.LineNumbering().CountBy(5); },
       [](const PageSetup& p) { return p.LineNumbering().CountBy(); }},
      {"LineNumbering.StartingNumber", 3, [](PageSetup p) { p.LineNumbering().StartingNumber(3); },
       [](const PageSetup& p) { return p.LineNumbering().StartingNumber(); }},
      {"LineNumbering.DistanceFromText", 14,
       [](PageSetup p) { p.LineNumbering().DistanceFromText(14); },
       [](const PageSetup& p) { return p.LineNumbering().DistanceFromText(); }},
      {"LineNumbering.RestartMode", 2, [](PageSetup p) { p.LineNumbering().RestartMode(2); },
       [](const PageSetup& p) { return p.LineNumbering().RestartMode(); }},
  };
  // A document nobody changes is the baseline every other member is compared against.
  const PageSetup untouched = app.Documents().Add().PageSetup();
  for (const PageMember& m : members) {
    Document doc = app.Documents().Add();
    PageSetup ps = doc.PageSetup();
    // If a new document already had the value, the test would prove nothing, so the run stops
    // there.
    ASSERT_NE(m.read(ps), m.value) << m.name << ": a new document has it";
    m.set(ps);
    EXPECT_EQ(m.read(ps), m.value) << m.name;
    EXPECT_FALSE(doc.Saved()) << m.name;
    for (const PageMember& other : members) {
      if (&other != &m) {
        EXPECT_EQ(other.read(ps), other.read(untouched))
            << "setting " << m.name << " changed " << other.name;
      }
    }
    // The document is marked unchanged by hand. Setting the same value again must then leave it
    // unchanged.
    doc.Saved(true);
    m.set(ps);  // the same value again is no change
    EXPECT_TRUE(doc.Saved()) << m.name;
  }
}

// One application option: its value in a new application, and how to read and set it.
struct OptionMember {
  const char* name;
  bool initial;
  std::function<bool(const Options&)> read;
  std::function<void(Options&, bool)> set;
};

TEST_F(DocumentTest, EachOptionStartsAsWrittenAndSetsItselfOnly) {
  const std::vector<OptionMember> options = {
      {"SyncSaves", true, [](const Options& o) { return o.SyncSaves(); },
       [](Options& o, bool v) { o.SyncSaves(v); }},
      {"AllowFastSave", false, [](const Options& o) { return o.AllowFastSave(); },
       [](Options& o, bool v) { o.AllowFastSave(v); }},
      {"UpdateLinksAtOpen", true, [](const Options& o) { return o.UpdateLinksAtOpen(); },
       [](Options& o, bool v) { o.UpdateLinksAtOpen(v); }},
      {"UpdateLinksAtPrint", false, [](const Options& o) { return o.UpdateLinksAtPrint(); },
       [](Options& o, bool v) { o.UpdateLinksAtPrint(v); }},
      {"UpdateFieldsAtPrint", false, [](const Options& o) { return o.UpdateFieldsAtPrint(); },
       [](Options& o, bool v) { o.UpdateFieldsAtPrint(v); }},
      {"PrintHiddenText", false, [](const Options& o) { return o.PrintHiddenText(); },
       [](Options& o, bool v) { o.PrintHiddenText(v); }},
      {"PrintFieldCodes", false, [](const Options& o) { return o.PrintFieldCodes(); },
       [](Options& o, bool v) { o.PrintFieldCodes(v); }},
      {"PrintBackground", true, [](const Options& o) { return o.PrintBackground(); },
       [](Options& o, bool v) { o.PrintBackground(v); }},
      {"PrintProperties", false, [](const Options& o) { return o.PrintProperties(); },
       [](Options& o, bool v) { o.PrintProperties(v); }},
      {"PrintComments", false, [](const Options& o) { return o.PrintComments(); },
       [](Options& o, bool v) { o.PrintComments(v); }},
      {"PrintDrawingObjects", true, [](const Options& o) { return o.PrintDrawingObjects(); },
       [](Options& o, bool v) { o.PrintDrawingObjects(v); }},
      {"PrintDraft", false, [](const Options& o) { return o.PrintDraft(); },
       [](Options& o, bool v) { o.PrintDraft(v); }},
      {"PrintReverse", false, [](const Options& o) { return o.PrintReverse(); },
       [](Options& o, bool v) { o.PrintReverse(v); }},
      {"MapPaperSize", true, [](const Options& o) { return o.MapPaperSize(); },
       [](Options& o, bool v) { o.MapPaperSize(v); }},
      {"PrintOddPagesInAscendingOrder", false,
       [](const Options& o) { return o.PrintOddPagesInAscendingOrder(); },
       [](Options& o, bool v) { o.PrintOddPagesInAscendingOrder(v); }},
      {"PrintEvenPagesInAscendingOrder", false,
       [](const Options& o) { return o.PrintEvenPagesInAscendingOrder(); },
       [](Options& o, bool v) { o.PrintEvenPagesInAscendingOrder(v); }},
  };
  for (const OptionMember& m : options) {
    // A fresh Options for each member, so earlier settings cannot mix in.
    Options o;
    EXPECT_EQ(m.read(o), m.initial) << m.name;
    // Only one option is flipped. Every other one must still read its initial value.
    m.set(o, !m.initial);
    EXPECT_EQ(m.read(o), !m.initial) << m.name;
    for (const OptionMember& other : options) {
      if (&other != &m) {
        EXPECT_EQ(other.read(o), other.initial)
            << "setting " << m.name << " changed " << other.name;
      }
    }
  }
  Options o;
  EXPECT_EQ(o.DefaultTray(), "Use printer settings");
  // The setter returns the Options, so it can be chained with the read.
  EXPECT_EQ(o.DefaultTray("Tray 2").DefaultTray(), "Tray 2");
}

TEST_F(DocumentTest, OrientationSwapsThePage) {
  Document doc = app.Documents().Add();
  // Orientation 1 swaps width and height: Letter's 612 × 792 becomes 792 × 612.
  doc.PageSetup().Orientation(1);
  EXPECT_EQ(doc.PageSetup().PageWidth(), 792);
  EXPECT_EQ(doc.PageSetup().PageHeight(), 612);
}

}  // namespace
}  // namespace office::word
