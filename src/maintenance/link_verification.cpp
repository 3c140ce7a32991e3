#include "maintenance/link_verification.h"

#include <string>
#include <vector>

#include "maintenance/link_fields.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/bookmarks.h"
#include "office/word/object_model/range.h"
#include "platform/paths.h"
#include "shell/program.h"
#include "testbank/question_bookmarks.h"

namespace maintenance {
namespace word = office::word;
namespace {

constexpr char kNextOrExitTitle[] = "Process the next file or exit?";
constexpr char kNextOrExitChoices[] =
    "Click OK to process the next testbank document.\r\n"
    "Click CANCEL to exit the verification procedure";

// One run over the documents of the title.
class Verification {
 public:
  explicit Verification(shell::Program& program)
      : program_(program),
        word_(program.WordApp()),
        count_(program.oTestBank.Count()),
        workbook_(
            FieldCodeForm(platform::JoinPath(program.sTestBankDir, program.sTestBankWorkbook))) {}

  LinkRunEnd Run() {
    for (long i = 1; i <= count_; ++i) {
      if (!Document(i)) return LinkRunEnd::kExitToMain;
    }
    return LinkRunEnd::kDone;
  }

 private:
  // One document; false when the teacher ends the run.
  bool Document(long i) {
    const std::string file = program_.oTestBank.Item(i).WordFileName;
    word::Document doc = word_.Documents().Open(platform::JoinPath(program_.sTestBankDir, file));
    field_counter_ = 0;
    ReportEmptyBookmarks(doc, file);
    ReportBookmarksEndingInTables(doc, file);
    word::View view = word_.ActiveWindow().View();
    view.ShowFieldCodes(!view.ShowFieldCodes());
    view.ShowFieldCodes(true);
    // Only LINK fields draw numbers from the workbook: a document without one has nothing to
    // verify.
    if (doc.Fields().Count() == 0 || !FirstLink(doc)) {
      doc.Close();
      return true;
    }
    const std::string first = FirstLinkPath(doc);
    if (!process_all_) {
      if (SameLinkPath(first, workbook_)) return FirstLinkRight(doc, file, first);
      switch (AskForPath(doc, file, first, i)) {
        case Next::kGoOn:
          break;
        case Next::kSkip:
          return true;
        case Next::kStop:
          return false;
      }
    }
    RepointFirstPath(doc, file, first, i);
    return true;
  }

  // Question bookmarks that hold no text (another program's save may leave them so) are named, so
  // that the teacher can set them again before a new document needs those questions. Word's own
  // hidden bookmarks, whose names begin with "_", may well be empty.
  void ReportEmptyBookmarks(word::Document& doc, const std::string& file) {
    std::vector<std::string> empty;
    for (long i = 1; i <= doc.Bookmarks().Count(); ++i) {
      const word::Bookmark bookmark = doc.Bookmarks().Item(i);
      const std::string name = bookmark.Name();
      if (bookmark.Empty() && !name.starts_with("_")) empty.push_back(name);
    }
    NameBookmarks(file, empty, "hold no text",
                  "A program that saved the document may have damaged them. New documents cannot "
                  "take these questions until each bookmark is set again over its question, from "
                  "its heading to the next one.",
                  "Damaged question bookmarks in ");
  }

  // Question bookmarks that start or end inside a table (set by hand, or written so by another
  // program) are named: new documents take the whole rows they touch, and stop at a question
  // whose rows hold part of another one.
  void ReportBookmarksEndingInTables(word::Document& doc, const std::string& file) {
    NameBookmarks(file, testbank::BookmarksReachingIntoTables(doc), "end or start inside a table",
                  "New documents take the whole rows of the table such a bookmark touches, and "
                  "cannot take a question whose rows hold part of another question. Set each "
                  "bookmark again over its question, from its heading to the next one, so that it "
                  "holds the whole table.",
                  "Question bookmarks inside tables in ");
  }

  // One box naming the question bookmarks of a document that are as `state` says, if there are any.
  void NameBookmarks(const std::string& file, const std::vector<std::string>& names,
                     const std::string& state, const std::string& advice,
                     const std::string& title) {
    if (names.empty()) return;
    std::string listed;
    for (const std::string& name : names) listed += (listed.empty() ? "" : ", ") + name;
    ui::MsgBox(program_.host,
               "In the testbank document " + file + " the bookmarks of these questions " + state +
                   ":\r\n  " + listed + "\r\n\r\n" + advice,
               ui::vbOKOnly | ui::vbExclamation, title + file);
  }

  // The first link names the workbook: verify every link, or not.
  bool FirstLinkRight(word::Document& doc, const std::string& file, const std::string& first) {
    word::View view = word_.ActiveWindow().View();
    const auto answer =
        ui::MsgBox(program_.host,
                   "The path for the first field link in the testbank document " + file +
                       " properly equals the path to the Excel workbook:\r\n"
                       "  " +
                       first + "\r\n\r\nThere are " + std::to_string(doc.Fields().Count()) +
                       " field links in the document.\r\n\r\n"
                       "Select one of the following choices.\r\n"
                       "-click YES to verify every link in this document\r\n"
                       "-click NO to close this document unchanged and\r\n"
                       "   process the next testbank document\r\n"
                       "-click CANCEL to exit the verification procedure",
                   ui::vbYesNoCancel, "So far so good for " + file);
    if (answer == ui::vbYes) {
      if (!CheckEveryField(doc, file)) return false;
      view.ShowFieldCodes(false);
      if (program_.frmPercentage.Loaded()) program_.frmPercentage->Hide();
      // The repairs are not saved here: Word asks whether to save a changed document.
      doc.Close();
      return ui::MsgBox(
                 program_.host,
                 "All links in " + file + " have been verified.\r\n\r\n" + kNextOrExitChoices,
                 ui::vbOKCancel, kNextOrExitTitle) == ui::vbOK;
    }
    view.ShowFieldCodes(false);
    doc.Close();
    return answer == ui::vbNo;
  }

