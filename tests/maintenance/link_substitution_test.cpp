// The link job's substitution of a substring in the LINK codes of every testbank document: how a
// testbank copied from Windows or from another folder is pointed at its workbook again.
#include "maintenance/link_substitution.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "link_title.h"
#include "maintenance/frm_maintenance.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/range.h"

namespace maintenance {
namespace {

namespace fs = std::filesystem;
using shell::testing::DataFolder;
using testing::DemoCopy;
using testing::ExpectDemoLinksDrawFromTheWorkbook;
using testing::FieldXml;
using testing::LinkTitle;
using testing::LinkXml;
using testing::ProgressHost;
using testing::TextXml;

// Sets a file's time well back, so that a save shows.
void Age(const std::string& path) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(24));
}
bool SavedSince(const std::string& path) {
  return fs::last_write_time(path) > fs::file_time_type::clock::now() - std::chrono::hours(1);
}

// A testbank made on Windows: its LINK codes name C:\Testbanks\FIN\bank.xls with doubled
// backslashes. The teacher replaces the folder by the local one; the question text and other
// fields holding the same characters stay, and the links then read the workbook.
TEST(LinkSubstitution, AWindowsFolderInTheLinksIsReplacedByTheLocalOne) {
  ProgressHost host;
  DataFolder data;
  LinkTitle title(data);
  const std::string windows = "C:\\\\Testbanks\\\\FIN";
  const std::string page = FieldXml(" PAGE ", "1");
  title.AddDocument("A.doc", {TextXml("no fields")});
  title.AddDocument("B.doc", {page});
  title.AddDocument("C.doc",
                    {TextXml("Copied from " + windows + " "),
                     LinkXml(windows + "\\\\bank.xls", "Sheet1!R1C2", "old") +
                         FieldXml(" HYPERLINK \"" + windows + "\\\\notes.htm\" ", "notes") +
                         FieldXml(" INCLUDETEXT \"" + windows + "\\\\part.doc\" ", "part")});
  title.AddDocument("D.doc", {LinkXml(windows + "\\\\bank.xls", "Sheet1!R1C1", "old")});
  title.AddDocument("E.doc", {page});
  std::map<std::string, std::string> before;
  for (const char* name : {"A.doc", "B.doc", "E.doc"}) {
    before[name] = title.Bytes(name);
    Age(title.DocumentPath(name));
  }
  shell::Program& program = title.Start(host);
  const std::string link =
      " LINK Excel.Sheet.8 \"" + windows + "\\\\bank.xls\" \"Sheet1!R1C2\" \\a \\t ";
  host.ExpectInputBox("2");
  host.ExpectInputBox(windows);
  host.ExpectInputBox(title.Folder());
  host.ExpectMsgBox(ui::vbOK);
  title.ClickVerifyLinks();

  const auto& boxes = host.Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[1].title, "Change from this");
  EXPECT_EQ(boxes[1].prompt, "This is the first link in the first document:\r\n\r\n" + link +
                                 "\r\n\r\nEnter the substring from above that you wish to modify.");
  EXPECT_EQ(boxes[1].default_text, "");
  EXPECT_EQ(boxes[2].title, "Change to this");
  EXPECT_EQ(boxes[2].prompt, "This is the original link:\r\n" + link +
                                 "\r\n\r\nand here is the substring you wish to modify:\r\n" +
                                 windows + "\r\n\r\nEnter the substring that replaces the above.");
  const std::string local =
      " LINK Excel.Sheet.8 \"" + title.Folder() + "\\\\bank.xls\" \"Sheet1!R1C2\" \\a \\t ";
  EXPECT_EQ(boxes[3].title, "Are you sure about this?");
  EXPECT_EQ(boxes[3].prompt,
            "The original link is\r\n" + link + "\r\n\r\nwhereas the desired link is\r\n" + local +
                "\r\n\r\nThat is, \" " + title.Folder() + " \" replaces  \" " + windows +
                " \" . \r\nClick OK to make the replacement in all testbank "
                "documents.");

  EXPECT_EQ(title.Codes("C.doc"),
            (std::vector<std::string>{local, " HYPERLINK \"" + windows + "\\\\notes.htm\" ",
                                      " INCLUDETEXT \"" + windows + "\\\\part.doc\" "}));
  EXPECT_NE(title.Text("C.doc").find("Copied from " + windows + " "), std::string::npos);
  EXPECT_EQ(title.Codes("D.doc"),
            std::vector<std::string>{" LINK Excel.Sheet.8 \"" + title.Folder() +
                                     "\\\\bank.xls\" \"Sheet1!R1C1\" \\a "
                                     "\\t "});
  EXPECT_EQ(title.Bytes("A.doc"), before["A.doc"]);
  EXPECT_EQ(title.Bytes("B.doc"), before["B.doc"]);
  EXPECT_FALSE(SavedSince(title.DocumentPath("A.doc")));
  EXPECT_FALSE(SavedSince(title.DocumentPath("B.doc")));
  EXPECT_TRUE(SavedSince(title.DocumentPath("E.doc"))) << "saved though nothing was found";
  EXPECT_EQ(host.progress.back().caption, "Patience! Processing 1 links in document 5 of 5: E.doc");
  EXPECT_EQ(host.progress.back().value, 90);
  EXPECT_TRUE(program.WordApp().Options().AllowFastSave());
  EXPECT_TRUE(host.IsShown("frmMain"));
  EXPECT_FALSE(host.IsShown("frmBackground"));
  EXPECT_FALSE(program.frmMaintenance.Loaded());

  // The half-rewritten path reads the workbook.
  office::word::Document doc = program.WordApp().Documents().Open(title.DocumentPath("D.doc"));
  EXPECT_EQ(doc.Fields().Update(), 0);
  EXPECT_NE(doc.Content().Text(), "old\r");
}

