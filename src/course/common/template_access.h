// The course templates as course operations open them: read-only, from the template folder
// (the data folder's "Rostellan"), so that the workbook can only be written under a new name.
#pragma once

#include <string>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/workbook.h"

namespace course {

// Opens the template file_name of template_folder read-only without following links; it is the
// active workbook, addressed by its file name until it is saved under a new one. Save then throws
// office::Error 1004, so a failed SaveAs can never let a later Save write the template. Throws
// what Workbooks.Open throws (1004 naming a missing template).
office::excel::Workbook OpenTemplate(office::excel::Application& excel,
                                     const std::string& template_folder,
                                     const std::string& file_name);

}  // namespace course