  // Each LINK field of the document against the workbook path; false when the teacher ends the
  // run, the document then closed without its repairs.
  bool CheckEveryField(word::Document& doc, const std::string& file) {
    word::Document active = word_.Documents().Item(file);
    const long fields = active.Fields().Count();
    long ticks = 0;
    for (word::Field field : active.Fields()) {
      if (Errant(field)) {
        const std::string code = field.Code().Text();
        const auto answer = ui::MsgBox(program_.host,
                                       "This document contains the errant field code \r\n"
                                       "  " +
                                           code +
                                           "\r\n\r\n"
                                           "The code should refer to this Excel file \r\n"
                                           "  " +
                                           workbook_ +
                                           "\r\n\r\n"
                                           "Select one of the following choices.\r\n"
                                           "-click OK to replace all occurrences of the errant "
                                           "code\r\n"
                                           "   so that they refer to the Excel file above\r\n"
                                           "-click CANCEL to close this document unchanged",
                                       ui::vbOKCancel, "Found an errant code!");
        if (answer != ui::vbOK) {
          word_.ActiveWindow().View().ShowFieldCodes(false);
          doc.Close(word::SaveOptions::kDoNotSaveChanges);
          return false;
        }
        // A code that names no workbook has nothing to cut: it stays as it is.
        if (const auto path = LinkPathInCode(code))
          ReplaceInLinkCodes(doc, *path, workbook_, false);
      }
      ++ticks;
      ++field_counter_;
      if (ticks == 10) {
        ui::frmPercentage& progress = *program_.frmPercentage;
        progress.SetCaption("Verifying field link " + std::to_string(field_counter_));
        progress.Show();
        progress.PBarMakeDoc.SetValue(static_cast<double>(field_counter_) * 90 / fields);
        progress.Refresh();
        ticks = 0;
      }
    }
    return true;
  }

  // A LINK field whose code names no workbook, or another one than the title's.
  bool Errant(const word::Field& field) const {
    if (field.Type() != word::field_type::kLink) return false;
    const auto path = LinkPathInCode(field.Code().Text());
    return !path || !SameLinkPath(*path, workbook_);
  }

  enum class Next { kGoOn, kSkip, kStop };

  // The first link names another workbook: ask where the links should point.
  Next AskForPath(word::Document& doc, const std::string& file, const std::string& first, long i) {
    word::View view = word_.ActiveWindow().View();
    const std::string prompt = "In " + file + " there are " + std::to_string(doc.Fields().Count()) +
                               " field links.  The path in the first link equals:\r\n" + first +
                               "\r\n\r\n"
                               "The Excel workbook path appears below:\r\n"
                               "-click OK to change links to the workbook path\r\n"
                               "-click CANCEL to close this document unchanged";
    std::string answer;
    for (;;) {
      answer = ui::InputBox(program_.host, prompt,
                            "Do you really want to permanently change links?", workbook_);
      // The links must draw their numbers from a workbook that is there.
      if (answer.empty() ||
          program_.link_source.WorkbookPath(platform::NormalizeWindowsPath(answer)))
        break;
      ui::MsgBox(program_.host,
                 "There is no Excel workbook at\r\n  " + answer +
                     "\r\n\r\nEnter the path of an existing workbook.",
                 ui::vbOKOnly | ui::vbExclamation, "Something was wrong...");
    }
    if (answer.empty()) {
      view.ShowFieldCodes(false);
      doc.Close();
      return ui::MsgBox(program_.host,
                        std::string("Click OK to process the next testbank document.") +
                            "\r\n\r\nClick CANCEL to exit the verification procedure",
                        ui::vbOKCancel, kNextOrExitTitle) == ui::vbOK
                 ? Next::kSkip
                 : Next::kStop;
    }
    entered_ = FieldCodeForm(platform::NormalizeWindowsPath(answer));
    const auto all = ui::MsgBox(program_.host,
                                "In the testbank there are " + std::to_string(count_ - i) +
                                    " remaining files.\r\n\r\n"
                                    "-click YES to process them all without further prompting.\r\n"
                                    "-click NO to receive a prompt for each one\r\n"
                                    "-click CANCEL to exit the verification procedure.",
                                ui::vbYesNoCancel, "Do you want to process all files?");
    if (all == ui::vbCancel) {
      doc.Close();
      return Next::kStop;
    }
    if (all == ui::vbYes) process_all_ = true;
    return Next::kGoOn;
  }

  // Points every LINK code that holds the first link's path at the entered path, and saves.
  void RepointFirstPath(word::Document& doc, const std::string& file, const std::string& first,
                        long i) {
    if (first.empty() || SameLinkPath(first, entered_)) {
      doc.Close();
      return;
    }
    ui::frmPercentage& progress = *program_.frmPercentage;
    progress.SetCaption("Verifying file " + file);
    progress.Show();
    progress.PBarMakeDoc.SetValue(static_cast<double>(i) * 90 / count_);
    progress.Refresh();
    ReplaceInLinkCodes(doc, first, entered_, false);
    word_.ActiveWindow().View().ShowFieldCodes(false);
    doc.Save();
    doc.Close();
  }

  shell::Program& program_;
  word::Application& word_;
  const long count_;
  const std::string workbook_;  // the title's workbook path in field-code form
  bool process_all_ = false;
  std::string entered_;  // the path the teacher entered, in field-code form
  long field_counter_ = 0;
};

}  // namespace

LinkRunEnd VerifyLinks(shell::Program& program) {
  return Verification(program).Run();
}

}  // namespace maintenance
