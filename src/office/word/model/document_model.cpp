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
  for (std::size_t i = f.text.size(); i-- > 0;) {
    if (IsParagraphEnd(f.text[i])) para = f.para_formats[i];
    CharFormat effective = source.EffectiveRun(para, f.char_formats[i]);
    if (effective.style && !target.FindById(*effective.style)) effective.style.reset();
    effective.preserved = f.char_formats[i].preserved;
    f.char_formats[i] = effective;
    if (IsParagraphEnd(f.text[i]) && f.para_formats[i].style &&
        !target.FindById(*f.para_formats[i].style)) {
      f.para_formats[i].style.reset();
    }
  }
}

}  // namespace office::word
