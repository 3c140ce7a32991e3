// The downloaded class lists of a new roster: one workbook per download, the list on the sheet
// active on opening, a heading row in row 1 or 2 ("TERM" in column A, "LNAME", "ID", "SEC",
// "EMAIL" among the first 59 columns) and the term in column A of every data row. Several lists
// are combined into one working workbook, which is cleaned of blank and repeated heading rows,
// and its headings are found.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "course/settings/roster_hand_over.h"
#include "office/excel/object_model/application.h"

namespace course {

// A class list that could not be opened, combined or saved.
class ClassListError : public std::runtime_error {
 public:
  ClassListError(std::string file, const std::string& reason)
      : std::runtime_error(reason), file_(std::move(file)) {}
  const std::string& File() const { return file_; }

 private:
  std::string file_;
};

// The combined workbook's name for a term: "roster-raw" + term + ".xls", blanks kept.
std::string CombinedClassListName(const std::string& term);

// Converts the class lists that are legacy binary workbooks, which open only after conversion,
// in one converter run ahead of their opening by CombineClassLists. `before` is given their file
// names first, since the converter takes seconds. Nothing happens when there are none; a list that
// could not be converted here is converted, or refused, when it is opened.
void ConvertClassListsAhead(office::excel::Application& excel, const std::string& grades_folder,
                            const std::vector<std::string>& files,
                            const std::function<void(const std::vector<std::string>&)>& before);

// Opens the first file (links not followed) as the working workbook, with the instance's
// calculation manual. With two or more files it is saved as the combined workbook in the grades
// folder, and every further file's block of used cells (from A1, title and heading rows
// included) is pasted below the working sheet's last row, right-aligned to its last column; each
// further file is closed unsaved. The working workbook is saved and left active. The instance's
// alerts must be off (the combined workbook replaces its namesake without a question). Throws
// ClassListError naming the file that failed: one that cannot be opened or saved, or one wider
// than the combined sheet.
office::excel::Workbook CombineClassLists(office::excel::Application& excel,
                                          const std::string& grades_folder,
                                          const std::vector<std::string>& files,
                                          const std::string& term);

// Removes blank rows (column A equal to "") and repeated heading rows ("TERM" in column A) from
// the active sheet: up to two blank rows at the top, then, from row 3 down, such rows one or two
// at a time (a third in a row stays), stopping where the column-A cells three and four rows below
// the current row are both empty. Saves the workbook, empties the clipboard, turns the alerts on
// and selects A1. Throws ClassListError when the workbook cannot be saved.
void CleanClassList(office::excel::Application& excel, office::excel::Workbook& working);

// Finds the heading row and the columns of the active sheet's headings (exact, case-sensitive),
// in row 1 unless a never-filled cell of row 1 comes first, then in row 2 (columns found in row 1
// stay). A later match of a heading replaces an earlier one; the scan stops once LNAME, ID, SEC
// and EMAIL are all found.
ClassListHeadings FindClassListHeadings(office::excel::Application& excel);

}  // namespace course
