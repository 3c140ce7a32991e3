#include "office/word/model/document_model.h"

#include <cstdint>
#include <limits>
#include <unordered_map>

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
  const std::vector<ParaFormat> source_paras = f.para_formats;
  for (ParaFormat& p : f.para_formats) {
    if (p.style && !target.FindById(*p.style)) p.style.reset();
  }
  constexpr std::uint32_t kNoParagraph = std::numeric_limits<std::uint32_t>::max();
  // Each pair of a format and a paragraph format is resolved once.
  std::vector<CharFormat> resolved;
  std::unordered_map<std::uint64_t, std::uint32_t> done;
  auto resolve = [&](std::uint32_t format, std::uint32_t para) {
    const CharFormat& direct = f.char_formats[format];
    const bool in_paragraph = para != kNoParagraph;
    CharFormat effective =
        source.EffectiveRun(in_paragraph ? source_paras[para] : ParaFormat{}, direct);
    if (effective.style && !target.FindById(*effective.style)) effective.style.reset();
    // Within a pasted paragraph the target's styles give the rest: only what differs is direct.
    if (in_paragraph) {
      CharFormat styled;
      styled.style = effective.style;
      DropInherited(effective, target.EffectiveRun(f.para_formats[para], styled));
    }
    effective.preserved = direct.preserved;
    resolved.push_back(std::move(effective));
    return static_cast<std::uint32_t>(resolved.size() - 1);
  };
  std::uint32_t para = kNoParagraph;
  std::uint64_t last_key = 0;
  std::uint32_t last_id = 0;
  bool have_last = false;
  for (std::size_t i = f.text.size(); i-- > 0;) {
    if (IsParagraphEnd(f.text[i])) para = f.para_format_ids[i];
    const std::uint32_t format = f.char_format_ids[i];
    const std::uint64_t key = (std::uint64_t{para} << 32) | format;
    // Neighbours mostly share their format and paragraph.
    if (!have_last || key != last_key) {
      auto [it, added] = done.try_emplace(key, 0);
      if (added) it->second = resolve(format, para);
      last_key = key;
      last_id = it->second;
      have_last = true;
    }
    f.char_format_ids[i] = last_id;
  }
  f.char_formats = std::move(resolved);
}

}  // namespace office::word
