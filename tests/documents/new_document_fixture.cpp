/*
 * Prepares each test of the new-document windows and drives them. The constructor copies two
 * shipped files into the fresh data folder, writes and catalogs the demo title there, fixes the
 * random seed and shows the main menu. The destructor quits Word without saving when a test
 * started it. ChooseByPart and TypeCodes start from the main menu, Tick needs the select window
 * already shown, and Name needs the format dialog. Document names resolve against sDefaultDocDir,
 * where the log Report.txt is also read.
 */
#include "new_document_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "demo_title.h"
#include "documents/frm_choose_method.h"
#include "documents/frm_format.h"
#include "documents/frm_select_questions.h"
#include "documents/frm_user_list.h"
#include "documents/question_list.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "shell/frm_main.h"

namespace documents::testing {

namespace fs = std::filesystem;

NewDocument::NewDocument() {
  // copy_file with default options fails when the target exists, so these must be the folder's
  // first copies of the two files.
  for (const char* shipped : {"addin_loader.xls", "ExcelSettings.txt"}) {
    fs::copy_file(platform::JoinPath(CORVANE_SHIPPED_DATA, shipped),
                  platform::JoinPath(data.Path(), shipped));
  }
  tools::WriteDemoTitle(data.Path());
  tools::CatalogDemoTitle(data.Path());
  program.excel_random_seed = 20261214;
  program.frmMain->Show();
}

NewDocument::~NewDocument() {
  if (program.wdApp) program.wdApp->Quit(office::word::SaveOptions::kDoNotSaveChanges);
}

void NewDocument::ChooseByPart() {
  program.frmMain->cmdSelect_MasterFile.Click();
  program.frmChooseMethod->cmdShowParts.Click();
}

int NewDocument::PartIndex(const std::string& text) {
  const ui::ListBox& parts = program.frmSelect_Questions_MF->ListParts;
  for (int i = 0; i < parts.ListCount(); ++i) {
    // This is a substring match, and the first entry holding the text wins; e.g. "FV" finds the
    // first entry holding those letters.
    if (parts.List(i).find(text) != std::string::npos) return i;
  }
  ADD_FAILURE() << "no part holds " << text;
  // After the failure is recorded, Tick still passes the -1 on to SetListIndex.
  return -1;
}

void NewDocument::Tick(const std::string& part, const std::vector<std::string>& codes) {
  frmSelect_Questions_MF& select = *program.frmSelect_Questions_MF;
  select.ListParts.SetListIndex(PartIndex(part));
  for (const std::string& code : codes) {
    bool found = false;
    for (int i = 0; i < select.ListQuestions.ListCount(); ++i) {
      // Every entry with the code is ticked; found only records that at least one was.
      if (CodeOfEntry(select.ListQuestions.List(i)) != code) continue;
      select.ListQuestions.SetSelected(i, true);
      found = true;
    }
    EXPECT_TRUE(found) << code;
  }
}

void NewDocument::TypeCodes(const std::vector<std::string>& codes) {
  program.frmMain->cmdSelect_MasterFile.Click();
  program.frmChooseMethod->cmdKnowCodes.Click();
  frmUserList& list = *program.frmUserList;
  for (const std::string& code : codes) {
    list.txtQCodeToAdd.SetText(code);
    list.cmdQCodeAdd.Click();
  }
  list.cmdNext.Click();
}

void NewDocument::Name(const std::string& name, int versions) {
  frmFormat& format = *program.frmFormat;
  format.txtDocName.SetText(name);
  // The number of versions goes through the scroll bar, whose change sets txtVersions.
  format.VScrollVersions.SetValue(versions);
}

std::string NewDocument::DocPath(const std::string& name) const {
  return platform::JoinPath(program.sDefaultDocDir, name);
}

bool NewDocument::Exists(const std::string& name) const {
  return fs::exists(DocPath(name));
}

std::vector<std::string> NewDocument::LogLines() const {
  return platform::ReadTextLines(DocPath("Report.txt"));
}

}  // namespace documents::testing