// A substring the first link lacks is still used after OK in the typo box, and changes the links
// that hold it; the test is case-sensitive, so a replacement differing only in case is taken.
TEST(LinkSubstitution, ASubstringTheFirstLinkLacksAndACaseOnlyReplacementAreTaken) {
  ProgressHost host;
  DataFolder data;
  LinkTitle title(data);
  title.AddDocument("A.doc", {LinkXml("/bank/old/bank.xls", "Sheet1!R1C2", "7")});
  title.AddDocument("B.doc", {LinkXml("/bank/OLD/bank.xls", "Sheet1!R1C2", "7") +
                              LinkXml("/bank/old/bank.xls", "Sheet1!R1C1", "7")});
  title.AddDocument("C.doc", {TextXml("no fields")});
  shell::Program& program = title.Start(host);
  host.ExpectInputBox("2");
  host.ExpectInputBox("OLD");
  host.ExpectMsgBox(ui::vbCancel, "is not in the original first link.");
  host.ExpectInputBox("OLD");
  host.ExpectMsgBox(ui::vbOK, "is not in the original first link.");
  host.ExpectInputBox("old");
  host.ExpectMsgBox(ui::vbOK, "whereas the desired link is");
  title.ClickVerifyLinks();
  EXPECT_EQ(host.Boxes()[2].title, "Did you make a typo...");
  EXPECT_NE(
      host.Boxes()[2].prompt.find("\r\n\r\nThe substring that you wish to modify,  \" OLD \"  "
                                  "is not in the original first link.  This means that the "
                                  "first link would not be changed.  Perhaps, however, your "
                                  "intention is to modify appearances of that substring in "
                                  "subsequent links.\r\n\r\nClick OK to modify the substring "
                                  "you specified.\r\nClick CANCEL to retry and specify "
                                  "another substring"),
      std::string::npos);
  const auto codes = title.Codes("B.doc");
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_NE(codes[0].find("\"/bank/old/bank.xls\""), std::string::npos);
  EXPECT_NE(codes[1].find("\"/bank/old/bank.xls\""), std::string::npos);
  EXPECT_NE(title.Codes("A.doc")[0].find("\"/bank/old/bank.xls\""), std::string::npos);
  EXPECT_FALSE(program.WordApp().Options().AllowFastSave()) << "the last document has no fields";
}

// Leaving at either substring (Cancel) or at the confirmation, or with a replacement equal to the
// substring, changes nothing and returns to the maintenance menu.
TEST(LinkSubstitution, LeavingBeforeTheReplacementChangesNoFile) {
  struct Case {
    std::string from;
    std::string to;
    ui::MsgBoxResult sure;  // the answer to "Are you sure about this?" when it is asked
    std::string last_prompt;
  };
  const Case cases[] = {
      {"old", "old", ui::vbOK,
       "The substring you wish to modify is the same as its replacement.\r\n\r\nTry again!"},
      {"old", "new", ui::vbCancel, "No changes were made."},
      {"", "", ui::vbOK, "No changes were made."},
      {"old", "", ui::vbOK, "No changes were made."},
  };
  for (const Case& c : cases) {
    ProgressHost host;
    DataFolder data;
    LinkTitle title(data);
    title.AddDocument("A.doc", {LinkXml("/bank/old/bank.xls", "Sheet1!R1C2", "7")});
    title.AddDocument("B.doc", {LinkXml("/bank/old/bank.xls", "Sheet1!R1C2", "7")});
    const std::string before = title.Bytes("A.doc");
    shell::Program& program = title.Start(host);
    host.ExpectInputBox("2");
    host.ExpectInputBox(c.from);
    if (!c.from.empty()) host.ExpectInputBox(c.to);
    if (!c.to.empty() && c.to != c.from) host.ExpectMsgBox(c.sure, "whereas the desired link is");
    host.ExpectMsgBox(ui::vbOK, c.last_prompt);
    title.ClickVerifyLinks();
    EXPECT_EQ(host.Boxes().back().title, "Nothing happened...");
    EXPECT_EQ(host.Boxes().back().prompt, c.last_prompt);
    EXPECT_EQ(title.Bytes("A.doc"), before);
    EXPECT_EQ(program.WordApp().Documents().Count(), 0);
    EXPECT_TRUE(host.IsShown("frmMaintenance"));
    EXPECT_FALSE(host.IsShown("frmBackground"));
    EXPECT_FALSE(program.WordApp().Options().AllowFastSave());
  }
}

// The demo title laid from another folder: one substitution points every document at the laid
// workbook, and the links then draw new numbers.
TEST(LinkSubstitution, ADemoTitleFromAnotherFolderIsRepointedAndDrawsNewNumbers) {
  ProgressHost host;
  DataFolder data;
  DemoCopy demo(data, "/home/t/old");
  LinkTitle title(data, demo);
  shell::Program& program = title.Start(host);
  host.ExpectInputBox("2");
  host.ExpectInputBox("/home/t/old");
  host.ExpectInputBox(data.Path());
  host.ExpectMsgBox(ui::vbOK, "whereas the desired link is");
  title.ClickVerifyLinks();
  ExpectDemoLinksDrawFromTheWorkbook(program, demo);
}

}  // namespace
}  // namespace maintenance
