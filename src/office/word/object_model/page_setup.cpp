/*
 * PageSetup and LineNumbering are thin views over the open document's page_setup data. Each getter
 * reads a field through Data(), and each setter writes it through Store, which marks the model
 * changed only when the stored value really differs. LineNumbering() hands the same document to a
 * new LineNumbering, which works on the nested line_numbering data. Orientation is the one setter
 * that touches several fields, swapping width and height when the new orientation disagrees with
 * the page's shape.
 */
#include "office/word/object_model/page_setup.h"

#include <utility>

namespace office::word {
namespace {

// Stores a member's new value (converted to the member's type); the document counts as changed
// only when the value differs.
template <class Member, class Value>
void Store(DocumentData& doc, Member& member, Value value) {
  // Converting before comparing means that a value which converts to what is already stored, such
  // as 72.0 over a stored 72, leaves the document unchanged.
  const auto converted = static_cast<Member>(value);
  // An unchanged value returns before Changed(), so repeating a setter does not mark the document
  // modified.
  if (member == converted) return;
  member = converted;
  doc.model.Changed();
}

}  // namespace

PageSetupData& PageSetup::Data() const {
  // Every read and write goes through Data(), so CheckOpen runs before each of them. The reference
  // it returns lets setters write the model in place.
  doc_->CheckOpen();
  return doc_->model.page_setup;
}

LineNumberingData& LineNumbering::Data() const {
  // Line numbering lives inside the page set-up data, so it shares the same open check and the
  // same Changed() bookkeeping.
  doc_->CheckOpen();
  return doc_->model.page_setup.line_numbering;
}

double PageSetup::TopMargin() const {
  return Data().top_margin;
}
PageSetup& PageSetup::TopMargin(double points) {
  Store(*doc_, Data().top_margin, points);
  return *this;
}

double PageSetup::BottomMargin() const {
  return Data().bottom_margin;
}
PageSetup& PageSetup::BottomMargin(double points) {
  Store(*doc_, Data().bottom_margin, points);
  return *this;
}

double PageSetup::LeftMargin() const {
  return Data().left_margin;
}
PageSetup& PageSetup::LeftMargin(double points) {
  Store(*doc_, Data().left_margin, points);
  return *this;
}

double PageSetup::RightMargin() const {
  return Data().right_margin;
}
PageSetup& PageSetup::RightMargin(double points) {
  Store(*doc_, Data().right_margin, points);
  return *this;
}

double PageSetup::Gutter() const {
  return Data().gutter;
}
PageSetup& PageSetup::Gutter(double points) {
  Store(*doc_, Data().gutter, points);
  return *this;
}

double PageSetup::HeaderDistance() const {
  return Data().header_distance;
}
PageSetup& PageSetup::HeaderDistance(double points) {
  Store(*doc_, Data().header_distance, points);
  return *this;
}

double PageSetup::FooterDistance() const {
  return Data().footer_distance;
}
PageSetup& PageSetup::FooterDistance(double points) {
  Store(*doc_, Data().footer_distance, points);
  return *this;
}

double PageSetup::PageWidth() const {
  return Data().page_width;
}
PageSetup& PageSetup::PageWidth(double points) {
  Store(*doc_, Data().page_width, points);
  return *this;
}

double PageSetup::PageHeight() const {
  return Data().page_height;
}
PageSetup& PageSetup::PageHeight(double points) {
  Store(*doc_, Data().page_height, points);
  return *this;
}

long PageSetup::VerticalAlignment() const {
  return static_cast<long>(Data().vertical_alignment);
}
PageSetup& PageSetup::VerticalAlignment(long alignment) {
  // Store casts the long to the member's type without a range check, so the caller passes a
  // WdVerticalAlignment value. SectionStart and RestartMode are stored the same way.
  Store(*doc_, Data().vertical_alignment, alignment);
  return *this;
}

long PageSetup::SectionStart() const {
  return static_cast<long>(Data().section_start);
}
PageSetup& PageSetup::SectionStart(long start) {
  Store(*doc_, Data().section_start, start);
  return *this;
}

bool PageSetup::MirrorMargins() const {
  return Data().mirror_margins;
}
PageSetup& PageSetup::MirrorMargins(bool on) {
  Store(*doc_, Data().mirror_margins, on);
  return *this;
}

bool PageSetup::OddAndEvenPagesHeaderFooter() const {
  return Data().odd_and_even_pages;
}
PageSetup& PageSetup::OddAndEvenPagesHeaderFooter(bool on) {
  Store(*doc_, Data().odd_and_even_pages, on);
  return *this;
}

bool PageSetup::DifferentFirstPageHeaderFooter() const {
  return Data().different_first_page;
}
PageSetup& PageSetup::DifferentFirstPageHeaderFooter(bool on) {
  Store(*doc_, Data().different_first_page, on);
  return *this;
}

bool LineNumbering::Active() const {
  return Data().active;
}
LineNumbering& LineNumbering::Active(bool on) {
  Store(*doc_, Data().active, on);
  return *this;
}

long LineNumbering::CountBy() const {
  return static_cast<long>(Data().count_by);
}
LineNumbering& LineNumbering::CountBy(long n) {
  Store(*doc_, Data().count_by, n);
  return *this;
}

long LineNumbering::StartingNumber() const {
  return static_cast<long>(Data().starting_number);
}
LineNumbering& LineNumbering::StartingNumber(long n) {
  Store(*doc_, Data().starting_number, n);
  return *this;
}

double LineNumbering::DistanceFromText() const {
  return Data().distance_from_text;
}
LineNumbering& LineNumbering::DistanceFromText(double points) {
  Store(*doc_, Data().distance_from_text, points);
  return *this;
}

long LineNumbering::RestartMode() const {
  return static_cast<long>(Data().restart);
}
LineNumbering& LineNumbering::RestartMode(long mode) {
  Store(*doc_, Data().restart, mode);
  return *this;
}

long PageSetup::Orientation() const {
  return static_cast<long>(Data().orientation);
}

PageSetup& PageSetup::Orientation(long orientation) {
  // Store is not used here: up to three fields change, and Changed() must be called once for all
  // of them.
  PageSetupData& d = Data();
  const auto o = static_cast<office::word::Orientation>(orientation);
  // An unchanged orientation returns early, so width and height are swapped only on a real change.
  if (d.orientation == o) return *this;
  d.orientation = o;
  const bool landscape = o == office::word::Orientation::kLandscape;
  // The swap happens only when the page's shape disagrees with the new orientation. For a 612 by
  // 792 portrait page set to landscape, 612 > 792 is false, which differs from true, so the page
  // becomes 792 by 612. A page already wider than tall is left as it is. A square page counts as
  // not wider, so going landscape swaps two equal values.
  if ((d.page_width > d.page_height) != landscape) std::swap(d.page_width, d.page_height);
  doc_->model.Changed();
  return *this;
}

}  // namespace office::word
