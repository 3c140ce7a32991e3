#include "demo_exam_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "course/exams/stacks/exam_key_record.h"
#include "demo_title.h"
#include "office/word/object_model/word.h"
#include "platform/case_folding.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "support/temp_dir.h"

namespace tools {
namespace {

namespace word = office::word;
using corvane::testing::TempDir;

// The code the course side reads from a list file's line: the text after its last ":", less a
// final "M".
std::string CodeOfLine(const std::string& line) {
  std::string code = line.substr(line.rfind(':') + 1);
  if (code.ends_with('M')) code.pop_back();
  return code;
}

TEST(DemoExamLibrary, VersionsShareSomeQuestionsAndSpreadTheOthersOverASubset) {
  const auto versions = DemoExamVersionCodes();
  ASSERT_EQ(versions.size(), 4u);
  std::map<std::string, int> on;
  for (const auto& codes : versions) {
    EXPECT_EQ(codes.size(), versions[0].size());
    for (const std::string& code : codes) ++on[code];
  }
  int everywhere = 0, some = 0;
  for (const auto& [code, count] : on) {
    EXPECT_TRUE(count == 4 || count == 2) << code;
    (count == 4 ? everywhere : some) += 1;
  }
  EXPECT_GT(everywhere, 0);
  EXPECT_GT(some, 0);
  // A family's members come together, in order, so that its set-up is placed before them.
  for (const auto& codes : versions) {
    const auto a = std::find(codes.begin(), codes.end(), "AN05am");
    ASSERT_NE(a, codes.end());
    EXPECT_EQ(*(a + 1), "AN05bm");
    EXPECT_EQ(*(a + 2), "AN05cm");
  }
}

TEST(DemoExamLibrary, ListFileHoldsEachVersionsCodesWhereTheCourseSideReadsThem) {
  const std::vector<std::vector<std::string>> versions = {{"FV01", "AN05am", "bd02"},
                                                          {"PV01", "AN05bm", "CB01"}};
  const std::vector<std::string> lines = DemoExamListLines(versions);
  const std::size_t q = 3;
  ASSERT_EQ(lines.size(), 1 + versions.size() * (q + 2));
  for (std::size_t k = 1; k <= versions.size(); ++k) {
    const std::size_t first = 4 + (k - 1) * (q + 2);  // line numbers count from 1
    EXPECT_TRUE(lines[first - 3].starts_with("#")) << k;
    EXPECT_TRUE(lines[first - 3].ends_with(", Corvane is creating an exam")) << k;
    EXPECT_EQ(lines[first - 2], "CORVDOCUMENT:ex1_Demo_Ver" + std::to_string(k) + ".doc");
    for (std::size_t i = 0; i < q; ++i) {
      std::string expected = platform::ToUpper(versions[k - 1][i]);
      if (expected.ends_with('M')) expected.pop_back();
      EXPECT_EQ(CodeOfLine(lines[first - 1 + i]), expected) << k << " " << i;
      EXPECT_EQ(lines[first - 1 + i],
                "CORVCODE: " + std::to_string(i + 1) + ":" + platform::ToUpper(versions[k - 1][i]));
    }
  }
}

// The parameters fit the exam: its number of questions, the lighter questions the three parts of
// one problem on every version, and cut-offs under which the best paper scores 100 and no more.
TEST(DemoExamLibrary, ParametersFitTheExamsPoints) {
  const auto versions = DemoExamVersionCodes();
  std::istringstream in(course::ExamParametersIn(kDemoExamParameters));
  double questions = 0, cut90 = 0, cut70 = 0, most = 0, other = 0;
  in >> questions >> cut90 >> cut70 >> most >> other;
  std::vector<int> lighter;
  for (int q = 0; in >> q;) lighter.push_back(q);
  EXPECT_EQ(questions, static_cast<double>(versions[0].size()));
  double maximum = questions * most;
  for (const int q : lighter) {
    maximum += other - most;
    for (const auto& codes : versions) {
      ASSERT_TRUE(q >= 1 && q <= static_cast<int>(codes.size())) << q;
      EXPECT_TRUE(codes[q - 1].starts_with("CB05")) << q << " " << codes[q - 1];
    }
  }
  EXPECT_LT(cut70, cut90);
  EXPECT_LT(cut90, maximum);
  EXPECT_NEAR(70 + (maximum - cut70) * 20 / (cut90 - cut70), 100, 1e-9);
}

// The library written beside the demo title in one folder, its links naming the folder where
// the title will be laid.
TEST(DemoExamLibrary, DocumentsAreAssembledMastersWithTheirQuestionsLinksAndTheListFile) {
  TempDir temp;
  const std::string written = temp.File("laying");
  const std::string laid = temp.File("Corvane");
  WriteDemoTitle(written, laid);
  WriteDemoExamLibrary(written);

  const DemoTitleNames names;
  const std::string library =
      platform::JoinPath(platform::JoinPath(written, names.folder), kExamLibraryFolderName);
  const std::string workbook =
      platform::JoinPath(platform::JoinPath(laid, names.folder), names.workbook);
  const auto versions = DemoExamVersionCodes();
  word::Application app;
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE(k);
    word::Document doc = app.Documents().Open(platform::JoinPath(library, DemoExamDocument(k)));
    for (const std::string& code : versions[k - 1]) {
      EXPECT_TRUE(doc.Bookmarks().Exists(code)) << code;
    }
    EXPECT_TRUE(doc.Bookmarks().Exists("AN05m"));  // the set-up before its family
    EXPECT_FALSE(doc.Bookmarks().Exists("TQ01"));
    long links = 0;
    for (word::Field field : doc.Fields()) {
      const std::string code = field.Code().Text();
      if (code.find("LINK ") == std::string::npos) continue;
      ++links;
      EXPECT_NE(code.find(workbook), std::string::npos) << code;
    }
    EXPECT_GE(links, static_cast<long>(versions[k - 1].size()));
    const std::string text = doc.Content().Text();
    EXPECT_NE(text.find(std::to_string(versions[k - 1].size()) + "."), std::string::npos);
    EXPECT_EQ(text.find("ANSWER KEY FOR "), std::string::npos);
    // The exam's parameters, hidden, close it for the exam-stack maker to record.
    const word::Range last = doc.Paragraphs().Last().Range();
    EXPECT_EQ(last.Text(), std::string(kDemoExamParameters) + "\r");
    EXPECT_EQ(doc.Range(last.Start(), last.End() - 1).Font().Hidden(), true);
    doc.Close(word::SaveOptions::kDoNotSaveChanges);
  }
  const auto lines = platform::ReadTextLines(platform::JoinPath(library, DemoExamListFile()));
  const std::vector<std::string> expected = DemoExamListLines(versions);
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!lines[i].starts_with("#")) {
      EXPECT_EQ(lines[i], expected[i]) << i;
    }
  }
}

}  // namespace
}  // namespace tools
