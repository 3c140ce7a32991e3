// Workbooks: the collection of an application's open workbooks, which opens and adds them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "office/excel/object_model/workbook.h"

namespace office::excel {

struct ApplicationState;

// The arguments of Workbooks.Open that the program gives; the rest are not modelled.
struct OpenOptions {
  std::optional<int> UpdateLinks{};  // links to other workbooks are not followed either way
  bool ReadOnly = false;             // Save then refuses; SaveAs to another path works
  std::optional<std::string> Password{};
  // Columns (1 is A) of a text file whose fields stay the text they are, as text-format columns
  // of a text import do ("007" stays "007", "1/2" no date); a workbook file ignores them.
  std::vector<int> TextColumns{};
  // Columns of a text file whose fields each hold one line (names, identities): a quote there is
  // never taken to open a field that runs on into the next lines.
  std::vector<int> OneLineColumns{};
};

// XlTextQualifier numbers OpenText accepts.
namespace text_qualifier {
inline constexpr int kDoubleQuote = 1;
inline constexpr int kNone = -4142;
}  // namespace text_qualifier

class Workbooks {
 public:
  explicit Workbooks(ApplicationState* app) : app_(app) {}

  // Opens a workbook file and makes it active; a workbook already open under that path is
  // activated and returned. The format is told by the content: OOXML is read, a legacy binary
  // workbook is converted through LibreOffice when it is installed, and text becomes one sheet
  // named after the file (fields cut by commas in a ".csv" file, by tabs in others; see
  // ReadTextWorkbook), which Save writes back as the same kind of text. A file saved without a
  // password opens whatever password is given. Throws office::Error 1004 naming the file when
  // it does not exist, is damaged, is encrypted with a password, is in another format, is a
  // legacy workbook and LibreOffice is missing (the message gives the converting command), or
  // has the file name of another open workbook.
  Workbook Open(const std::string& path, const OpenOptions& options = {});
  // Opens a text file as a workbook of one sheet named after the file, each line whole in column
  // A of its row and converted as typed (a line beginning with "=" stays text), and makes it
  // active, as Open does. TextQualifier 1 (double quote, the default): a line in quotes is the
  // text inside them; -4142: quotes are kept. Throws office::Error 1004 as Open does, and for
  // another qualifier.
  void OpenText(const std::string& Filename, std::optional<int> TextQualifier = std::nullopt);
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
