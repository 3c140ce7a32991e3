// The road to a new document: choosing questions by part or by code, the Make Document dialog and
// its driver (versions, keys, the document log, the master's removal), its settings windows and
// their limits, on the demo title.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "documents/frm_advanced.h"
#include "documents/frm_choose_method.h"
#include "documents/frm_format.h"
#include "documents/frm_header.h"
#include "documents/frm_select_questions.h"
#include "documents/frm_user_list.h"
#include "new_document_fixture.h"
#include "office/word/files/docx_reader.h"
#include "office/word/object_model/word.h"
#include "office/word/rich_question_docx.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "shell/frm_main.h"
#include "testbank/point_files.h"

namespace documents {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;
using testing::NewDocument;
namespace word = office::word;

// Copies the entries in list order, so a whole list can be compared at once.
Texts Items(const ui::ListBox& list) {
  Texts out;
  for (int i = 0; i < list.ListCount(); ++i) out.push_back(list.List(i));
  return out;
}

// The document's text as Word reads it, hidden text included.
std::string TextOf(NewDocument& t, const std::string& name) {
  // Needs wdApp already started, which making a document does; the document is closed without
  // saving, so the file on disk stays as made.
  office::word::Document doc = t.program.wdApp->Documents().Open(t.DocPath(name));
  const std::string text = doc.Range().Text();
  doc.Close(office::word::SaveOptions::kDoNotSaveChanges);
  return text;
}

TEST(NewDocumentByPart, PartsListUserPartsFirstAndQuestionsAddInOrder) {
  NewDocument t;
  t.ChooseByPart();
  frmSelect_Questions_MF& select = *t.program.frmSelect_Questions_MF;
  // Method 1 replaces the choose-method window with the select window.
  EXPECT_TRUE(t.host.IsShown("frmSelect_Questions_MF"));
  EXPECT_FALSE(t.host.IsShown("frmChooseMethod"));
  EXPECT_EQ(select.Caption(), "Select questions from " + t.program.sTitle);
  ASSERT_GE(select.ListParts.ListCount(), 2);
  // The first part entry is the TQ part, and the test expects it to hold "--2".
  EXPECT_NE(select.ListParts.List(0).find("TQ"), std::string::npos);
  EXPECT_NE(select.ListParts.List(0).find("--2"), std::string::npos);

  // Ticked as FV02 then FV01, yet added as FV01, FV02: the order of the part's list wins over the
  // order of ticking.
  t.Tick("FV", {"FV02", "FV01"});
  const std::string entry = select.ListQuestions.List(0);
  // Entries are laid out in fixed columns, with "--" at characters 83 and 84.
  EXPECT_EQ(entry.substr(83, 2), "--");
  // Each box's answer is queued, with a piece of its prompt, before the click that raises it.
  t.host.ExpectMsgBox(ui::vbOK, "Those questions were added to the list and Step 2 is over.");
  select.cmdAddQuestion.Click();
  EXPECT_EQ(t.host.Boxes().back().title, "Got those!");
  EXPECT_EQ(Items(select.ListSelectedQuestions), (Texts{"FV01", "FV02"}));
  EXPECT_EQ(select.txtNQ.Text(), "2");
  // Adding clears the part selection and empties the question list, so a second click of the
  // button finds nothing to add.
  EXPECT_EQ(select.ListParts.ListIndex(), -1);
  EXPECT_EQ(select.ListQuestions.ListCount(), 0);

  // Step 2 again finds no questions listed.
  t.host.ExpectMsgBox(ui::vbOK, "Please complete Step 1 before clicking this button.");
  select.cmdAddQuestion.Click();

  // The same question again: No keeps one, Yes adds a second; the count follows.
  t.Tick("FV", {"FV01"});
  // No keeps the count at 2; the same steps answered Yes below add a duplicate and make it 3.
  t.host.ExpectMsgBox(ui::vbNo, "This question, FV01, is already on the list.");
  t.host.ExpectMsgBox(ui::vbOK, "Step 2 is over");
  select.cmdAddQuestion.Click();
  EXPECT_EQ(select.txtNQ.Text(), "2");
  t.Tick("FV", {"FV01"});
  t.host.ExpectMsgBox(ui::vbYes, "is already on the list");
  t.host.ExpectMsgBox(ui::vbOK, "Step 2 is over");
  select.cmdAddQuestion.Click();
  EXPECT_EQ(Items(select.ListSelectedQuestions), (Texts{"FV01", "FV02", "FV01"}));
  EXPECT_EQ(select.txtNQ.Text(), "3");
}

TEST(NewDocumentByPart, ListEditingButtons) {
  struct Case {
    int selected;
    void (frmSelect_Questions_MF::*click)();
    Texts after;
    int index_after;
  };
  // Each case starts from A, B, C. A selection of -1 leaves the list alone, and moves at the top
  // or bottom change nothing; e.g. down from index 0 gives B, A, C with index 1.
  const Case cases[] = {
      {-1, &frmSelect_Questions_MF::cmdUP_Click, {"A", "B", "C"}, -1},
      {0, &frmSelect_Questions_MF::cmdUP_Click, {"A", "B", "C"}, 0},
      {2, &frmSelect_Questions_MF::cmdUP_Click, {"A", "C", "B"}, 1},
      {2, &frmSelect_Questions_MF::cmdDown_Click, {"A", "B", "C"}, 2},
      {0, &frmSelect_Questions_MF::cmdDown_Click, {"B", "A", "C"}, 1},
      {-1, &frmSelect_Questions_MF::cmdDown_Click, {"A", "B", "C"}, -1},
      {-1, &frmSelect_Questions_MF::cmdRemove_Click, {"A", "B", "C"}, -1},
      {1, &frmSelect_Questions_MF::cmdRemove_Click, {"A", "C"}, -1},
  };
  NewDocument t;
  t.ChooseByPart();
  frmSelect_Questions_MF& select = *t.program.frmSelect_Questions_MF;
  for (const Case& c : cases) {
    select.ListSelectedQuestions.Clear();
    for (const char* code : {"A", "B", "C"}) select.ListSelectedQuestions.AddItem(code);
    select.ListSelectedQuestions.SetListIndex(c.selected);
    (select.*c.click)();
    EXPECT_EQ(Items(select.ListSelectedQuestions), c.after) << c.selected;
    // An index_after of -1 means the selection is not checked afterwards.
    if (c.index_after >= 0) {
      EXPECT_EQ(select.ListSelectedQuestions.ListIndex(), c.index_after);
    }
  }
  // The last case, a removal, leaves two entries, which txtNQ shows.
  EXPECT_EQ(select.txtNQ.Text(), "2");
}

TEST(NewDocumentByPart, TickedQuestionsOnAPartChangeAskAndCancelKeepsThem) {
  NewDocument t;
  t.ChooseByPart();
  frmSelect_Questions_MF& select = *t.program.frmSelect_Questions_MF;
  t.Tick("FV", {"FV01"});
  const Texts fv = Items(select.ListQuestions);
  // Changing the part while a tick remains raises the box; Cancel keeps the shown part's list and
  // its one tick.
  t.host.ExpectMsgBox(ui::vbCancel, "Choose YES to add them and show more parts.");
  select.ListParts.SetListIndex(t.PartIndex("PV"));
  EXPECT_EQ(t.host.Boxes().back().title, "Some questions still are checked!");
  EXPECT_EQ(Items(select.ListQuestions), fv);
  EXPECT_EQ(select.ListQuestions.SelCount(), 1);

  // Yes first adds the ticked FV01 and then shows the AN part.
  t.host.ExpectMsgBox(ui::vbYes, "Choose YES to add them and show more parts.");
  select.ListParts.SetListIndex(t.PartIndex("AN"));
  EXPECT_EQ(Items(select.ListSelectedQuestions), Texts{"FV01"});
  EXPECT_EQ(select.txtNQ.Text(), "1");
  EXPECT_NE(select.ListQuestions.List(0).find("AN"), std::string::npos);
}

TEST(QuestionPreview, TicksAndText) {
  NewDocument t;
  t.ChooseByPart();
  frmSelect_Questions_MF& select = *t.program.frmSelect_Questions_MF;
  // Shows FV with nothing ticked, so Preview refuses.
  t.Tick("FV", {});
  t.host.ExpectMsgBox(ui::vbOK, "Checkmark a question box before clicking Preview.");
  select.cmdPreview.Click();
  EXPECT_EQ(t.host.Boxes().back().title, "Choose one question!");
  t.Tick("FV", {"FV01", "FV02"});
  t.host.ExpectMsgBox(ui::vbOK, "Only one question can be checked to use Preview.");
  select.cmdPreview.Click();
  EXPECT_EQ(t.host.Boxes().back().title, "Too many checks");
  EXPECT_TRUE(t.host.IsShown("frmSelect_Questions_MF"));

  // Unticks FV02, leaving FV01 as the only tick.
  select.ListQuestions.SetSelected(1, false);
  // An empty prompt piece matches any prompt, here the preview's text.
  t.host.ExpectMsgBox(ui::vbOK, "");
  select.cmdPreview.Click();
  EXPECT_EQ(t.host.Boxes().back().title, "Preview text for question FV01");
  EXPECT_FALSE(t.host.Boxes().back().prompt.empty());
  EXPECT_EQ(t.host.Boxes().back().prompt.find("Error"), std::string::npos);
  EXPECT_TRUE(select.ListQuestions.Selected(0));
  EXPECT_TRUE(t.host.IsShown("frmSelect_Questions_MF"));
  EXPECT_FALSE(t.host.IsShown("frmBackground"));
  // The preview leaves no Word document open and nothing on the clipboard.
  EXPECT_TRUE(t.program.clipboard->Empty());
  EXPECT_EQ(t.program.wdApp->Documents().Count(), 0);
}

TEST(QuestionPreview, SetUpMemberShowsThePassageFirst) {
  NewDocument t;
  t.ChooseByPart();
  frmSelect_Questions_MF& select = *t.program.frmSelect_Questions_MF;
  // The preview of AN05bm must carry the set-up passage; if the question text appears too, it must
  // come after the passage.
  t.Tick("AN", {"AN05bm"});
  t.host.ExpectMsgBox(ui::vbOK, "");
  select.cmdPreview.Click();
  const std::string text = t.host.Boxes().back().prompt;
  const std::size_t setup = text.find("Use the following information.");
  const std::size_t question = text.find("total interest");
  EXPECT_NE(setup, std::string::npos) << text;
  EXPECT_EQ(text.find("What is the monthly payment?"), std::string::npos);
  EXPECT_TRUE(question == std::string::npos || setup < question);
}

TEST(NewDocumentByPart, NoPointFilesLeadBackToTheMainMenu) {
  NewDocument t;
  // Every testbank file whose name holds "Point.txt" is removed, leaving no part codes.
  for (const auto& file : fs::directory_iterator(t.program.sTestBankDir)) {
    if (file.path().filename().string().find("Point.txt") != std::string::npos) {
      fs::remove(file.path());
    }
  }
  t.host.ExpectMsgBox(ui::vbOK, "There are no part codes to list.  Click on Maintenance ");
  // With no parts the select window never opens and the main menu stays.
  t.ChooseByPart();
  EXPECT_TRUE(t.host.IsShown("frmMain"));
  EXPECT_FALSE(t.host.IsShown("frmSelect_Questions_MF"));
}

// A damaged point file lists the parts whose records are whole and names the records that are
// not: a count past the records the file holds, and question numbers past any a record reaches.
TEST(NewDocumentByPart, DamagedPointRecordsAreNamedAndTheWholeOnesListed) {
  NewDocument t;
  const std::string path = platform::JoinPath(t.program.sTestBankDir, "DFINPPoint.txt");
  std::string bytes = platform::ReadWholeFile(path);
  // Records have a fixed size, so record n starts at (n - 1) times kPointRecordSize. Record 1 gets
  // a bare number, and record 3 gets a part line whose numbers reach past the file.
  bytes.replace(0, testbank::kPointRecordSize, testbank::PointRecord("32767"));
  bytes.replace(2 * testbank::kPointRecordSize, testbank::kPointRecordSize,
                testbank::PointRecord("Part PV Present value:1:99999999999"));
  // Written in binary, so no line-ending change can shift the record offsets.
  std::ofstream(path, std::ios::binary) << bytes;
  // The box names record 1, and the check below finds record 3 in the same prompt.
  t.host.ExpectMsgBox(ui::vbOK, "DFINPPoint.txt, record 1: \"32767\"");
  t.ChooseByPart();
  EXPECT_NE(t.host.Boxes().back().prompt.find(
                "DFINPPoint.txt, record 3: \"Part PV Present value:1:99999999999\""),
            std::string::npos)
      << t.host.Boxes().back().prompt;
  const Texts parts = Items(t.program.frmSelect_Questions_MF->ListParts);
  // Five parts stay listed despite the two damaged records.
  EXPECT_EQ(parts.size(), 5u);
  for (const char* part : {"Part TQ", "Part FV", "Part AN", "Part BD", "Part CB"}) {
    EXPECT_GE(t.PartIndex(part), 0);
  }
  EXPECT_TRUE(t.host.IsShown("frmSelect_Questions_MF"));
  // A part from the damaged file can still be ticked.
  t.Tick("AN", {"AN01"});
}

TEST(NewDocumentByPart, ThreeVersionsWithHeaderKeysLogAndNoMaster) {
  NewDocument t;
  t.ChooseByPart();
  frmSelect_Questions_MF& select = *t.program.frmSelect_Questions_MF;
  t.Tick("FV", {"FV01", "FV02"});
  t.host.ExpectMsgBox(ui::vbOK, "Step 2 is over");
  select.cmdAddQuestion.Click();
  // Next leaves the select window for the format dialog.
  select.cmdNext.Click();
  EXPECT_TRUE(t.host.IsShown("frmFormat"));
  EXPECT_FALSE(t.host.IsShown("frmSelect_Questions_MF"));
  frmFormat& format = *t.program.frmFormat;
  // Three versions give exam1_Ver1.doc to exam1_Ver3.doc and no exam1.doc.
  t.Name("exam1", 3);
  EXPECT_EQ(format.txtVersions.Text(), "3");
  // Choosing this header option opens the header window, captioned with the name typed above.
  format.optHeader0.SetValue(true);
  EXPECT_TRUE(t.host.IsShown("frmHeader"));
  frmHeader& header = *t.program.frmHeader;
  EXPECT_EQ(header.Caption(), "exam1 Header");
  header.txtFL.SetText("Finance 101");
  header.txtFR.SetText("Name:");
  header.txtInstruction.SetText("Show your work.");
  header.cmdOK.Click();
  EXPECT_TRUE(t.host.IsShown("frmFormat"));

  format.cmdMakeDoc.Click();
  for (const char* name : {"exam1_Ver1.doc", "exam1_Ver2.doc", "exam1_Ver3.doc"}) {
    ASSERT_TRUE(t.Exists(name)) << name;
    const std::string text = TextOf(t, name);
    // rfind from 0 tests that the text starts with the header: the left and right texts split by a
    // tab, a line holding only a tab, then the instruction.
    EXPECT_EQ(text.rfind("Finance 101\tName:\r\t\rShow your work.\r", 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("KEYKEYKEY"), std::string::npos);
    EXPECT_NE(text.find("ANSWER KEY FOR"), std::string::npos) << name;
  }
  EXPECT_FALSE(t.Exists("exam1.doc"));
  const Texts log = t.LogLines();
  // The log has four lines. The first starts with "#" and ends with the fixed phrase, the next
  // names exam1.doc rather than a version, and then comes one line per code, numbered from 1.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].front(), '#');
  EXPECT_TRUE(log[0].ends_with(", Corvane is creating an exam"));
  EXPECT_EQ(log[1], "CORVDOCUMENT:exam1.doc");
  EXPECT_EQ(log[2], "CORVCODE: 1:FV01");
  EXPECT_EQ(log[3], "CORVCODE: 2:FV02");
  EXPECT_TRUE(t.host.IsShown("frmMain"));
  EXPECT_FALSE(t.host.IsShown("frmBackground"));
  // Making the document unloads both windows and leaves the pointer at its default.
  EXPECT_FALSE(t.program.frmFormat.Loaded());
  EXPECT_FALSE(t.program.frmSelect_Questions_MF.Loaded());
  EXPECT_EQ(t.host.Pointer(), ui::MousePointer::kDefault);
}

TEST(NewDocumentByCode, LowerCaseCodeLoggedInCapitalsAndSecondRequestAppends) {
  NewDocument t;
  t.TypeCodes({"fv01"});
  // Zero versions make a single exam1.doc.
  t.Name("exam1", 0);
  t.program.frmFormat->cmdMakeDoc.Click();
  EXPECT_TRUE(t.Exists("exam1.doc"));
  EXPECT_NE(TextOf(t, "exam1.doc").find("ANSWER KEY FOR"), std::string::npos);
  // The typed list stays for the next request.
  EXPECT_EQ(Items(t.program.frmUserList->ListSelectedQuestions), Texts{"fv01"});
  // Because the typed list is kept, Next goes straight to the dialog again; one version also makes
  // a plain exam2.doc.
  t.program.frmUserList->cmdNext.Click();
  t.Name("exam2", 1);
  t.program.frmFormat->cmdMakeDoc.Click();
  EXPECT_TRUE(t.Exists("exam2.doc"));
  const Texts log = t.LogLines();
  // Six lines are two blocks of three (the header line, the document line and one code), so the
  // second document line sits at index 4.
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[1], "CORVDOCUMENT:exam1.doc");
  EXPECT_EQ(log[2], "CORVCODE: 1:FV01");
  EXPECT_EQ(log[4], "CORVDOCUMENT:exam2.doc");
}

TEST(NewDocumentByCode, WrongCodeAnswers) {
  // Yes asks for another code, No drops it, Cancel gives the request up: nothing made or logged.
  // The log names the questions the document holds: the code typed in place of the wrong one, and
  // a member typed without its family's "m" as placed.
  struct Case {
    ui::MsgBoxResult answer;
    bool made;
    Texts logged;
  };
  // Yes types FV02 in place of ZZ99, giving three codes, and No drops ZZ99, giving two. Either way
  // "an05b" is logged as AN05BM. Cancel makes neither the versions nor Report.txt.
  const Case cases[] = {
      {ui::vbYes, true, {"CORVCODE: 1:FV01", "CORVCODE: 2:FV02", "CORVCODE: 3:AN05BM"}},
      {ui::vbNo, true, {"CORVCODE: 1:FV01", "CORVCODE: 2:AN05BM"}},
      {ui::vbCancel, false, {}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh fixture, so the log holds only this run.
    NewDocument t;
    t.TypeCodes({"FV01", "ZZ99", "an05b"});
    t.Name("exam1", 2);
    t.host.ExpectMsgBox(c.answer, "ZZ99");
    // The replacement code is asked for through an input box after the Yes.
    if (c.answer == ui::vbYes) t.host.ExpectInputBox("FV02", "Enter a valid question code.");
    t.program.frmFormat->cmdMakeDoc.Click();
    EXPECT_EQ(t.Exists("exam1_Ver2.doc"), c.made) << c.answer;
    EXPECT_EQ(t.Exists("Report.txt"), c.made) << c.answer;
    if (c.made) {
      const Texts log = t.LogLines();
      ASSERT_GE(log.size(), 2u);
      // The first two log lines, the header and the document line, are skipped.
      EXPECT_EQ(Texts(log.begin() + 2, log.end()), c.logged) << c.answer;
    }
    EXPECT_FALSE(t.Exists("exam1_Ver1.doc") && !c.made);
    EXPECT_TRUE(t.host.IsShown("frmMain"));
    EXPECT_FALSE(t.host.IsShown("frmBackground"));
    EXPECT_FALSE(t.host.IsShown("frmPercentage"));
    EXPECT_EQ(t.host.Pointer(), ui::MousePointer::kDefault);
    if (c.made) {
      EXPECT_FALSE(t.Exists("exam1.doc"));
    }
  }
}

TEST(NewDocumentByCode, TypingWindowAddsAsTypedAndAsksAboutDuplicatesIgnoringCase) {
  NewDocument t;
  t.program.frmMain->cmdSelect_MasterFile.Click();
  t.program.frmChooseMethod->cmdKnowCodes.Click();
  frmUserList& list = *t.program.frmUserList;
  EXPECT_EQ(list.Caption(), "Enter questions for " + t.program.sTitle);
  t.host.ExpectMsgBox(ui::vbOK, "Type in a question code before you click this button.");
  list.cmdQCodeAdd.Click();
  EXPECT_EQ(t.host.FocusedControl("frmUserList"), "txtQCodeToAdd");
  // A lone space is added as typed, so the list holds two entries.
  for (const char* code : {"AB12", " "}) {
    list.txtQCodeToAdd.SetText(code);
    list.cmdQCodeAdd.Click();
  }
  list.txtQCodeToAdd.SetText("ab12");
  // The duplicate check ignores case; No drops "ab12" and empties the code box.
  t.host.ExpectMsgBox(ui::vbNo, "This question, ab12, is already on the list.");
  list.cmdQCodeAdd.Click();
  EXPECT_EQ(list.txtQCodeToAdd.Text(), "");
  EXPECT_EQ(Items(list.ListSelectedQuestions), (Texts{"AB12", " "}));
  EXPECT_EQ(list.txtNQ.Text(), "2");
  t.host.ExpectMsgBox(ui::vbNo, "Remove all questions from list?");
  list.cmdClear.Click();
  // No keeps both entries.
  EXPECT_EQ(list.ListSelectedQuestions.ListCount(), 2);
  t.host.ExpectMsgBox(ui::vbYes, "Remove all questions from list?");
  list.cmdClear.Click();
  EXPECT_EQ(list.txtNQ.Text(), "0");
  t.host.ExpectMsgBox(ui::vbOK, "Add some question codes before clicking this button");
  // With the list empty, Next only shows the box and the window stays.
  list.cmdNext.Click();
  EXPECT_TRUE(t.host.IsShown("frmUserList"));
  list.txtQCodeToAdd.SetText("AB12");
  list.cmdQCodeAdd.Click();
  t.host.ExpectMsgBox(ui::vbYes, "This cancels everything you have done to this form!");
  // Yes to the cancel box unloads the window, and the list read afterwards holds nothing.
  list.cmdCancel.Click();
  EXPECT_FALSE(t.program.frmUserList.Loaded());
  EXPECT_TRUE(t.host.IsShown("frmMain"));
  EXPECT_EQ(t.program.frmUserList->ListSelectedQuestions.ListCount(), 0);
}

// A click puts the focus on the button; once the window's box is answered, or the list edited,
// the next code typed must go into the code box again.
TEST(NewDocumentByCode, EveryBoxOfTheTypingWindowHandsTheFocusBackToTheCodeBox) {
  NewDocument t;
  t.program.frmMain->cmdSelect_MasterFile.Click();
  t.program.frmChooseMethod->cmdKnowCodes.Click();
  frmUserList& list = *t.program.frmUserList;
  // Each button is bound by reference; selected defaults to -1, which leaves the selection as it
  // is.
  const struct {
    ui::CommandButton& button;
    std::string typed;
    ui::MsgBoxResult answer;
    std::string prompt;
    int selected = -1;  // the list entry selected before the click
  } boxes[] = {
      {list.cmdNext, "", ui::vbOK, "Add some question codes before clicking this button"},
      {list.cmdQCodeAdd, "", ui::vbOK, "Type in a question code before you click this button."},
      {list.cmdQCodeAdd, "FV01", ui::vbOK, ""},
      {list.cmdQCodeAdd, "fv01", ui::vbNo, "This question, fv01, is already on the list."},
      {list.cmdQCodeAdd, "fv01", ui::vbYes, "This question, fv01, is already on the list."},
      {list.cmdQCodeAdd, "FV02", ui::vbOK, ""},
      {list.cmdUP, "", ui::vbOK, "", 1},
      {list.cmdDown, "", ui::vbOK, "", 0},
      {list.cmdRemove, "", ui::vbOK, "", 2},
      {list.cmdClear, "", ui::vbNo, "Remove all questions from list?"},
      {list.cmdCancel, "", ui::vbNo, "This cancels everything you have done to this form!"},
      {list.cmdClear, "", ui::vbYes, "Remove all questions from list?"},
  };
  // The list grows to FV01, fv01, FV02, the second fv01 kept by Yes. The moves keep three entries
  // and the removal leaves two. The first Clear, answered No, keeps them, and the final Clear
  // empties the list.
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.button.Name() + " " + box.prompt);
    list.txtQCodeToAdd.SetText(box.typed);
    if (box.selected >= 0) list.ListSelectedQuestions.SetListIndex(box.selected);
    // The focus is put on the button first, so the check after the click proves the code box got
    // it back.
    box.button.SetFocus();
    ASSERT_EQ(t.host.FocusedControl("frmUserList"), box.button.Name());
    // Rows with an empty prompt raise no box and queue nothing.
    if (!box.prompt.empty()) t.host.ExpectMsgBox(box.answer, box.prompt);
    box.button.Click();
    EXPECT_TRUE(t.host.IsShown("frmUserList"));
    EXPECT_EQ(t.host.FocusedControl("frmUserList"), "txtQCodeToAdd");
  }
  EXPECT_EQ(list.ListSelectedQuestions.ListCount(), 0);
}

