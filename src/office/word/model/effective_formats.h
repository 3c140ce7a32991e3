// The effective character format of each position of a document, looked up once per distinct
// pair of paragraph and run format: what the writers of other formats (web page, RTF) need.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "office/word/model/document_model.h"

namespace office::word {

class EffectiveFormats {
 public:
  explicit EffectiveFormats(const DocumentModel& model) : model_(model) {}

  // The complete format of the character at pos (every member set); the reference stays valid,
  // and names that format, for as long as this object lives.
  const CharFormat& At(long pos) {
    const Story& s = model_.story;
    const std::uint32_t para = s.ParaIdAt(MarkOf(pos));
    const auto key = std::make_pair(para, s.FormatIdAt(pos));
    auto it = cache_.find(key);
    if (it == cache_.end()) {
      it = cache_
               .emplace(key, model_.styles.EffectiveRun(s.ParaFormats().Get(para),
                                                        s.CharFormats().Get(key.second)))
               .first;
    }
    return it->second;
  }
  bool Hidden(long pos) { return At(pos).hidden.value_or(false); }
  // The complete format of the paragraph whose mark is at mark.
  ParaFormat Paragraph(long mark) const {
    return model_.styles.EffectivePara(model_.story.ParaFormats().Get(model_.story.ParaIdAt(mark)));
  }

 private:
  // The mark that ends the paragraph holding pos. Positions are mostly asked in order: the mark
  // found last answers every position between where its search began and itself.
  long MarkOf(long pos) {
    const Story& s = model_.story;
    if (version_ != s.Version() || pos < searched_from_ || pos > mark_) {
      mark_ = s.ParagraphEndAt(pos);
      searched_from_ = pos;
      version_ = s.Version();
    }
    return mark_;
  }

  const DocumentModel& model_;
  std::uint64_t version_ = 0;
  long searched_from_ = 0;
  long mark_ = -1;
  std::map<std::pair<std::uint32_t, std::uint32_t>, CharFormat> cache_;
};

}  // namespace office::word
