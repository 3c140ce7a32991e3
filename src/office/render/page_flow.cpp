#include "office/render/page_flow.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace office::render {
namespace {

// Marks a paragraph's keep setting that cannot be met where it stands, so it is not tried again.
constexpr int kWaivedKeepWithNextProperty = QTextFormat::UserProperty + 4;
constexpr int kWaivedKeepTogetherProperty = QTextFormat::UserProperty + 5;
// Marks a page break this flow put before a paragraph (the document's own breaks stay).
constexpr int kMovedProperty = QTextFormat::UserProperty + 6;

// A paragraph or a table of the document's main flow.
struct Item {
  QTextBlock block;
  QTextFrame* frame = nullptr;
};

std::vector<Item> MainFlow(QTextDocument& document) {
  std::vector<Item> items;
  for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
    if (QTextFrame* frame = it.currentFrame()) {
      items.push_back({QTextBlock(), frame});
    } else {
      items.push_back({it.currentBlock(), nullptr});
    }
  }
  return items;
}

bool Has(const QTextBlock& block, int property) {
  return block.blockFormat().boolProperty(property);
}

class Flow {
 public:
  explicit Flow(QTextDocument& document) : document_(document) {}

  // Puts the block's lines from `line` on on a new page.
  void BreakBefore(const QTextBlock& block, int line) {
    if (line == 0) {
      MoveToNextPage(block);
    } else {
      SplitBeforeLine(block, line);
    }
  }

  // Takes away the page breaks the flow put before the paragraphs of the main flow after the
  // block, and lays the document out once.
  void UnmoveAfter(const QTextBlock& block) {
    bool changed = false;
    for (const Item& item : MainFlow(document_)) {
      if (item.frame || item.block.position() <= block.position()) continue;
      if (!Has(item.block, kMovedProperty)) continue;
      QTextBlockFormat format = item.block.blockFormat();
      format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
      format.clearProperty(kMovedProperty);
      QTextCursor(item.block).setBlockFormat(format);
      changed = true;
    }
    if (changed) LayOutAfresh();
  }

  void Run() {
    // Every step moves a paragraph that was not first on its page, splits off a widow or waives
    // a setting, so the steps are bounded by the paragraphs; the budget only guards that bound.
    for (int budget = 4 * document_.blockCount() + 16; budget > 0 && MendFirstFault(); --budget) {
    }
  }

