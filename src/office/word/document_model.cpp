#include "office/word/document_model.h"

namespace office::word {

const std::string* Package::Find(const std::string& name) const {
  for (const auto& [n, bytes] : parts) {
    if (n == name) return &bytes;
  }
  return nullptr;
}

void Package::Set(const std::string& name, std::string bytes) {
  for (auto& [n, b] : parts) {
    if (n == name) {
      b = std::move(bytes);
      return;
    }
  }
  parts.emplace_back(name, std::move(bytes));
}

CharFormat DocumentModel::EffectiveRunAt(long pos) const {
  const ParaFormat& para = story.ParaFormats().Get(story.ParaIdOfParagraphAt(pos));
  return styles.EffectiveRun(para, story.CharFormatAt(pos));
}

ParaFormat DocumentModel::EffectiveParaAt(long pos) const {
  return styles.EffectivePara(story.ParaFormats().Get(story.ParaIdOfParagraphAt(pos)));
}

}  // namespace office::word
