// The question-set maker: prepares the question-set master (one bookmark per question, each
// beginning with its title and stem markers, set-up members carrying their own set-up), then per
// alternate draws new numbers in the testbank workbook, refreshes and repairs the master and
// appends each question to its own file; on the last alternate each file is numbered, cleaned,
// keyed, marked and saved in three formats.
#include "packaging/web_ct_maker.h"

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <vector>

#include "generator/failure_box.h"
#include "generator/version_recalculation.h"
#include "office/word/object_model/word.h"
#include "packaging/memory_relief.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace packaging {
namespace {

namespace word = office::word;
namespace excel = office::excel;
using generator::FirstError;
using generator::kSetUpSuffixes;
using generator::QuestionRequest;
using generator::RequestContext;
using generator::SetUpAddInsAndOpenWorkbook;
using generator::UpdateFields;

constexpr const char* kCrLf = "\r\n";
constexpr const char* kComponent = "WebCTmaker";
constexpr const char* kParameters = "Parameters";
constexpr const char* kSetUpSentence = "The following set-up pertains to the next few questions";
// The word before each worksheet reference in the master; ReadSheets skips two words past a match
// and takes the next word as the sheet name.
constexpr const char* kSheetMarker = "xlAddress";
constexpr const char* kAlternatesMessage =
    "The number of alternates must be a whole number from 1 to 100.";

// Labels of the second to fifth choices; SplitChoices moves each one that follows five spaces onto
// its own paragraph.
constexpr std::array<const char*, 4> kChoiceLabels = {"b.", "c.", "d.", "e."};
struct Spelling {
  const char* character;
  const char* replacement;
};
// Characters the finished files spell out in plain text, replaced by Finish one pair at a time in
// this order over the whole story.
constexpr std::array<Spelling, 14> kSpellings = {{
    {"\u03B1", "alpha"},
    {"\u03B2", "beta"},
    {"\u03C3", "sigma"},
    {"\uF0B8", "/"},
    {"\u2013", "-"},
    {"\u00BD", "1/2"},
    {"\u00BE", "3/4"},
    {"\u00A3", "GBP"},
    {"\u00A5", "JPY"},
    {"\u00BC", "1/4"},
    {"\u2026", "..."},
    {"\u03C1", "rho"},
    {"\u0394", "delta"},
    {"\u00D7", "x"},
}};

// The search settings every search of the maker starts from: forward, nothing matched but text.
word::FindExecuteArgs Search(const std::string& text, word::FindWrap wrap) {
  word::FindExecuteArgs args;
  args.find_text = text;
  args.forward = true;
  args.wrap = wrap;
  args.format = false;
  args.match_case = false;
  args.match_whole_word = false;
  args.match_wildcards = false;
  args.match_sounds_like = false;
  args.match_all_word_forms = false;
  return args;
}

// Replaces every match of text with the given text, with Search's plain-text settings; wrap is
// kContinue unless the caller passes another, as SplitChoices passes kAsk.
word::FindExecuteArgs ReplaceAll(const std::string& text, const std::string& with,
                                 word::FindWrap wrap = word::FindWrap::kContinue) {
  word::FindExecuteArgs args = Search(text, wrap);
  args.replace_with = with;
  args.replace = word::ReplaceMode::kAll;
  return args;
}

// A member of a set-up family: a name whose last two characters are one of the suffixes.
bool IsMember(const std::string& name) {
  // Only names ending in 'm' can match, so any suffix that matches ends in 'm'; names shorter than
  // two characters are rejected before substr could go out of range.
  if (name.size() < 2 || !name.ends_with('m')) return false;
  const std::string tail = name.substr(name.size() - 2);
  return std::ranges::any_of(kSetUpSuffixes, [&](const char* s) { return tail == s; });
}

// Copies the names up front so the callers' loops can add, rename and delete bookmarks without
// walking a collection that changes under them.
std::vector<std::string> BookmarkNames(const word::Document& doc) {
  std::vector<std::string> names;
  for (const word::Bookmark& b : doc.Bookmarks()) names.push_back(b.Name());
  return names;
}

// Joins names with ", " for the closing message; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// One run's state: Run calls PrepareMaster, StartExcel and MakeAlternates in that order, and own_
// tracks which documents must be saved, relieved or closed on failure.
class Maker {
 public:
  Maker(RequestContext& context, QuestionRequest& request, const testbank::TestBankCollection& bank)
      : context_(context), request_(request), bank_(bank) {}

