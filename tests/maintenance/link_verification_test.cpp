// The link job of the maintenance menu: its procedure prompt, and the verification of the LINK
// fields of every testbank document against the title's workbook, with its repairs.
#include "maintenance/link_verification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "link_title.h"
#include "maintenance/frm_maintenance.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/range.h"
#include "platform/paths.h"

namespace maintenance {
namespace {

using shell::testing::DataFolder;
using testing::DemoCopy;
using testing::ExpectDemoLinksDrawFromTheWorkbook;
using testing::LinkTitle;
using testing::LinkXml;
using testing::ProgressHost;
using testing::TextXml;
using ui::testing::BoxRecord;

// Returns the titles of every box the host recorded, in the order shown.
std::vector<std::string> Titles(const ProgressHost& host) {
  std::vector<std::string> titles;
  for (const BoxRecord& box : host.Boxes()) titles.push_back(box.title);
  return titles;
}

// Being back at the main menu means the background and maintenance forms are gone and the
// percentage window is unloaded.
bool BackAtMainMenu(const ProgressHost& host, shell::Program& program) {
  return host.IsShown("frmMain") && !host.IsShown("frmBackground") &&
         !host.IsShown("frmMaintenance") && !program.frmPercentage.Loaded();
}

// Only 1 or 2 is accepted. An empty answer leaves after the prompt alone, while any other answer,
// including "1x" and "one", gets an error box. Every case returns to the maintenance menu with no
// document opened and A.doc unchanged.
TEST(LinkJob, TheProcedurePromptTakesOneOrTwoAndSendsAnythingElseBackToTheMenu) {
  for (const std::string answer : {"", "3", "0", "x", "1x", "one"}) {
    ProgressHost host;
    DataFolder data;
    LinkTitle title(data);
    // A.doc links to a path other than the workbook, so any repair would show in its bytes.
    title.AddDocument("A.doc", {LinkXml("/old/bank.xls", "Sheet1!R1C2", "7")});
    const std::string before = title.Bytes("A.doc");
    shell::Program& program = title.Start(host);
    // Boxes are matched by a piece of their prompt. A non-empty answer must also be acknowledged
    // with OK.
    host.ExpectInputBox(answer, "  2  Substitute substrings within the document links.");
    if (!answer.empty()) host.ExpectMsgBox(ui::vbOK, "Invalid choice, try again...");
    title.ClickVerifyLinks();
    ASSERT_GE(host.Boxes().size(), 1u);
    EXPECT_EQ(host.Boxes()[0].prompt,
              "There are two procedures that operate on the field links in the Word documents "
              "for the BNK testbank:\r\n"
              "  1  Verify that document links point to the proper Excel file.\r\n"
              "  2  Substitute substrings within the document links.\r\n\r\n"
              "Enter the integer of your choice.");
    EXPECT_EQ(host.Boxes()[0].title, "Rarely, if ever, should you do this...");
    EXPECT_EQ(host.Boxes().size(), answer.empty() ? 1u : 2u) << answer;
    if (!answer.empty()) {
      EXPECT_EQ(host.Boxes()[1].title, "Something was wrong...");
    }
    EXPECT_TRUE(host.IsShown("frmMaintenance")) << answer;
    EXPECT_FALSE(host.IsShown("frmBackground"));
    EXPECT_EQ(program.WordApp().Documents().Count(), 0);
    EXPECT_EQ(title.Bytes("A.doc"), before);
  }
}

// The demo title laid where its links point: every link verified, nothing reported or changed.
TEST(LinkVerification, ADemoTitleWhoseLinksAreRightIsSoFarSoGoodThroughout) {
  ProgressHost host;
  DataFolder data;
  // With links_folder set to the data folder, every link names the laid workbook.
  DemoCopy demo(data, data.Path());
  std::vector<std::string> before;
  for (const std::string& name : demo.documents)
    before.push_back(LinkTitle::ReadBytes(platform::JoinPath(demo.folder, name)));
  LinkTitle title(data, demo);
  shell::Program& program = title.Start(host);
  host.ExpectInputBox("1");
  std::vector<std::string> verified;
  // Each document with links expects two boxes: Yes to the box saying its first path matches the
  // workbook, then OK to the verified box. Documents without links expect none.
  for (std::size_t k = 0; k < demo.documents.size(); ++k) {
    if (demo.link_counts[k] == 0) continue;
    verified.push_back(demo.documents[k]);
    host.ExpectMsgBox(ui::vbYes, "properly equals the path to the Excel workbook:\r\n  " +
                                     demo.workbook + "\r\n\r\nThere are ");
    host.ExpectMsgBox(ui::vbOK, "All links in " + demo.documents[k] + " have been verified.");
  }
  // At least one demo document must have links, or the run checks nothing.
  ASSERT_FALSE(verified.empty());
  title.ClickVerifyLinks();
  const auto titles = Titles(host);
  // titles[0] is the procedure prompt, so titles[1] belongs to the first document with links.
  EXPECT_EQ(titles[1], "So far so good for " + verified[0]);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Found an errant code!"), 0);
  for (std::size_t k = 0; k < demo.documents.size(); ++k)
    EXPECT_EQ(LinkTitle::ReadBytes(platform::JoinPath(demo.folder, demo.documents[k])), before[k]);
  EXPECT_TRUE(BackAtMainMenu(host, program));
  // Ending the job also unloads the maintenance menu.
  EXPECT_FALSE(program.frmMaintenance.Loaded());
  EXPECT_EQ(program.WordApp().Documents().Count(), 0);
}

// The demo title copied from another folder: the teacher points the first document at the
// workbook and lets every other document follow; the links then draw new numbers.
TEST(LinkVerification, ADemoTitleCopiedFromAnotherFolderIsRepointedForAllFiles) {
  ProgressHost host;
  DataFolder data;
  // The links name /home/t/old, so the first link's path differs from the laid workbook.
  DemoCopy demo(data, "/home/t/old");
  LinkTitle title(data, demo);
  shell::Program& program = title.Start(host);
  const long count = static_cast<long>(demo.documents.size());
  // first is the index of the first document with links, and count - first - 1 documents follow
  // it. Five documents with the first link at index 1 leave 3.
  const long first = static_cast<long>(
      std::find_if(demo.link_counts.begin(), demo.link_counts.end(), [](long n) { return n > 0; }) -
      demo.link_counts.begin());
  ASSERT_LT(first, count);
  host.ExpectInputBox("1");
  // The laid workbook path is entered as the replacement, and Yes then applies it to every
  // remaining file.
  host.ExpectInputBox(demo.workbook,
                      "The path in the first link equals:\r\n"
                      "/home/t/old/DemoFinance/DFIN.xls\r\n");
  host.ExpectMsgBox(ui::vbYes, "In the testbank there are " + std::to_string(count - first - 1) +
                                   " remaining files.");
  title.ClickVerifyLinks();
  // The path box offers the laid workbook as its default text.
  EXPECT_EQ(host.Boxes()[1].default_text, demo.workbook);
  EXPECT_EQ(host.Boxes()[1].title, "Do you really want to permanently change links?");
  EXPECT_EQ(host.Boxes()[2].title, "Do you want to process all files?");
  EXPECT_TRUE(BackAtMainMenu(host, program));

  // The repointed links are then checked to draw from the workbook.
  ExpectDemoLinksDrawFromTheWorkbook(program, demo);
}

// Documents without LINK fields close without a box in either mode; with every file processed,
// a document is changed and saved only where its own first path differs from the entered one;
// the entered path must name a workbook that is there, and no path entered leaves the document.
TEST(LinkVerification, ProcessingAllFilesChangesOnlyDocumentsWhoseFirstPathDiffers) {
  ProgressHost host;
  DataFolder data;
  LinkTitle title(data);
  const std::string page = testing::FieldXml(" PAGE ", "1");
  // Of the eight documents, A, B, D and G have no LINK field, BB and C name /old, E names /older
  // and F names the workbook.
  title.AddDocument("A.doc", {TextXml("no fields")});
  title.AddDocument("B.doc", {page});
  title.AddDocument("BB.doc", {LinkXml("/old/bank.xls", "Sheet1!R1C2", "7")});
  title.AddDocument("C.doc", {TextXml("x = "), LinkXml("/old/bank.xls", "Sheet1!R1C2", "7")});
  title.AddDocument("D.doc", {TextXml("none")});
  title.AddDocument("E.doc", {page, LinkXml("/older/bank.xls", "Sheet1!R1C2", "7")});
  title.AddDocument("F.doc", {LinkXml(title.Workbook(), "Sheet1!R1C2", "7")});
  title.AddDocument("G.doc", {page});
  std::map<std::string, std::string> before;
  for (const char* name : {"A.doc", "B.doc", "BB.doc", "D.doc", "F.doc", "G.doc"})
    before[name] = title.Bytes(name);
  shell::Program& program = title.Start(host);
  host.ExpectInputBox("1");
  // An empty answer for BB leads only to an OK box, and BB is left unchanged.
  host.ExpectInputBox("", "In BB.doc there are 1 field links.");
  host.ExpectMsgBox(ui::vbOK, "Click OK to process the next testbank document.\r\n\r\n");
  // A path to a missing workbook gets an error box and the question again. The real workbook then
  // leads to Yes for the four files after C: D, E, F and G.
  host.ExpectInputBox("/nowhere/bank.xls", "In C.doc there are 1 field links.");
  host.ExpectMsgBox(ui::vbOK, "/nowhere/bank.xls");
  host.ExpectInputBox(title.Workbook(), "In C.doc there are 1 field links.");
  host.ExpectMsgBox(ui::vbYes, "In the testbank there are 4 remaining files.");
  title.ClickVerifyLinks();

  // The seven boxes are the prompt, BB's box and its OK, C's box, the error, C's box again and the
  // remaining-files question, so box 4 is the error.
  EXPECT_EQ(host.Boxes().size(), 7u);
  EXPECT_EQ(host.Boxes()[4].title, "Something was wrong...");
  // Every document except C and E keeps its bytes, including F, whose path already matches.
  for (const auto& [name, bytes] : before) EXPECT_EQ(title.Bytes(name), bytes) << name;
  const std::string repointed =
      " LINK Excel.Sheet.8 \"" + title.Workbook() + "\" \"Sheet1!R1C2\" \\a \\t ";
  EXPECT_EQ(title.Codes("C.doc"), std::vector<std::string>{repointed});
  EXPECT_EQ(title.Codes("E.doc"), (std::vector<std::string>{" PAGE ", repointed}));
  // Only C and E leave progress steps: C as document 4 of 8 at 4 × 90 / 8 = 45, and E as document
  // 6 at 67.5.
  EXPECT_EQ(host.progress,
            (std::vector<ProgressHost::Step>{{"Verifying file C.doc", 4.0 * 90 / 8},
                                             {"Verifying file E.doc", 6.0 * 90 / 8}}));
  EXPECT_TRUE(BackAtMainMenu(host, program));
}

// At the last document no files remain; No there still repoints and saves this document.
TEST(LinkVerification, AtTheLastDocumentNoFilesRemain) {
  ProgressHost host;
  DataFolder data;
  LinkTitle title(data);
  // A is right and B names the workbook in other capitals under another folder.
  title.AddDocument("A.doc", {LinkXml(title.Workbook(), "Sheet1!R1C2", "7")});
  title.AddDocument("B.doc", {LinkXml("/old/BANK.xls", "Sheet1!R1C2", "7")});
  shell::Program& program = title.Start(host);
  host.ExpectInputBox("1");
  // No is given to A's match box. B's path is entered, and No is given with 0 files remaining
  // after B, the last document.
  host.ExpectMsgBox(ui::vbNo, "properly equals");
  host.ExpectInputBox(title.Workbook(), "In B.doc there are 1 field links.");
  host.ExpectMsgBox(ui::vbNo, "In the testbank there are 0 remaining files.");
  title.ClickVerifyLinks();
  EXPECT_NE(title.Codes("B.doc")[0].find("\"" + title.Workbook() + "\""), std::string::npos);
  EXPECT_TRUE(BackAtMainMenu(host, program));
  EXPECT_FALSE(program.frmMaintenance.Loaded());
}

// A first link naming the workbook in other capitals is right, and reads the workbook.
TEST(LinkVerification, AFirstLinkInCapitalsCountsAsRightAndDrawsFromTheWorkbook) {
  ProgressHost host;
  DataFolder data;
  LinkTitle title(data);
  // The path differs from the workbook only in the case of its letters.
  const std::string capitals = platform::JoinPath(data.Path(), "BANK/Bank.XLS");
  title.AddDocument("A.doc", {LinkXml(capitals, "Sheet1!R1C2", "old")});
  shell::Program& program = title.Start(host);
  host.ExpectInputBox("1");
  host.ExpectMsgBox(ui::vbYes, "  " + capitals + "\r\n");
  host.ExpectMsgBox(ui::vbOK, "All links in A.doc have been verified.");
  title.ClickVerifyLinks();
  // The run checks A and asks whether to go on, showing no errant-code box.
  EXPECT_EQ(Titles(host), (std::vector<std::string>{"Rarely, if ever, should you do this...",
                                                    "So far so good for A.doc",
                                                    "Process the next file or exit?"}));
  office::word::Document doc = program.WordApp().Documents().Open(title.DocumentPath("A.doc"));
  // Updating the field replaces the stored "old" with B1's 7. Word ends the document text with its
  // paragraph mark.
  EXPECT_EQ(doc.Fields().Update(), 0);
  EXPECT_EQ(doc.Content().Text(), "7\r");
}

// Question bookmarks that hold no text are named, document by document, before the links are
// looked at, in documents with links or without; Word's hidden empty bookmarks are not.
TEST(LinkVerification, EmptyQuestionBookmarksAreReported) {
  ProgressHost host;
  DataFolder data;
  LinkTitle title(data);
  // A bookmark whose start is followed at once by its end holds no text.
  const auto empty = [](int id, const std::string& name) {
    const std::string n = std::to_string(id);
    return "<w:bookmarkStart w:id=\"" + n + "\" w:name=\"" + name + "\"/><w:bookmarkEnd w:id=\"" +
           n + "\"/>";
  };
  const std::string whole = "<w:bookmarkStart w:id=\"9\" w:name=\"AA02\"/>" + TextXml("AA02") +
                            "<w:bookmarkEnd w:id=\"9\"/>";
  // A has empty AA01 and AA03, a whole AA02 and an empty _GoBack beside its link. B's only empty
  // bookmark is _GoBack, and C has empty CC01 and no links.
  title.AddDocument("A.doc", {empty(1, "AA01") + TextXml("AA01"), whole,
                              empty(2, "_GoBack") + LinkXml(title.Workbook(), "Sheet1!R1C2", "7"),
                              empty(3, "AA03") + TextXml("AA03")});
  title.AddDocument("B.doc", {whole, empty(2, "_GoBack") + TextXml("no links")});
  title.AddDocument("C.doc", {empty(1, "CC01") + TextXml("no links")});
  shell::Program& program = title.Start(host);
  host.ExpectInputBox("1");
  // A's bookmarks box comes before its link box, and only AA01 and AA03 are named. B gets no box
  // of either kind.
  host.ExpectMsgBox(ui::vbOK,
                    "In the testbank document A.doc the bookmarks of these questions "
                    "hold no text:\r\n  AA01, AA03\r\n");
  host.ExpectMsgBox(ui::vbNo, "properly equals the path");
  host.ExpectMsgBox(ui::vbOK,
                    "In the testbank document C.doc the bookmarks of these questions "
                    "hold no text:\r\n  CC01\r\n");
  title.ClickVerifyLinks();
  EXPECT_EQ(Titles(host),
            (std::vector<std::string>{
                "Rarely, if ever, should you do this...", "Damaged question bookmarks in A.doc",
                "So far so good for A.doc", "Damaged question bookmarks in C.doc"}));
  EXPECT_TRUE(BackAtMainMenu(host, program));
}

// Question bookmarks that end inside a table, as another word processor writes one ending with
// its table, are named after the empty ones; one that ends after its table is not.
TEST(LinkVerification, QuestionBookmarksEndingInsideATableAreReported) {
  ProgressHost host;
  DataFolder data;
  LinkTitle title(data);
  // A table of one row closing the paragraph before it; `inside` goes into its last cell.
  const auto table = [](const std::string& inside) {
    return "</w:p><w:tbl><w:tblGrid><w:gridCol/><w:gridCol/></w:tblGrid><w:tr><w:tc><w:p>" +
           TextXml("Year") + "</w:p></w:tc><w:tc><w:p>" + TextXml("Cash") + inside +
           "</w:p></w:tc></w:tr></w:tbl><w:p>";
  };
  const auto start = [](int id, const std::string& name) {
    return "<w:bookmarkStart w:id=\"" + std::to_string(id) + "\" w:name=\"" + name + "\"/>";
  };
  const auto end = [](int id) { return "<w:bookmarkEnd w:id=\"" + std::to_string(id) + "\"/>"; };
  // AA01 and AA04 end in the table's last cell, AA02 ends after the table and AA03 is empty. AA04
  // has more text after the table.
  title.AddDocument("A.doc", {start(1, "AA01") + TextXml("AA01") + table(end(1)),
                              start(2, "AA02") + TextXml("AA02") + table("") + end(2),
                              start(3, "AA03") + end(3) + TextXml("AA03"),
                              start(4, "AA04") + TextXml("AA04") + table(end(4)) + TextXml("after"),
                              LinkXml(title.Workbook(), "Sheet1!R1C2", "7")});
  title.Start(host);
  host.ExpectInputBox("1");
  // The empty AA03 is reported first, then AA01 and AA04 for their table endings. AA02 is not
  // reported.
  host.ExpectMsgBox(ui::vbOK, "hold no text:\r\n  AA03\r\n");
  host.ExpectMsgBox(ui::vbOK,
                    "In the testbank document A.doc the bookmarks of these questions end or start "
                    "inside a table:\r\n  AA01, AA04\r\n");
  host.ExpectMsgBox(ui::vbNo, "properly equals the path");
  title.ClickVerifyLinks();
  EXPECT_EQ(Titles(host),
            (std::vector<std::string>{
                "Rarely, if ever, should you do this...", "Damaged question bookmarks in A.doc",
                "Question bookmarks inside tables in A.doc", "So far so good for A.doc"}));
}

// Verifying every link: only LINK fields that name another workbook, or none, are errant; OK
// repoints every LINK code holding the errant path and nothing else; the repairs are saved only
// as the teacher answers Word's question on closing, and Cancel there ends the run in the
// handler with the document left open.
TEST(LinkVerification, ErrantLinksAreRepairedInLinkCodesOnly) {
  enum class End { kSaved, kNotSaved, kCancelledSave, kCancelledErrant };
  for (End end : {End::kSaved, End::kNotSaved, End::kCancelledSave, End::kCancelledErrant}) {
    ProgressHost host;
    DataFolder data;
    LinkTitle title(data);
    const std::string right = LinkXml(title.Workbook(), "Sheet1!R1C2", "7");
    // A holds, in field order: a right link, an errant /old link, HYPERLINK, INCLUDETEXT, a
    // formula, an /OLD link, a LINK with no path and a right link. Its plain text also names /old.
    title.AddDocument("A.doc",
                      {right + TextXml(" see /old/bank.xls "),
                       LinkXml("/old/bank.xls", "Sheet1!R1C1", "1") +
                           testing::FieldXml(" HYPERLINK \"/old/bank.xls\" ", "site") +
                           testing::FieldXml(" INCLUDETEXT \"/old/bank.xls\" ", "inc") +
                           testing::FieldXml(" = 2 * 3 ", "6"),
                       LinkXml("/OLD/bank.xls", "Sheet1!R1C2", "2") +
                           testing::FieldXml(" LINK Excel.Sheet.8 Sheet1!R1C2 ", "3") + right});
    title.AddDocument("B.doc", {right});
    const std::string before = title.Bytes("A.doc");
    shell::Program& program = title.Start(host);
    host.ExpectInputBox("1");
    host.ExpectMsgBox(ui::vbYes, "properly equals");
    // The first errant box shows the /old link. OK also repoints the /OLD code, so the next box
    // shows the pathless LINK.
    host.ExpectMsgBox(end == End::kCancelledErrant ? ui::vbCancel : ui::vbOK,
                      "errant field code \r\n   LINK Excel.Sheet.8 \"/old/bank.xls\"");
    if (end != End::kCancelledErrant) {
      host.ExpectMsgBox(ui::vbOK, "errant field code \r\n   LINK Excel.Sheet.8 Sheet1!R1C2 ");
      // Word's save question is answered Yes, No or Cancel depending on the ending being tested.
      host.ExpectMsgBox(end == End::kSaved      ? ui::vbYes
                        : end == End::kNotSaved ? ui::vbNo
                                                : ui::vbCancel,
                        "Do you want to save the changes you made to A.doc?");
    }
    if (end == End::kSaved || end == End::kNotSaved) {
      host.ExpectMsgBox(ui::vbOK, "All links in A.doc");
      // After A is verified, Cancel on B's match box ends the run.
      host.ExpectMsgBox(ui::vbCancel, "properly equals");
    }
    // Cancelling the save is expected to raise the handler's warning, matched on its error-number
    // text.
    if (end == End::kCancelledSave) host.ExpectMsgBox(ui::vbOK, "error #: 4198");
    title.ClickVerifyLinks();

    const std::string workbook = "\"" + title.Workbook() + "\"";
    // Boxes 0 and 1 are the procedure prompt and the match box, so box 2 is the first errant code.
    const BoxRecord& errant = host.Boxes()[2];
    EXPECT_EQ(errant.title, "Found an errant code!");
    EXPECT_EQ(errant.prompt,
              "This document contains the errant field code \r\n"
              "   LINK Excel.Sheet.8 \"/old/bank.xls\" \"Sheet1!R1C1\" \\a \\t \r\n\r\n"
              "The code should refer to this Excel file \r\n  " +
                  title.Workbook() +
                  "\r\n\r\nSelect one of the following choices.\r\n"
                  "-click OK to replace all occurrences of the errant code\r\n"
                  "   so that they refer to the Excel file above\r\n"
                  "-click CANCEL to close this document unchanged");
    EXPECT_TRUE(host.IsShown("frmMain"));
    if (end != End::kSaved) {
      // Without a saved answer, A's bytes stay as they were before the run.
      EXPECT_EQ(title.Bytes("A.doc"), before);
    } else {
      const auto codes = title.Codes("A.doc");
      // Only the LINK codes naming /old in any case change. The other fields, the pathless LINK
      // and the plain text keep /old.
      ASSERT_EQ(codes.size(), 8u);
      EXPECT_NE(codes[1].find(workbook), std::string::npos);
      EXPECT_EQ(codes[2], " HYPERLINK \"/old/bank.xls\" ");
      EXPECT_EQ(codes[3], " INCLUDETEXT \"/old/bank.xls\" ");
      EXPECT_EQ(codes[4], " = 2 * 3 ");
      EXPECT_NE(codes[5].find(workbook), std::string::npos) << "found without regard to case";
      EXPECT_EQ(codes[6], " LINK Excel.Sheet.8 Sheet1!R1C2 ");
      EXPECT_NE(title.Text("A.doc").find(" see /old/bank.xls "), std::string::npos);
    }
    if (end == End::kCancelledSave) {
      const BoxRecord& failure = host.Boxes().back();
      EXPECT_EQ(failure.title, "Corvane: warning from Maintenance");
      EXPECT_EQ(failure.buttons, ui::vbOKOnly | ui::vbCritical);
      // Word keeps A.doc open and unsaved, and the launcher received one path.
      ASSERT_EQ(program.WordApp().Documents().Count(), 1);
      EXPECT_EQ(program.WordApp().Documents().Item(1).Name(), "A.doc");
      EXPECT_FALSE(program.WordApp().Documents().Item(1).Saved());
      EXPECT_EQ(title.opened.size(), 1u) << "a copy shown to the teacher";
      EXPECT_FALSE(program.frmMaintenance.Loaded());
    } else {
      EXPECT_EQ(program.WordApp().Documents().Count(), 0);
      EXPECT_TRUE(BackAtMainMenu(host, program));
    }
  }
}

// The field progress shows after every tenth field of a document, never at 100.
TEST(LinkVerification, FieldProgressComesEveryTenFields) {
  ProgressHost host;
  DataFolder data;
  LinkTitle title(data);
  const std::string right = LinkXml(title.Workbook(), "Sheet1!R1C2", "7");
  std::string twenty_five, ten;
  // A has 25 right links and B has 10.
  for (int k = 0; k < 25; ++k) twenty_five += right;
  for (int k = 0; k < 10; ++k) ten += right;
  title.AddDocument("A.doc", {twenty_five});
  title.AddDocument("B.doc", {ten});
  title.Start(host);
  host.ExpectInputBox("1");
  for (const char* name : {"A.doc", "B.doc"}) {
    host.ExpectMsgBox(ui::vbYes, "properly equals");
    host.ExpectMsgBox(ui::vbOK, std::string("All links in ") + name);
  }
  title.ClickVerifyLinks();
  // The bar is fields done / fields × 90. A shows steps at 10 and 20 (36 and 72) but none at 25,
  // and B's tenth field gives 90.
  EXPECT_EQ(host.progress, (std::vector<ProgressHost::Step>{{"Verifying field link 10", 36},
                                                            {"Verifying field link 20", 72},
                                                            {"Verifying field link 10", 90}}));
}

}  // namespace
}  // namespace maintenance