TEST(MakeDocumentDialog, NamesRefusedWithTheirMessages) {
  struct Case {
    std::string name;
    std::string message;
  };
  // Blank names, names ending in ".doc" in any case, and names holding "/", ".." or ":" are
  // refused.
  const Case cases[] = {
      {"", "Please enter a valid document name for this file."},
      {"   ", "Please enter a valid document name for this file."},
      {"exam1.DOC", "without \".doc\""},
      {"a/b", "A document name cannot hold"},
      {"..", "A document name cannot hold"},
      {"x:y", "A document name cannot hold"},
  };
  NewDocument t;
  t.TypeCodes({"FV01"});
  for (const Case& c : cases) {
    t.program.frmFormat->txtDocName.SetText(c.name);
    t.host.ExpectMsgBox(ui::vbOK, c.message);
    t.program.frmFormat->cmdMakeDoc.Click();
    EXPECT_EQ(t.host.Boxes().back().title, "Give it a name...");
    EXPECT_TRUE(t.host.IsShown("frmFormat")) << c.name;
  }
  // fs::is_empty throws on a missing path, so the documents folder must exist, and it must hold
  // nothing after the refusals.
  EXPECT_TRUE(fs::is_empty(t.program.sDefaultDocDir));
}

TEST(MakeDocumentDialog, SpinnerLimitsAndCancelGoesBack) {
  NewDocument t;
  t.TypeCodes({"FV01"});
  frmFormat& format = *t.program.frmFormat;
  t.host.ExpectMsgBox(ui::vbOK, "This entry must equal or exceed zero!");
  // -1 is refused with a box: both the text and the scroll bar snap back to 0, and the focus goes
  // to txtVersions.
  format.VScrollVersions.SetValue(-1);
  EXPECT_EQ(format.txtVersions.Text(), "0");
  EXPECT_EQ(format.VScrollVersions.Value(), 0);
  EXPECT_EQ(t.host.FocusedControl("frmFormat"), "txtVersions");
  format.VScrollVersions.SetValue(8);
  t.host.ExpectMsgBox(ui::vbOK, "the maximum number of versions is limited to 8");
  // 9 is past the limit of 8: the box names the setting and the menu button, and the value stays
  // 8.
  format.VScrollVersions.SetValue(9);
  EXPECT_EQ(t.host.Boxes().back().title, "For your information...");
  // The setting and the menu button by the captions the teacher sees.
  EXPECT_NE(t.host.Boxes().back().prompt.find(
                "set the Advanced Setting \"Save links for subsequent updating (No for documents "
                "handed out).\" to Yes"),
            std::string::npos);
  EXPECT_NE(t.host.Boxes().back().prompt.find("\"Recalculate Existing Documents\""),
            std::string::npos);
  EXPECT_EQ(format.txtVersions.Text(), "8");
  EXPECT_EQ(format.VScrollVersions.Value(), 8);

  // Cancel returns to the window the dialog came from, here the typing window, and unloads the
  // dialog.
  format.cmdCancel.Click();
  EXPECT_TRUE(t.host.IsShown("frmUserList"));
  EXPECT_FALSE(t.program.frmFormat.Loaded());

  t.ChooseByPart();
  t.Tick("FV", {"FV01"});
  // Next with a tick left raises a box; No makes the document from the list as it stands and
  // ignores the tick.
  t.host.ExpectMsgBox(ui::vbNo, "Choose NO to ignore them and make the document.");
  // FV02 is put into the list directly, so the list holds only FV02 while FV01 stays merely
  // ticked.
  t.program.frmSelect_Questions_MF->ListSelectedQuestions.AddItem("FV02");
  t.program.frmSelect_Questions_MF->cmdNext.Click();
  t.program.frmFormat->cmdCancel.Click();
  EXPECT_TRUE(t.host.IsShown("frmSelect_Questions_MF"));
  // Cancel from the dialog returns to the select window with the list unchanged.
  EXPECT_EQ(Items(t.program.frmSelect_Questions_MF->ListSelectedQuestions), Texts{"FV02"});
}

