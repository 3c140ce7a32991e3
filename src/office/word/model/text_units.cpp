/*
 * Moves a position in a story by one character, word or paragraph. Small classifiers sort each
 * character as a blank, a word character or a mark. The character moves jump a whole field by
 * looking up its span among the story's fields, and the word moves build on them. The paragraph
 * moves use the story's paragraph index and pass over paragraphs that begin on a row mark.
 */
#include "office/word/model/text_units.h"

#include <algorithm>

namespace office::word {
namespace {

bool IsBlank(char32_t c) {
  // The no-break space U+00A0 counts as a blank, like space and tab.
  return c == U' ' || c == 0xA0 || c == ch::kTab;
}

// Letters and digits; beyond ASCII everything but blanks, punctuation and symbols.
bool IsWordCharacter(char32_t c) {
  if (c < 0x80)
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
  // In the Latin-1 block, only the ordinal indicators, the superscript digits and the micro sign
  // count as letters.
  if (c <= 0xBF) return c == 0xAA || c == 0xB2 || c == 0xB3 || c == 0xB5 || c == 0xB9 || c == 0xBA;
  if (c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows, ...
  if (c >= 0x3000 && c <= 0x303F) return false;
  if (c >= 0xE000 && c <= 0xF8FF) return false;  // private use (symbol fonts)
  if (c >= 0xFE30 && c <= 0xFE6F) return false;
  if (c >= 0xFF00 && c <= 0xFF0F) return false;
  return true;
}

bool IsMark(char32_t c) {
  return IsParagraphEnd(c) || c == ch::kLineBreak || c == ch::kPageBreak || c == ch::kColumnBreak;
}

long SkipBlanks(const Story& s, long p) {
  while (p < s.Length() && IsBlank(s.At(p))) ++p;
  return p;
}

long FieldEndAfterBegin(const Story& s, long begin) {
  // A linear scan of the field spans; a begin mark with no span counts as one character.
  for (const FieldSpan& f : s.Fields()) {
    if (f.begin == begin) return f.end + 1;
  }
  return begin + 1;
}

long FieldBeginBeforeEnd(const Story& s, long end) {
  for (const FieldSpan& f : s.Fields()) {
    if (f.end == end) return f.begin;
  }
  return end;
}

bool StartsOnRowMark(const Story& s, long start) {
  return start < s.Length() && s.IsRowMark(start);
}

}  // namespace

long NextCharacter(const Story& s, long pos) {
  if (pos >= s.Length()) return s.Length();
  // For a field spanning 5 to 12, pos 5 gives 13, past its end mark.
  if (s.At(pos) == ch::kFieldBegin) return FieldEndAfterBegin(s, pos);
  return pos + 1;
}

long PreviousCharacter(const Story& s, long pos) {
  if (pos <= 0) return 0;
  if (s.At(pos - 1) == ch::kFieldEnd) return FieldBeginBeforeEnd(s, pos - 1);
  return pos - 1;
}

long NextWordEnd(const Story& s, long pos) {
  if (pos >= s.Length()) return s.Length();
  const char32_t c = s.At(pos);
  if (IsBlank(c)) return SkipBlanks(s, pos);
  if (IsMark(c)) return pos + 1;
  if (IsWordCharacter(c)) {
    while (pos < s.Length() && IsWordCharacter(s.At(pos))) ++pos;
    return SkipBlanks(s, pos);
  }
  // Punctuation and fields are one character followed by their trailing blanks; in "ab, c",
  // position 2 gives 4.
  return SkipBlanks(s, NextCharacter(s, pos));
}

long PreviousWordStart(const Story& s, long pos) {
  if (pos <= 0) return 0;
  // Blanks before pos belong to the word ahead of them, so they are passed over first: from the
  // end of "ab  " at the story's start, the result is 0.
  long q = pos;
  while (q > 0 && IsBlank(s.At(q - 1))) --q;
  // Blanks at the start of a paragraph are a word of their own.
  if (q < pos && (q == 0 || IsMark(s.At(q - 1)))) return q;
  if (q == 0) return 0;
  const char32_t c = s.At(q - 1);
  if (IsWordCharacter(c)) {
    while (q > 0 && IsWordCharacter(s.At(q - 1))) --q;
    return q;
  }
  return PreviousCharacter(s, q);
}

long ParagraphStart(const Story& s, long pos) {
  // Clamping maps a position at the end of the story to its last character, which lies in the last
  // paragraph.
  pos = std::clamp(pos, 0L, s.Length() - 1);
  return s.ParagraphSpan(s.ParagraphIndexAt(pos)).first;
}

long NextParagraphStart(const Story& s, long pos) {
  pos = std::clamp(pos, 0L, s.Length() - 1);
  for (long i = s.ParagraphIndexAt(pos) + 1; i < s.ParagraphCount(); ++i) {
    const long start = s.ParagraphSpan(i).first;
    if (!StartsOnRowMark(s, start)) return start;
  }
  return -1;
}

long PreviousParagraphStart(const Story& s, long pos) {
  pos = std::clamp(pos, 0L, s.Length() - 1);
  for (long i = s.ParagraphIndexAt(pos) - 1; i >= 0; --i) {
    const long start = s.ParagraphSpan(i).first;
    if (!StartsOnRowMark(s, start)) return start;
  }
  return -1;
}

}  // namespace office::word
