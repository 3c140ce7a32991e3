#include "office/word/object_model/page_setup.h"

#include <utility>

namespace office::word {

PageSetupData& PageSetup::Data() const {
  doc_->CheckOpen();
  return doc_->model.page_setup;
}

LineNumberingData& LineNumbering::Data() const {
  doc_->CheckOpen();
  return doc_->model.page_setup.line_numbering;
}

#define OFFICE_WORD_MEMBER(Class, Member, Type, field, Cast) \
  Type Class::Member() const {                               \
    return static_cast<Type>(Data().field);                  \
  }                                                          \
  Class& Class::Member(Type v) {                             \
    if (Data().field != static_cast<Cast>(v)) {              \
      Data().field = static_cast<Cast>(v);                   \
      doc_->model.Changed();                                 \
    }                                                        \
    return *this;                                            \
  }
OFFICE_WORD_MEMBER(PageSetup, TopMargin, double, top_margin, double)
OFFICE_WORD_MEMBER(PageSetup, BottomMargin, double, bottom_margin, double)
OFFICE_WORD_MEMBER(PageSetup, LeftMargin, double, left_margin, double)
OFFICE_WORD_MEMBER(PageSetup, RightMargin, double, right_margin, double)
OFFICE_WORD_MEMBER(PageSetup, Gutter, double, gutter, double)
OFFICE_WORD_MEMBER(PageSetup, HeaderDistance, double, header_distance, double)
OFFICE_WORD_MEMBER(PageSetup, FooterDistance, double, footer_distance, double)
OFFICE_WORD_MEMBER(PageSetup, PageWidth, double, page_width, double)
OFFICE_WORD_MEMBER(PageSetup, PageHeight, double, page_height, double)
OFFICE_WORD_MEMBER(PageSetup, VerticalAlignment, long, vertical_alignment,
                   office::word::VerticalAlignment)
OFFICE_WORD_MEMBER(PageSetup, SectionStart, long, section_start, office::word::SectionStart)
OFFICE_WORD_MEMBER(PageSetup, MirrorMargins, bool, mirror_margins, bool)
OFFICE_WORD_MEMBER(PageSetup, OddAndEvenPagesHeaderFooter, bool, odd_and_even_pages, bool)
OFFICE_WORD_MEMBER(PageSetup, DifferentFirstPageHeaderFooter, bool, different_first_page, bool)
OFFICE_WORD_MEMBER(LineNumbering, Active, bool, active, bool)
OFFICE_WORD_MEMBER(LineNumbering, CountBy, long, count_by, int)
OFFICE_WORD_MEMBER(LineNumbering, StartingNumber, long, starting_number, int)
OFFICE_WORD_MEMBER(LineNumbering, DistanceFromText, double, distance_from_text, double)
OFFICE_WORD_MEMBER(LineNumbering, RestartMode, long, restart, LineNumberRestart)
#undef OFFICE_WORD_MEMBER

long PageSetup::Orientation() const {
  return static_cast<long>(Data().orientation);
}

PageSetup& PageSetup::Orientation(long orientation) {
  PageSetupData& d = Data();
  const auto o = static_cast<office::word::Orientation>(orientation);
  if (d.orientation == o) return *this;
  d.orientation = o;
  const bool landscape = o == office::word::Orientation::kLandscape;
  if ((d.page_width > d.page_height) != landscape) std::swap(d.page_width, d.page_height);
  doc_->model.Changed();
  return *this;
}

}  // namespace office::word
