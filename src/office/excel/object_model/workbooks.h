// Workbooks: the collection of an application's open workbooks, which opens and adds them.
#pragma once

#include <optional>
#include <string>

#include "office/excel/object_model/workbook.h"

namespace office::excel {

struct ApplicationState;

// The arguments of Workbooks.Open that the program gives; the rest are not modelled.
struct OpenOptions {
  std::optional<int> UpdateLinks{};  // links to other workbooks are not followed either way
  bool ReadOnly = false;             // Save then refuses; SaveAs to another path works
  std::optional<std::string> Password{};
};

class Workbooks {
 public:
  explicit Workbooks(ApplicationState* app) : app_(app) {}

  // Opens a workbook file and makes it active; a workbook already open under that path is
  // activated and returned. The format is told by the content: OOXML is read, a legacy binary
  // workbook is converted through LibreOffice when it is installed. A file saved without a
  // password opens whatever password is given. Throws office::Error 1004 naming the file when
  // it does not exist, is damaged, is encrypted with a password, is in another format, is a
  // legacy workbook and LibreOffice is missing (the message gives the converting command), or
  // has the file name of another open workbook.
  Workbook Open(const std::string& path, const OpenOptions& options = {});
  // A new workbook ("Book1", "Book2", ...) with one sheet "Sheet1", made active.
  Workbook Add();
  // The workbook of a name ("roster.xls", any case), of a full path, or at a 1-based position.
  // Throws office::Error 9 when there is none.
  Workbook Item(const std::string& name_or_path);
  Workbook Item(int index);
  Workbook operator()(const std::string& name_or_path) { return Item(name_or_path); }
  int Count() const;

 private:
  ApplicationState* app_;
};

}  // namespace office::excel
