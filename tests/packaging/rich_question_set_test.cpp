// The question set of a question that holds a footnote, a comment, a numbered list, a picture and a
// table: every alternate of its .doc and .docx files holds them whole, each list and note its own,
// and LibreOffice opens the files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "office/word/rich_question.h"
#include "office/word/saved_package.h"
#include "packaging/web_ct_maker.h"
#include "platform/file_io.h"
#include "request_fixture.h"
#include "support/libreoffice.h"

namespace packaging {
namespace {

using corvane::testing::SavedPackage;
using generator::testing::RequestTest;
using ::testing::Each;
using ::testing::IsEmpty;
using ::testing::StartsWith;

using RichQuestionSetTest = RequestTest;

// Pastes the rich question into FV01 of the testbank and makes two alternates. Each object must
// then appear twice, once per alternate, in both the .doc and the .docx.
TEST_F(RichQuestionSetTest, EveryAlternateHoldsThePictureListNoteAndTable) {
  PasteIntoQuestion("DFIN_TimeValue.doc", "FV01",
                    temp.WriteFile("rich.docx", corvane::testing::RichQuestionDocx()));
  auto request = Make({.codes = {"FV01"}, .web_ct = true});
  request->NumberOfAlternates(2);
  webCTmaker(*context, *request, program.oTestBank);
  for (const char* file : {"FV01_2.doc", "FV01_2.docx"}) {
    SCOPED_TRACE(file);
    const SavedPackage saved(platform::ReadWholeFile(DocPath(file)));
    // Each alternate has its own copy of the picture, so the same one-pixel image appears twice.
    EXPECT_THAT(saved.Pictures(), ::testing::ElementsAre(corvane::testing::OnePixelPng(),
                                                         corvane::testing::OnePixelPng()));
    const std::vector<std::string> lists = saved.ListFormats();
    // There are two list formats per alternate. Entries 0 and 1 belong to the first alternate and
    // match; entry 2 starts the second alternate's own numbering.
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_THAT(lists, Each(StartsWith("decimal")));
    EXPECT_EQ(lists[0], lists[1]);
    EXPECT_NE(lists[1], lists[2]) << "each alternate's list numbers from 1";
    EXPECT_EQ(saved.Footnotes(), std::vector<std::string>(2, "Cash flows are at year end."));
    // The footnote ids must be distinct, so each alternate's reference points to its own note
    // rather than to one shared note.
    std::set<std::string> note_ids;
    for (const auto& ref : saved.All("w:footnoteReference"))
      note_ids.insert(ref.attribute("w:id").value());
    EXPECT_EQ(note_ids.size(), 2u);
    // The comment must not survive into any alternate.
    EXPECT_THAT(saved.All("w:commentReference"), IsEmpty());
    EXPECT_EQ(saved.All("w:tbl").size(), 2u);
    // Two tables with two gridSpan merges, one merge for each copy of the question's table.
    EXPECT_EQ(saved.All("w:gridSpan").size(), 2u);
  }

  // The content checks above have already run, so without soffice the test only skips the
  // conversion part.
  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  for (const std::string ext : {"doc", "docx"}) {
    const std::string out = temp.File("lo_" + ext);
    // Each format is converted to ODT with a separate profile directory. A zero exit status and
    // the .odt file it produces show that LibreOffice opened the file.
    const std::string cmd = "cd '" + temp.Path() + "' && " +
                            corvane::testing::Soffice(temp.File("profile")) +
                            " --convert-to odt --outdir '" + out + "' '" +
                            DocPath("FV01_2." + ext) + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(out + "/FV01_2.odt")) << ext;
  }
}

}  // namespace
}  // namespace packaging
