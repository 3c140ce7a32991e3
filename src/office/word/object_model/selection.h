// Selection: the selection of a document's window, and everything a person at the keyboard does
// with it: typing, moving by characters, words, paragraphs and the story, going to bookmarks,
// headings and fields, finding, and copying and pasting through the shared clipboard.
//
// The selection is a [start, end) span the story keeps current; one end is active (the one that
// extending moves). Word's rules hold for a selection that is not collapsed: moving left or right
// collapses it first (which counts as one unit moved), moving down starts from its end, moving up
// from its start. This program lays out no lines, so a line is taken as a paragraph.
#pragma once

#include <string>

#include "office/word/object_model/document_data.h"
#include "office/word/object_model/find.h"
#include "office/word/object_model/font.h"
#include "office/word/object_model/paragraph_format.h"
#include "office/word/object_model/range.h"
#include "office/word/object_model/tables.h"

namespace office::word {

class Document;
class Fields;

// WdUnits, WdMovementType, WdGoToItem, WdGoToDirection, WdBreakType, WdInformation, and the
// WdRecoveryType values PasteAndFormat takes.
enum class Unit : int {
  kCharacter = 1,
  kWord = 2,
  kSentence = 3,
  kParagraph = 4,
  kLine = 5,
  kStory = 6
};
enum class Movement : int { kMove = 0, kExtend = 1 };
enum class GoToItem : int { kBookmark = -1, kField = 7, kHeading = 11 };
enum class GoToDirection : int { kFirst = 1, kLast = -1, kNext = 2, kPrevious = 3 };
enum class BreakType : int { kLineBreak = 6, kPageBreak = 7, kColumnBreak = 8 };
inline constexpr int kNumberOfPagesInDocument = 4;
enum class PasteFormat : int { kDefault = 0, kOriginalFormatting = 16, kPlainText = 22 };

class Selection {
 public:
  explicit Selection(DocumentPtr doc) : doc_(std::move(doc)) {}

  long Start() const;
  long End() const;
  // Sets both ends (clamped to the story, swapped when reversed); the end is then active.
  void SetRange(long start, long end);
  // The selected text as Range.Text shows it.
  std::string Text() const;
  // A range over the selection as it is now (it does not follow later moves).
  office::word::Range Range() const;
  office::word::Document Document() const;
  // The selection's character format; on a collapsed selection, the format of what is typed next
  // (setting it there changes only that).
  office::word::Font Font() const;
  office::word::ParagraphFormat ParagraphFormat() const;
  office::word::Fields Fields() const;
  // The window's Find: its settings persist for the document's window.
  office::word::Find Find() const;
  // Only kNumberOfPagesInDocument: the print service's laid-out count when one is installed,
  // else an estimate (see pagination.h); 5 for anything else.
  long Information(int type) const;

  // ---- Typing. Each replaces a selection that is not collapsed, then leaves it collapsed after
  // what was typed. ----
  void TypeText(const std::string& text);
  void TypeParagraph();
  // Deletes the selection, or else the character before the insertion point.
  void TypeBackspace();
  // Deletes the selection (returning 1), or else count units after the insertion point (characters
  // or words); returns the number deleted.
  long Delete(Unit unit = Unit::kCharacter, long count = 1);
  // A page, line or column break; throws office::Error 5 for another kind.
  void InsertBreak(BreakType type = BreakType::kPageBreak);
  // Inserts text at the end of the selection, which grows to hold it.
  void InsertAfter(const std::string& text);

  // ---- Moving. Each returns the number of units moved (0 when it could not move). ----
  long HomeKey(Unit unit = Unit::kLine, Movement extend = Movement::kMove);
  long EndKey(Unit unit = Unit::kLine, Movement extend = Movement::kMove);
  long MoveLeft(Unit unit = Unit::kCharacter, long count = 1, Movement extend = Movement::kMove);
  long MoveRight(Unit unit = Unit::kCharacter, long count = 1, Movement extend = Movement::kMove);
  long MoveUp(Unit unit = Unit::kLine, long count = 1, Movement extend = Movement::kMove);
  long MoveDown(Unit unit = Unit::kLine, long count = 1, Movement extend = Movement::kMove);
  // Moves the end only (characters, words, paragraphs or the story).
  long MoveEnd(Unit unit = Unit::kCharacter, long count = 1);
  // Moves or extends the end to the end of the unit (word, paragraph or story) that holds it.
  long EndOf(Unit unit = Unit::kWord, Movement extend = Movement::kMove);
  void Collapse(CollapseDirection direction = CollapseDirection::kStart);
  void WholeStory();
  // Goes to a bookmark (selecting it with its start active, so that extending moves the start;
  // office::Error 5941 when there is none of that name), or puts
  // the insertion point at a heading (a paragraph in a built-in heading style) or at a field
  // (whose keyword is name, when name is given). Where there is no such item the selection stays.
  // Returns the selection's range.
  office::word::Range GoTo(GoToItem what, GoToDirection which = GoToDirection::kNext,
                           long count = 1, const std::string& name = "");

  // ---- Tables. ----
  // Turns the selected paragraphs into a table (see ConvertToTable in tables.h) and selects it.
  Table ConvertToTable(TableSeparator separator = TableSeparator::kTabs, long num_rows = 0,
                       long num_columns = 0, bool auto_fit = false);
  // The tables the selection holds or lies in, and its cells.
  office::word::Tables Tables() const;
  office::word::Cells Cells() const;

  // ---- The clipboard. ----
  // Copies the selection (text, formats, fields and the bookmarks wholly inside it). Throws
  // office::Error 4605 when the selection is collapsed.
  void Copy();
  // Pastes what the clipboard holds over the selection; bookmarks come along unless the document
  // already has one of that name. Throws office::Error 4605 when the clipboard is empty.
  void Paste();
  // Pastes keeping the source's formatting, as plain text, or as Paste does (kDefault). Throws
  // office::Error 5 for another type, 4605 when the clipboard is empty.
  void PasteAndFormat(PasteFormat type);

  const DocumentPtr& Data() const { return doc_; }

 private:
  long Length() const;
  long Active() const;
  void CollapseAt(long pos);
  void ExtendTo(long pos);
  void Place(long pos, Movement extend);
  std::uint32_t TypingFormat() const;
  void Insert(std::u32string_view text);
  void DeleteSelection();
  void PasteFragment(bool keep_source_formatting);

  DocumentPtr doc_;
};

}  // namespace office::word