 private:
  // Mends the first paragraph that breaks its settings; false when none does.
  bool MendFirstFault() {
    items_ = MainFlow(document_);
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].frame) continue;
      if (MendSplit(i) || MendKeepWithNext(i)) return true;
    }
    return false;
  }

  int FirstPage(std::size_t i) const {
    const QTextBlock block =
        items_[i].frame ? items_[i].frame->firstCursorPosition().block() : items_[i].block;
    const auto pages = LinePages(block);
    return pages.empty() ? 0 : pages.front();
  }
  int LastPage(std::size_t i) const {
    const QTextBlock block =
        items_[i].frame ? items_[i].frame->lastCursorPosition().block() : items_[i].block;
    const auto pages = LinePages(block);
    return pages.empty() ? 0 : pages.back();
  }
  bool FirstOnPage(std::size_t i) const { return i == 0 || FirstPage(i) > LastPage(i - 1); }

  void SetFormat(const QTextBlock& block, const QTextBlockFormat& format) {
    QTextCursor(block).setBlockFormat(format);
    LayOutAfresh();
  }
  void Mark(const QTextBlock& block, int property) {
    QTextBlockFormat format = block.blockFormat();
    format.setProperty(property, true);
    SetFormat(block, format);
  }
  // Qt mends its layout after a change only near the change and may leave later paragraphs where
  // they were; the whole document is laid out again instead.
  void LayOutAfresh() { document_.setPageSize(document_.pageSize()); }

  bool KeepsWithNext(std::size_t i) const {
    return !items_[i].frame && Has(items_[i].block, kKeepWithNextProperty) &&
           !Has(items_[i].block, kWaivedKeepWithNextProperty);
  }

  // Starts the paragraph on a new page; returns its format from before.
  QTextBlockFormat MoveToNextPage(const QTextBlock& block) {
    const QTextBlockFormat before = block.blockFormat();
    QTextBlockFormat moved = before;
    moved.setPageBreakPolicy(before.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    moved.setProperty(kMovedProperty, true);
    SetFormat(block, moved);
    return before;
  }

  // Takes away the page break this flow put before the paragraph, which moving an earlier one
  // with it to the next page makes needless.
  void Unmove(const QTextBlock& block) {
    if (!Has(block, kMovedProperty)) return;
    QTextBlockFormat format = block.blockFormat();
    format.setPageBreakPolicy(format.pageBreakPolicy() & ~QTextFormat::PageBreak_AlwaysBefore);
    format.clearProperty(kMovedProperty);
    SetFormat(block, format);
  }

  // A paragraph split over pages: kept together, or with a first or last line alone.
  bool MendSplit(std::size_t i) {
    const QTextBlock block = items_[i].block;
    const std::vector<int> pages = LinePages(block);
    if (pages.size() < 2 || pages.front() == pages.back()) return false;
    if (Has(block, kKeepTogetherProperty) && !Has(block, kWaivedKeepTogetherProperty) &&
        !FirstOnPage(i)) {
      const QTextBlockFormat before = MoveToNextPage(block);
      const std::vector<int> moved = LinePages(block);
      if (moved.front() != moved.back()) {
        SetFormat(block, before);
        Mark(block, kWaivedKeepTogetherProperty);
      }
      return true;
    }
    if (!Has(block, kWidowControlProperty)) return false;
    const auto on_page = [&](int page) { return std::count(pages.begin(), pages.end(), page); };
    if (on_page(pages.front()) == 1 && !FirstOnPage(i)) {
      MoveToNextPage(block);
      return true;
    }
    if (on_page(pages.back()) == 1) {
      const int before_widow = pages[pages.size() - 2];
      if (before_widow != pages.front() || on_page(before_widow) >= 3) {
        SplitBeforeLine(block, static_cast<int>(pages.size()) - 2);
        return true;
      }
      // Two lines and a widow: taking a line over would leave the first one alone.
      if (!FirstOnPage(i)) {
        MoveToNextPage(block);
        return true;
      }
    }
    return false;
  }

  // A paragraph kept with the next one that ends on an earlier page than the next one starts:
  // its chain moves to a new page when the chain and the next one's first line fit on one.
  bool MendKeepWithNext(std::size_t i) {
    if (!KeepsWithNext(i) || i + 1 >= items_.size()) return false;
    if (FirstPage(i + 1) <= LastPage(i)) return false;
    std::size_t start = i;
    while (start > 0 && KeepsWithNext(start - 1)) --start;
    std::size_t end = i;
    while (end + 1 < items_.size() && KeepsWithNext(end + 1)) ++end;
    const std::size_t next = std::min(end + 1, items_.size() - 1);
    if (!FirstOnPage(start)) {
      std::vector<QTextBlockFormat> before;
      for (std::size_t k = start; k <= next; ++k) {
        before.push_back(items_[k].frame ? QTextBlockFormat() : items_[k].block.blockFormat());
        if (k > start && !items_[k].frame) Unmove(items_[k].block);
      }
      MoveToNextPage(items_[start].block);
      if (FirstPage(next) == FirstPage(start)) return true;
      for (std::size_t k = start; k <= next; ++k) {
        if (!items_[k].frame) SetFormat(items_[k].block, before[k - start]);
      }
    }
    for (std::size_t k = start; k <= end; ++k) Mark(items_[k].block, kWaivedKeepWithNextProperty);
    return true;
  }

  // Puts the paragraph's lines from `line` on on a new page, as a paragraph of their own that
  // goes on where the first part stops: no space or indent between the two.
  void SplitBeforeLine(const QTextBlock& block, int line) {
    const int offset = block.layout()->lineAt(line).textStart();
    QTextBlockFormat first = block.blockFormat();
    QTextBlockFormat rest = first;
    rest.setTopMargin(0);
    rest.setTextIndent(0);
    rest.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    rest.setProperty(kMovedProperty, true);
    first.setBottomMargin(0);
    first.clearProperty(kKeepWithNextProperty);
    first.clearProperty(kKeepTogetherProperty);
    QTextCursor cursor(&document_);
    cursor.setPosition(block.position() + offset);
    // The new paragraph takes the place of a line break that ended the first part's last line.
    if (offset > 0 && block.text().at(offset - 1) == QChar::LineSeparator) {
      cursor.deletePreviousChar();
    }
    cursor.insertBlock(rest, cursor.charFormat());
    SetFormat(block, first);
  }

  QTextDocument& document_;
  std::vector<Item> items_;
};

}  // namespace

std::vector<int> LinePages(const QTextBlock& block) {
  std::vector<int> pages;
  const QTextDocument* document = block.document();
  if (!document || !block.isValid()) return pages;
  const double page_height = document->pageSize().height();
  const QRectF rect = document->documentLayout()->blockBoundingRect(block);
  const QTextLayout* layout = block.layout();
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    // Lines never straddle a page boundary; their middle tells the page.
    const double middle = rect.top() + line.y() + line.height() / 2;
    pages.push_back(page_height > 0 ? static_cast<int>(std::floor(middle / page_height)) : 0);
  }
  return pages;
}

void StartOnNextPage(QTextDocument& document, const QTextBlock& block, int line) {
  Flow flow(document);
  flow.BreakBefore(block, line);
  // The text after the new break starts on a later page than before: breaks the flow put there
  // for it may now leave a page (all but) empty, and a paragraph kept with the next may have
  // come apart from it. They are made anew.
  flow.UnmoveAfter(line == 0 ? block : block.next());
  flow.Run();
}

void FlowOntoPages(QTextDocument& document) {
  if (document.pageSize().height() <= 0) return;
  Flow(document).Run();
}

}  // namespace office::render
