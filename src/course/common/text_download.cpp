/*
 * Reopens a downloaded text file so the chosen columns are read as text and kept on one line;
 * workbook files are left as they are.
 */
#include "course/common/text_download.h"

#include "office/excel/files/workbook_file.h"
#include "office/excel/object_model/workbooks.h"

namespace course {

namespace xl = office::excel;

void ReopenWithTextColumns(xl::Application& excel, xl::Workbook& book, const std::string& path,
                           std::vector<int> columns, std::vector<int> one_line_columns) {
  if (!xl::IsTextWorkbookFile(path)) return;
  book.Close(false);
  xl::OpenOptions options;
  options.UpdateLinks = 0;
  options.OneLineColumns = std::move(one_line_columns);
  // Copied while columns still holds its values: the move on the next line would leave it empty.
  options.OneLineColumns.insert(options.OneLineColumns.end(), columns.begin(), columns.end());
  options.TextColumns = std::move(columns);
  book = excel.Workbooks().Open(path, options);
}

}  // namespace course