  // Whether the question set was made.
  bool Run();

 private:
  void Report(const std::string& caption, std::optional<double> value = std::nullopt) {
    if (request_.ShowProgress()) generator::ReportProgress(context_, caption, value);
  }
  // Valid only after Run has emplaced word_, which it does before any method that reaches Word.
  word::Application& App() { return **word_; }
  word::Selection Sel() { return App().ActiveDocument().ActiveWindow().Selection(); }
  // The master is looked up by name on each call rather than kept, so it still resolves after
  // Relieve has closed and reopened it.
  word::Document Master() { return App().Documents().Item(master_name_); }
  void ActivateMaster() { Master().Activate(); }
  // Named after the total number of alternates, not the current one: question "Q1" with
  // alternates_ 3 and ".doc" gives "Q1_3.doc" for every alternate.
  std::string FileName(const std::string& question, const char* extension) const {
    return question + "_" + std::to_string(alternates_) + extension;
  }

  void PrepareMaster();
  void SplitChoices();
  void GiveMembersTheirSetUps();
  void DeleteSetUps();
  void MarkQuestions();
  void ReadSheets();

  void StartExcel();
  void Recalculate();
  // Makes every alternate; false when the master holds no question.
  bool MakeAlternates();
  void CheckQuestion(const std::string& name, int alternate, long number, long count);
  void Distribute(int alternate);
  void Finish(const std::string& question);
  void Number(word::Selection sel, const std::string& question);
  void MarkCorrectChoices(word::Selection sel, const std::string& question);
  // Closes (saving) and reopens the maker's documents. Before the last alternate the saves need not
  // wait for the disk: every question file is saved again when it is finished, and the master when
  // the maker closes it.
  void Relieve(bool last_alternate);
  void CloseWorkbookAndQuit();
  void Fail(long number, const std::string& description);
  void TellLeftOut();

  RequestContext& context_;
  QuestionRequest& request_;
  const testbank::TestBankCollection& bank_;
  int alternates_ = 0;
  std::string master_name_, folder_, workbook_;
  std::optional<generator::WordInstance> word_;
  std::unique_ptr<excel::Application> excel_;
  // The error from opening the testbank workbook, kept so the Parameters sheet can be shown before
  // it is thrown.
  std::optional<office::Error> open_failure_;
  std::vector<std::string> sheets_;
  std::vector<std::string> questions_;
  // The documents the maker opened, by name: the master and the question-set files.
  std::vector<std::string> own_;
  // Questions DeleteSetUps drops, and questions with an alternate whose correct choice could not
  // be marked; TellLeftOut reports both.
  std::vector<std::string> left_out_;
  std::vector<std::string> unmarked_;
  MemoryRelief relief_;
  bool master_unsynced_ = false;  // its last save did not wait for the disk
};

// Word's saves wait for the disk or not, as set, for as long as it lives.
class SyncedSaves {
 public:
  // Records the setting in force before switching it; the destructor puts it back, so a throw
  // inside Relieve still restores it.
  SyncedSaves(word::Application& app, bool on)
      : options_(app.Options()), was_(options_.SyncSaves()) {
    options_.SyncSaves(on);
  }
  ~SyncedSaves() { options_.SyncSaves(was_); }
  SyncedSaves(const SyncedSaves&) = delete;
  SyncedSaves& operator=(const SyncedSaves&) = delete;

 private:
  // Bound to the application's options object, so the application must outlive this guard.
  word::Options& options_;
  bool was_;
};

// bWebCTMode is True exactly while the maker runs.
class WebCTMode {
 public:
  // The destructor sets the flag to false rather than restoring its earlier value, on normal
  // return and on a throw alike.
  explicit WebCTMode(bool& flag) : flag_(flag) { flag_ = true; }
  ~WebCTMode() { flag_ = false; }
  WebCTMode(const WebCTMode&) = delete;
  WebCTMode& operator=(const WebCTMode&) = delete;

