/*
 * Opens a course template read-only, leaving its links unrefreshed, so a course operation fills it
 * in memory and must write it under a new name.
 */
#include "course/common/template_access.h"

#include "office/excel/object_model/workbooks.h"
#include "platform/paths.h"

namespace course {

office::excel::Workbook OpenTemplate(office::excel::Application& excel,
                                     const std::string& template_folder,
                                     const std::string& file_name) {
  office::excel::OpenOptions options;
  options.UpdateLinks = 0;
  options.ReadOnly = true;
  return excel.Workbooks().Open(platform::JoinPath(template_folder, file_name), options);
}

}  // namespace course
