// Recalculating versions: for each version the testbank workbook draws new numbers, the master's
// LINK fields show them, every bookmark is checked for spreadsheet errors and recalculated again
// where one shows, and the version's fields but its hyperlinks are unlinked and it is saved.
#include <array>
#include <optional>
#include <vector>

#include "generator/document_names.h"
#include "generator/failure_box.h"
#include "generator/question_request.h"
#include "generator/version_recalculation.h"
#include "office/word/object_model/word.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace generator {
namespace {

namespace word = office::word;
namespace excel = office::excel;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kComponent = "NewDocRecalculator";

// Whether the document has numbers to draw anew: question bookmarks, and LINK fields in it. A
// document saved without its links would otherwise be saved again, unchanged, as every version.
bool HasLinks(const word::Document& doc) {
  // A document without bookmarks counts as having no links, whatever fields it holds.
  if (doc.Bookmarks().Count() == 0) return false;
  for (const word::Field& field : doc.Fields()) {
    if (field.Type() == word::field_type::kLink) return true;
  }
  return false;
}

// Holds one run's state: the Word and Excel instances, a failure from opening the workbook kept to
// be thrown inside Run's try, and every document opened, so that Fail can close what is still
// open.
class Recalculation {
 public:
  Recalculation(RequestContext& context, QuestionRequest& request,
                const testbank::TestBankCollection& bank)
      : context_(context), request_(request), bank_(bank) {}

  void Run();

 private:
  void Report(const std::string& caption, std::optional<double> value = std::nullopt) {
    if (progress_) ReportProgress(context_, caption, value);
  }
  // Makes the versions; false when the master has no bookmarks.
  bool MakeVersions();
  void ScanAndRepair(int v);
  void RepairBookmark(const std::string& name, int v);
  // The stem of the family whose set-up and members a repair of the bookmark refreshes.
  std::string RepairStem(const std::string& name);
  void Unlink(int v);
  void CloseWorkbookAndQuit();
  void Fail(long number, const std::string& description);

