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
  f.objects.resize(f.text.size());
  CharFormat bold;
  bold.bold = true;
  f.char_formats = {CharFormat{}, bold};
  f.char_format_ids.assign(f.text.size(), 0);
  f.char_format_ids[0] = 1;
  ParaFormat callout, heading;
  callout.style = "Callout";
  heading.style = "Heading1";
  f.para_formats = {ParaFormat{}, callout, heading};
  f.para_format_ids.assign(f.text.size(), 0);
  f.para_format_ids[5] = 1;
  f.para_format_ids[8] = 2;
  return f;
}

TEST(KeepSourceFormattingTest, PastedTextLooksAsItDidWithOnlyTheDifferencesDirect) {
  const Sheets sheets;
  const Fragment before = Copied();
  Fragment f = before;
  KeepSourceFormatting(f, sheets.source, sheets.target);

  EXPECT_FALSE(f.ParaFormatAt(5).style) << "a style the target lacks is dropped";
  EXPECT_EQ(f.ParaFormatAt(8).style, "Heading1");
  auto source_paragraph = [&](std::size_t i) {
    while (i < before.text.size() && before.text[i] != U'\r') ++i;
    return i < before.text.size() ? before.ParaFormatAt(i) : ParaFormat{};
  };
  for (std::size_t i = 0; i < 9; ++i) {
    std::size_t mark = i;
    while (f.text[mark] != U'\r') ++mark;
    EXPECT_EQ(sheets.target.EffectiveRun(f.ParaFormatAt(mark), f.CharFormatAt(i)),
              sheets.source.EffectiveRun(source_paragraph(i), before.CharFormatAt(i)))
        << "character " << i;
  }

  // What the target gives anyway is left to it.
  EXPECT_EQ(f.CharFormatAt(0).bold, true);
  EXPECT_FALSE(f.CharFormatAt(1).bold);
  EXPECT_FALSE(f.CharFormatAt(1).size) << "11 points in both Normals";
  EXPECT_EQ(f.CharFormatAt(1).font_ascii, "Courier New");
  EXPECT_EQ(f.CharFormatAt(3).italic, true) << "the dropped style's italic becomes direct";
  EXPECT_EQ(f.CharFormatAt(6).size, 16) << "heading 1 is 16 points in the source";
  EXPECT_FALSE(f.CharFormatAt(6).bold) << "and bold in both";

  // Text after the last mark joins a paragraph not known here: it keeps its whole format.
  EXPECT_EQ(f.CharFormatAt(9).bold, false);
  EXPECT_EQ(f.CharFormatAt(9).size, 11);
  EXPECT_EQ(f.CharFormatAt(9).font_ascii, "Courier New");
}

}  // namespace
}  // namespace office::word
