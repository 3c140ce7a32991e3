// What the request tests start from: the program laid on a data folder holding the demo title and
// the shipped files, a host that also records every step of the progress window, and helpers to
// make requests and read the documents they write.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/question_request.h"
#include "office/word/object_model/word.h"
#include "shell/program.h"
#include "support/temp_dir.h"
#include "ui/testing/scripted_host.h"

namespace generator::testing {

namespace word = office::word;

// A scripted host that records the progress window's caption and bar at every repaint.
class RecordingHost : public ui::testing::ScriptedHost {
 public:
  void RefreshForm(ui::Form& form) override;
  std::vector<std::pair<std::string, double>> progress;
  // Called with the progress window's caption at every new step (a test's way to fail a step).
  std::function<void(const std::string& caption)> on_step;
  // The captions recorded, in order.
  std::vector<std::string> Captions() const;
};

// The settings of a request, as the Make Document dialog fills them.
struct RequestSettings {
  std::string name = "exam1.doc";
  std::vector<std::string> codes = {};
  int versions = 0;
  bool save_links = false;
  bool prompt = false;
  int lines = 1;
  bool web_ct = false;
};

class RequestTest : public ::testing::Test {
 protected:
  RequestTest();
  ~RequestTest() override;

  // A request filled as the dialog fills one.
  std::unique_ptr<QuestionRequest> Request(const RequestSettings& settings);
  // The request's master assembled and, when versions are asked for, recalculated.
  std::unique_ptr<QuestionRequest> Make(const RequestSettings& settings);

  std::string DocPath(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // Opens a document of the documents folder in wdApp.
  word::Document Open(const std::string& name);
  word::Application& Word() { return *program.wdApp; }
  // Paths of the demo title.
  std::string BankFile(const std::string& name) const;
  // Replaces the formula of a demo question's cell in the title's workbook file.
  void SetDemoFormula(const std::string& code, const std::string& label,
                      const std::string& formula);
  // The demo cell's item as its LINK fields name it ("Sheet!RxCy").
  std::string DemoItem(const std::string& code, const std::string& label) const;
  // Sets a formula of the title's workbook file ("Parameters", "B10").
  void SetWorkbookFormula(const std::string& sheet, const std::string& address,
                          const std::string& formula);
  // Edits a testbank document and saves it.
  void EditBankDocument(const std::string& file, const std::function<void(word::Document&)>& edit);
  // Copies the whole of a document to the clipboard, as a teacher brings content in from a
  // document of their own.
  void CopyDocument(const std::string& document);
  // Pastes the whole of a document into a question of a testbank document, before its closing
  // line, as a teacher brings content in from a document of their own, and saves it.
  void PasteIntoQuestion(const std::string& file, const std::string& code,
                         const std::string& document);
  // Adds a LINK field to the item of the title's workbook at the end of a bookmark's text.
  void AddLink(word::Document& doc, const std::string& bookmark, const std::string& item);

  corvane::testing::TempDir temp;
  RecordingHost host;
  shell::Program program{host};
  std::vector<std::string> launched;
  std::unique_ptr<RequestContext> context;
};

// The text of a field's result whose code names the item; "" when there is none.
std::string ResultOfLinkTo(word::Document& doc, const std::string& item,
                           const std::string& bookmark = "");
// The paragraph that ends right before a position, without its mark.
std::string ParagraphBefore(word::Document& doc, long position);
// The number of LINK fields and of hyperlink fields of a document.
long LinkCount(word::Document& doc);
long HyperlinkCount(word::Document& doc);

}  // namespace generator::testing