  RequestContext& context_;
  QuestionRequest& request_;
  const testbank::TestBankCollection& bank_;
  bool progress_ = false;
  std::string name_, folder_, workbook_;
  std::optional<WordInstance> word_;
  std::unique_ptr<excel::Application> excel_;
  std::optional<office::Error> open_failure_;
  std::vector<word::Document> opened_;
};

void Recalculation::Run() {
  // An empty workbook name on the bank falls back to the context's workbook.
  workbook_ = bank_.ExcelFileName().empty() ? context_.sTestBankWorkbook : bank_.ExcelFileName();
  name_ = request_.NewFileName();
  folder_ = request_.NewFilePath();
  progress_ = request_.ShowProgress();
  if (progress_) {
    Report("Preparing Office to recalculate  " + name_ + "... be patient...", 10);
    context_.frmPercentage->Show();
  }
  word_.emplace(context_);
  excel_ = context_.start_excel();
  // The add-ins and the workbook are set up here only when CloseFiles is on. An opening failure is
  // stored and rethrown inside the try, so that it reaches Fail like any other error.
  if (request_.CloseFiles()) {
    open_failure_ = SetUpAddInsAndOpenWorkbook(context_, *excel_, **word_,
                                               platform::JoinPath(bank_.TestBankDir(), workbook_));
  }

  try {
    excel_->Visible(false);
    if (open_failure_) throw *open_failure_;
    // No links is not a failure: MakeVersions has already set ReturnCode and closed what it
    // opened.
    if (!MakeVersions()) return;
    if (request_.CloseFiles()) CloseWorkbookAndQuit();
    if (progress_) context_.frmPercentage->Hide();
  } catch (const office::Error& e) {
    Fail(e.Number(), e.Description());
  } catch (const std::exception& e) {
    // An exception that is not an office::Error is reported under the internal-error number with
    // its what() text.
    Fail(office::err::kInternalError, e.what());
  }
}

bool Recalculation::MakeVersions() {
  word::Application& app = **word_;
  const int versions = request_.NumberOfVersions();
  // Each version reopens the master from disk after Excel draws new numbers. With several versions
  // the master stays unchanged, since each version is saved under its own name. With one version
  // the master itself is overwritten, unlinked unless SaveLinks is on.
  for (int v = 1; v <= versions; ++v) {
    const std::string number = std::to_string(v);
    Report("Getting new numbers ... be patient", 15);
    excel_->Calculate();
    Report("Updating Version " + number + "......", 20);
    opened_.push_back(app.Documents().Open(platform::JoinPath(folder_, name_)));
    // The check runs on every version's fresh copy of the master, and any failure closes it
    // unsaved and ends all versions.
    if (!HasLinks(app.ActiveDocument())) {
      request_.ReturnCode("No links to update");
      if (progress_) context_.frmPercentage->Hide();
      if (request_.PromptUser()) {
        ui::MsgBox(context_.host,
                   "The document " + name_ + " does not contain any links to update." + kCrLf +
                       kCrLf + "Consider either of these remedies: " + kCrLf +
                       "  -- are you indeed selecting the proper existing document?" + kCrLf +
                       "  -- consider remaking a new document and select the Advanced Option "
                       "that saves" +
                       kCrLf + "      the links in the first version.",
                   ui::vbCritical | ui::vbOKOnly, "...nothing to update");
      }
      app.ActiveDocument().Close(word::SaveOptions::kDoNotSaveChanges);
      if (request_.CloseFiles()) CloseWorkbookAndQuit();
      return false;
    }
    Report("Updating Version " + number + "... be patient", 30);
    UpdateFields(app.Documents().Item(name_).Fields(), name_);
    ScanAndRepair(v);
    Report("Finalizing Version " + number + "......", 10);
    Unlink(v);
    Report("Saving Version " + number + "......", 95);
    if (versions == 1) {
      app.ActiveDocument().Save();
    } else {
      app.ActiveDocument().SaveAs(platform::JoinPath(folder_, VersionFileName(name_, v)));
    }
    // The version was already saved, so closing discards nothing.
    app.ActiveDocument().Close(word::SaveOptions::kDoNotSaveChanges);
  }
  return true;
}

void Recalculation::ScanAndRepair(int v) {
  word::Application& app = **word_;
  const word::Bookmarks bookmarks = app.ActiveDocument().Bookmarks();
  const long count = bookmarks.Count();
  long n = 0;
  for (const word::Bookmark& bookmark : bookmarks) {
    ++n;
    bookmark.Select();
    Report("Checking Version " + std::to_string(v) + " for errors .....",
           30 + 70.0 * static_cast<double>(n) / static_cast<double>(count + 1));
    // The bookmark is selected first because both the error check and RepairBookmark work on the
    // selection's fields.
    if (FirstError(app.Selection().Fields())) RepairBookmark(bookmark.Name(), v);
  }
}

void Recalculation::RepairBookmark(const std::string& name, int v) {
  word::Application& app = **word_;
  word::Bookmarks bookmarks = app.ActiveDocument().Bookmarks();
  // Only a lowercase final "m" marks a family here.
  const bool family = name.ends_with('m');
  const std::string stem = family ? RepairStem(name) : std::string();
  // Attempts 1 to 4 each draw new numbers and refresh; the fifth pass only reports that the error
  // was not fixed and gives up.
  for (int t = 1;; ++t) {
    Report("Found recalculation error in " + name + "... attempting fix #" + std::to_string(t));
    if (t >= 5) {
      if (request_.PromptUser()) {
        ui::MsgBox(context_.host,
                   "Recalculation error for question " + name + "\r on version number " +
                       std::to_string(v) + "\r\rCarefully proofread this problem on the document.",
                   ui::vbOKOnly, "Unable to fix error");
      }
      return;
    }
    excel_->Calculate();
    // For a family, the set-up and then each existing member are refreshed. If any member still
    // shows an error, the next attempt draws new numbers before the bookmark itself is reselected
    // and checked.
    if (family) {
      bookmarks.Item(stem + "m").Select();
      UpdateFields(app.Selection().Fields(), stem + "m");
      bool member_errs = false;
      for (const char* suffix : kSetUpSuffixes) {
        if (!bookmarks.Exists(stem + suffix)) continue;
        bookmarks.Item(stem + suffix).Select();
        UpdateFields(app.Selection().Fields(), stem + suffix);
        if (FirstError(app.Selection().Fields())) {
          member_errs = true;
          break;
        }
      }
      if (member_errs) continue;
      bookmarks.Item(name).Select();
    } else {
      // Outside a family, the selection is still the bookmark that ScanAndRepair selected, so the
      // refresh and the check apply to it.
      UpdateFields(app.Selection().Fields(), name);
    }
    if (!FirstError(app.Selection().Fields())) return;
  }
}

std::string Recalculation::RepairStem(const std::string& name) {
  // A member names its set-up by its stem; a set-up passage, whose name is the stem and "m",
  // is repaired with its members.
  const word::Bookmarks bookmarks = (*word_)->ActiveDocument().Bookmarks();
  // The order is: FamilyStem's stem if stem+"m" is a bookmark; else the name less its last
  // character if any member suffix exists on it; else FamilyStem's stem.
  const std::string member_stem = FamilyStem(name);
  if (bookmarks.Exists(member_stem + "m")) return member_stem;
  const std::string set_up_stem = name.substr(0, name.size() - 1);
  for (const char* suffix : kSetUpSuffixes) {
    if (bookmarks.Exists(set_up_stem + suffix)) return set_up_stem;
  }
  return member_stem;
}

void Recalculation::Unlink(int v) {
  word::Application& app = **word_;
  word::Fields fields = app.Documents().Item(name_).Fields();
  // Only the first version may keep its links to the workbook; hyperlinks draw no numbers and
  // stay in every version.
  if (v == 1 && request_.SaveLinks()) return;
  const long n = fields.Count();
  long k = 0;
  for (word::Field field : fields) {
    ++k;
    // Any field whose code contains "hyperlink" in any case is kept; every other field is replaced
    // by its result.
    if (platform::AsciiLower(field.Code().Text()).find("hyperlink") == std::string::npos) {
      field.Unlink();
    }
    Report("Finalizing Version " + std::to_string(v) + "......",
           10 + 80.0 * static_cast<double>(k) / static_cast<double>(n));
  }
}

void Recalculation::CloseWorkbookAndQuit() {
  // The workbook is closed without saving and excel_ is reset, so a later Fail does not touch
  // Excel again.
  excel_->Workbooks().Item(workbook_).Close(false);
  excel_->Quit();
  excel_.reset();
}

void Recalculation::Fail(long number, const std::string& description) {
  request_.ReturnCode("Wrong:" + description);
  ShowFailure(context_.host, number, description, kComponent, context_.staged_run);
  office::ResumeNext resume;
  // excel_ is null once CloseWorkbookAndQuit has run.
  if (excel_) {
    if (context_.show_excel) resume([&] { context_.show_excel(*excel_); });
    resume([&] { excel_->Workbooks().Item(workbook_).Close(false); });
    resume([&] { excel_->Quit(); });
    excel_.reset();
  }
  if (context_.show_word) resume([&] { context_.show_word(**word_); });
  // What the teacher was shown are copies; the hidden instance keeps none of this step's
  // documents, so that a later request of the same name works.
  for (word::Document& doc : opened_) {
    // Only documents still open in the instance are closed; those already closed by MakeVersions
    // are skipped.
    for (const word::Document& open : (*word_)->Documents()) {
      if (open == doc) {
        resume([&] { doc.Close(word::SaveOptions::kDoNotSaveChanges); });
        break;
      }
    }
  }
  context_.frmPercentage->Hide();
  context_.frmPercentage.Unload();
}

}  // namespace

void RecalcNewDoc(RequestContext& context, QuestionRequest& oQRequest,
                  const testbank::TestBankCollection& oTestBank) {
  // A temporary object suffices: all state lives for one Run.
  Recalculation(context, oQRequest, oTestBank).Run();
}

}  // namespace generator