TEST(MakeDocumentDialog, OverwriteNoAndQuestionSetAnswersLeaveTheDialog) {
  NewDocument t;
  t.TypeCodes({"FV01"});
  t.Name("exam1", 2);
  // An old version counts as existing output.
  std::filesystem::create_directories(t.program.sDefaultDocDir);
  { std::ofstream(t.DocPath("exam1_Ver2.doc")) << "old"; }
  // A stray second version makes the name count as taken; No leaves the dialog open and writes
  // nothing.
  t.host.ExpectMsgBox(ui::vbNo, "A document with that filename already exists.");
  t.program.frmFormat->cmdMakeDoc.Click();
  EXPECT_TRUE(t.host.IsShown("frmFormat"));
  EXPECT_FALSE(t.Exists("exam1_Ver1.doc"));

  // Index 0 of lstMakeQSet asks for a question set, whose number of alternates is asked in an
  // input box.
  t.program.frmAdvanced->lstMakeQSet.SetListIndex(0);
  t.host.ExpectInputBox("abc", "You checked YES to package content");
  // "abc" and 101 are refused with the same box and asked for again; an empty answer gives up and
  // keeps the dialog with its name.
  t.host.ExpectMsgBox(ui::vbOK, "The number of alternates must be a whole number from 1 to 100.");
  t.host.ExpectInputBox("101", "You checked YES to package content");
  t.host.ExpectMsgBox(ui::vbOK, "The number of alternates must be a whole number from 1 to 100.");
  t.host.ExpectInputBox("", "You checked YES to package content");
  t.program.frmFormat->cmdMakeDoc.Click();
  EXPECT_TRUE(t.host.IsShown("frmFormat"));
  EXPECT_EQ(t.program.frmFormat->txtDocName.Text(), "exam1");
  EXPECT_FALSE(t.Exists("exam1_Ver1.doc"));
}

