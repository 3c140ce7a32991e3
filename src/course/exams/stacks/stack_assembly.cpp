#include "course/exams/stacks/stack_assembly.h"

#include <vector>

#include "course/exams/stacks/exam_key_record.h"
#include "course/exams/stacks/header_template.h"
#include "course/exams/stacks/stack_tables.h"
#include "office/word/model/story.h"
#include "office/word/object_model/word.h"
#include "platform/error.h"

namespace course {

namespace word = office::word;

namespace {

// The title line a version's hidden answer key begins with.
constexpr const char* kAnswerKeyTitle = "ANSWER KEY FOR ";
// Blanks between the term and "name" on the cover line.
constexpr std::size_t kCoverLineBlanks = 41;

class Assembler {
 public:
  Assembler(word::Document& header, word::Document& stack, const StackRequest& request)
      : header_(header), stack_(stack), r_(request) {}

  StackKey Run() {
    stack_.Activate();
    Selection().HomeKey(word::Unit::kStory);
    ShowHidden(true);
    Cover();
    InsertBlock(header_block::kInstructions);
    InsertBlock(ContainsNoCase(r_.prefix, "ex1") ? header_block::kFirstExamInstructions
                                                 : header_block::kOtherExamInstructions);
    InsertBlock(header_block::kClosingInstructions);
    if (r_.on_instructions) r_.on_instructions(r_.Printed());
    stack_.Activate();
    word::Selection sel = Selection();
    // The printed number must print: typed at the start of the version's text, it would otherwise
    // take the format of what follows, which may be hidden.
    sel.Font().Hidden(false);
    sel.TypeText(std::string("Version ") + r_.Printed());
    InsertBlock(header_block::kAfterVersion);
    sel.Font().Bold(true).Hidden(true);
    sel.TypeText(VersionsText());
    sel.TypeParagraph();
    if (r_.version == 1) {
      for (const char* line : {kExampleParametersLine, kExampleParametersNote}) {
        sel.Font().Size(8);
        sel.TypeText(line);
        sel.TypeParagraph();
      }
    }
    StackKey key = ReworkKey();
    PageParityBreak();
    if (r_.label.starts_with("Exam ")) {
      ShowHidden(true);
      Selection().EndKey(word::Unit::kStory);
      InsertBlock("ex" + r_.label.substr(5) + header_block::kFormulasSuffix);
      ShowHidden(false);
    }
    PageParityBreak();
    Selection().EndKey(word::Unit::kStory);
    InsertBlock(header_block::kDetachablePage);
    ShowHidden(true);
    stack_.Fields().Unlink();
    return key;
  }

 private:
  word::Selection Selection() const { return stack_.ActiveWindow().Selection(); }
  const word::Story& Story() const { return stack_.Data()->model.story; }
  void ShowHidden(bool on) { stack_.ActiveWindow().View().ShowHiddenText(on); }

  std::string VersionsText() const {
    return std::string("Versions ") + r_.decoy_pair.at(0) + " & " + r_.decoy_pair.at(1);
  }

  // Copies a template block and pastes it, with its own formatting, at the stack's insertion
  // point, which ends up after it. Returns where the block went.
  std::pair<long, long> InsertBlock(const std::string& bookmark) {
    if (!header_.Bookmarks().Exists(bookmark)) {
      throw office::Error(
          office::err::kBookmarkMissing,
          "The template " + header_.Name() + " has no bookmark \"" + bookmark + "\".");
    }
    header_.Activate();
    word::Selection from = header_.ActiveWindow().Selection();
    from.GoTo(word::GoToItem::kBookmark, word::GoToDirection::kNext, 1, bookmark);
    from.Copy();
    stack_.Activate();
    word::Selection to = Selection();
    to.Collapse(word::CollapseDirection::kStart);
    const long start = to.Start();
    to.PasteAndFormat(word::PasteFormat::kOriginalFormatting);
    return {start, to.Start()};
  }

  // The cover block with the course text in place of the placeholder of its last line, and the
  // cover line below it.
  void Cover() {
    const auto [start, end] = InsertBlock(header_block::kCover);
    if (!r_.course.empty() && end > start) {
      const auto [line_start, line_end] = Story().ParagraphSpan(Story().ParagraphIndexAt(end - 1));
      word::Range found = stack_.Range(line_start, line_end);
      word::FindExecuteArgs args;
      args.find_text = kCoursePlaceholder;
      args.match_case = true;
      args.match_whole_word = false;
      args.match_wildcards = false;
      args.match_sounds_like = false;
      args.match_all_word_forms = false;
      args.format = false;
      args.forward = true;
      args.wrap = word::FindWrap::kStop;
      if (found.Find().Execute(args) && found.Start() >= line_start && found.End() <= line_end) {
        found.Text(r_.course);
      }
    }
    word::Selection sel = Selection();
    sel.Font().Bold(true).Hidden(false).Size(12);
    sel.TypeText(r_.label + ", " + r_.term + std::string(kCoverLineBlanks, ' ') + "name");
    sel.TypeParagraph();
  }

