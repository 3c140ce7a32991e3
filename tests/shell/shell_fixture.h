// What the program's tests start it with: the program with all its windows, a data folder laid in
// this test's documents folder with the titles a test writes, and a print service that records.
#pragma once

#include <string>
#include <vector>

#include "office/word/object_model/printing.h"
#include "shell/program.h"
#include "ui/host.h"

namespace shell::testing {

// The program as corvane starts it: the maintenance and document windows plugged in.
class WholeProgram : public Program {
 public:
  explicit WholeProgram(ui::Host& host);
};

// Lines each ended by CR LF, as the program's settings files are written.
std::string Lines(const std::vector<std::string>& lines);
// The last-title file's four lines as the title window writes them.
std::string LastTitleText(const std::string& title, const std::string& folder,
                          const std::string& ini_file, const std::string& code);
// One record of the titles file.
std::string TitleRecordText(const std::string& title, const std::string& folder,
                            const std::string& ini_file, const std::string& code);

// The data folder Corvane, with its UserDocuments folder, in the documents folder of the test's
// HOME; removed with everything in it when the test ends.
class DataFolder {
 public:
  DataFolder();
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  const std::string& Documents() const { return documents_; }
  const std::string& Path() const { return path_; }
  std::string UserDocuments() const;
  // Writes the bytes to a file of the data folder (folders made as needed); returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // The bytes of a file of the data folder.
  std::string Read(const std::string& name) const;
  // A testbank title's folder in the data folder, with its settings file holding `settings`;
  // returns the folder.
  std::string AddTitle(const std::string& folder, const std::string& ini_file,
                       const std::string& settings) const;

 private:
  std::string documents_;
  std::string path_;
};

// The two titles most tests use: "Finance" (code FIN, folder Finance, with XL, CAT and a DOCDIR
// that exists) and "Accounting" (code ACC, folder Accounting, without any statement), listed in
// the titles file in that order; the last-title file names Finance.
struct TwoTitles {
  explicit TwoTitles(const DataFolder& data);
  std::string finance;  // the folder of each
  std::string accounting;
  std::string finance_docdir;
};

// A print service with one printer, "Recorder", that records the documents it prints.
class RecordingPrintService : public office::word::PrintService {
 public:
  std::vector<std::string> Printers() const override { return {"Recorder"}; }
  std::string DefaultPrinter() const override { return "Recorder"; }
  int PageCount(const office::word::DocumentModel&, bool) const override { return 1; }
  void Print(const office::word::DocumentModel&, const std::string& document_path,
             const std::string&, const office::word::PrintSettings& settings) override {
    printed.push_back(document_path);
    hidden_text.push_back(settings.hidden_text);
  }
  std::vector<std::string> printed;
  std::vector<bool> hidden_text;  // beside printed: whether each print showed hidden text
};

}  // namespace shell::testing
