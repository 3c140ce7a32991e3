/*
 * Presents a document's styles through the object model, resolving each Style by its id on every
 * call so that a deleted style throws instead of reading stale data. A style's Font and
 * ParagraphFormat are backed by target objects. Reads go through the style sheet's
 * effective-format resolution. Writes patch the style definition itself, flag it as changed and
 * notify the model. Styles::Item finds a style by name or id, or by built-in number; in the second
 * case it adds a missing built-in from the engine's default sheet.
 */
#include "office/word/object_model/style_objects.h"

#include "office/word/object_model/font.h"
#include "office/word/object_model/paragraph_format.h"
#include "platform/case_folding.h"
#include "platform/error.h"

namespace office::word {
namespace {

// Every accessor comes through here, so a closed document or a style id no longer in the sheet
// fails the same way each time.
StyleDefinition* FindStyle(DocumentData& doc, const std::string& id) {
  doc.CheckOpen();
  StyleDefinition* st = doc.model.styles.FindById(id);
  if (!st) throw Error(err::kObjectDeleted, "Object has been deleted.");
  return st;
}

class StyleCharTarget : public CharFormatTarget {
 public:
  StyleCharTarget(DocumentPtr doc, std::string id) : doc_(std::move(doc)), id_(std::move(id)) {}
  // A character style is resolved as direct run formatting naming it in an empty paragraph. A
  // paragraph style is resolved as the run format its paragraph gives plain text.
  void Read(CharFormat& value, CharFormat&) const override {
    const StyleDefinition* st = FindStyle(*doc_, id_);
    const StyleSheet& sheet = doc_->model.styles;
    if (st->type == StyleType::kCharacter) {
      CharFormat direct;
      direct.style = id_;
      value = sheet.EffectiveRun(ParaFormat{}, direct);
    } else {
      ParaFormat para;
      para.style = id_;
      value = sheet.EffectiveRun(para, CharFormat{});
    }
  }
  // The patch changes the style's own run properties, so every run and paragraph using the style
  // sees it after Changed().
  void Apply(const CharFormat& patch) override {
    StyleDefinition* st = FindStyle(*doc_, id_);
    st->run.Apply(patch);
    st->changed = true;
    doc_->model.Changed();
  }

 private:
  DocumentPtr doc_;
  std::string id_;
};

class StyleParaTarget : public ParaFormatTarget {
 public:
  StyleParaTarget(DocumentPtr doc, std::string id) : doc_(std::move(doc)), id_(std::move(id)) {}
  void Read(ParaFormat& value, ParaFormat&) const override {
    FindStyle(*doc_, id_);
    ParaFormat para;
    para.style = id_;
    value = doc_->model.styles.EffectivePara(para);
  }
  void Apply(const ParaFormat& patch) override {
    StyleDefinition* st = FindStyle(*doc_, id_);
    ParaFormat p = patch;
    // The patch's style field is dropped, so applying paragraph formatting never changes what this
    // style is itself linked to.
    p.style.reset();
    st->para.Apply(p);
    st->changed = true;
    doc_->model.Changed();
  }

 private:
  DocumentPtr doc_;
  std::string id_;
};

}  // namespace

std::string Style::NameLocal() const {
  return FindStyle(*doc_, id_)->name;
}

Font Style::Font() const {
  return office::word::Font(std::make_shared<StyleCharTarget>(doc_, id_));
}

ParagraphFormat Style::ParagraphFormat() const {
  return office::word::ParagraphFormat(std::make_shared<StyleParaTarget>(doc_, id_));
}

long Styles::Count() const {
  doc_->CheckOpen();
  return static_cast<long>(doc_->model.styles.All().size());
}

Style Styles::Item(int builtin) const {
  doc_->CheckOpen();
  StyleSheet& sheet = doc_->model.styles;
  if (const StyleDefinition* st = sheet.FindBuiltin(builtin)) return Style(doc_, st->id);
  // A built-in style the document lacks is made from the engine's defaults, as Word does.
  const StyleSheet defaults = StyleSheet::Default();
  for (const StyleDefinition& st : defaults.All()) {
    if (platform::AsciiLower(st.name) == BuiltinStyleName(builtin) && !sheet.FindById(st.id)) {
      sheet.All().push_back(st);
      doc_->model.Changed();
      return Style(doc_, st.id);
    }
  }
  throw Error(office::err::kBookmarkMissing,
              "The requested member of the collection does not exist.");
}

Style Styles::Item(const std::string& name) const {
  doc_->CheckOpen();
  const StyleSheet& sheet = doc_->model.styles;
  // A name match wins over an id match, so a style whose id equals another style's name is reached
  // only through that name.
  if (const StyleDefinition* st = sheet.FindByName(name)) return Style(doc_, st->id);
  if (const StyleDefinition* st = sheet.FindById(name)) return Style(doc_, st->id);
  throw Error(office::err::kBookmarkMissing,
              "The requested member of the collection does not exist.");
}

}  // namespace office::word