// A name made again replaces every file the earlier document of that name left, so that no
// version or web copy of it stays beside the new ones; the box says which files go.
TEST(MakeDocumentDialog, ANameMadeAgainWithFewerVersionsReplacesAllTheEarlierFiles) {
  NewDocument t;
  t.TypeCodes({"FV01"});
  t.Name("exam1", 3);
  // Index 0 of lstWebPage adds an .htm beside each of the three versions.
  t.program.frmAdvanced->lstWebPage.SetListIndex(0);
  t.program.frmFormat->cmdMakeDoc.Click();
  for (const char* made :
       {"exam1_Ver1.htm", "exam1_Ver2.htm", "exam1_Ver3.doc", "exam1_Ver3.htm"}) {
    ASSERT_TRUE(t.Exists(made)) << made;
  }
  // The typed list is kept, so Next reopens the dialog; the second run makes no web copies.
  t.program.frmUserList->cmdNext.Click();
  t.Name("exam1", 2);
  // The box lists every file of the earlier run, version files and web copies alike, one per
  // indented line after a CRLF.
  t.host.ExpectMsgBox(ui::vbYes,
                      "YES replaces these files:\r\n     exam1_Ver1.doc\r\n     exam1_Ver1.htm\r\n"
                      "     exam1_Ver2.doc\r\n     exam1_Ver2.htm\r\n     exam1_Ver3.doc\r\n"
                      "     exam1_Ver3.htm");
  t.program.frmFormat->cmdMakeDoc.Click();
  EXPECT_EQ(t.host.Boxes().back().title, "Document name already in use...");
  // Only the two new versions remain; the earlier third version, the .htm copies and any plain
  // exam1.doc are gone.
  EXPECT_TRUE(t.Exists("exam1_Ver1.doc"));
  EXPECT_TRUE(t.Exists("exam1_Ver2.doc"));
  for (const char* gone :
       {"exam1.doc", "exam1_Ver1.htm", "exam1_Ver2.htm", "exam1_Ver3.doc", "exam1_Ver3.htm"}) {
    EXPECT_FALSE(t.Exists(gone)) << gone;
  }
  EXPECT_TRUE(t.host.IsShown("frmMain"));
}

