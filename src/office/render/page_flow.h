// Keeping paragraphs whole across pages: Qt paginates a document line by line, and this moves
// paragraphs (or the last lines of one) to the next page where a paragraph's keep settings or
// widow control ask for it, as a word processor does.
#pragma once

#include <QTextBlock>
#include <QTextFormat>

#include <vector>

class QTextDocument;

namespace office::render {

// Block format properties that carry a paragraph's settings into the laid-out document.
inline constexpr int kKeepWithNextProperty = QTextFormat::UserProperty + 1;
inline constexpr int kKeepTogetherProperty = QTextFormat::UserProperty + 2;
inline constexpr int kWidowControlProperty = QTextFormat::UserProperty + 3;

// The page (from 0) of each line of the block, in a document paginated by its page size.
std::vector<int> LinePages(const QTextBlock& block);

// Moves the paragraphs of a paginated document's main flow so that
// - a paragraph kept with the next one ends on the page where the next one starts (a chain of
//   such paragraphs moves together; a chain that does not fit on one page is left as if not
//   kept);
// - a paragraph kept together is not split (unless it does not fit on one page);
// - with widow control, no page ends with a paragraph's first line alone nor starts with its
//   last line alone.
// Paragraphs move by page breaks before them; a widow is mended by splitting its paragraph where
// its lines go on a new page. Tables are left as Qt lays them out.
void FlowOntoPages(QTextDocument& document);

// Puts the lines of the block from `line` on (all of it for line 0) on a new page, as the flow
// moves paragraphs, and flows the paragraphs after them onto the pages again, as FlowOntoPages
// does (the page breaks it put there before are taken away first).
void StartOnNextPage(QTextDocument& document, const QTextBlock& block, int line);

}  // namespace office::render
