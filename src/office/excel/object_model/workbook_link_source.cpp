#include "office/excel/object_model/workbook_link_source.h"

#include <cstdint>
#include <set>

#include "office/excel/calc/range_address.h"
#include "office/excel/files/workbook_file.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/workbook_data.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace office::excel {
namespace fs = std::filesystem;
namespace {

office::LinkAnswer Text(WorkbookContent& content, const office::LinkRequest& request) {
  Book& book = *content.book;
  office::LinkAnswer answer;
  if (book.SheetCount() == 0) {
    answer.error = "The workbook " + request.file + " has no sheets.";
    return answer;
  }
  const int active = std::min(content.active_sheet, book.SheetCount() - 1);
  auto area = ResolveRangeText(book, book.SheetAt(active).Id(), request.item);
  if (!area) {
    answer.error = "The workbook " + request.file + " has no sheet, cell or name " +
                   (request.item.empty() ? "(none given)" : "'" + request.item + "'") + ".";
    return answer;
  }
  // An item reaching past the cells in use (a whole column, a whole sheet) shows the rows and
  // columns in use, not a million empty lines of sixteen thousand empty cells.
  const Sheet& sheet = *book.FindSheet(area->sheet);
  const int last_row = std::min(area->row1, std::max(area->row0, sheet.LastRow()));
  const int last_col = std::min(area->col1, std::max(area->col0, sheet.LastColumn()));
  // Every cell but the first adds a separator at least, so an item of more cells than the answer
  // may hold bytes is refused before a cell is read.
  const auto cells =
      std::uint64_t(last_row - area->row0 + 1) * std::uint64_t(last_col - area->col0 + 1);
  if (cells > office::kMaxLinkAnswerBytes) {
    answer.error = office::LinkItemTooLarge(request);
    return answer;
  }
  std::string text;
  for (int r = area->row0; r <= last_row; ++r) {
    if (r > area->row0) text += '\r';
    for (int c = area->col0; c <= last_col; ++c) {
      if (c > area->col0) text += '\t';
      text += book.GetText(area->sheet, CellAddress{r, c});
      if (text.size() > office::kMaxLinkAnswerBytes) {
        answer.error = office::LinkItemTooLarge(request);
        return answer;
      }
    }
  }
  answer.text = std::move(text);
  return answer;
}

}  // namespace

WorkbookLinkSource::WorkbookLinkSource(office::ConversionSettings conversion)
    : conversion_(std::move(conversion)) {}

void WorkbookLinkSource::Watch(const Application& application) {
  applications_.push_back(application.State());
}

WorkbookContent& WorkbookLinkSource::FromDisk(const std::string& path) {
  std::error_code ec;
  const auto modified = fs::last_write_time(path, ec);
  const auto size = ec ? 0 : fs::file_size(path, ec);
  auto it = disk_.find(path);
  if (it != disk_.end() && !ec && it->second.modified == modified && it->second.size == size)
    return *it->second.content;
  DiskWorkbook entry;
  entry.modified = modified;
  entry.size = size;
  entry.engine = std::make_unique<CalcEngine>();
  entry.engine->SetCalculation(CalculationMode::kManual);
  entry.content =
      std::make_unique<WorkbookContent>(LoadWorkbookFile(path, *entry.engine, conversion_));
  // Formulas a file was saved with and no result show their result, not a blank; those with
  // one, volatile or not, answer what the file stored.
  entry.content->book->CalculatePending();
  auto& slot = disk_[path];
  slot = std::move(entry);
  return *slot.content;
}

WorkbookContent* WorkbookLinkSource::OpenUnder(const std::string& full) const {
  for (const auto& weak : applications_) {
    auto app = weak.lock();
    if (!app || !app->running) continue;
    for (const WorkbookPtr& wb : app->workbooks)
      if (wb->full_name == full) return &wb->content;
  }
  return nullptr;
}

std::optional<std::string> WorkbookLinkSource::WorkbookPath(const std::string& path) const {
  const std::string full = platform::AbsolutePath(path);
  std::error_code ec;
  if (OpenUnder(full) || fs::is_regular_file(full, ec)) return full;
  std::set<std::string> matches;
  for (std::string& file : platform::FilesNamedIgnoringCase(full)) matches.insert(std::move(file));
  for (const auto& weak : applications_) {
    auto app = weak.lock();
    if (!app || !app->running) continue;
    for (const WorkbookPtr& wb : app->workbooks)
      if (platform::EqualsNoCase(wb->full_name, full)) matches.insert(wb->full_name);
  }
  if (matches.size() != 1) return std::nullopt;
  return *matches.begin();
}

const std::string& WorkbookLinkSource::Absolute(const std::string& file) {
  // Only an absolute path keeps its answer: a relative one depends on the working folder.
  if (file.empty() || file != last_asked_ || file.front() != '/') {
    last_absolute_ = platform::AbsolutePath(file);
    last_asked_ = file;
  }
  return last_absolute_;
}

office::LinkAnswer WorkbookLinkSource::Resolve(const office::LinkRequest& request) {
  // A document's links mostly name one workbook, open in the application that recalculates it.
  const std::string asked = Absolute(request.file);
  if (WorkbookContent* open = OpenUnder(asked)) return Text(*open, request);
  // A path that names nothing, or names two workbooks that differ only in case, is read from
  // disk as it stands, so that the answer says the file is missing.
  const std::string full = WorkbookPath(asked).value_or(asked);
  if (WorkbookContent* open = OpenUnder(full)) return Text(*open, request);
  try {
    return Text(FromDisk(full), request);
  } catch (const office::Error& e) {
    office::LinkAnswer answer;
    answer.error = e.Description();
    return answer;
  }
}

}  // namespace office::excel
