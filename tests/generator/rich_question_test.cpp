// A testbank question holding a footnote, a comment, a numbered list, a picture and a table reaches
// the master, every version and the question-set master whole (the comment, a teacher's note, stays
// behind), and LibreOffice opens what was written and shows it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "office/common/ooxml_package.h"
#include "office/common/zip_package.h"
#include "office/word/rich_question.h"
#include "office/word/saved_package.h"
#include "request_fixture.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"

namespace generator::testing {
namespace {

using corvane::testing::SavedPackage;
using corvane::testing::TempDir;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

using RichQuestionTest = RequestTest;

TEST_F(RichQuestionTest, VersionsAndTheQuestionSetMasterHoldItsPictureListNoteAndTable) {
  PasteIntoQuestion("DFIN_TimeValue.doc", "FV01",
                    temp.WriteFile("rich.docx", corvane::testing::RichQuestionDocx()));
  auto request = Make({.codes = {"PV02", "FV01"}, .versions = 2, .web_ct = true});
  EXPECT_EQ(request->ReturnCode(), "");
  const char* const files[] = {"exam1.doc", "exam1_Ver1.doc", "exam1_Ver2.doc", "exam1_webCT.doc"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    const SavedPackage saved(TempDir::ReadFile(DocPath(file)));
    EXPECT_THAT(saved.Pictures(), ElementsAre(corvane::testing::OnePixelPng()));
    EXPECT_THAT(saved.ListFormats(), ElementsAre(StartsWith("decimal"), StartsWith("decimal")));
    EXPECT_THAT(saved.Footnotes(), ElementsAre("Cash flows are at year end."));
    EXPECT_THAT(saved.All("w:commentReference"), IsEmpty());
    EXPECT_EQ(saved.All("w:tbl").size(), 1u);
    EXPECT_EQ(saved.All("w:tr").size(), 3u);
    EXPECT_EQ(saved.All("w:gridSpan").size(), 1u);
  }
  word::Document version = Open("exam1_Ver2.doc");
  EXPECT_THAT(version.Bookmarks().Item("FV01").Range().Text(),
              HasSubstr("First statement\rSecond statement\r"));
  version.Close();

  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  // What LibreOffice makes of each file: a note, a list, a table with its merged cell, a picture.
  for (const char* file : files) {
    SCOPED_TRACE(file);
    const std::string cmd = "cd '" + temp.Path() + "' && " +
                            corvane::testing::Soffice(temp.File("profile")) +
                            " --convert-to odt --outdir '" + temp.File("lo") + "' '" +
                            DocPath(file) + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string stem = file;
    stem.erase(stem.rfind('.'));
    const office::ZipParts odt =
        office::ReadZip(TempDir::ReadFile(temp.File("lo/" + stem + ".odt")), 1);
    const std::string* content = office::ooxml::FindPart(odt, "content.xml");
    ASSERT_NE(content, nullptr);
    EXPECT_THAT(*content, HasSubstr("Cash flows are at year end."));
    EXPECT_THAT(*content, HasSubstr("<text:note "));
    EXPECT_THAT(*content, HasSubstr("<text:list "));
    EXPECT_THAT(*content, HasSubstr("table:number-columns-spanned=\"2\""));
    EXPECT_THAT(*content, HasSubstr("<draw:image "));
    EXPECT_THAT(*content, Not(HasSubstr("Answer: B")));
    bool picture = false;
    for (const auto& [name, bytes] : odt) picture = picture || name.starts_with("Pictures/");
    EXPECT_TRUE(picture);
  }
}

}  // namespace
}  // namespace generator::testing
