// Copy and paste through the shared clipboard: bookmarks carried, kept and clashing; formats kept
// with the original formatting and dropped as plain text; the desktop clipboard kept in step.
#include <gtest/gtest.h>

#include "office/common/clipboard.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/bookmarks.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/font.h"
#include "office/word/object_model/paragraphs.h"
#include "office/word/object_model/selection.h"
#include "office/word/selection_fixture.h"
#include "platform/error.h"
#include "support/error_number.h"

namespace office::word {
namespace {

using corvane::testing::MarkedDocument;

// The desktop side as a test sees it.
class RecordingDesktop : public office::DesktopClipboard {
 public:
  void SetText(const std::string& text) override { text_ = text; }
  void Clear() override { text_ = "<cleared>"; }
  std::string text_;
};

class ClipboardTest : public ::testing::Test {
 protected:
  // A testbank-like source: "Q1 stem 12\r" with bookmark Q1 over the paragraph, the number a
  // field, "stem" bold, and a hidden answer line.
  Document MakeSource() {
    Document src = MarkedDocument(app, "|Q1 stem \rANS C\rrest\r");
    src.Fields().Add(src.Range(8, 8), field_type::kEmpty, "QUOTE 12", false);
    src.Fields().Item(1).Result().Text("12");
    src.Range(3, 7).Font().Bold(true);
    src.Bookmarks().Add("Q1", src.Range(0, src.Paragraphs().Item(2).Range().End()));
    src.Bookmarks().Add("inner", src.Range(3, 7));
    src.Bookmarks().Add("partial", src.Range(1, src.Content().End() - 2));
    const long ans = src.Paragraphs().Item(2).Range().Start();
    src.Range(ans, ans + 5).Font().Hidden(true);
    return src;
  }
  Application app;
};

TEST_F(ClipboardTest, BookmarksTravelToAnotherDocumentUnlessItHasTheName) {
  Document src = MakeSource();
  src.Bookmarks().Item("Q1").Range().Select();
  app.Selection().Copy();
  EXPECT_EQ(app.Clipboard().Text(), "Q1 stem 12\r\r") << "hidden text stays off the text";

  Document target = MarkedDocument(app, "1.\r|\r");
  target.Bookmarks().Add("inner", target.Range(0, 1));  // the target's own stays
  app.Selection().PasteAndFormat(PasteFormat::kOriginalFormatting);
  EXPECT_EQ(target.Content().Text(), "1.\rQ1 stem 12\rANS C\r\r");
  ASSERT_TRUE(target.Bookmarks().Exists("Q1"));
  EXPECT_EQ(target.Bookmarks().Item("Q1").Range().Text(), "Q1 stem 12\rANS C\r");
  EXPECT_EQ(target.Bookmarks().Item("inner").Start(), 0) << "the target's bookmark stays";
  EXPECT_FALSE(target.Bookmarks().Exists("partial")) << "only wholly copied bookmarks travel";
  EXPECT_EQ(target.Fields().Count(), 1);
  EXPECT_EQ(app.Selection().Start(), target.Bookmarks().Item("Q1").End());

  // Pasting into the source itself leaves its bookmark where it was.
  src.Activate();
  const long q1_end = src.Bookmarks().Item("Q1").End();
  app.Selection().EndKey(Unit::kStory);
  app.Selection().Paste();
  EXPECT_EQ(src.Bookmarks().Item("Q1").Start(), 0);
  EXPECT_EQ(src.Bookmarks().Item("Q1").End(), q1_end);
  EXPECT_EQ(src.Fields().Count(), 2);
}

TEST_F(ClipboardTest, OriginalFormattingKeptPlainTextDropped) {
  Document src = MakeSource();
  src.Range(0, 7).Select();
  app.Selection().Copy();
  Document target = MarkedDocument(app, "|\r");
  app.Selection().PasteAndFormat(PasteFormat::kOriginalFormatting);
  EXPECT_EQ(target.Range(3, 7).Font().Bold(), true);
  app.Selection().TypeParagraph();
  app.Selection().Font().Bold(false);
  app.Selection().PasteAndFormat(PasteFormat::kPlainText);
  EXPECT_EQ(target.Content().Text(), "Q1 stem\rQ1 stem\r");
  EXPECT_EQ(target.Range(11, 15).Font().Bold(), false);
  EXPECT_FALSE(target.Bookmarks().Exists("inner") && target.Bookmarks().Item("inner").Start() > 8);
  EXPECT_THROW(app.Selection().PasteAndFormat(static_cast<PasteFormat>(19)), office::Error);
}

TEST_F(ClipboardTest, EmptyCopiesAndPastesFailAsInWord) {
  MarkedDocument(app, "a|b\r");
  EXPECT_EQ(corvane::testing::ErrorNumberOf([&] { app.Selection().Copy(); }), err::kNotAvailable);
  EXPECT_EQ(corvane::testing::ErrorNumberOf([&] { app.Selection().Paste(); }), err::kNotAvailable);
}

TEST_F(ClipboardTest, TextReachesTheDesktopAndClearEmptiesBoth) {
  RecordingDesktop desktop;
  auto shared = std::make_shared<office::Clipboard>();
  shared->AttachDesktop(&desktop);
  app.SetClipboard(shared);
  Document doc = MarkedDocument(app, "[Q7] text\r");
  app.Selection().Copy();
  EXPECT_EQ(desktop.text_, "Q7");
  // Another engine's copy (text only) pastes as text.
  shared->Set("from a sheet");
  app.Selection().EndKey(Unit::kStory);
  app.Selection().Paste();
  EXPECT_EQ(doc.Content().Text(), "Q7 textfrom a sheet\r");
  shared->Clear();
  EXPECT_TRUE(app.Clipboard().Empty());
  EXPECT_EQ(desktop.text_, "<cleared>");
}

}  // namespace
}  // namespace office::word