// Every entry of a folder, hidden ones included, with the bytes of each file.
std::map<std::string, std::string> FolderContents(const std::string& folder) {
  // Maps each entry name to its bytes, or to "<folder>" for anything not a regular file, so two
  // snapshots compare names and contents at once.
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] =
        entry.is_regular_file() ? platform::ReadWholeFile(entry.path().string()) : "<folder>";
  }
  return contents;
}

// Web copies and the student page asked for in the advanced settings.
void AskForTheStudentPage(NewDocument& t) {
  // Index 0 of both lists, the settings that lead to the student page's title, name and
  // instructions boxes.
  t.program.frmAdvanced->lstWebPage.SetListIndex(0);
  t.program.frmAdvanced->lstMakeHTML.SetListIndex(0);
}

// The new run is made aside: until it has made all its files, the earlier document's versions,
// web copies, student page and log stay as they were, and a run that gives up leaves nothing of
// itself.
TEST(MakeDocumentDialog, ANameMadeAgainThatIsCancelledLeavesTheEarlierRunAsItWas) {
  struct Case {
    const char* what;
    std::function<void(NewDocument&)> answer;
    // Cases cancelled at the student page stay in the dialog; the others return to the main menu.
    const char* back_to = "frmMain";
  };
  const Case cases[] = {
      {"Cancel at the wrong code",
       [](NewDocument& t) { t.host.ExpectMsgBox(ui::vbCancel, "ZZ99"); }},
      {"Cancel at the replacement code",
       [](NewDocument& t) {
         t.host.ExpectMsgBox(ui::vbYes, "ZZ99");
         t.host.ExpectInputBox("", "Enter a valid question code.");
       }},
      {"Cancel at the student page's title",
       [](NewDocument& t) {
         AskForTheStudentPage(t);
         t.host.ExpectInputBox("", "What title do you wish to show");
       },
       "frmFormat"},
      {"Cancel at the student page's name",
       [](NewDocument& t) {
         AskForTheStudentPage(t);
         t.host.ExpectInputBox("Later practice", "What title do you wish to show");
         t.host.ExpectInputBox("", "What name should be assigned");
       },
       "frmFormat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewDocument t;
    // Queues the student page's three answers in the order they are asked: title, name,
    // instructions.
    const auto student_page = [&](const std::string& title) {
      AskForTheStudentPage(t);
      t.host.ExpectInputBox(title, "What title do you wish to show");
      t.host.ExpectInputBox("c30_QList", "What name should be assigned");
      t.host.ExpectInputBox("Pick three.", "Type the instructions");
    };
    t.TypeCodes({"FV01", "FV02"});
    t.Name("c30", 3);
    // The earlier run makes FV01 and FV02 in three versions with a student page, and is snapshot
    // below.
    student_page("Practice");
    t.program.frmFormat->cmdMakeDoc.Click();
    ASSERT_TRUE(t.Exists("c30_Ver3.htm"));
    ASSERT_TRUE(t.Exists("c30_QList.html"));
    const auto earlier = FolderContents(t.program.sDefaultDocDir);

    frmUserList& list = *t.program.frmUserList;
    // ZZ99 matches no question, so the second run meets the wrong-code box.
    list.txtQCodeToAdd.SetText("ZZ99");
    list.cmdQCodeAdd.Click();
    list.cmdNext.Click();
    t.Name("c30", 3);
    // Yes to the overwrite question lets the second run go on to the case's cancel.
    t.host.ExpectMsgBox(ui::vbYes, "A document with that filename already exists.");
    // The const char* is compared as a string, by content. For cases that cancel at a code, the
    // page's answers are queued before the case's own.
    if (c.back_to == std::string("frmMain")) student_page("Later practice");
    c.answer(t);
    t.program.frmFormat->cmdMakeDoc.Click();

    // The folder must match the snapshot name for name and byte for byte.
    EXPECT_EQ(FolderContents(t.program.sDefaultDocDir), earlier);
    EXPECT_TRUE(t.host.IsShown(c.back_to));
  }
}

// A testbank title's folder, reached through a link or as itself, never receives a new document:
// the dialog says so before anything is asked (the question set's alternates among them) or
// written, and the testbank stays as it was.
TEST(MakeDocumentDialog, NoNewDocumentIsWrittenIntoATestbankFolder) {
  NewDocument t;
  const std::string bank = t.program.sTestBankDir;
  // The first testbank item's Word file; its stem becomes the document name below, so the name
  // clashes with a testbank file.
  const std::string document = t.program.oTestBank.Item(1).WordFileName;
  const auto testbank = FolderContents(bank);
  fs::create_directories(t.program.sDefaultDocDir);
  const std::string link = t.DocPath("bank");
  // A symlink inside the documents folder leads to the testbank folder.
  fs::create_directory_symlink(bank, link);
  t.TypeCodes({"FV01"});
  // The testbank is reached through the link, through a trailing "/." and directly.
  for (const std::string& folder : {link, bank + "/.", bank}) {
    SCOPED_TRACE(folder);
    t.Name(fs::path(document).stem().string(), 2);
    // A question set is asked for, and its alternates box is never queued, so the refusal must
    // come before it.
    t.program.frmAdvanced->lstMakeQSet.SetListIndex(0);
    t.program.frmFormat->dirNewDoc.SetPath(folder);
    // The refusal box comes first; the dialog stays and the testbank folder is compared with its
    // snapshot.
    t.host.ExpectMsgBox(ui::vbOK, "is in the folder of a testbank title");
    t.program.frmFormat->cmdMakeDoc.Click();
    EXPECT_TRUE(t.host.IsShown("frmFormat"));
    EXPECT_EQ(FolderContents(bank), testbank);
  }
}

TEST(MakeDocumentDialog, AQuestionSetIsMadeAfterTheVersions) {
  NewDocument t;
  t.TypeCodes({"FV01"});
  t.Name("exam1", 1);
  t.program.frmAdvanced->lstMakeQSet.SetListIndex(0);
  // Two alternates make FV01_2 in .doc, .docx and .rtf, beside exam1.doc.
  t.host.ExpectInputBox("2", "You checked YES to package content");
  t.program.frmFormat->cmdMakeDoc.Click();
  EXPECT_TRUE(t.Exists("exam1.doc"));
  for (const char* file : {"FV01_2.doc", "FV01_2.docx", "FV01_2.rtf"}) {
    EXPECT_TRUE(t.Exists(file)) << file;
  }
  EXPECT_FALSE(t.program.bWebCTMode);
  EXPECT_TRUE(t.host.IsShown("frmMain"));
}

// Puts a chart into the stem of FV01 in the demo testbank: what neither a web copy nor a
// question-set .rtf can show, so that each file made of it has a line in the log.
void PutChartIntoFV01(NewDocument& t) {
  const word::DocumentModel rich = word::ReadDocx(corvane::testing::RichQuestionDocx());
  // Scans back from the story's end to the last object character; if none is found, the loop stops
  // at 0.
  long chart = rich.story.Length() - 1;
  while (chart > 0 && rich.story.At(chart) != word::ch::kObject) --chart;
  // A separate Word application from StartWord, released when the function returns.
  const std::unique_ptr<word::Application> app = t.program.StartWord();
  word::Document bank =
      app->Documents().Open(platform::JoinPath(t.program.sTestBankDir, "DFIN_TimeValue.doc"));
  const std::u32string text(bank.Data()->model.story.Text());
  // The chart's single character is inserted at the first "You deposit" in the bank's story.
  bank.Data()->model.story.InsertFragment(static_cast<long>(text.find(U"You deposit")),
                                          rich.story.Copy(chart, chart + 1));
  // Saved so that the runs read the chart from the testbank file.
  bank.Close(word::SaveOptions::kSaveChanges);
}

// The log keeps what it held: a run that succeeds adds its block and what its web copy and
// question-set files left out, after the earlier lines.
TEST(MakeDocumentDialog, TheLogIsAppendedToAndKeepsEveryEarlierLine) {
  NewDocument t;
  PutChartIntoFV01(t);
  fs::create_directories(t.program.sDefaultDocDir);
  // Four earlier lines that the log must keep as they are, ahead of the new block.
  const Texts earlier = {"#12/1/26 9:00:00 AM, Corvane is creating an exam",
                         "CORVDOCUMENT:quiz.doc", "CORVCODE: 1:PV02",
                         "CORVOMITTED:quiz.htm: a chart"};
  platform::WriteTextLines(t.DocPath("Report.txt"), earlier);
  t.TypeCodes({"FV01"});
  t.Name("exam1", 0);
  t.program.frmAdvanced->lstWebPage.SetListIndex(0);
  t.program.frmAdvanced->lstMakeQSet.SetListIndex(0);
  t.host.ExpectInputBox("2", "You checked YES to package content");
  t.program.frmFormat->cmdMakeDoc.Click();
  ASSERT_TRUE(t.Exists("FV01_2.rtf"));
  Texts log = t.LogLines();
  // Six new lines: the header, the document line, one code, one omission for the web copy and two
  // for the .rtf.
  ASSERT_EQ(log.size(), earlier.size() + 6);
  EXPECT_EQ(Texts(log.begin(), log.begin() + 4), earlier);
  EXPECT_TRUE(log[4].ends_with(", Corvane is creating an exam"));
  EXPECT_EQ(Texts(log.begin() + 5, log.end()),
            (Texts{"CORVDOCUMENT:exam1.doc", "CORVCODE: 1:FV01", "CORVOMITTED:exam1.htm: a chart",
                   "CORVOMITTED:FV01_2.rtf: a chart", "CORVOMITTED:FV01_2.rtf: a chart"}));
}

TEST(MakeDocumentDialog, HiddenChoicesWriteNoKey) {
  NewDocument t;
  t.TypeCodes({"FV01"});
  t.Name("exam1", 0);
  // Index 1 of lstShowAtoE is "NO", which hides the choices and drops the answer key.
  t.program.frmAdvanced->lstShowAtoE.SetListIndex(1);
  t.program.frmFormat->cmdMakeDoc.Click();
  ASSERT_TRUE(t.Exists("exam1.doc"));
  EXPECT_EQ(TextOf(t, "exam1.doc").find("ANSWER KEY FOR"), std::string::npos);
  // Three log lines: the header, the document line and the one code.
  EXPECT_EQ(t.LogLines().size(), 3u);
}

TEST(MakeDocumentDialog, MissingDocumentsFolderFallsBack) {
  NewDocument t;
  // A missing user folder raises a box naming it when the dialog opens, and the folder list falls
  // back to sDefaultDocDir.
  t.program.sUserDocDir = "/no/such/folder";
  t.host.ExpectMsgBox(ui::vbOK, "/no/such/folder");
  t.TypeCodes({"FV01"});
  EXPECT_EQ(t.program.frmFormat->dirNewDoc.Path(), t.program.sDefaultDocDir);
}

TEST(AdvancedSettings, BlankLinesSpinnerAndCancel) {
  NewDocument t;
  t.TypeCodes({"FV01"});
  t.program.frmFormat->cmdAdvanced.Click();
  frmAdvanced& advanced = *t.program.frmAdvanced;
  EXPECT_TRUE(t.host.IsShown("frmAdvanced"));
  // The defaults are 8 blank lines, choices shown, no question set, no HTML, no web page and links
  // not saved.
  EXPECT_EQ(advanced.txtPara.Text(), "8");
  EXPECT_EQ(Items(advanced.lstShowAtoE), (Texts{"YES", "NO"}));
  EXPECT_TRUE(Chosen(advanced.lstShowAtoE, "YES"));
  for (const ui::ListBox* list :
       {&advanced.lstMakeQSet, &advanced.lstMakeHTML, &advanced.lstWebPage}) {
    EXPECT_TRUE(Chosen(*list, "NO")) << list->Name();
  }
  EXPECT_TRUE(advanced.optSaveNo.Value());
  advanced.vscrPara.SetValue(2);
  // 1 is the least value accepted; 0 raises the box and the text stays 1.
  advanced.vscrPara.SetValue(1);
  EXPECT_EQ(advanced.txtPara.Text(), "1");
  t.host.ExpectMsgBox(ui::vbOK, "There must be at least one blank line between questions!");
  advanced.vscrPara.SetValue(0);
  EXPECT_EQ(advanced.txtPara.Text(), "1");
  // Adding one to the spinner's value raises the text from 1 to 2.
  advanced.vscrPara.SetValue(advanced.vscrPara.Value() + 1);
  EXPECT_EQ(advanced.txtPara.Text(), "2");
  EXPECT_EQ(advanced.vscrPara.Min(), 68);  // the top: up stops there
  advanced.lstMakeQSet.SetListIndex(0);
  advanced.optSaveYes.SetValue(true);
  // Cancel restores the blank lines to 8 and the question set to NO, but keeps optSaveYes.
  advanced.cmdCancel.Click();
  EXPECT_TRUE(t.host.IsShown("frmFormat"));
  EXPECT_EQ(advanced.txtPara.Text(), "8");
  EXPECT_TRUE(Chosen(advanced.lstMakeQSet, "NO"));
  EXPECT_TRUE(advanced.optSaveYes.Value());
  // The spinner follows the restored 8: one less gives 7.
  advanced.vscrPara.SetValue(advanced.vscrPara.Value() - 1);
  EXPECT_EQ(advanced.txtPara.Text(), "7");
}

TEST(HeaderWindow, ClearEmptiesTextsAndNoNeverOpensIt) {
  NewDocument t;
  t.TypeCodes({"FV01"});
  frmFormat& format = *t.program.frmFormat;
  format.optHeader0.SetValue(true);
  frmHeader& header = *t.program.frmHeader;
  // Opened before a name is typed.
  EXPECT_EQ(header.Caption(), "Header");
  header.txtFL.SetText("a");
  header.txtInstruction.SetText("b");
  // Clear empties the texts and keeps the window open.
  header.cmdClear.Click();
  EXPECT_TRUE(t.host.IsShown("frmHeader"));
  EXPECT_EQ(header.txtFL.Text(), "");
  EXPECT_EQ(header.txtInstruction.Text(), "");
  header.cmdCancel.Click();
  // The other header option leaves the header window closed.
  format.optHeader1.SetValue(true);
  EXPECT_TRUE(t.host.IsShown("frmFormat"));
  EXPECT_FALSE(t.host.IsShown("frmHeader"));
}

}  // namespace
}  // namespace documents
