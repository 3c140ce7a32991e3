/*
 * Turns a Word DocumentModel into a QTextDocument for printing and page counting. LayOutDocument
 * sets up font substitutions, design metrics and half-inch default tab stops, then runs a Writer
 * over the story. Each paragraph outside a table becomes a block, or nothing when it is wholly
 * hidden. Each table becomes a QTextTable with its merges, widths and cell borders, while objects
 * and endnotes go through LayoutObjects. Writer keeps a stack of open fields to decide which
 * characters show, and caches each character look by format and paragraph id. PageOf converts the
 * page setup into the PageGeometry used for page counts and print jobs.
 */
#include "office/render/document_layout.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <map>
#include <utility>
#include <vector>

#include "office/render/layout_objects.h"
#include "office/render/page_flow.h"
#include "office/word/files/list_numbering.h"
#include "office/word/files/symbol_font.h"
#include "office/word/files/table_layout.h"
#include "office/word/files/table_look.h"

namespace office::render {
namespace {

namespace wd = office::word;

// Whether a character of the story shows as blank space (or ends the line).
bool IsBlank(char32_t c) {
  // Control characters below 0x20 count as blank. WriteText uses this to tell whether an object is
  // followed directly by text.
  return c == U' ' || c == wd::ch::kTab || c == 0xA0 || c < 0x20;
}

// Word's colour value is R + G*256 + B*65536.
QColor FromWordColor(long color) {
  // Example: 255 + 128*256 = 33023 gives RGB (255, 128, 0).
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Documents name Windows fonts; the metric-compatible Liberation fonts stand in for them.
void SubstituteFonts() {
  // Qt's substitution table is process-wide, so these apply to every font looked up after the
  // first layout.
  QFont::insertSubstitution("Arial", "Liberation Sans");
  QFont::insertSubstitution("Helvetica", "Liberation Sans");
  QFont::insertSubstitution("Calibri", "Liberation Sans");
  QFont::insertSubstitution("Times New Roman", "Liberation Serif");
  QFont::insertSubstitution("Times", "Liberation Serif");
  QFont::insertSubstitution("Cambria", "Liberation Serif");
  QFont::insertSubstitution("Courier New", "Liberation Mono");
  QFont::insertSubstitution("Courier", "Liberation Mono");
}

QTextCharFormat ToCharFormat(const wd::CharFormat& f) {
  QTextCharFormat out;
  // Text with no ASCII font, an empty one or a symbol font is set in Liberation Serif.
  QString family = "Liberation Serif";
  // Symbol-font text is drawn as the Unicode characters it stands for, in the text's font. A theme
  // font's name is read into the font name.
  if (f.font_ascii && !f.font_ascii->empty() && !wd::IsSymbolFont(*f.font_ascii)) {
    family = QString::fromStdString(*f.font_ascii);
  }
  out.setFontFamilies({family});
  // An unset size gives 10 points; unset bold, italic, underline and strike-out are off.
  out.setFontPointSize(f.size.value_or(10));
  out.setFontWeight(f.bold.value_or(false) ? QFont::Bold : QFont::Normal);
  out.setFontItalic(f.italic.value_or(false));
  out.setFontUnderline(f.underline.value_or(wd::Underline::kNone) != wd::Underline::kNone);
  // Double strike-through prints as a single strike-out line.
  out.setFontStrikeOut(f.strike.value_or(false) || f.double_strike.value_or(false));
  // When both are set, all caps wins over small caps.
  if (f.all_caps.value_or(false)) {
    out.setFontCapitalization(QFont::AllUppercase);
  } else if (f.small_caps.value_or(false)) {
    out.setFontCapitalization(QFont::SmallCaps);
  }
  const auto vertical = f.vertical_align.value_or(wd::VerticalAlign::kBaseline);
  if (vertical == wd::VerticalAlign::kSuperscript) {
    out.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
  } else if (vertical == wd::VerticalAlign::kSubscript) {
    out.setVerticalAlignment(QTextCharFormat::AlignSubScript);
  }
  // An automatic or unset colour leaves the foreground unset, so Qt's default text colour is used.
  if (f.color && *f.color != wd::kColorAutomatic) out.setForeground(FromWordColor(*f.color));
  return out;
}

// Word's cell margins: 5.4 points left and right, none above and below.
constexpr double kCellMargin = 5.4;

void SetBorder(QTextTableCellFormat& format, const wd::BorderLine& line,
               QTextFormat::Property width, QTextFormat::Property style,
               QTextFormat::Property brush) {
  QTextFrameFormat::BorderStyle shown = QTextFrameFormat::BorderStyle_None;
  switch (line.style) {
    case wd::BorderLine::Style::kNone:
      break;
    case wd::BorderLine::Style::kSingle:
      shown = QTextFrameFormat::BorderStyle_Solid;
      break;
    case wd::BorderLine::Style::kDouble:
      shown = QTextFrameFormat::BorderStyle_Double;
      break;
    case wd::BorderLine::Style::kDotted:
      shown = QTextFrameFormat::BorderStyle_Dotted;
      break;
    case wd::BorderLine::Style::kDashed:
      shown = QTextFrameFormat::BorderStyle_Dashed;
      break;
  }
  // A line that is not Shown gets width 0. The colour is a hex string given a "#", and an empty
  // colour gives black.
  format.setProperty(width, line.Shown() ? line.width : 0.0);
  format.setProperty(style, shown);
  format.setProperty(brush,
                     QBrush(line.color.empty() ? QColor(Qt::black)
                                               : QColor("#" + QString::fromStdString(line.color))));
}

// Every cell gets Word's side margins and no top or bottom padding; the look only chooses the
// borders and the fill.
QTextTableCellFormat CellFormat(const wd::CellLook& look) {
  QTextTableCellFormat format;
  format.setLeftPadding(kCellMargin);
  format.setRightPadding(kCellMargin);
  format.setTopPadding(0);
  format.setBottomPadding(0);
  SetBorder(format, look.top, QTextFormat::TableCellTopBorder, QTextFormat::TableCellTopBorderStyle,
            QTextFormat::TableCellTopBorderBrush);
  SetBorder(format, look.left, QTextFormat::TableCellLeftBorder,
            QTextFormat::TableCellLeftBorderStyle, QTextFormat::TableCellLeftBorderBrush);
  SetBorder(format, look.bottom, QTextFormat::TableCellBottomBorder,
            QTextFormat::TableCellBottomBorderStyle, QTextFormat::TableCellBottomBorderBrush);
  SetBorder(format, look.right, QTextFormat::TableCellRightBorder,
            QTextFormat::TableCellRightBorderStyle, QTextFormat::TableCellRightBorderBrush);
  if (!look.fill.empty()) format.setBackground(QColor("#" + QString::fromStdString(look.fill)));
  return format;
}

// The format footnotes and endnotes print in: the note text style's, or the document's default
// paragraph font at 10 points where it has no such style.
QTextCharFormat NotesFormat(const wd::DocumentModel& model) {
  // Looks the style up by name. Without it, the paragraph keeps no style and only the size is
  // forced to 10.
  const wd::StyleDefinition* style = model.styles.FindByName("footnote text");
  wd::ParaFormat para;
  if (style) para.style = style->id;
  wd::CharFormat f = model.styles.EffectiveRun(para, {});
  if (!style) f.size = 10;
  // Note text is always set on the baseline, even when the style would raise it.
  f.vertical_align = wd::VerticalAlign::kBaseline;
  return ToCharFormat(f);
}

QTextBlockFormat ToBlockFormat(const wd::ParaFormat& p) {
  QTextBlockFormat out;
  // Distributed text is justified like kJustify, and any unlisted alignment falls back to left.
  switch (p.alignment.value_or(wd::Alignment::kLeft)) {
    case wd::Alignment::kCenter:
      out.setAlignment(Qt::AlignHCenter);
      break;
    case wd::Alignment::kRight:
      out.setAlignment(Qt::AlignRight);
      break;
    case wd::Alignment::kJustify:
    case wd::Alignment::kDistribute:
      out.setAlignment(Qt::AlignJustify);
      break;
    default:
      out.setAlignment(Qt::AlignLeft);
  }
  out.setLeftMargin(p.left_indent.value_or(0));
  out.setRightMargin(p.right_indent.value_or(0));
  out.setTextIndent(p.first_line_indent.value_or(0));
  out.setTopMargin(p.space_before.value_or(0));
  out.setBottomMargin(p.space_after.value_or(0));
  // The 12-point default is the base for kMultiple: 18 gives 150% and 24 gives 200%. Single
  // spacing, or no rule at all, leaves Qt's line height.
  const double spacing = p.line_spacing.value_or(12);
  switch (p.line_spacing_rule.value_or(wd::LineSpacingRule::kSingle)) {
    case wd::LineSpacingRule::kOnePtFive:
      out.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
      break;
    case wd::LineSpacingRule::kDouble:
      out.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
      break;
    case wd::LineSpacingRule::kMultiple:
      out.setLineHeight(spacing / 12 * 100, QTextBlockFormat::ProportionalHeight);
      break;
    case wd::LineSpacingRule::kExactly:
      out.setLineHeight(spacing, QTextBlockFormat::FixedHeight);
      break;
    case wd::LineSpacingRule::kAtLeast:
      out.setLineHeight(spacing, QTextBlockFormat::MinimumHeight);
      break;
    default:
      break;
  }
  if (p.page_break_before.value_or(false)) {
    out.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
  }
  // These properties are set only when true, so an absent property means off.
  if (p.keep_with_next.value_or(false)) out.setProperty(kKeepWithNextProperty, true);
  if (p.keep_together.value_or(false)) out.setProperty(kKeepTogetherProperty, true);
  if (p.widow_control.value_or(false)) out.setProperty(kWidowControlProperty, true);
  if (p.tabs) {
    QList<QTextOption::Tab> tabs;
    for (const auto& stop : *p.tabs) {
      // Cleared and bar stops are dropped, and decimal stops align on '.'. Positions are shifted
      // by the left indent: a stop at 72 with an indent of 36 is placed at 108.
      if (stop.clear || stop.alignment == wd::TabAlignment::kBar) continue;
      const auto type = stop.alignment == wd::TabAlignment::kRight     ? QTextOption::RightTab
                        : stop.alignment == wd::TabAlignment::kCenter  ? QTextOption::CenterTab
                        : stop.alignment == wd::TabAlignment::kDecimal ? QTextOption::DelimiterTab
                                                                       : QTextOption::LeftTab;
      tabs.append(QTextOption::Tab(stop.position + p.left_indent.value_or(0), type, '.'));
    }
    out.setTabPositions(tabs);
  }
  return out;
}

// Walks the story and writes what prints into the document.
class Writer {
 public:
  // LayoutObjects is given the note format once, for every note this writer puts out.
  Writer(const wd::DocumentModel& model, const DocumentLayoutOptions& options, QTextDocument& doc)
      : model_(model),
        story_(model.story),
        options_(options),
        cursor_(&doc),
        objects_(model, doc, NotesFormat(model)),
        lists_(model),
        tables_(model) {}

  // A table advances i to the paragraph after it; any other paragraph advances by one. Endnotes
  // follow the whole story.
  void Run() {
    const long count = story_.ParagraphCount();
    for (long i = 0; i < count;) {
      if (wd::ParagraphInTable(story_, i)) {
        i = WriteTable(i);
      } else {
        WriteParagraph(i);
        ++i;
      }
    }
    objects_.WriteEndnotes(cursor_);
  }

 private:
  // A list paragraph's number or bullet, in the format of its mark.
  void WriteListLabel(long mark) {
    // Called once for each written paragraph, in story order, so each numbered paragraph takes the
    // next number. A wholly hidden paragraph returns before this and takes none.
    const wd::ListLabel label = lists_.Next(mark);
    if (label.text.empty()) return;
    cursor_.insertText(QString::fromStdString(label.text + label.suffix), CharFormatAt(mark));
  }

  // Starts a new block (the first paragraph uses the document's first, empty block).
  void StartBlock(const QTextBlockFormat& format) {
    // fresh_block_ starts true and is set again after each table, so the block already there is
    // reused rather than leaving an empty line.
    if (fresh_block_) {
      cursor_.setBlockFormat(format);
      fresh_block_ = false;
    } else {
      cursor_.insertBlock(format);
    }
  }

  void WriteParagraph(long paragraph) {
    const auto [start, end] = story_.ParagraphSpan(paragraph);
    // The paragraph's format is the one at its mark, end - 1.
    QTextBlockFormat block = ToBlockFormat(model_.EffectiveParaAt(end - 1));
    // A paragraph left entirely hidden prints nothing, not even an empty line.
    if (!options_.hidden_text && AllHidden(start, end - 1)) {
      // Field marks inside the skipped text still go through TrackField, so later paragraphs see
      // the right nesting.
      SkipFields(start, end);
      return;
    }
    StartBlock(block);
    WriteListLabel(end - 1);
    WriteText(start, end - 1, block);
  }

  // True when every character before the mark is hidden and the mark is too.
  bool AllHidden(long start, long mark) {
    // The range includes the mark itself.
    for (long pos = start; pos <= mark; ++pos) {
      if (!LookAt(pos).hidden) return false;
    }
    return true;
  }

  // Keeps the field nesting right across characters that are not printed.
  void SkipFields(long start, long end) {
    for (long pos = start; pos < end; ++pos) TrackField(story_.At(pos));
  }

  // True when the character is a field mark (which never prints); keeps the field stack.
  bool TrackField(char32_t c) {
    // Each entry stays true through a field's code and turns false at its separator; the end pops
    // it. A separator or end with no open field is ignored.
    if (c == wd::ch::kFieldBegin) {
      fields_.push_back(true);
      return true;
    }
    if (c == wd::ch::kFieldSeparator) {
      if (!fields_.empty()) fields_.back() = false;
      return true;
    }
    if (c == wd::ch::kFieldEnd) {
      if (!fields_.empty()) fields_.pop_back();
      return true;
    }
    return false;
  }

  // Inside fields, codes print with field codes on and results with them off.
  bool FieldsShow() const {
    // Example with field codes off: text in the result of an outer field gives [false] and shows.
    // Text in the code of a field nested inside that result gives [false, true] and is skipped.
    for (bool in_code : fields_) {
      if (in_code != options_.field_codes) return false;
    }
    return true;
  }

  // How the character at pos looks; the same for every character of one format in paragraphs of
  // one format, so it is worked out once for each such pair.
  struct Look {
    QTextCharFormat format;
    bool hidden = false;
    // The fonts its text names, kept only where some of its characters are the Symbol font's.
    std::string ascii_font;
    std::string hansi_font;
  };
  const Look& LookAt(long pos) {
    // The key pairs the character's format id with its paragraph's para id, and entries live for
    // the whole run.
    const auto key = std::make_pair(story_.FormatIdAt(pos), story_.ParaIdOfParagraphAt(pos));
    auto it = looks_.find(key);
    if (it == looks_.end()) {
      const wd::CharFormat effective = model_.EffectiveRunAt(pos);
      Look look;
      look.format = ToCharFormat(effective);
      look.hidden = effective.hidden.value_or(false);
      const std::string ascii = effective.font_ascii.value_or("");
      const std::string hansi = effective.font_hansi.value_or("");
      // The fonts are kept only when DrawsSymbols holds, so the default branch maps only such text
      // through ShownCharacter.
      if (wd::DrawsSymbols(ascii, hansi)) {
        look.ascii_font = ascii;
        look.hansi_font = hansi;
      }
      it = looks_.emplace(key, std::move(look)).first;
    }
    return it->second;
  }
  const QTextCharFormat& CharFormatAt(long pos) { return LookAt(pos).format; }

  void WriteText(long start, long end, const QTextBlockFormat& block) {
    for (long pos = start; pos < end; ++pos) {
      const char32_t c = story_.At(pos);
      // Field marks never print, and text in a hidden part of a field is skipped before the
      // hidden-text check.
      if (TrackField(c) || !FieldsShow()) continue;
      if (!options_.hidden_text && LookAt(pos).hidden) continue;
      switch (c) {
        case wd::ch::kObject:
          if (const auto* object =
                  std::get_if<wd::OpaqueObject>(&story_.Object(story_.ObjectIdAt(pos)))) {
            // The last argument is true only when a non-blank character follows within the
            // paragraph; it is false at the paragraph's end.
            objects_.Write(*object, cursor_, CharFormatAt(pos),
                           pos + 1 < end && !IsBlank(story_.At(pos + 1)));
          }
          continue;
        case wd::ch::kSoftHyphen:
          continue;
        case wd::ch::kPageBreak: {
          // The rest of the paragraph goes on in a new block with the same format, no first-line
          // indent and a page break before it.
          QTextBlockFormat next = block;
          next.setTextIndent(0);
          next.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
          cursor_.insertBlock(next);
          continue;
        }
        case wd::ch::kLineBreak:
        case wd::ch::kColumnBreak:
          // Line and column breaks both become a line separator inside the block, so a column
          // break does not move text to a new column.
          cursor_.insertText(QString(QChar::LineSeparator), CharFormatAt(pos));
          continue;
        case wd::ch::kNoBreakHyphen:
          cursor_.insertText("-", CharFormatAt(pos));
          continue;
        default: {
          const Look& look = LookAt(pos);
          // One character is inserted at a time: either the character itself or, for symbol-font
          // text, its shown Unicode character.
          const char32_t one[] = {look.ascii_font.empty() && look.hansi_font.empty()
                                      ? c
                                      : wd::ShownCharacter(c, look.ascii_font, look.hansi_font)};
          cursor_.insertText(QString::fromUcs4(one, 1), CharFormatAt(pos));
        }
      }
    }
  }

  // Writes the table that starts at the paragraph, its merged cells merged; returns the
  // paragraph after it.
  long WriteTable(long first) {
    const wd::TableLayout layout = wd::ReadTableLayout(story_, first);
    // A table with no rows writes nothing and skips to its end paragraph.
    if (layout.rows.empty()) return layout.end_paragraph;
    // Ensures the table is inserted at a block of its own, after any text already written.
    StartBlock(QTextBlockFormat());
    const wd::TableLook look = tables_.Read(layout);
    QTextTableFormat format;
    // The cells draw the borders the table holds; the table draws none of its own.
    format.setBorder(0);
    format.setBorderCollapse(true);
    format.setCellPadding(0);
    format.setCellSpacing(0);
    format.setAlignment(Qt::AlignLeft);
    const double text_width = objects_.TextWidth();
    // Grid widths are used only when there is one per column. Example: columns of 200 and 300 with
    // a text width of 400 give a scale of 0.8, so 160 and 240 with a total of 400.
    if (look.column_widths.size() == static_cast<std::size_t>(layout.columns)) {
      double total = 0;
      for (double w : look.column_widths) total += w;
      // As wide as its grid, or as the text at most.
      const double scale = total > text_width ? text_width / total : 1;
      if (total > 0) {
        QList<QTextLength> widths;
        for (double w : look.column_widths) {
          widths.append(QTextLength(QTextLength::FixedLength, w * scale));
        }
        format.setColumnWidthConstraints(widths);
        format.setWidth(QTextLength(QTextLength::FixedLength, total * scale));
      }
    } else if (look.width > 0) {
      // Without a usable grid, a fixed width is capped at the text width; with neither, a
      // percentage width is used, 100% by default.
      format.setWidth(QTextLength(QTextLength::FixedLength, std::min(look.width, text_width)));
    } else {
      format.setWidth(QTextLength(QTextLength::PercentageLength,
                                  look.width_percent > 0 ? look.width_percent : 100));
    }
    QTextTable* table =
        cursor_.insertTable(static_cast<int>(layout.rows.size()), layout.columns, format);
    for (std::size_t r = 0; r < layout.rows.size(); ++r) {
      for (std::size_t k = 0; k < layout.rows[r].cells.size(); ++k) {
        const wd::TableCellLayout& cell = layout.rows[r].cells[k];
        // Cells covered by a merge, and any past the grid, are skipped. The merge is clipped to
        // the grid: a cell at column 3 spanning 4 in a 5-column grid merges 2.
        if (cell.covered || cell.column >= layout.columns) continue;
        const int row = static_cast<int>(r);
        if (cell.rows > 1 || cell.columns > 1) {
          table->mergeCells(row, cell.column, cell.rows,
                            std::min(cell.columns, layout.columns - cell.column));
        }
        QTextTableCell table_cell = table->cellAt(row, cell.column);
        // look.cells runs parallel to layout.rows, indexed by row and cell rather than by column.
        table_cell.setFormat(CellFormat(look.cells[r][k]));
        // The cursor moves into the cell, whose first paragraph reuses the cell's empty block.
        cursor_ = table_cell.firstCursorPosition();
        bool first_paragraph = true;
        for (long paragraph : cell.paragraphs) {
          const auto [start, end] = story_.ParagraphSpan(paragraph);
          const QTextBlockFormat block = ToBlockFormat(model_.EffectiveParaAt(end - 1));
          if (first_paragraph) {
            cursor_.setBlockFormat(block);
            first_paragraph = false;
          } else {
            cursor_.insertBlock(block);
          }
          WriteListLabel(end - 1);
          WriteText(start, end - 1, block);
        }
      }
    }
    // After the table the cursor moves to the block after it. fresh_block_ lets the next paragraph
    // use that block.
    cursor_ = table->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    fresh_block_ = true;
    return layout.end_paragraph;
  }

  const wd::DocumentModel& model_;
  const wd::Story& story_;
  DocumentLayoutOptions options_;
  QTextCursor cursor_;
  LayoutObjects objects_;
  wd::ListNumbering lists_;
  wd::TableLooks tables_;
  bool fresh_block_ = true;
  std::vector<bool> fields_;  // per open field: still in its code
  std::map<std::pair<std::uint32_t, std::uint32_t>, Look> looks_;
};

}  // namespace

std::unique_ptr<QTextDocument> LayOutDocument(const word::DocumentModel& model,
                                              const DocumentLayoutOptions& options) {
  SubstituteFonts();
  auto document = std::make_unique<QTextDocument>();
  // Text is measured by the font's design metrics rather than metrics hinted for the screen.
  document->setUseDesignMetrics(true);
  QTextOption text_option = document->defaultTextOption();
  text_option.setTabStopDistance(36);  // Word's default stops every half inch
  document->setDefaultTextOption(text_option);
  Writer(model, options, *document).Run();
  return document;
}

PageGeometry PageOf(const word::PageSetupData& page_setup) {
  PageGeometry page;
  page.width = page_setup.page_width;
  page.height = page_setup.page_height;
  // The gutter is added to the left margin: left 72 with a gutter of 18 gives 90.
  page.margin_left = page_setup.left_margin + page_setup.gutter;
  page.margin_right = page_setup.right_margin;
  page.margin_top = page_setup.top_margin;
  page.margin_bottom = page_setup.bottom_margin;
  return page;
}

}  // namespace office::render
