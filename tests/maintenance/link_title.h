// What the link job's tests run on: a testbank title built in code (a workbook and small documents
// whose LINK codes name whatever paths a test gives), or a copy of the demo title whose links name
// another folder; the program started on it, and the maintenance menu's link button at hand.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "shell/program.h"
#include "shell_fixture.h"
#include "ui/shared_windows.h"
#include "ui/testing/scripted_host.h"

namespace maintenance::testing {

using shell::testing::DataFolder;

// A scripted host that also records the progress window's steps: its caption and bar at each
// refresh, a refresh under the same caption as the step before (a caption set on the shown window
// repaints it before the bar moves) standing for that step.
class ProgressHost : public ui::testing::ScriptedHost {
 public:
  struct Step {
    std::string caption;
    double value;
    bool operator==(const Step&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Step& step) {
      return out << step.caption << " at " << step.value;
    }
  };
  void RefreshForm(ui::Form& form) override;
  std::vector<Step> progress;
};

// The body of a paragraph holding a LINK field whose code names `path` (written into the code as
// it stands) and `item`, showing `result`.
std::string LinkXml(const std::string& path, const std::string& item, const std::string& result);
// A field of any code, showing `result`.
std::string FieldXml(const std::string& code, const std::string& result);
// A run of plain text.
std::string TextXml(const std::string& text);

struct DemoCopy;

class LinkTitle {
 public:
  // The data folder with the titles file and the last-title file naming the title "Bank" (code
  // BNK) in its folder Bank, whose workbook bank.xls draws a random number in Sheet1!A1 and holds
  // 7 in B1.
  explicit LinkTitle(const DataFolder& data);
  // The copy of the demo title instead, as it was laid.
  LinkTitle(const DataFolder& data, const DemoCopy& demo);

  // Writes a document of the title (its paragraphs' XML, one string a paragraph) and lists it in
  // the settings file, in the order of the calls.
  void AddDocument(const std::string& name, const std::vector<std::string>& paragraphs);
  // Starts the program on the title: the main menu shown, the maintenance menu open.
  shell::Program& Start(ui::Host& host);
  // Clicks the link button of the maintenance menu.
  void ClickVerifyLinks();

  std::string Folder() const { return folder_; }
  std::string Workbook() const;
  std::string DocumentPath(const std::string& name) const;
  std::string Bytes(const std::string& name) const;
  static std::string ReadBytes(const std::string& path);
  // The codes of a saved document's fields, in order, as read from disk.
  std::vector<std::string> Codes(const std::string& name) const;
  // The text of a saved document, field results shown.
  std::string Text(const std::string& name) const;

  std::vector<std::string> opened;  // what the program gave its launcher

 private:
  void WriteSettings() const;
  const DataFolder& data_;
  std::string folder_;
  std::vector<std::string> documents_;
  std::unique_ptr<shell::Program> program_;
};

// A copy of the demo title laid in the data folder, its LINK fields naming `links_folder`'s
// testbank folder, while the titles file names the laid folder itself.
struct DemoCopy {
  DemoCopy(const DataFolder& data, const std::string& links_folder);
  std::string folder;                  // the laid testbank folder
  std::string workbook;                // its workbook
  std::vector<std::string> documents;  // in the settings file's order
  std::vector<long> link_counts;       // the LINK fields of each
};

// Checks, in the program's Word instance, that every LINK field of the demo copy's documents names
// its laid workbook and draws new numbers at each calculation of the workbook, open in a
// spreadsheet application the program starts.
void ExpectDemoLinksDrawFromTheWorkbook(shell::Program& program, const DemoCopy& demo);

}  // namespace maintenance::testing
