// PublishObjects: a workbook's web-publishing items, each of which writes one sheet as a static
// web page (PublishObject.Publish), and again at every save while AutoRepublish is on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "office/excel/object_model/workbook_data.h"

namespace office::excel {

// XlSourceType and XlHtmlType numbers PublishObjects.Add accepts.
namespace publish {
inline constexpr int kSourceSheet = 1;
inline constexpr int kHtmlStatic = 0;
}  // namespace publish

class PublishObject {
 public:
  PublishObject(WorkbookPtr workbook, std::size_t index)
      : wb_(std::move(workbook)), index_(index) {}

  // Writes the page: the sheet's cells as they show, every text escaped, inside a division of the
  // item's id, titled by the item's title (the file's name when that is empty). Create true
  // replaces an existing file; false writes only where there is none and otherwise throws
  // office::Error 1004 (adding an item to an existing page is not done). Throws office::Error
  // 1004 when the sheet is gone or the file cannot be written (an old file then stays).
  void Publish(std::optional<bool> Create = std::nullopt);
  bool AutoRepublish() const;
  void AutoRepublish(bool on);
  std::string Filename() const;
  std::string DivID() const;

 private:
  PublishItem& Item() const;
  WorkbookPtr wb_;
  std::size_t index_;
};

class PublishObjects {
 public:
  explicit PublishObjects(WorkbookPtr workbook) : wb_(std::move(workbook)) {}

  // Adds an item that publishes a whole sheet (SourceType 1, Source "") as a static page
  // (HtmlType 0). Throws office::Error 1004 for another source type, a range as source, an
  // interactive page, or a sheet name the workbook lacks.
  PublishObject Add(int SourceType, const std::string& Filename, const std::string& Sheet,
                    const std::string& Source, int HtmlType, const std::string& DivID = {},
                    const std::string& Title = {});
  int Count() const;
  // The item at a 1-based position. Throws office::Error 9 when there is none.
  PublishObject Item(int index) const;

 private:
  WorkbookPtr wb_;
};

// Writes the page of one item (as PublishObject::Publish writes it, replacing the file).
void PublishItemPage(WorkbookData& workbook, const PublishItem& item);

}  // namespace office::excel
