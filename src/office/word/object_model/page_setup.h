// PageSetup: the page set-up of a document (its last section's, which the program's documents
// have only one of), member by member as Word's PageSetup object. Lengths are in points.
#pragma once

#include "office/word/object_model/document_data.h"

namespace office::word {

class LineNumbering {
 public:
  explicit LineNumbering(DocumentPtr doc) : doc_(std::move(doc)) {}
  bool Active() const;
  LineNumbering& Active(bool on);
  long CountBy() const;
  LineNumbering& CountBy(long n);
  long StartingNumber() const;
  LineNumbering& StartingNumber(long n);
  double DistanceFromText() const;
  LineNumbering& DistanceFromText(double points);
  long RestartMode() const;  // WdNumberingRule: 0 per page, 1 per section, 2 continuous
  LineNumbering& RestartMode(long mode);

 private:
  LineNumberingData& Data() const;
  DocumentPtr doc_;
};

class PageSetup {
 public:
  explicit PageSetup(DocumentPtr doc) : doc_(std::move(doc)) {}
  double TopMargin() const;
  PageSetup& TopMargin(double points);
  double BottomMargin() const;
  PageSetup& BottomMargin(double points);
  double LeftMargin() const;
  PageSetup& LeftMargin(double points);
  double RightMargin() const;
  PageSetup& RightMargin(double points);
  double Gutter() const;
  PageSetup& Gutter(double points);
  double HeaderDistance() const;
  PageSetup& HeaderDistance(double points);
  double FooterDistance() const;
  PageSetup& FooterDistance(double points);
  double PageWidth() const;
  PageSetup& PageWidth(double points);
  double PageHeight() const;
  PageSetup& PageHeight(double points);
  // Changing the orientation swaps the page's width and height, as Word does.
  long Orientation() const;  // WdOrientation
  PageSetup& Orientation(long orientation);
  long VerticalAlignment() const;  // WdVerticalAlignment
  PageSetup& VerticalAlignment(long alignment);
  long SectionStart() const;  // WdSectionStart
  PageSetup& SectionStart(long start);
  bool MirrorMargins() const;
  PageSetup& MirrorMargins(bool on);
  bool OddAndEvenPagesHeaderFooter() const;
  PageSetup& OddAndEvenPagesHeaderFooter(bool on);
  bool DifferentFirstPageHeaderFooter() const;
  PageSetup& DifferentFirstPageHeaderFooter(bool on);
  office::word::LineNumbering LineNumbering() const { return office::word::LineNumbering(doc_); }

 private:
  PageSetupData& Data() const;
  DocumentPtr doc_;
};

}  // namespace office::word
