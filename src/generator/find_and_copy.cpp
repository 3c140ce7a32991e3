// Assembling the master document: a new document with the fixed page and style set-up, into which
// the bookmarked passage of each requested question is copied from its testbank document through
// the clipboard, numbered and followed by blank paragraphs.
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "generator/document_names.h"
#include "generator/failure_box.h"
#include "generator/question_request.h"
#include "office/word/object_model/word.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "testbank/question_bookmarks.h"

namespace generator {
namespace {

namespace word = office::word;

constexpr const char* kCrLf = "\r\n";
// The file-name result that Assemble treats as a code whose two-letter part matches no testbank
// document.
constexpr const char* kNotFound = "FileNotFound";
// Given as the previous code of the first question and as the next code of the last.
constexpr const char* kNull = "null";
constexpr const char* kWrongTitle = "This code is wrong!";
constexpr long kColorAutomatic = -16777216;

// Appended to both wrong-code prompts; Ask maps YES, NO and CANCEL to replace, drop and cancel.
const std::string kChoices = std::string(kCrLf) + kCrLf + "Choose one of the following:" + kCrLf +
                             "  YES to enter a replacement code for this question." + kCrLf +
                             "  NO to drop this erroneous code and continue making the new "
                             "document" +
                             kCrLf + "  CANCEL to halt creation of this document.";

// Compares paths as text after removing "." and ".." steps; letter case and links still make two
// paths differ.
bool SamePath(const std::string& a, const std::string& b) {
  return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

}  // namespace

// Sets the application's options and the active window's view, then the master's page set-up and
// its Normal style font. The options and view belong to Word and its window, not to the master.
void SetUpNewDocument(word::Application& app, word::Document& master) {
  app.Options()
      .AllowFastSave(true)
      .UpdateLinksAtOpen(false)
      .UpdateLinksAtPrint(false)
      .UpdateFieldsAtPrint(false);
  // Hidden text is shown while assembling; Assemble hides it again before the master is saved and
  // closed.
  app.ActiveWindow().View().ShowFieldCodes(false).ShowHiddenText(true);
  // One inch is 72 points, used for every margin.
  const double inch = word::Application::InchesToPoints(1);
  word::PageSetup page = master.PageSetup();
  page.LineNumbering().Active(false);
  page.Orientation(0)
      .TopMargin(inch)
      .BottomMargin(inch)
      .LeftMargin(inch)
      .RightMargin(inch)
      .Gutter(0)
      .HeaderDistance(word::Application::InchesToPoints(0.5))
      .FooterDistance(word::Application::InchesToPoints(0.5))
      .SectionStart(2)
      .OddAndEvenPagesHeaderFooter(false)
      .DifferentFirstPageHeaderFooter(false)
      .VerticalAlignment(0)
      .MirrorMargins(false);
  // The Normal style is reset to 12-point Arial with every effect off, whatever the new document's
  // template set.
  master.Styles()
      .Item(word::builtin_style::kNormal)
      .Font()
      .Name("Arial")
      .Size(12)
      .Bold(false)
      .Italic(false)
      .Underline(0)
      .UnderlineColor(kColorAutomatic)
      .StrikeThrough(false)
      .DoubleStrikeThrough(false)
      .Outline(false)
      .Emboss(false)
      .Shadow(false)
      .Hidden(false)
      .SmallCaps(false)
      .AllCaps(false)
      .Engrave(false)
      .Superscript(false)
      .Subscript(false)
      .Spacing(0)
      .Position(0)
      .Kerning(0)
      .Scaling(100)
      .Animation(0);
}

namespace {

// The fixed set-up of a new master: that of every new document, then the paragraph format and
// font of the (empty) story.
void SetUpMaster(word::Application& app, word::Document& master) {
  SetUpNewDocument(app, master);
  word::Selection sel = app.Selection();
  // Selecting the empty story applies the paragraph format and font to the paragraph typing
  // continues from; Collapse then leaves an insertion point at its end.
  sel.WholeStory();
  sel.ParagraphFormat()
      .LeftIndent(word::Application::InchesToPoints(0))
      .RightIndent(word::Application::InchesToPoints(0))
      .SpaceBefore(0)
      .SpaceBeforeAuto(false)
      .SpaceAfter(0)
      .SpaceAfterAuto(false)
      .LineSpacingRule(0)
      .Alignment(0)
      .WidowControl(true)
      .KeepWithNext(false)
      .KeepTogether(false)
      .PageBreakBefore(false)
      .NoLineNumber(false)
      .Hyphenation(true)
      .FirstLineIndent(word::Application::InchesToPoints(0))
      .OutlineLevel(10)
      .CharacterUnitLeftIndent(0)
      .CharacterUnitRightIndent(0)
      .CharacterUnitFirstLineIndent(0)
      .LineUnitBefore(0)
      .LineUnitAfter(0)
      .MirrorIndents(false)
      .TextboxTightWrap(0);
  sel.Font().Name("Arial").Size(12);
  sel.Collapse(word::CollapseDirection::kEnd);
}

// Ends the paragraph typed last, keeping it together and with the next one, and types the next
// paragraph without either.
void KeepWithNextParagraph(word::Selection sel) {
  // The paragraph ending here keeps with the next, so a number or lead-in is not left alone at a
  // page's foot; the new paragraph drops both, so later text breaks normally.
  sel.ParagraphFormat().KeepTogether(true).KeepWithNext(true);
  sel.TypeParagraph();
  sel.ParagraphFormat().KeepTogether(false).KeepWithNext(false);
}

void TypeNumber(word::Selection sel, long i) {
  // For i=3 this types "3." and ends the paragraph, so the pasted question begins on the line
  // after its number.
  sel.TypeText(std::to_string(i) + ".");
  KeepWithNextParagraph(sel);
}

enum class Answer { kPlace, kReplace, kDrop, kCancel };

// A question whose bookmark holds no text cannot be copied: the failure names the question and its
// testbank document, whose bookmarks another program's save may have damaged.
void RefuseEmptyBookmark(word::Document& source, const std::string& code) {
  // A missing bookmark passes this check; only an existing, empty one is refused.
  if (!source.Bookmarks().Exists(code) || !source.Bookmarks().Item(code).Empty()) return;
  throw office::Error(office::err::kNotAvailable,
                      "The question " + code + " in the testbank document " + source.Name() +
                          " holds no text: its bookmark is empty. The document's bookmarks may "
                          "have been damaged when another program saved it; the maintenance "
                          "menu's check of the testbank field links lists the damaged ones.");
}

// A question whose table cannot come along whole stops the run before it is copied: the failure
// names the question, its testbank document and why.
void RefusePartialQuestion(word::Document& source, const std::string& code) {
  const std::string why = testbank::WhyNotCarriedWhole(source, code);
  // An empty reason means the question can be carried whole.
  if (why.empty()) return;
  throw office::Error(office::err::kNotAvailable,
                      "The question " + code + " in the testbank document " + source.Name() +
                          " cannot be carried whole: " + why +
                          ". Set its bookmark again over its question, from its heading to the "
                          "next one; the maintenance menu's check of the testbank field links "
                          "lists the bookmarks that end inside a table.");
}

// Copies the bookmarked passage selected in the source and pastes it at the master's selection,
// which it leaves after the passage. A bookmark that reaches into a table brings the whole rows it
// touches, and the master's bookmark is set over all that came, so that its question holds them.
void CopyPassage(word::Application& app, word::Document& master, word::Document& source,
                 const std::string& bookmark) {
  RefuseEmptyBookmark(source, bookmark);
  RefusePartialQuestion(source, bookmark);
  // Copy takes whatever the source's selection holds, so the caller must first select the
  // bookmark's passage in the source.
  app.Selection().Copy();
  master.Activate();
  // The selection's start before and after the paste bounds what came over.
  const long at = app.Selection().Start();
  app.Selection().PasteAndFormat(word::PasteFormat::kOriginalFormatting);
  const long end = app.Selection().Start();
  // The bookmark is reset only when it reaches into a table and the paste brought a bookmark of
  // that name lying within the pasted span. For example, a paste from 100 to 250 carrying the
  // bookmark at 120 to 240 gets it reset to 100 to 250.
  if (!testbank::ReachesIntoTable(source, bookmark) || !master.Bookmarks().Exists(bookmark)) return;
  const word::Bookmark pasted = master.Bookmarks().Item(bookmark);
  if (pasted.Start() >= at && pasted.End() <= end) {
    master.Bookmarks().Add(bookmark, master.Range(at, end));
  }
}

// Holds one run's state: the Word instance, the documents it opened, the progress caption, the
// stage reached and the code being placed, which the failure handler reads.
class Assembly {
 public:
  Assembly(RequestContext& context, QuestionRequest& request,
           const testbank::TestBankCollection& bank)
      : context_(context), request_(request), bank_(bank) {}