 private:
  bool& flag_;
};

bool Maker::Run() {
  alternates_ = request_.NumberOfAlternates();
  // Rejects the count before anything is opened, so nothing needs closing on this path.
  if (alternates_ < 1 || alternates_ > kMostAlternates) {
    ui::MsgBox(context_.host, kAlternatesMessage, ui::vbOKOnly | ui::vbExclamation);
    return false;
  }
  // The bank's own workbook name wins; the context's workbook is used only when the bank names
  // none.
  workbook_ = bank_.ExcelFileName().empty() ? context_.sTestBankWorkbook : bank_.ExcelFileName();
  master_name_ = context_.sWebCTDocName;
  folder_ = request_.NewFilePath();
  // Declared outside the try so the flag stays set through Fail and is cleared on every return.
  WebCTMode mode(context_.bWebCTMode);
  try {
    if (request_.ShowProgress()) {
      Report("Making WebCT master document  " + master_name_ + "... be patient...", 10);
      context_.frmPercentage->Show();
    }
    word_.emplace(context_);
    PrepareMaster();
    StartExcel();
    // On false, MakeAlternates has already closed the master and, if asked, Excel, so Run only
    // returns.
    if (!MakeAlternates()) return false;
    // A master whose last relief save did not wait for the disk is saved once more before closing.
    if (master_unsynced_) Master().Save();
    Master().Close(word::SaveOptions::kSaveChanges);
    // Dropped from own_ once closed, so a later Fail does not try to close it again.
    std::erase(own_, master_name_);
    if (request_.CloseFiles()) CloseWorkbookAndQuit();
    if (request_.ShowProgress()) context_.frmPercentage->Hide();
    TellLeftOut();
    return true;
  } catch (const office::Error& e) {
    Fail(e.Number(), e.Description());
  } catch (const std::exception& e) {
    Fail(office::err::kInternalError, e.what());
  }
  return false;
}

// The order matters: choices are split first, set-ups are copied into their members before the
// set-up passages are deleted, and the questions and sheets are read only from the final text.
void Maker::PrepareMaster() {
  word::Document master = App().Documents().Open(platform::JoinPath(folder_, master_name_));
  own_.push_back(master_name_);
  master.Activate();
  SplitChoices();
  GiveMembersTheirSetUps();
  DeleteSetUps();
  word::Selection sel = Sel();
  sel.HomeKey(word::Unit::kStory);
  sel.Find().ClearFormatting();
  // "^p" is Word's paragraph mark, so the sentence is removed together with its paragraph end.
  sel.Find().Execute(ReplaceAll(std::string(kSetUpSentence) + "^p", ""));
  MarkQuestions();
  ReadSheets();
  Master().Save();
}

void Maker::SplitChoices() {
  word::Selection sel = Sel();
  for (const char* label : kChoiceLabels) {
    // The whole story is selected again for each label, since the previous replacement leaves the
    // selection elsewhere.
    sel.WholeStory();
    sel.Find().ClearFormatting();
    sel.Find().Replacement().ClearFormatting();
    sel.Find().Execute(
        ReplaceAll(std::string("     ") + label, std::string("^p") + label, word::FindWrap::kAsk));
  }
}

// A member is named stem + c + "m" and its set-up stem + "m"; the set-up's text is copied into the
// member, which is then bookmarked again as stem + c.
void Maker::GiveMembersTheirSetUps() {
  word::Document master = Master();
  word::Selection sel = Sel();
  word::Bookmarks bookmarks = master.Bookmarks();
  auto sort_by_name = [&] {
    bookmarks.DefaultSorting(0);
    bookmarks.ShowHidden(false);
  };
  for (const std::string& name : BookmarkNames(master)) {
    if (!IsMember(name)) continue;
    const std::string set_up = name.substr(0, name.size() - 2) + "m";
    const std::string renamed = name.substr(0, name.size() - 1);
    sel.GoTo(word::GoToItem::kBookmark, word::GoToDirection::kNext, 1, set_up);
    sort_by_name();
    // Extends the selection up one paragraph so the copy takes in the paragraph above the set-up
    // bookmark.
    sel.MoveUp(word::Unit::kParagraph, 1, word::Movement::kExtend);
    App().Clipboard().Clear();
    sel.Copy();
    sel.GoTo(word::GoToItem::kBookmark, word::GoToDirection::kNext, 1, name);
    sel.MoveLeft(word::Unit::kCharacter, 1);
    sel.MoveDown(word::Unit::kParagraph, 1);
    sel.PasteAndFormat(word::PasteFormat::kDefault);
    // Selects the last pasted character and replaces it with two spaces, so the set-up runs on
    // into the member's own text.
    sel.MoveLeft(word::Unit::kCharacter, 1, word::Movement::kExtend);
    sel.Delete();
    sel.TypeText("  ");
    sel.GoTo(word::GoToItem::kBookmark, word::GoToDirection::kNext, 1, name);
    // The new name no longer ends in 'm', so DeleteSetUps, which deletes every bookmark ending in
    // 'm', leaves the member in place.
    bookmarks.Add(renamed, sel.Range());
    sort_by_name();
    bookmarks.Item(name).Delete();
    sel.MoveLeft(word::Unit::kCharacter, 1);
    sel.MoveDown(word::Unit::kParagraph, 1);
    sel.MoveDown(word::Unit::kParagraph, 1, word::Movement::kExtend);
    sel.Delete();
  }
}

// Deletes every bookmark ending in 'm' together with its text; it is counted as a kept set-up only
// when a renamed member stem + s[0] exists, else it is reported as left out.
void Maker::DeleteSetUps() {
  word::Document master = Master();
  word::Selection sel = Sel();
  for (const std::string& name : BookmarkNames(master)) {
    if (!name.ends_with('m')) continue;
    // A set-up passage ends in "m" right after its stem; anything else is a question left out.
    const std::string stem = name.substr(0, name.size() - 1);
    const bool set_up = std::ranges::any_of(kSetUpSuffixes, [&](const char* s) {
      return master.Bookmarks().Exists(stem + std::string(1, s[0]));
    });
    if (!set_up) left_out_.push_back(name);
    sel.GoTo(word::GoToItem::kBookmark, word::GoToDirection::kNext, 1, name);
    sel.Delete();
    // Checked first because deleting the text can already have removed the bookmark with it.
    if (master.Bookmarks().Exists(name)) master.Bookmarks().Item(name).Delete();
  }
}

// Gives each question a "/\Title: name" line and a "/\1. " stem line in place of the paragraph
// above it; Number later numbers these lines and Finish strips the "/\" prefix.
void Maker::MarkQuestions() {
  word::Document master = Master();
  word::Selection sel = Sel();
  word::Bookmarks bookmarks = master.Bookmarks();
  for (const std::string& name : BookmarkNames(master)) {
    sel.GoTo(word::GoToItem::kBookmark, word::GoToDirection::kNext, 1, name);
    bookmarks.DefaultSorting(0);
    bookmarks.ShowHidden(false);
    sel.MoveLeft(word::Unit::kCharacter, 1);
    sel.MoveUp(word::Unit::kParagraph, 1, word::Movement::kExtend);
    sel.Delete();
    sel.MoveDown(word::Unit::kParagraph, 1);
    sel.TypeText("/\\Title: " + name);
    sel.TypeParagraph();
    sel.TypeText("/\\1. ");
    sel.MoveUp(word::Unit::kParagraph, 3);
    sel.HomeKey(word::Unit::kLine);
    sel.MoveDown(word::Unit::kParagraph, 1, word::Movement::kExtend);
    sel.Delete();
  }
  // Read after marking, so questions_ holds the bookmarks that survived DeleteSetUps, in the order
  // the collection lists them.
  questions_ = BookmarkNames(master);
}

// The worksheet named after each "xlAddress" of the master: the parts whose numbers the
// alternates draw anew.
void Maker::ReadSheets() {
  word::Selection sel = Sel();
  sel.HomeKey(word::Unit::kStory);
  sel.Find().ClearFormatting();
  const word::FindExecuteArgs marker = Search(kSheetMarker, word::FindWrap::kStop);
  while (sel.Find().Execute(marker)) {
    // Skips two words past the marker, then selects the next word as the sheet name; empty names
    // and repeats are not added.
    sel.MoveRight(word::Unit::kWord, 2);
    sel.MoveRight(word::Unit::kWord, 1, word::Movement::kExtend);
    const std::string sheet = sel.Text();
    if (!sheet.empty() && std::ranges::find(sheets_, sheet) == sheets_.end()) {
      sheets_.push_back(sheet);
    }
    // Collapsing to the end lets the next Execute search on from after this sheet name.
    sel.Collapse(word::CollapseDirection::kEnd);
  }
  // A master with questions but no sheet marker cannot get new numbers, so it stops here; a master
  // with no question is left to MakeAlternates.
  if (sheets_.empty() && !questions_.empty()) {
    throw office::Error(office::err::kCommandFailed,
                        "The question-set master " + master_name_ + " holds no \"" + kSheetMarker +
                            "\" line, so the worksheet of its numbers is unknown.");
  }
}

void Maker::StartExcel() {
  Report("Launching Excel for " + master_name_ + "... be patient...", 20);
  if (request_.ShowProgress()) context_.frmPercentage->Show();
  excel_ = context_.start_excel();
  // Without CloseFiles, Excel is started but no workbook is opened here.
  if (!request_.CloseFiles()) return;
  excel::Application& xl = *excel_;
  open_failure_ = SetUpAddInsAndOpenWorkbook(context_, xl, App(),
                                             platform::JoinPath(bank_.TestBankDir(), workbook_));
  // Showing the Parameters sheet ignores errors, and only then is a failure from opening the
  // workbook thrown.
  office::ResumeNext resume;
  resume([&] { xl.ActiveWorkbook().Sheets().Item(kParameters).Visible(true); });
  if (open_failure_) throw *open_failure_;
}

// Recalculates the Parameters sheet first, then each sheet named in the master, in the order
// ReadSheets found them.
void Maker::Recalculate() {
  excel::Application& xl = *excel_;
  xl.MaxChange(0.001);
  xl.ActiveWorkbook().PrecisionAsDisplayed(false);
  xl.Sheets().Item(kParameters).Select();
  xl.ActiveSheet().Calculate();
  for (const std::string& sheet : sheets_) {
    xl.Sheets().Item(sheet).Select();
    xl.ActiveSheet().Calculate();
  }
}

// For each alternate: new numbers in Excel, refreshed master fields, checked questions, each
// question appended to its file, then a relief if one is due.
bool Maker::MakeAlternates() {
  for (int alternate = 1; alternate <= alternates_; ++alternate) {
    const std::string number = std::to_string(alternate);
    Report("Getting new numbers ... be patient", 15);
    Recalculate();
    Report("Updating Version " + number + "......", 20);
    ActivateMaster();
    // A master with no bookmarks is closed unsaved, and Excel as well when CloseFiles is set, and
    // no alternate is made.
    if (Master().Bookmarks().Count() == 0) {
      request_.ReturnCode("No links to update");
      if (request_.ShowProgress()) context_.frmPercentage->Hide();
      if (request_.PromptUser()) {
        ui::MsgBox(context_.host,
                   "The document " + master_name_ + " does not contain any links to update." +
                       kCrLf + kCrLf + "Consider either of these remedies: " + kCrLf +
                       "  -- are you indeed selecting the proper existing document?" + kCrLf +
                       "  -- consider remaking a new document and select the Advanced Option "
                       "that saves" +
                       kCrLf + "      the links in the first version.",
                   ui::vbCritical | ui::vbOKOnly, "...nothing to update");
      }
      Master().Close(word::SaveOptions::kDoNotSaveChanges);
      std::erase(own_, master_name_);
      if (request_.CloseFiles()) CloseWorkbookAndQuit();
      return false;
    }
    Report("Updating Version " + number + "... be patient", 30);
    ActivateMaster();
    // Counted before the update, so Due sees this alternate when the fields are counted below.
    relief_.CountAlternate();
    UpdateFields(Master().Fields(), master_name_);
    // Used only for progress: with count 4, question 2 reports 30 + 70 * 2 / 5 = 58.
    const long count = Master().Bookmarks().Count();
    long n = 0;
    for (const std::string& name : questions_) {
      CheckQuestion(name, alternate, ++n, count);
      ActivateMaster();
    }
    Distribute(alternate);
    ActivateMaster();
    // The last alternate passes true, so a relief there saves with waits for the disk.
    if (relief_.Due(Master().Fields().Count())) Relieve(alternate == alternates_);
  }
  return true;
}

// Rescans the question's fields while FirstError finds an error from position from on.
void Maker::CheckQuestion(const std::string& name, int alternate, long number, long count) {
  Master().Bookmarks().Item(name).Select();
  word::Selection sel = Sel();
  Report("Checking Version " + std::to_string(alternate) + " for errors .....",
         30 + 70.0 * static_cast<double>(number) / static_cast<double>(count + 1));
  int attempt = 0;
  long from = 1;
  while (const std::optional<long> error = FirstError(sel.Fields(), from)) {
    ++attempt;
    Report("Found recalculation error in " + name + "... attempting fix #" +
           std::to_string(attempt));
    // Attempts 1 to 4 recalculate, update the fields and rescan from the first field.
    if (attempt < 5) {
      Recalculate();
      UpdateFields(sel.Fields(), name);
      from = 1;
      continue;
    }
    // From the fifth attempt on, a prompting run warns once and stops checking this question; a
    // silent run skips past each error and scans on.
    if (request_.PromptUser()) {
      ui::MsgBox(context_.host,
                 "Recalculation error for question " + name + "\r on version number " +
                     std::to_string(alternate) +
                     "\r\rCarefully proofread this problem on the document.",
                 ui::vbOKOnly, "Unable to fix error");
      return;
    }
    from = *error + 1;
  }
}

void Maker::Distribute(int alternate) {
  word::Application& app = App();
  Report("Distributing recalc#" + std::to_string(alternate) + "......", 10);
  for (const std::string& name : questions_) {
    ActivateMaster();
    word::Selection master_sel = Sel();
    master_sel.GoTo(word::GoToItem::kBookmark, word::GoToDirection::kNext, 1, name);
    app.Clipboard().Clear();
    master_sel.Copy();
    const std::string file = FileName(name, ".doc");
    // The first alternate creates each question's file: Arial 12 is set on the empty document
    // before pasting, then it is saved under FileName and added to own_.
    if (alternate == 1) {
      word::Document doc = app.Documents().Add();
      generator::SetUpNewDocument(app, doc);
      word::Selection sel = Sel();
      sel.WholeStory();
      sel.Font().Name("Arial").Size(12);
      sel.Collapse(word::CollapseDirection::kEnd);
      sel.PasteAndFormat(word::PasteFormat::kDefault);
      sel.WholeStory();
      doc.SaveAs(platform::JoinPath(folder_, file));
      own_.push_back(file);
      // Unlinking turns the fields into plain text, so the numbers of this alternate stay fixed
      // when later alternates recalculate.
      app.Documents().Item(file).Fields().Unlink();
    } else {
      // Example: alternate 2 of 4 reports 10 + 70 * 2 / 4 = 45.
      Report("Distributing " + name + "......",
             10 + 70.0 * static_cast<double>(alternate) / static_cast<double>(alternates_));
      word::Document doc = app.Documents().Item(file);
      doc.Activate();
      word::Selection sel = Sel();
      // Later alternates are pasted at the end of the file, followed by a new paragraph.
      sel.EndKey(word::Unit::kStory);
      sel.PasteAndFormat(word::PasteFormat::kDefault);
      sel.TypeParagraph();
      sel.WholeStory();
      doc.Fields().Unlink();
    }
    // On the last alternate each file is finished right after its final paste.
    if (alternate == alternates_) Finish(name);
  }
}

void Maker::Finish(const std::string& question) {
  word::Application& app = App();
  const std::string file = FileName(question, ".doc");
  Report("Assigning format to " + question + "......", 85);
  word::Document doc = app.Documents().Item(file);
  doc.Activate();
  word::Selection sel = Sel();
  sel.HomeKey(word::Unit::kStory);
  // Numbering needs the "/\" markers, so it runs before they are stripped below.
  Number(sel, question);
  doc.Activate();
  sel.HomeKey(word::Unit::kStory);
  sel.Find().ClearFormatting();
  sel.Find().Replacement().ClearFormatting();
  sel.Find().Execute(ReplaceAll("/\\", ""));
  for (const Spelling& spelling : kSpellings) {
    sel.Find().ClearFormatting();
    sel.Find().Replacement().ClearFormatting();
    sel.Find().Execute(ReplaceAll(spelling.character, spelling.replacement));
  }
  Report("Assigning format to " + question + "......", 90);
  // MakeKey works on the file named here, so the name is set just before the call.
  request_.NewFileName(doc.Name());
  generator::MakeKey(context_, request_);
  word::Document keyed = app.Documents().Item(file);
  keyed.Activate();
  sel.HomeKey(word::Unit::kStory);
  Report("Assigning format to " + question + "......", 95);
  MarkCorrectChoices(sel, question);
  // The file is saved as .doc, then as .docx and .rtf; the omissions Word reports for the .rtf
  // save are passed to the request.
  keyed.Save();
  keyed.SaveAs2(platform::JoinPath(folder_, FileName(question, ".docx")),
                word::save_format::kXmlDocument);
  keyed.SaveAs(platform::JoinPath(folder_, FileName(question, ".rtf")), word::save_format::kRtf);
  request_.NoteOmissions(FileName(question, ".rtf"), keyed.LastSaveOmissions());
  keyed.Close(word::SaveOptions::kDoNotSaveChanges);
  // Removed from own_ under its .doc name once closed, so neither Relieve nor Fail reaches for it
  // again.
  std::erase(own_, file);
}

// Gives alternate k its number on the stem line and " - k" at the end of its title line.
void Maker::Number(word::Selection sel, const std::string& question) {
  sel.Find().ClearFormatting();
  const word::FindExecuteArgs marker = Search("/\\1", word::FindWrap::kStop);
  // Throws when there are fewer stem lines than alternates, since each alternate must have one.
  for (int k = 1; k <= alternates_; ++k) {
    if (!sel.Find().Execute(marker)) {
      throw office::Error(
          office::err::kCommandFailed,
          "Alternate " + std::to_string(k) + " of " + question + " has no stem line to number.");
    }
    // Collapses past the found "/\1" and backspaces over the "1": for k = 3, "/\1. " becomes "/\3.
    // " and the title line two paragraphs up gains " - 3".
    sel.MoveRight(word::Unit::kCharacter, 1);
    sel.TypeBackspace();
    sel.TypeText(std::to_string(k));
    sel.MoveUp(word::Unit::kParagraph, 2);
    sel.EndKey(word::Unit::kLine);
    sel.TypeText(" - " + std::to_string(k));
    // Moving back down puts the next search past the stem line just numbered.
    sel.MoveDown(word::Unit::kParagraph, 2);
  }
}

// Puts "*" before the choice whose letter each answer marker names, and removes the marker's line.
void Maker::MarkCorrectChoices(word::Selection sel, const std::string& question) {
  sel.Find().ClearFormatting();
  const word::FindExecuteArgs marker = Search("{ANSWER:", word::FindWrap::kStop);
  bool all_marked = true;
  for (int k = 1; k <= alternates_; ++k) {
    // Fewer answer markers than alternates stops the scan and counts the question as unmarked.
    if (!sel.Find().Execute(marker)) {
      all_marked = false;
      break;
    }
    std::string letter = " ";
    // Steps right one character at a time while the selected character is a space: "{ANSWER: c}"
    // ends with letter "c"; the end of the story stops the scan.
    while (letter == " ") {
      if (sel.MoveRight(word::Unit::kCharacter, 1) == 0) break;
      if (sel.MoveRight(word::Unit::kCharacter, 1, word::Movement::kExtend) == 0) break;
      letter = sel.Text();
    }
    // Deletes the whole answer line before searching the choices below it.
    sel.HomeKey(word::Unit::kLine);
    sel.MoveDown(word::Unit::kParagraph, 1, word::Movement::kExtend);
    sel.Delete();
    // A space, nothing or a paragraph mark means no letter was read, so this alternate counts as
    // unmarked.
    if (letter == " " || letter.empty() || letter == "\r") {
      all_marked = false;
      continue;
    }
    const std::string wanted = platform::AsciiLower(letter);
    bool marked = false;
    for (;;) {
      // Selects the first two words of each paragraph: "c. 42" holds "c", so that line gets a
      // leading "*".
      sel.MoveRight(word::Unit::kWord, 2, word::Movement::kExtend);
      const std::string two_words = sel.Text();
      if (platform::AsciiLower(two_words).find(wanted) != std::string::npos) {
        sel.HomeKey(word::Unit::kLine);
        sel.TypeText("*");
        marked = true;
      }
      const long moved = sel.MoveDown(word::Unit::kParagraph, 1);
      // Stops at the first marked paragraph, or when MoveDown can move no further.
      if (marked) break;
      if (moved == 0) break;
    }
    if (!marked) all_marked = false;
  }
  if (!all_marked) unmarked_.push_back(question);
}

void Maker::Relieve(bool last_alternate) {
  word::Application& app = App();
  const SyncedSaves synced(app, last_alternate);
  // Before the last alternate the master's save does not wait for the disk, so Run saves it again
  // before closing it.
  master_unsynced_ = !last_alternate;
  const std::vector<std::string> names = own_;
  std::vector<word::Document> docs;
  for (const std::string& name : names) {
    if (request_.ShowProgress()) Report("Clearing memory for " + name + "......", 95);
    docs.push_back(app.Documents().Item(name));
  }
  app.Documents().CloseSavingChanges(docs);
  // Every owned document lives in folder_, so each reopens from there under its own name.
  for (const std::string& name : names) app.Documents().Open(platform::JoinPath(folder_, name));
}

void Maker::CloseWorkbookAndQuit() {
  // The workbook is closed without saving before Excel quits and is released.
  excel_->Workbooks().Item(workbook_).Close(false);
  excel_->Quit();
  excel_.reset();
}

void Maker::Fail(long number, const std::string& description) {
  // The failure box is shown first, before any cleanup that could raise its own error.
  generator::ShowFailure(context_.host, number, description, kComponent, context_.staged_run);
  office::ResumeNext resume;
  // Each close ignores errors, so a failing Excel or document does not stop the cleanup of the
  // rest.
  if (excel_) {
    resume([&] { excel_->Workbooks().Item(workbook_).Close(false); });
    resume([&] { excel_->Quit(); });
    excel_.reset();
  }
  if (word_) {
    // The box says what went wrong; the failed run's documents are not shown one by one, and
    // close unsaved so that a later run of the same names finds none of them open.
    for (const std::string& name : own_) {
      resume([&] { App().Documents().Item(name).Close(word::SaveOptions::kDoNotSaveChanges); });
    }
    own_.clear();
  }
  context_.frmPercentage->Hide();
  context_.frmPercentage.Unload();
}

// Shows nothing when no question was left out and every alternate was marked.
void Maker::TellLeftOut() {
  std::string text;
  if (!left_out_.empty()) {
    text += "These questions were left out of the question set: " + Joined(left_out_) + ".";
  }
  if (!unmarked_.empty()) {
    if (!text.empty()) text += kCrLf;
    text += "No correct choice could be marked in some alternates of: " + Joined(unmarked_) +
            ". Check their answer lines.";
  }
  if (!text.empty()) {
    ui::MsgBox(context_.host, text, ui::vbOKOnly | ui::vbExclamation, ui::WarningTitle(kComponent));
  }
}

}  // namespace

// Each call makes its own Maker, so no state carries over between runs.
bool webCTmaker(RequestContext& context, QuestionRequest& oQRequest,
                const testbank::TestBankCollection& oTestBank) {
  return Maker(context, oQRequest, oTestBank).Run();
}

}  // namespace packaging
