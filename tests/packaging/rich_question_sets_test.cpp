// Question sets of rich questions (tools/demo_rich_content.h): each question's alternates carry
// its table, picture, list, equation or footnote, and a set-up's table, picture and bullets, in
// all three formats, and the files open in LibreOffice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_rich_content.h"
#include "packaging/web_ct_maker.h"
#include "platform/file_io.h"
#include "request_fixture.h"
#include "support/libreoffice.h"
#include "support/rich_content.h"

namespace packaging {
namespace {

namespace fs = std::filesystem;
using corvane::testing::RichKinds;
using generator::testing::RequestTest;

class RichQuestionSetsTest : public RequestTest {
 protected:
  // Writes the rich demo content into the testbank directory before each test, so the codes below
  // resolve to rich questions.
  RichQuestionSetsTest() { tools::AddRichDemoContent(program.sTestBankDir); }
};

TEST_F(RichQuestionSetsTest, EachAlternateCarriesItsQuestionsObjectsInEveryFormat) {
  auto request =
      Make({.codes = {"FV01", "FV02", "FV03", "PV01", "PV02", "AN05am"}, .web_ct = true});
  request->NumberOfAlternates(2);
  webCTmaker(*context, *request, program.oTestBank);
  // An empty return code means the run succeeded; every file check below relies on that.
  ASSERT_EQ(request->ReturnCode(), "");
  struct Expected {
    std::string question;
    RichKinds kinds;
  };
  // The kinds of rich object each question's alternates must hold, compared whole with what the
  // readers report.
  const Expected expected[] = {
      {"FV01", {"table"}},
      {"FV02", {"picture"}},
      {"FV03", {"list"}},
      {"PV01", {"equation"}},
      {"PV02", {"footnote", "closing table"}},
      {"AN05a", {"set-up table", "set-up picture", "bullets"}},
  };
  const bool libreoffice = corvane::testing::HaveLibreOffice();
  for (const Expected& e : expected) {
    const std::string base = e.question + "_2";
    SCOPED_TRACE(base);
    // The .doc and the .docx are both read with the DOCX reader.
    for (const char* ext : {".doc", ".docx"}) {
      EXPECT_EQ(corvane::testing::RichKindsInDocx(platform::ReadWholeFile(DocPath(base + ext))),
                e.kinds)
          << ext;
    }
    EXPECT_EQ(corvane::testing::RichKindsInRtf(platform::ReadWholeFile(DocPath(base + ".rtf"))),
              e.kinds);
    // Without LibreOffice only the content checks run for each question.
    if (!libreoffice) continue;
    for (const char* ext : {".doc", ".rtf"}) {
      const std::string out = temp.File(std::string("lo") + ext);
      // Runs from the user document directory so the bare file name resolves, and converts to PDF
      // with its own profile.
      const std::string cmd =
          "cd '" + program.sUserDocDir + "' && " + corvane::testing::Soffice(temp.File("profile")) +
          " --convert-to pdf --outdir '" + out + "' '" + base + ext + "' >/dev/null 2>&1";
      ASSERT_EQ(std::system(cmd.c_str()), 0) << ext;
      EXPECT_TRUE(fs::exists(out + "/" + base + ".pdf")) << ext;
    }
  }
}

}  // namespace
}  // namespace packaging
