// Word's units of text over a story: characters (a whole field counts as one), words, paragraphs.
// Selection movement, deleting and the word rules of the program's answer-key reader rest on them.
//
// A word is a run of letters and digits with the blanks after it; each punctuation mark (or other
// symbol) is a word of its own with the blanks after it; a paragraph, cell or row mark is a word of
// its own; a field is one character and, with the blanks after it, one word. Hidden text counts
// like any other: it is selectable whatever the view shows.
#pragma once

#include "office/word/model/story.h"

namespace office::word {

// The position one character after pos (past a whole field when pos is at its begin mark); pos
// itself at the end of the story.
long NextCharacter(const Story& story, long pos);
// The position one character before pos (to a field's begin mark when pos follows its end mark);
// 0 at the start.
long PreviousCharacter(const Story& story, long pos);
// The end of the word that holds pos (after its trailing blanks); pos itself at the end.
long NextWordEnd(const Story& story, long pos);
// The start of the word that ends at or holds the position before pos; 0 at the start.
long PreviousWordStart(const Story& story, long pos);
// The start of the paragraph that holds pos.
long ParagraphStart(const Story& story, long pos);
// The start of the paragraph after the one that holds pos, passing over row marks; -1 when the
// paragraph holding pos is the last.
long NextParagraphStart(const Story& story, long pos);
// The start of the paragraph before the one that holds pos, passing over row marks; -1 when none.
long PreviousParagraphStart(const Story& story, long pos);

}  // namespace office::word
