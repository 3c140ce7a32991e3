/*
 * Builds what the link job's tests run on: a small title laid in a data folder, with its workbook,
 * titles files, settings file and generated documents, or a prepared copy of the demo title. It
 * also holds helpers that write field XML and read saved documents back. LinkTitle's constructor
 * writes the workbook and titles files. Each AddDocument writes one docx and rewrites the settings
 * file in full. Start builds the program over a host and must come before ClickVerifyLinks. Codes
 * and Text open saved files in a Word instance of their own, so they see only what is on disk.
 */
#include "link_title.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "demo_title.h"
#include "maintenance/frm_maintenance.h"
#include "office/excel/object_model/application.h"
#include "office/word/docx_builder.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/range.h"
#include "platform/paths.h"
#include "platform/settings_line.h"
#include "platform/text_file.h"
#include "shell/frm_main.h"
#include "support/temp_dir.h"

namespace maintenance::testing {
namespace word = office::word;

// Records a step only for the percentage window. A refresh under the caption of the last step
// replaces that step, so a caption shown at 0 and then a bar moved to 45 leave one step at 45.
void ProgressHost::RefreshForm(ui::Form& form) {
  ScriptedHost::RefreshForm(form);
  const auto* bar = dynamic_cast<ui::frmPercentage*>(&form);
  if (!bar) return;
  if (!progress.empty() && progress.back().caption == bar->Caption()) progress.pop_back();
  progress.push_back({bar->Caption(), bar->PBarMakeDoc.Value()});
}

// Writes a complex field as five runs: begin, instruction text, separate, shown result and end.
// Code and result are spliced in as they stand.
std::string FieldXml(const std::string& code, const std::string& result) {
  return "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText "
         "xml:space=\"preserve\">" +
         code + "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>" +
         result + "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>";
}

// The path and item are quoted and followed by the \a and \t switches, with the path inserted
// verbatim, so a test can give any spelling or a workbook that is not there.
std::string LinkXml(const std::string& path, const std::string& item, const std::string& result) {
  return FieldXml(" LINK Excel.Sheet.8 \"" + path + "\" \"" + item + "\" \\a \\t ", result);
}

std::string TextXml(const std::string& text) {
  return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>";
}

namespace {

void WriteTitleFiles(const DataFolder& data, const std::string& title, const std::string& folder,
                     const std::string& ini_file, const std::string& code) {
  // The titles file and the last-title file name the same title, folder, settings file and code.
  data.Write("Corvane.ini", shell::testing::TitleRecordText(title, folder, ini_file, code));
  data.Write("CorvaneTitleLastUsed.txt", shell::testing::LastTitleText(title, folder, ini_file, code));
}

// Reads a saved document with a Word instance of its own.
template <class Read>
auto ReadDocument(const std::string& path, Read read) {
  // A separate Word application with link updating at open turned off returns the saved codes and
  // results, not redrawn values, and leaves the program's own Word instance alone.
  word::Application app;
  app.Options().UpdateLinksAtOpen(false);
  word::Document doc = app.Documents().Open(path);
  auto result = read(doc);
  // Closing without saving leaves the file on disk as it was read.
  doc.Close(word::SaveOptions::kDoNotSaveChanges);
  return result;
}

}  // namespace

LinkTitle::LinkTitle(const DataFolder& data)
    : data_(data), folder_(platform::JoinPath(data.Path(), "Bank")) {
  // The Bank folder must exist before the workbook is saved into it.
  std::filesystem::create_directories(folder_);
  office::excel::Application maker;
  office::excel::Workbook wb = maker.Workbooks().Add();
  // A1 draws a new number at each calculation, while B1 holds the fixed 7 that the tests'
  // Sheet1!R1C2 links show.
  maker.Range("A1").Formula("=RANDBETWEEN(1,1000000000)");
  maker.Range("B1").Value(office::excel::Value::Number(7));
  wb.SaveAs(Workbook());
  // Quitting releases the spreadsheet application once bank.xls is saved.
  maker.Quit();
  WriteTitleFiles(data, "Bank", folder_, "BNK.ini", "BNK");
  // No documents are added yet, so the settings file starts with only the workbook line.
  WriteSettings();
}

// Writes no files and starts with no documents, so the settings file the demo copy rewrote stays
// as laid.
LinkTitle::LinkTitle(const DataFolder& data, const DemoCopy& demo)
    : data_(data), folder_(demo.folder) {}

std::string LinkTitle::ReadBytes(const std::string& path) {
  return corvane::testing::TempDir::ReadFile(path);
}

std::string LinkTitle::Workbook() const {
  return platform::JoinPath(folder_, "bank.xls");
}

std::string LinkTitle::DocumentPath(const std::string& name) const {
  return platform::JoinPath(folder_, name);
}

void LinkTitle::AddDocument(const std::string& name, const std::vector<std::string>& paragraphs) {
  std::string body;
  for (const std::string& p : paragraphs) body += "<w:p>" + p + "</w:p>";
  // The docx is written in binary mode before its name is listed.
  std::ofstream(DocumentPath(name), std::ios::binary) << corvane::testing::MakeDocx(body);
  documents_.push_back(name);
  WriteSettings();
}

// Rewrites Bank/BNK.ini whole: one line per document in the order added, then the workbook line.
// After A.doc and B.doc are added it holds "A.doc/\AA", "B.doc/\AA" and "XL/\bank.xls".
void LinkTitle::WriteSettings() const {
  std::vector<std::string> lines;
  for (const std::string& name : documents_) lines.push_back(name + "/\\AA");
  lines.push_back("XL/\\bank.xls");
  data_.Write("Bank/BNK.ini", shell::testing::Lines(lines));
}

shell::Program& LinkTitle::Start(ui::Host& host) {
  // Replaces any earlier program. The launcher opens nothing: it records each path in opened and
  // reports success.
  program_ = std::make_unique<shell::testing::WholeProgram>(host);
  program_->launcher = [this](const std::string& path) {
    opened.push_back(path);
    return true;
  };
  // The main menu is shown before its catalog-codes button is clicked, which sets up the
  // maintenance menu that ClickVerifyLinks uses.
  program_->frmMain->Show();
  program_->frmMain->cmdCatalogCodes.Click();
  return *program_;
}

void LinkTitle::ClickVerifyLinks() {
  // Needs Start first, since program_ is empty until then.
  program_->frmMaintenance->cmdVerifyLinks.Click();
}

std::string LinkTitle::Bytes(const std::string& name) const {
  return corvane::testing::TempDir::ReadFile(DocumentPath(name));
}

std::vector<std::string> LinkTitle::Codes(const std::string& name) const {
  return ReadDocument(DocumentPath(name), [](word::Document& doc) {
    std::vector<std::string> codes;
    // Codes come in Word's field order, so each index matches the field's position in the
    // document.
    for (word::Field field : doc.Fields()) codes.push_back(field.Code().Text());
    return codes;
  });
}

std::string LinkTitle::Text(const std::string& name) const {
  return ReadDocument(DocumentPath(name), [](word::Document& doc) { return doc.Content().Text(); });
}

DemoCopy::DemoCopy(const DataFolder& data, const std::string& links_folder) {
  const tools::DemoTitleNames names;
  // The demo title's LINK codes are written to name links_folder, while the laid folder lies under
  // the data folder.
  tools::WriteDemoTitle(data.Path(), links_folder);
  folder = platform::JoinPath(data.Path(), names.folder);
  workbook = platform::JoinPath(folder, names.workbook);
  // The titles files name the laid folder, so the links match the laid workbook only when
  // links_folder is the data folder itself.
  WriteTitleFiles(data, names.title, folder, names.settings_file, names.title_code);
  // The documents folder the title names must be there too.
  const std::string settings = platform::JoinPath(folder, names.settings_file);
  std::vector<std::string> lines = platform::ReadTextLines(settings);
  for (std::string& line : lines) {
    // DOCDIR is repointed to the data folder's user documents. Lines starting with XL, CAT or #
    // are skipped, and any other line is a document named by the text before the separator. A line
    // with no separator is kept whole.
    if (line.starts_with("DOCDIR")) {
      line = platform::SettingLine("DOCDIR", data.UserDocuments());
    } else if (!line.starts_with("XL") && !line.starts_with("CAT") && !line.starts_with("#")) {
      documents.push_back(line.substr(0, line.find(platform::kSettingSeparator)));
    }
  }
  // Written back so the program reads the new DOCDIR.
  platform::WriteTextLines(settings, lines);
  for (const std::string& name : documents) {
    // link_counts runs parallel to documents. Each entry counts LINK fields read from disk, with
    // each true comparison adding 1.
    link_counts.push_back(ReadDocument(platform::JoinPath(folder, name), [](word::Document& doc) {
      long links = 0;
      for (word::Field field : doc.Fields()) links += field.Type() == word::field_type::kLink;
      return links;
    }));
  }
}

void ExpectDemoLinksDrawFromTheWorkbook(shell::Program& program, const DemoCopy& demo) {
  auto excel = program.StartExcel();
  // The workbook is opened in the program's spreadsheet application first, so link updates read
  // the open workbook.
  excel->Workbooks().Open(demo.workbook);
  for (std::size_t k = 0; k < demo.documents.size(); ++k) {
    // Documents with no LINK fields are skipped entirely.
    if (demo.link_counts[k] == 0) continue;
    const std::string& name = demo.documents[k];
    word::Document doc = program.WordApp().Documents().Open(platform::JoinPath(demo.folder, name));
    long links = 0;
    for (word::Field field : doc.Fields()) {
      if (field.Type() != word::field_type::kLink) continue;
      ++links;
      EXPECT_NE(field.Code().Text().find("\"" + demo.workbook + "\""), std::string::npos)
          << field.Code().Text();
    }
    EXPECT_EQ(links, demo.link_counts[k]) << name;
    // Two rounds of calculate-then-update must both finish with no field errors. The text after
    // the second round must differ from the first, so the linked values change with each
    // calculation.
    excel->Calculate();
    ASSERT_EQ(doc.Fields().Update(), 0) << name;
    const std::string drawn = doc.Content().Text();
    excel->Calculate();
    ASSERT_EQ(doc.Fields().Update(), 0) << name;
    EXPECT_NE(doc.Content().Text(), drawn) << name;
    // Closed unsaved, so the laid documents stay as they were.
    doc.Close(word::SaveOptions::kDoNotSaveChanges);
  }
}

}  // namespace maintenance::testing
