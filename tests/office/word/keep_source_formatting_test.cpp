// Pasting with the source's formatting: pasted text looks as it did, but carries as direct format
// only what the target's styles would not give it.
#include <gtest/gtest.h>

#include "office/word/model/document_model.h"

namespace office::word {
namespace {

// Source: Normal in Courier New 11, a paragraph style "Callout" (italic) the target lacks.
// Target: Normal in Arial 11, heading 1 in 20 points.
struct Sheets {
  Sheets() {
    source.FindById("Normal")->run.font_ascii = "Courier New";
    source.FindById("Normal")->run.size = 11;
    StyleDefinition callout;
    callout.id = "Callout";
    callout.name = "Callout";
    callout.based_on = "Normal";
    callout.run.italic = true;
    source.All().push_back(callout);
    target.FindById("Normal")->run.font_ascii = "Arial";
    target.FindById("Normal")->run.size = 11;
    target.FindById("Heading1")->run.size = 20;
  }
  StyleSheet source = StyleSheet::Default();
  StyleSheet target = StyleSheet::Default();
};

// "ab\r" in Normal with "a" bold, "cd\r" in Callout, "ef\r" in heading 1, then "gh" with no mark.
Fragment Copied() {
  Fragment f;
  f.text = U"ab\rcd\ref\rgh";
  f.char_formats.resize(f.text.size());
  f.para_formats.resize(f.text.size());
  f.objects.resize(f.text.size());
  f.char_formats[0].bold = true;
  f.para_formats[5].style = "Callout";
  f.para_formats[8].style = "Heading1";
  return f;
}

TEST(KeepSourceFormattingTest, PastedTextLooksAsItDidWithOnlyTheDifferencesDirect) {
  const Sheets sheets;
  const Fragment before = Copied();
  Fragment f = before;
  KeepSourceFormatting(f, sheets.source, sheets.target);

  EXPECT_FALSE(f.para_formats[5].style) << "a style the target lacks is dropped";
  EXPECT_EQ(f.para_formats[8].style, "Heading1");
  auto source_paragraph = [&](std::size_t i) {
    while (i < before.text.size() && before.text[i] != U'\r') ++i;
    return i < before.text.size() ? before.para_formats[i] : ParaFormat{};
  };
  for (std::size_t i = 0; i < 9; ++i) {
    std::size_t mark = i;
    while (f.text[mark] != U'\r') ++mark;
    EXPECT_EQ(sheets.target.EffectiveRun(f.para_formats[mark], f.char_formats[i]),
              sheets.source.EffectiveRun(source_paragraph(i), before.char_formats[i]))
        << "character " << i;
  }

  // What the target gives anyway is left to it.
  EXPECT_EQ(f.char_formats[0].bold, true);
  EXPECT_FALSE(f.char_formats[1].bold);
  EXPECT_FALSE(f.char_formats[1].size) << "11 points in both Normals";
  EXPECT_EQ(f.char_formats[1].font_ascii, "Courier New");
  EXPECT_EQ(f.char_formats[3].italic, true) << "the dropped style's italic becomes direct";
  EXPECT_EQ(f.char_formats[6].size, 16) << "heading 1 is 16 points in the source";
  EXPECT_FALSE(f.char_formats[6].bold) << "and bold in both";

  // Text after the last mark joins a paragraph not known here: it keeps its whole format.
  EXPECT_EQ(f.char_formats[9].bold, false);
  EXPECT_EQ(f.char_formats[9].size, 11);
  EXPECT_EQ(f.char_formats[9].font_ascii, "Courier New");
}

}  // namespace
}  // namespace office::word
