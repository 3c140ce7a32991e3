// What the exam-stack tests start from: version documents written in code with a hidden answer key
// as the document side writes it, a print service that counts pages by their breaks, and a course
// run (grades and documents folder, header template, settings file, roster, Word and the host)
// behind a course context.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "course/settings/course_context.h"
#include "office/excel/object_model/application.h"
#include "office/word/object_model/word.h"
#include "support/temp_dir.h"
#include "ui/form_slot.h"
#include "ui/shared_windows.h"
#include "ui/testing/scripted_host.h"

namespace course::testing {

// A version document: body paragraphs ("\f" alone is a page break), then, unless answers is
// empty, the hidden key: a hidden page break, "ANSWER KEY FOR " and the quoted stem, an empty
// paragraph, "k.  X" per answer, an empty paragraph, the letter counts and the longest run.
struct Version {
  std::vector<std::string> body = {"1. What is the present value of 100 due in one year?"};
  std::vector<std::string> answers = {"C", "A", "E"};
  bool field = false;           // a field in the body
  bool hidden_opening = false;  // the body begins with a hidden line
};
void WriteVersion(office::word::Application& word, const std::string& path, const Version& version);

// Pages are one more than the page breaks (hidden ones only while hidden text is shown); the
// printers are "Office" (the default) and "Adobe PDF", and every print is recorded.
class PageCountingService : public office::word::PrintService {
 public:
  std::vector<std::string> Printers() const override { return {"Office", "Adobe PDF"}; }
  std::string DefaultPrinter() const override { return "Office"; }
  int PageCount(const office::word::DocumentModel& model, bool hidden_text) const override;
  void Print(const office::word::DocumentModel&, const std::string& document_path,
             const std::string& printer, const office::word::PrintSettings& settings) override {
    printed.push_back(printer + ":" + document_path);
    hidden_text.push_back(settings.hidden_text);
    if (on_print) on_print();
  }
  std::function<void()> on_print;  // runs after each print
  std::vector<std::string> printed;
  std::vector<bool> hidden_text;
};

// A grades folder that is also the documents folder, with the settings file, a roster with the
// name ExamKey, and the header template in a templates folder; Word with the page-counting
// service; the course context over all of it.
class StackRun {
 public:
  StackRun();
  ~StackRun();

  std::string Grades() const;
  std::string InGrades(const std::string& name) const;
  // The settings file, with its roster type (the roster must exist unless absent is set).
  void WriteSettings(const std::string& roster_type = "pExam+eBonus+eQuiz+Project+Lab",
                     const std::string& term = "Fall 2525");
  // Versions prefix_Ver1.doc to _Ver4.doc and, unless report is false, prefix_Report4.txt.
  void WriteExam(const std::string& prefix, const std::vector<Version>& versions = {},
                 bool report = true);
  // The roster's records below ExamKey, read back from the file.
  std::vector<std::string> Records() const;
  // The answers of the prompts up to the stacks: the exam prompt and the processing questions
  // (one per Report4 file, answered No until the named one).
  void ChooseExam(const std::string& answer, const std::vector<std::string>& report_files,
                  const std::string& yes_for);
  // A stack's text as Word reads it, hidden text included.
  std::string StackText(const std::string& name);

  corvane::testing::TempDir dir;
  ui::testing::ScriptedHost host;
  CourseState course;
  std::string sUserDocDir;
  std::string template_folder;
  PageCountingService service;
  std::unique_ptr<office::word::Application> word = std::make_unique<office::word::Application>();
  std::unique_ptr<office::excel::Application> xlApp;
  ui::FormSlot<ui::frmPercentage> frmPercentage{
      [this] { return std::make_unique<ui::frmPercentage>(host); }};
  int nProgressTick = 0;
  int course_menu_shown = 0;
  CourseContext context;
};

}  // namespace course::testing