  // Failures reach the teacher as a box and as the request's return code, not as an exception out
  // of FindAndCopy.
  void Run();

 private:
  // Does nothing unless the request asked for progress.
  void Report(double value) {
    if (progress_) ReportProgress(context_, caption_, value);
  }
  void Assemble();
  Answer Ask(const std::string& prompt);
  // The testbank document of a file name: the one open under its full path, else opened now.
  word::Document OpenTestBankDocument(const std::string& file);
  void Place(word::Document& master, word::Document& source, const std::string& code,
             const std::string& previous, const std::string& next, long i);
  void CloseAfterLastUse(word::Document& source, const std::string& file, long i, long n);
  void Unlink(word::Document& master);
  void Fail(long number, const std::string& description);
  // Closes, without saving, every document this run opened that is still open.
  void CloseOpened();
  void CloseActiveDocument();

  RequestContext& context_;
  QuestionRequest& request_;
  const testbank::TestBankCollection& bank_;
  // Empty until Assemble starts Word; the close helpers do nothing while it is empty.
  std::optional<WordInstance> word_;
  // Every document this run opened, the master included; CloseOpened works through these.
  std::vector<word::Document> opened_;
  std::string caption_;
  bool progress_ = false;
  // 0 before the master is saved, 1 after, and 2 once questions are being placed; only at 2 does
  // Fail name the current code.
  int stage_ = 0;
  std::string current_;
  // The number and code of each question placed, with the final "m" when the code was found that
  // way.
  std::vector<PlacedQuestion> placed_;
};

void Assembly::Run() {
  try {
    Assemble();
  } catch (const office::Error& e) {
    Fail(e.Number(), e.Description());
  } catch (const std::exception& e) {
    // Any other std::exception is reported as an internal error carrying its message.
    Fail(office::err::kInternalError, e.what());
  }
}

void Assembly::Assemble() {
  // Cleared first, so a run that fails leaves no placed list; the full list is set only after
  // every question is placed.
  request_.PlacedQuestions({});
  const std::string name = request_.NewFileName();
  const std::string folder = request_.NewFilePath();
  progress_ = request_.ShowProgress();
  caption_ = "Finding source questions for " + name + "......";
  Report(5);
  word_.emplace(context_);
  word::Application& app = **word_;
  Report(10);

  word::Document master = app.Documents().Add();
  opened_.push_back(master);
  SetUpMaster(app, master);
  // The master is saved at once under the request's name; later steps find it again by that name.
  master.SaveAs(platform::JoinPath(folder, name));
  stage_ = 1;
  Report(20);

  testbank::QCodeList& list = request_.QCodeList();
  // n is re-read after each removal. i advances only when the code at i was kept, because a
  // removal moves the next code down to i.
  long n = list.Count();
  long i = 1;
  while (i <= n) {
    std::string code = list.Item(i).CodeName();
    bool dropped = false;
    // Repeats for one position until the code is placed, skipped, dropped or the run halts; a
    // replacement code restarts the lookup with the new code.
    for (;;) {
      const std::string next = i < n ? list.Item(i + 1).CodeName() : kNull;
      const std::string previous = i > 1 ? list.Item(i - 1).CodeName() : kNull;
      stage_ = 2;
      current_ = code;
      // The testbank document is found from the code's first two characters; "AB12c" looks up part
      // "AB".
      const std::string file = bank_.FindFileNameForThisCode(code.substr(0, 2));
      std::optional<word::Document> source;
      Answer answer = Answer::kPlace;
      if (file == kNotFound) {
        // Without prompting, an unknown part is neither placed nor removed, and the loop moves on
        // to the next position.
        if (!request_.PromptUser()) break;
        answer = Ask("The alphabetic code in question  " + code + "  does not" + kCrLf +
                     "  correspond to any part code in " + bank_.IniFileName() + kChoices);
      } else {
        source = OpenTestBankDocument(file);
        // With prompting off, the bookmark is not checked here at all.
        if (request_.PromptUser() && !source->Bookmarks().Exists(code)) {
          // A code typed without its final "m" is taken as the bookmark that has it; "AB3c"
          // becomes "AB3cm".
          if (source->Bookmarks().Exists(code + "m")) {
            code += "m";
            current_ = code;
          } else {
            answer = Ask("The question code  " + code + "  does not correspond" + kCrLf +
                         "  to any code in the test library. " + kChoices);
          }
        }
      }
      if (answer == Answer::kPlace) {
        // The master is fetched again by name and activated, so that the typing and pasting in
        // Place go to it.
        master = app.Documents().Item(name);
        master.Activate();
        Place(master, *source, code, previous, next, i);
        placed_.push_back({i, code});
        CloseAfterLastUse(*source, file, i, n);
        // Progress runs from 20 to 90 over the questions; i=3 of n=6 reports 55.
        Report(20 + 70.0 * static_cast<double>(i) / static_cast<double>(n));
        break;
      }
      if (answer == Answer::kReplace) {
        std::string replacement =
            ui::InputBox(context_.host, "Enter a valid question code.", "Try again...");
        // An empty reply falls through to the halt below, the same as Cancel.
        if (!replacement.empty()) {
          code = std::move(replacement);
          continue;
        }
      }
      // Cancel at the prompt, or at the replacement code (an empty answer), halts the make.
      if (answer == Answer::kCancel || answer == Answer::kReplace) {
        // Halting sets the return code to "Wrong:" and the code in doubt, then closes the active
        // document and everything this run opened, without saving.
        request_.ReturnCode("Wrong:" + code);
        CloseActiveDocument();
        CloseOpened();
        return;
      }
      // The code is removed from the request's own list, so later steps no longer see it.
      list.Remove(i);
      n = list.Count();
      dropped = true;
      break;
    }
    if (dropped) continue;
    // Stops after the last position; the check also ends the loop when the list has shrunk to i.
    if (i == n) break;
    ++i;
  }

  // For a question-set request the master is saved, saved again under the webCT name and that copy
  // closed; the master is then reopened under its own name, so the steps below change only it.
  if (request_.webCTrequest()) {
    master.Save();
    context_.sWebCTDocName = WebCTFileName(name);
    master.SaveAs(platform::JoinPath(folder, context_.sWebCTDocName));
    master.Close(word::SaveOptions::kDoNotSaveChanges);
    master = app.Documents().Open(platform::JoinPath(folder, name));
    opened_.push_back(master);
  }
  request_.PlacedQuestions(placed_);
  master.Activate();
  // Fields are turned into plain text only when no versions are to be made and links are not to be
  // kept.
  if (request_.NumberOfVersions() == 0 && !request_.SaveLinks()) Unlink(master);
  app.ActiveWindow().View().ShowFieldCodes(false).ShowHiddenText(false);
  // The master was activated above, so this saves and closes it.
  app.ActiveDocument().Close(word::SaveOptions::kSaveChanges);
  app.Clipboard().Clear();
  CloseOpened();
}

Answer Assembly::Ask(const std::string& prompt) {
  // YES asks for a replacement and NO drops the code; Cancel and any other reply halt the run.
  switch (ui::MsgBox(context_.host, prompt, ui::vbYesNoCancel, kWrongTitle)) {
    case ui::vbYes:
      return Answer::kReplace;
    case ui::vbNo:
      return Answer::kDrop;
    default:
      return Answer::kCancel;
  }
}

word::Document Assembly::OpenTestBankDocument(const std::string& file) {
  const std::string path = platform::JoinPath(bank_.TestBankDir(), file);
  // A document already open at the same path is reused and not added to opened_, so CloseOpened
  // leaves it open.
  for (const word::Document& doc : (*word_)->Documents()) {
    if (SamePath(doc.FullName(), path)) return doc;
  }
  word::Document doc = (*word_)->Documents().Open(path);
  opened_.push_back(doc);
  return doc;
}

void Assembly::Place(word::Document& master, word::Document& source, const std::string& code,
                     const std::string& previous, const std::string& next, long i) {
  word::Application& app = **word_;
  // The stem is the code less two characters; "AB3cm" gives "AB3", whose set-up passage is
  // bookmarked "AB3m".
  const std::string stem = FamilyStem(code);
  // A code ending in "m" whose previous code is outside its family starts the family, so the
  // set-up passage is copied before it; later members of the family skip this branch.
  if (code.ends_with('m') && !IsFamilyMember(previous, stem)) {
    const bool next_in_family = IsFamilyMember(next, stem);
    word::Selection sel = app.Selection();
    // When the family continues, an italic lead-in goes before the passage and the number after
    // it; a lone member gets its number before the passage.
    if (next_in_family) {
      sel.Font().Italic(true);
      sel.TypeText("The following set-up pertains to the next few questions");
      KeepWithNextParagraph(sel);
    } else {
      TypeNumber(sel, i);
    }
    sel.Font().Italic(false);
    source.Activate();
    // Selects the set-up passage's bookmark in the source, which CopyPassage then copies.
    app.Selection().GoTo(word::GoToItem::kBookmark, word::GoToDirection::kNext, 1, stem + "m");
    CopyPassage(app, master, source, stem + "m");
    app.Clipboard().Clear();
    app.Selection().Collapse(word::CollapseDirection::kEnd);
    if (next_in_family) TypeNumber(app.Selection(), i);
  } else {
    TypeNumber(app.Selection(), i);
  }
  source.Activate();
  source.Bookmarks().Item(code).Range().Select();
  CopyPassage(app, master, source, code);
  // Types LinesBetweenQuestions empty paragraphs after each question; a count of zero or less
  // types none.
  for (int k = 0; k < request_.LinesBetweenQuestions(); ++k) app.Selection().TypeParagraph();
  app.Clipboard().Clear();
}

void Assembly::CloseAfterLastUse(word::Document& source, const std::string& file, long i, long n) {
  const testbank::QCodeList& list = request_.QCodeList();
  for (long k = i + 1; k <= n; ++k) {
    const std::string later = bank_.FindFileNameForThisCode(list.Item(k).CodeName().substr(0, 2));
    // A later code whose file name begins with this file's name keeps the document open for it.
    if (later.compare(0, file.size(), file) == 0) return;
  }
  // Closed without saving, so the testbank document is never changed by the run.
  source.Close(word::SaveOptions::kDoNotSaveChanges);
}

void Assembly::Unlink(word::Document& master) {
  // Hyperlink fields are kept, whatever the letter case of their code; every other field is
  // unlinked.
  for (word::Field field : master.Fields()) {
    if (platform::AsciiLower(field.Code().Text()).find("hyperlink") == std::string::npos) {
      field.Unlink();
    }
  }
}

void Assembly::Fail(long number, const std::string& description) {
  // Before stage 2 no question is named; a failure while placing "AB3c" returns "Wrong:AB3c".
  request_.ReturnCode(stage_ < 2 ? "Wrong:" : "Wrong:" + current_);
  ui::Host& host = context_.host;
  switch (number) {
    case office::err::kFolderNotWritable:
      ui::MsgBox(host,
                 std::string("You are saving to a directory for which you do not have authority "
                             "to save files or which is full.") +
                     kCrLf + kCrLf + "   " + request_.NewFilePath() + kCrLf + kCrLf +
                     "Save to another location.",
                 ui::vbOKOnly, "No administrative privilege");
      break;
    case office::err::kOutOfMemory:
      ui::MsgBox(host, OutOfMemoryText(), ui::vbOKOnly | ui::vbCritical,
                 ui::WarningTitle("FindAndCopy"));
      break;
    case office::err::kBookmarkMissing:
      ui::MsgBox(host,
                 "Unfortunately one of the requested questions on the list, " + current_ +
                     ", is not in the test bank.  Sorry. Remove this question from the question "
                     "list and continue.",
                 ui::vbOKOnly, "Testbank error, sorry...");
      break;
    default:
      // Any other error shows its number, its description and the stage the run had reached.
      ui::MsgBox(host,
                 std::to_string(number) + kCrLf + description + kCrLf + std::to_string(stage_),
                 ui::vbOKOnly);
      break;
  }
  // The documents are closed only after the box, whichever message it showed.
  CloseActiveDocument();
  CloseOpened();
}

void Assembly::CloseActiveDocument() {
  if (!word_) return;
  office::ResumeNext resume;
  resume([&] { (*word_)->ActiveDocument().Close(word::SaveOptions::kDoNotSaveChanges); });
}

void Assembly::CloseOpened() {
  if (!word_) return;
  office::ResumeNext resume;
  for (word::Document& doc : opened_) {
    // A document is closed only while it is still among Word's open documents, so ones already
    // closed by CloseAfterLastUse or the webCT save are skipped.
    for (const word::Document& open : (*word_)->Documents()) {
      if (open == doc) resume([&] { doc.Close(word::SaveOptions::kDoNotSaveChanges); });
    }
  }
  // Clearing the list makes a second call do nothing.
  opened_.clear();
}

}  // namespace

void FindAndCopy(RequestContext& context, QuestionRequest& oQRequest,
                 const testbank::TestBankCollection& oTestBank) {
  // Each call builds a fresh Assembly, so no state carries over from one request to the next.
  Assembly(context, oQRequest, oTestBank).Run();
}

}  // namespace generator
