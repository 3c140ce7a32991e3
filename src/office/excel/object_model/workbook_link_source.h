// WorkbookLinkSource: the Excel engine's answer to a LINK field: the display text of a cell, a
// range or a name of a workbook, from the workbook open under the link's path in a watched
// application (its values as last calculated in memory), else from the file on disk (read-only,
// its stored values).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "office/common/legacy_conversion.h"
#include "office/common/link_source.h"
#include "office/excel/calc/calc_engine.h"
#include "office/excel/files/workbook_content.h"

namespace office::excel {

class Application;
struct ApplicationState;

class WorkbookLinkSource : public office::LinkSource {
 public:
  explicit WorkbookLinkSource(office::ConversionSettings conversion = {});

  // Answers from the workbooks open in this application too. The application is not owned:
  // once it has quit or is gone it is passed over.
  void Watch(const Application& application);

  // The item's text as the cells show it (number formats applied; a range's cells joined by
  // tabs, its rows by carriage returns). A missing file, sheet or name gives no text and a reason.
  office::LinkAnswer Resolve(const office::LinkRequest& request) override;

  // The path of the workbook that a link naming this local path reads: the workbook open under
  // that path in a watched application, else the file on disk; where neither matches exactly, the
  // one open workbook or file whose path differs only in letter case (folder by folder), as on
  // the case-blind file systems where testbanks were made. Nullopt when none matches, and when
  // two or more differ from it only in case. Never throws.
  std::optional<std::string> WorkbookPath(const std::string& path) const;

 private:
  struct DiskWorkbook {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    std::unique_ptr<CalcEngine> engine;
    std::unique_ptr<WorkbookContent> content;
  };
  // The workbook open under exactly this absolute path in a watched application, or null.
  WorkbookContent* OpenUnder(const std::string& full) const;
  // The workbook read from disk, read again only when the file changed. Throws office::Error.
  WorkbookContent& FromDisk(const std::string& path);
  // platform::AbsolutePath of a link's file, kept for the next link that names the same one.
  const std::string& Absolute(const std::string& file);

  office::ConversionSettings conversion_;
  std::vector<std::weak_ptr<ApplicationState>> applications_;
  std::map<std::string, DiskWorkbook> disk_;
  std::string last_asked_, last_absolute_;
};

}  // namespace office::excel
