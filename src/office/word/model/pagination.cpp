/*
 * Estimates a page count without laying out pages: it walks the story's paragraphs in order,
 * estimates each one's height from its font sizes, wrapping, line spacing and paragraph spacing,
 * and stacks those heights on pages of the body height. `used` is the height filled on the current
 * page, and `new_page` is the one place that starts a page. Hidden text is left out unless
 * `include_hidden` is set.
 */
#include "office/word/model/pagination.h"

#include <algorithm>
#include <cmath>

#include "office/word/model/effective_formats.h"

namespace office::word {
namespace {

// An average character is about half as wide as the font is high.
constexpr double kAverageCharacterWidth = 0.5;
// A single line is about 1.15 times the font size high.
constexpr double kLineHeight = 1.15;

}  // namespace

long EstimatePageCount(const DocumentModel& model, bool include_hidden) {
  const Story& s = model.story;
  const PageSetupData& page = model.page_setup;
  // The body is floored at 72 on each side, so that margins wider than the page still leave room
  // to fill.
  const double body_height =
      std::max(72.0, page.page_height - page.top_margin - page.bottom_margin);
  const double body_width =
      std::max(72.0, page.page_width - page.left_margin - page.right_margin - page.gutter);
  EffectiveFormats formats(model);
  long pages = 1;
  double used = 0;
  auto new_page = [&] {
    ++pages;
    used = 0;
  };
  for (long p = 0; p < s.ParagraphCount(); ++p) {
    const auto [start, end] = s.ParagraphSpan(p);
    const ParaFormat para = formats.Paragraph(end - 1);
    const CharFormat mark = formats.At(end - 1);
    // A paragraph whose mark is hidden is skipped only when every character before the mark is
    // hidden too.
    if (mark.hidden.value_or(false) && !include_hidden) {
      bool any_visible = false;
      for (long i = start; i < end - 1 && !any_visible; ++i) any_visible = !formats.Hidden(i);
      if (!any_visible) continue;
    }
    // The `used > 0` check keeps a page break at the top of a page from adding an empty page.
    if (para.page_break_before.value_or(false) && used > 0) new_page();
    const double width =
        std::max(36.0, body_width - para.left_indent.value_or(0) - para.right_indent.value_or(0));
    // The line height follows the largest visible font, starting from the mark's size.
    double line_width = 0, line_size = mark.size.value_or(12);
    long lines = 1;
    for (long i = start; i < end - 1; ++i) {
      const CharFormat& f = formats.At(i);
      if (f.hidden.value_or(false) && !include_hidden) continue;
      const double size = f.size.value_or(12);
      line_size = std::max(line_size, size);
      const char32_t c = s.At(i);
      if (c == ch::kPageBreak) {
        used += lines * line_size * kLineHeight;
        new_page();
        lines = 1;
        line_width = 0;
        continue;
      }
      if (c == ch::kLineBreak) {
        ++lines;
        line_width = 0;
        continue;
      }
      line_width += size * kAverageCharacterWidth;
      if (line_width > width) {
        ++lines;
        line_width = size * kAverageCharacterWidth;
      }
    }
    double height = lines * line_size * kLineHeight;
    if (para.line_spacing_rule == LineSpacingRule::kExactly ||
        para.line_spacing_rule == LineSpacingRule::kAtLeast) {
      // Exactly takes `lines * line_spacing`; at least takes the larger of the spacing and the
      // natural height, line by line.
      height = lines * std::max(para.line_spacing.value_or(12),
                                para.line_spacing_rule == LineSpacingRule::kAtLeast
                                    ? line_size * kLineHeight
                                    : 0.0);
    } else if (para.line_spacing.value_or(12) != 12) {
      // Other rules scale by `line_spacing / 12`: 24 doubles the height.
      height *= para.line_spacing.value_or(12) / 12;
    }
    height += para.space_before.value_or(0) + para.space_after.value_or(0);
    // With a body of 648, `used` 600 and a height of 100, the rest (52) goes onto a new page.
    if (used + height > body_height && used > 0) {
      // What does not fit goes on to the next pages.
      double rest = used + height - body_height;
      new_page();
      // Each further whole body height of the rest adds another page.
      while (rest > body_height) {
        rest -= body_height;
        new_page();
      }
      used = rest;
    } else {
      used += height;
    }
  }
  return pages;
}

}  // namespace office::word
