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

void KeepSourceFormatting(Fragment& f, const StyleSheet& source, const StyleSheet& target) {
  // A character's paragraph is the one whose mark follows it, so walk backwards.
  ParaFormat para;
  // Neighbours mostly share their format: the last one resolved is reused while it matches.
  CharFormat last_direct, last_effective;
  bool have_last = false;
  for (std::size_t i = f.text.size(); i-- > 0;) {
    if (IsParagraphEnd(f.text[i])) {
      if (have_last && !(f.para_formats[i] == para)) have_last = false;
      para = f.para_formats[i];
    }
    if (!have_last || !(f.char_formats[i] == last_direct)) {
      last_direct = f.char_formats[i];
      last_effective = source.EffectiveRun(para, last_direct);
      if (last_effective.style && !target.FindById(*last_effective.style)) {
        last_effective.style.reset();
      }
      last_effective.preserved = last_direct.preserved;
      have_last = true;
    }
    f.char_formats[i] = last_effective;
    if (IsParagraphEnd(f.text[i]) && f.para_formats[i].style &&
        !target.FindById(*f.para_formats[i].style)) {
      f.para_formats[i].style.reset();
    }
  }
}

}  // namespace office::word
