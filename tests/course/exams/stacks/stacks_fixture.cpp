/*
 * Test support for stack assembly. WriteVersion types a version document through the Word
 * selection: an optional hidden opening line, body lines with "\f" as page breaks, an optional
 * field, and a hidden answer key laid out as the assembly expects. StackRun builds a scratch
 * course for each test: the grades and template folders, the header template, a roster workbook
 * with an ExamKey name, and a settings file. It also wires the host context to its own members.
 * Its helpers write exam versions, queue dialog answers, and read back stack text and roster
 * records.
 */
#include "stacks_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "course/common/roster_access.h"
#include "course_template_header.h"
#include "office/excel/object_model/names.h"
#include "office/excel/object_model/workbooks.h"
#include "platform/paths.h"

namespace course::testing {

namespace word = office::word;
namespace fs = std::filesystem;

void WriteVersion(word::Application& app, const std::string& path, const Version& version) {
  word::Document doc = app.Documents().Add();
  word::Selection sel = doc.ActiveWindow().Selection();
  if (version.hidden_opening) {
    sel.Font().Hidden(true);
    sel.TypeText("hidden opening");
    sel.TypeParagraph();
    sel.Font().Hidden(false);
  }
  for (const std::string& line : version.body) {
    // A "\f" entry adds only a break, with no paragraph mark. The next line's paragraph therefore
    // begins with the break character, which is why the assembly test's Find also accepts a
    // leading "\f".
    if (line == "\f") {
      sel.InsertBreak(word::BreakType::kPageBreak);
      continue;
    }
    sel.TypeText(line);
    sel.TypeParagraph();
  }
  if (version.field) {
    sel.TypeText("Points: ");
    // The field goes right after "Points: ". EndKey then moves past it, so the paragraph mark
    // follows the field rather than splitting it.
    doc.Fields().Add(sel.Range(), word::field_type::kEmpty, "QUOTE 5", false);
    sel.EndKey(word::Unit::kStory);
    sel.TypeParagraph();
  }
  if (!version.answers.empty()) {
    // Hidden is set before the break, so the break before the key is hidden too. A visible-only
    // count such as PageOf therefore ignores the key's page.
    sel.Font().Size(14).Name("Arial").Bold(true).Hidden(true);
    sel.InsertBreak(word::BreakType::kPageBreak);
    const std::string stem = fs::path(path).stem().string();
    sel.TypeText("ANSWER KEY FOR \"" + stem + "\"");
    sel.TypeParagraph();
    sel.Font().Bold(false);
    // This leaves an empty paragraph between the title and the first answer line.
    sel.TypeParagraph();
    for (std::size_t k = 0; k < version.answers.size(); ++k) {
      sel.Font().Hidden(true);
      sel.TypeText(std::to_string(k + 1) + ".  " + version.answers[k]);
      sel.TypeParagraph();
    }
    // This empty paragraph separates the answer lines from the tally lines that follow.
    sel.TypeParagraph();
    sel.Font().Size(10).Hidden(true);
    sel.TypeText("1 answers@A   0@B   1@C   0@D   1@E   ");
    sel.TypeParagraph();
    sel.TypeText("1 answers in a row @C is the longest run");
    sel.TypeParagraph();
    sel.Font().Hidden(false);
  }
  doc.SaveAs(path);
  doc.Close(word::SaveOptions::kDoNotSaveChanges);
}

// Pages are one plus the counted page breaks. Hidden breaks count only when hidden_text is true.
// For example, two visible breaks and a hidden key break give 3 pages, or 4 with hidden_text.
int PageCountingService::PageCount(const word::DocumentModel& model, bool hidden_text) const {
  const word::Story& story = model.story;
  int pages = 1;
  for (long i = 0; i < story.Length(); ++i) {
    if (story.At(i) != word::ch::kPageBreak) continue;
    if (hidden_text || !story.CharFormatAt(i).hidden.value_or(false)) ++pages;
  }
  return pages;
}

// template_folder is computed here from dir because the member is only assigned in the body.
// show_course_menu counts its calls in course_menu_shown, and word_global hands out this run's
// Word application.
StackRun::StackRun()
    : context{.host = host,
              .course = course,
              .sUserDocDir = sUserDocDir,
              .show_main_menu = [] {},
              .show_course_menu = [this] { ++course_menu_shown; },
              .template_folder = dir.File("Rostellan"),
              .frmPercentage = &frmPercentage,
              .xlApp = &xlApp,
              .nProgressTick = &nProgressTick,
              .start_excel = [] { return std::make_unique<office::excel::Application>(); },
              .word_global = [this] { return word.get(); }} {
  // Both folders must exist before the template, roster and settings are saved into them.
  fs::create_directories(Grades());
  fs::create_directories(dir.File("Rostellan"));
  sUserDocDir = Grades() + "/";
  template_folder = dir.File("Rostellan");
  tools::BuildHeaderTemplate(platform::JoinPath(template_folder, "master_header.doc"));
  word->SetPrintService(&service);
  office::excel::Application excel;
  auto book = excel.Workbooks().Add();
  // Records later reads the exam-key records from the roster through this name.
  book.Names().Add("ExamKey", "=Sheet1!$B$10");
  book.SaveAs(InGrades("roster.xls"));
  book.Close(false);
  WriteSettings();
}

StackRun::~StackRun() {
  if (word) word->Quit(word::SaveOptions::kDoNotSaveChanges);
}

std::string StackRun::Grades() const {
  return dir.File("grades");
}

std::string StackRun::InGrades(const std::string& name) const {
  return platform::JoinPath(Grades(), name);
}

void StackRun::WriteSettings(const std::string& roster_type, const std::string& term) {
  const std::string folder = Grades() + "/";
  // Binary mode keeps the "\r\n" endings as written. DIRGRADES and DIRDOCS both point at the
  // grades folder, with a trailing slash.
  std::ofstream(InGrades("Rostellan01.ini"), std::ios::binary)
      << "#Rostellan created on 9/1/2525  8:00:00 AM\r\n"
      << "ROSTER:roster.xls\r\n"
      << "ROSTERTYPE:" << roster_type << "\r\n"
      << "TERM:" << term << "\r\n"
      << "COURSE#:FIN300-" << term << "\r\n"
      << "COURSE:Finance 300 Dr. Quill\r\n"
      << "DIRGRADES::" << folder << "\r\n"
      << "DIRDOCS::" << folder << "\r\n"
      << "%1\r\n1:Courier\r\n";
}

void StackRun::WriteExam(const std::string& prefix, const std::vector<Version>& versions,
                         bool report) {
  // Exactly four versions are written. A non-empty versions list needs at least four entries,
  // otherwise at() throws.
  for (int v = 1; v <= 4; ++v) {
    const Version version = versions.empty() ? Version{} : versions.at(v - 1);
    WriteVersion(*word, InGrades(prefix + "_Ver" + std::to_string(v) + ".doc"), version);
  }
  if (report) std::ofstream(InGrades(prefix + "_Report4.txt")) << "key file\n";
}

std::vector<std::string> StackRun::Records() const {
  office::excel::Application excel;
  const auto roster = OpenRoster(excel, Grades(), "roster.xls");
  return ReadExamKeyRecords(roster);
}

void StackRun::ChooseExam(const std::string& answer, const std::vector<std::string>& report_files,
                          const std::string& yes_for) {
  host.ExpectInputBox(answer, "The exam is presumably in this folder: ");
  for (const std::string& file : report_files) {
    const bool yes = file == yes_for;
    // Dropping 11 characters turns "ex3_Final_Report4.txt" into "ex3_Final_", which gives the
    // prompt "...ex3_Final_Ver1.doc". Files after the Yes get no queued answer.
    host.ExpectMsgBox(yes ? ui::vbYes : ui::vbNo,
                      "Do you wish to process " + file.substr(0, file.size() - 11) + "Ver1.doc");
    if (yes) break;
  }
}

std::string StackRun::StackText(const std::string& name) {
  // The document is closed without saving, so reading its text leaves the stack file unchanged.
  word::Document doc = word->Documents().Open(InGrades(name));
  const std::string text = doc.Range().Text();
  doc.Close(word::SaveOptions::kDoNotSaveChanges);
  return text;
}

}  // namespace course::testing
