// Effective formats looked up position by position, in any order and across edits.
#include "office/word/model/effective_formats.h"

#include <gtest/gtest.h>

namespace office::word {
namespace {

TEST(EffectiveFormatsTest, EachPositionGetsItsOwnParagraphsFormat) {
  DocumentModel m;
  m.story.InsertText(0, U"ab\rcd", 0);  // "ab¶cd¶", the second paragraph a heading
  ParaFormat heading;
  heading.style = "Heading1";
  m.story.ApplyParaFormat(3, 5, heading);
  ASSERT_NE(m.EffectiveRunAt(0), m.EffectiveRunAt(3)) << "the fixture must tell them apart";

  EffectiveFormats formats(m);
  // Every step-th position from `from`, while inside the story.
  auto expect_all = [&](long from, long step) {
    for (long pos = from; pos >= 0 && pos < m.story.Length(); pos += step) {
      SCOPED_TRACE(pos);
      EXPECT_EQ(formats.At(pos), m.EffectiveRunAt(pos));
    }
  };
  expect_all(0, 1);
  expect_all(m.story.Length() - 1, -1);
  expect_all(1, 3);

  // The first paragraph's mark goes: what was looked up before the edit no longer holds.
  EXPECT_EQ(formats.At(0), m.EffectiveRunAt(0));
  m.story.Delete(2, 3);
  ASSERT_EQ(m.story.Length(), 5);
  expect_all(1, 1);
}

}  // namespace
}  // namespace office::word
