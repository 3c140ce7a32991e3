// Downloads that come as text open with their fields converted as typed; the columns that hold
// identities (usernames, student numbers, sections, screen names) are read again as the texts
// they are, so "007" keeps its zeros, "1/2" is no date and "TRUE" no logical.
#pragma once

#include <string>
#include <vector>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/workbook.h"

namespace course {

// When the file at `path`, open as `book`, is text: closes it unsaved and opens it again in its
// place with `columns` (1 is A) kept as text and those columns and `one_line_columns` read as one
// line each (a stray quote there joins no lines), active. A workbook file stays open as it is.
void ReopenWithTextColumns(office::excel::Application& excel, office::excel::Workbook& book,
                           const std::string& path, std::vector<int> columns,
                           std::vector<int> one_line_columns = {});

}  // namespace course
