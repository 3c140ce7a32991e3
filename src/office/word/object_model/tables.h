// Tables of a document: the tables and cells a selection or range holds, their style, the style
// options, automatic fitting and the vertical alignment of cells.
//
// A table lives in the story as its cell and row marks (see model/story.h); its properties are the
// XML the first row keeps (table properties) and each cell mark keeps (cell properties), so what
// is set here is written to the file as it is and read back from it.
#pragma once

#include <memory>
#include <string>

#include "office/word/object_model/document_data.h"

namespace office::word {

// WdTableFieldSeparator: what separates the cells of the text ConvertToTable turns into a table.
enum class TableSeparator : int {
  kParagraphs = 0,
  kTabs = 1,
  kCommas = 2,
  kDefaultListSeparator = 3
};

// WdCellVerticalAlignment.
enum class CellVerticalAlignment : int { kTop = 0, kCenter = 1, kBottom = 3 };

class Table {
 public:
  // The table whose cell and row marks lie in the tracked span.
  Table(DocumentPtr doc, std::shared_ptr<Span> span)
      : doc_(std::move(doc)), span_(std::move(span)) {}

  // The table's style by name ("" when it has none). Setting one the document does not have
  // throws office::Error 5941, except "Table Grid", which every document has: it is added to the
  // document's styles when first used.
  std::string Style() const;
  void Style(const std::string& name);
  // The style options: which of the style's special rows and columns apply.
  bool ApplyStyleHeadingRows() const;
  void ApplyStyleHeadingRows(bool on);
  bool ApplyStyleLastRow() const;
  void ApplyStyleLastRow(bool on);
  bool ApplyStyleFirstColumn() const;
  void ApplyStyleFirstColumn(bool on);
  bool ApplyStyleLastColumn() const;
  void ApplyStyleLastColumn(bool on);
  // Whether the columns resize to their content; false keeps the column widths fixed.
  bool AllowAutoFit() const;
  void AllowAutoFit(bool on);

 private:
  long FirstRowMark() const;
  std::string Properties() const;
  void SetProperties(std::string xml);
  bool LookFlag(const char* attr, unsigned bit) const;
  void SetLookFlag(const char* attr, unsigned bit, bool on);

  DocumentPtr doc_;
  std::shared_ptr<Span> span_;
};

// The tables that a stretch of the document holds or lies in.
class Tables {
 public:
  Tables(DocumentPtr doc, long start, long end);
  long Count() const;
  // The index-th table (1-based); office::Error 5941 when there is no such table.
  Table Item(long index) const;
  Table operator()(long index) const { return Item(index); }

 private:
  DocumentPtr doc_;
  long start_, end_;
};

// The cells that a stretch of the document holds or lies in.
class Cells {
 public:
  Cells(DocumentPtr doc, long start, long end);
  long Count() const;
  // The alignment of the first cell; setting it sets every cell's.
  int VerticalAlignment() const;
  void VerticalAlignment(int alignment);

 private:
  std::vector<long> Marks() const;

  DocumentPtr doc_;
  long start_, end_;
};

// The [start, end) of the table that holds pos, or {-1, -1} when pos is in none.
std::pair<long, long> TableAround(const Story& story, long pos);

// Turns the whole paragraphs of [start, end) into a table: each paragraph a cell (kParagraphs,
// columns cells to a row) or a row whose cells the separator divides (tabs or commas, outside
// fields). rows and columns of 0 take what the text needs; more add empty cells. With auto_fit the
// cells take the widths of their content, else equal fixed widths over the page. Returns the
// table's [start, end). Throws office::Error 5 inside a table.
std::pair<long, long> ConvertToTable(DocumentData& doc, long start, long end,
                                     TableSeparator separator, long rows, long columns,
                                     bool auto_fit);

}  // namespace office::word
