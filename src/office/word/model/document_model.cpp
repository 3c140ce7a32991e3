#include "office/word/model/document_model.h"

#include "office/common/ooxml_package.h"

namespace office::word {

const std::string* Package::Find(const std::string& name) const {
  return ooxml::FindPart(parts, name);
}

CharFormat DocumentModel::EffectiveRunAt(long pos) const {
  const ParaFormat& para = story.ParaFormats().Get(story.ParaIdOfParagraphAt(pos));
  return styles.EffectiveRun(para, story.CharFormatAt(pos));
}

ParaFormat DocumentModel::EffectiveParaAt(long pos) const {
  return styles.EffectivePara(story.ParaFormats().Get(story.ParaIdOfParagraphAt(pos)));
}

namespace {

// Unsets each member of `direct` that `inherited` already gives with the same value.
void DropInherited(CharFormat& direct, const CharFormat& inherited) {
  auto drop = [](auto& mine, const auto& theirs) {
    if (mine == theirs) mine.reset();
  };
  drop(direct.font_ascii, inherited.font_ascii);
  drop(direct.font_hansi, inherited.font_hansi);
  drop(direct.font_east_asia, inherited.font_east_asia);
  drop(direct.font_cs, inherited.font_cs);
  drop(direct.theme_ascii, inherited.theme_ascii);
  drop(direct.theme_hansi, inherited.theme_hansi);
  drop(direct.size, inherited.size);
  drop(direct.bold, inherited.bold);
  drop(direct.italic, inherited.italic);
  drop(direct.strike, inherited.strike);
  drop(direct.double_strike, inherited.double_strike);
  drop(direct.hidden, inherited.hidden);
  drop(direct.small_caps, inherited.small_caps);
  drop(direct.all_caps, inherited.all_caps);
  drop(direct.outline, inherited.outline);
  drop(direct.emboss, inherited.emboss);
  drop(direct.shadow, inherited.shadow);
  drop(direct.engrave, inherited.engrave);
  drop(direct.underline, inherited.underline);
  drop(direct.underline_color, inherited.underline_color);
  drop(direct.color, inherited.color);
  drop(direct.vertical_align, inherited.vertical_align);
  drop(direct.spacing, inherited.spacing);
  drop(direct.position, inherited.position);
  drop(direct.kerning, inherited.kerning);
  drop(direct.scaling, inherited.scaling);
  drop(direct.animation, inherited.animation);
}

}  // namespace

void KeepSourceFormatting(Fragment& f, const StyleSheet& source, const StyleSheet& target) {
  // A character's paragraph is the one whose mark follows it, so walk backwards. Characters after
  // the fragment's last mark join the paragraph they are pasted into, whose style is not known
  // here: they keep their whole effective format.
  bool in_paragraph = false;
  ParaFormat para, target_para;
  // Neighbours mostly share their format: the last one resolved is reused while it matches.
  CharFormat last_direct, last_effective;
  bool have_last = false;
  for (std::size_t i = f.text.size(); i-- > 0;) {
    if (IsParagraphEnd(f.text[i])) {
      if (!in_paragraph || !(f.para_formats[i] == para)) have_last = false;
      in_paragraph = true;
      para = f.para_formats[i];
      if (para.style && !target.FindById(*para.style)) f.para_formats[i].style.reset();
      target_para = f.para_formats[i];
    }
    if (!have_last || !(f.char_formats[i] == last_direct)) {
      last_direct = f.char_formats[i];
      last_effective = source.EffectiveRun(para, last_direct);
      if (last_effective.style && !target.FindById(*last_effective.style)) {
        last_effective.style.reset();
      }
      // Within a pasted paragraph the target's styles give the rest: only what differs is direct.
      if (in_paragraph) {
        CharFormat styled;
        styled.style = last_effective.style;
        DropInherited(last_effective, target.EffectiveRun(target_para, styled));
      }
      last_effective.preserved = last_direct.preserved;
      have_last = true;
    }
    f.char_formats[i] = last_effective;
  }
}

}  // namespace office::word