  // The start of the key's title: the first hidden paragraph that begins with the title text.
  std::optional<long> FindKeyTitle() const {
    const std::u32string_view text = Story().Text();
    const std::u32string title(kAnswerKeyTitle,
                               kAnswerKeyTitle + std::char_traits<char>::length(kAnswerKeyTitle));
    for (std::size_t at = text.find(title); at != std::u32string_view::npos;
         at = text.find(title, at + 1)) {
      const long pos = static_cast<long>(at);
      const bool begins_paragraph =
          pos == 0 || text[at - 1] == word::ch::kParagraph || text[at - 1] == word::ch::kPageBreak;
      if (begins_paragraph && Story().CharFormatAt(pos).hidden.value_or(false)) return pos;
    }
    return std::nullopt;
  }

  // The hidden key: the Versions and source line in its empty paragraph, its answer lines made
  // into a one-row table, then the answer lines again below it.
  StackKey ReworkKey() {
    const std::optional<long> title = FindKeyTitle();
    StackKey key;
    if (r_.version == 1) {
      key.parameters =
          ExamParametersIn(word::VisibleText(*stack_.Data(), 0, title.value_or(Story().Length())));
    }
    if (!title) return key;
    word::Selection sel = Selection();
    const long empty_line = Story().ParagraphEndAt(*title) + 1;
    sel.SetRange(empty_line, empty_line);
    sel.Font().Bold(true).Hidden(true);
    sel.TypeText(VersionsText() + "       Decoy sourcefile = " + r_.source_name);

    // The answer lines: the paragraphs after that one, up to the first empty one, at most the
    // question count.
    const long first = Story().ParagraphEndAt(sel.Start()) + 1;
    std::vector<long> marks;
    for (long at = first;
         static_cast<int>(marks.size()) < r_.question_count && at < Story().Length() - 1;) {
      const long mark = Story().ParagraphEndAt(at);
      if (mark == at || Story().At(mark) != word::ch::kParagraph) break;
      marks.push_back(mark);
      at = mark + 1;
    }
    if (marks.empty()) return key;
    const long last = marks.back();
    stack_.Range(first, last).Font().Hidden(true);
    key.answer_lines = stack_.Range(first, last).Text();
    key.found = true;

    // One cell per answer line, whatever the line holds.
    sel.SetRange(first, last);
    word::Table table = sel.ConvertToTable(word::TableSeparator::kParagraphs, 1,
                                           static_cast<long>(marks.size()), false);
    table.Style("Table Grid");
    table.ApplyStyleHeadingRows(true);
    table.ApplyStyleLastRow(true);
    table.ApplyStyleFirstColumn(true);
    table.ApplyStyleLastColumn(true);
    table.AllowAutoFit(false);
    sel.Cells().VerticalAlignment(static_cast<int>(word::CellVerticalAlignment::kBottom));
    sel.Font().Hidden(true);
    const long after = sel.End();
    std::string again = "\r" + key.answer_lines + "\r";
    if (r_.library && r_.pass == 1) again += "\r";
    word::Range lines = stack_.Range(after, after);
    lines.InsertAfter(again);
    lines.Font().Hidden(true).Bold(false);
    sel.SetRange(lines.End(), lines.End());
    return key;
  }

  // A page break at the end when the pages (hidden text not shown) are odd, so that what follows
  // starts on the front of a sheet.
  void PageParityBreak() {
    ShowHidden(false);
    stack_.ActiveWindow().View().ShowAll(false);
    word::Selection sel = Selection();
    sel.EndKey(word::Unit::kStory);
    if (sel.Information(word::kNumberOfPagesInDocument) % 2 == 1) {
      sel.Font().Hidden(false);
      sel.InsertBreak(word::BreakType::kPageBreak);
    }
  }

  word::Document& header_;
  word::Document& stack_;
  const StackRequest& r_;
};

}  // namespace

StackKey AssembleStack(word::Document& header, word::Document& stack, const StackRequest& request) {
  return Assembler(header, stack, request).Run();
}

}  // namespace course
