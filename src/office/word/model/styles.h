// Styles: named sets of character and paragraph formats that paragraphs and runs refer to, with
// the document's defaults beneath them. A style's own properties are modelled; everything else of
// it (next style, links, table properties, ...) is kept as the file had it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "office/word/model/formats.h"

namespace office::word {

// Word's numbers for built-in styles (WdBuiltinStyle) that the program names.
namespace builtin_style {
inline constexpr int kNormal = -1;
inline constexpr int kHeading1 = -2;  // kHeading1 - (n - 1) is heading n, down to -10
inline constexpr int kHeading9 = -10;
inline constexpr int kDefaultParagraphFont = -66;
}  // namespace builtin_style

enum class StyleType { kParagraph, kCharacter, kTable, kNumbering };

struct StyleDefinition {
  std::string id;
  std::string name;
  StyleType type = StyleType::kParagraph;
  bool is_default = false;  // the default style of its type
  std::optional<std::string> based_on;
  CharFormat run;
  ParaFormat para;
  std::string preserved;  // the rest of the style definition, as the file had it
  bool changed = false;   // its formats changed since it was loaded
  bool added = false;     // not in the loaded styles
};

class StyleSheet {
 public:
  // The styles of a new document: Normal (Times New Roman 12), Default Paragraph Font, heading 1-9.
  static StyleSheet Default();

  std::vector<StyleDefinition>& All() { return styles_; }
  const std::vector<StyleDefinition>& All() const { return styles_; }
  CharFormat& DefaultRun() { return default_run_; }
  const CharFormat& DefaultRun() const { return default_run_; }
  ParaFormat& DefaultPara() { return default_para_; }
  const ParaFormat& DefaultPara() const { return default_para_; }
  bool defaults_changed = false;

  // The style with that id, or null.
  const StyleDefinition* FindById(std::string_view id) const;
  StyleDefinition* FindById(std::string_view id);
  // The style with that name (without regard to case), or null.
  const StyleDefinition* FindByName(std::string_view name) const;
  // The style a built-in number names (Normal, heading 1-9, Default Paragraph Font), or null.
  StyleDefinition* FindBuiltin(int builtin);
  // The id of the default paragraph style ("Normal" when the file names none).
  std::string DefaultParagraphStyleId() const;

  // The complete character format of a character: defaults, paragraph style chain, character
  // style chain, then the direct format. Every member has a value.
  CharFormat EffectiveRun(const ParaFormat& paragraph, const CharFormat& direct) const;
  // The complete paragraph format: defaults, style chain, then the direct format.
  ParaFormat EffectivePara(const ParaFormat& direct) const;
  // The outline level (1-9, or 10 for body text) of a paragraph; a paragraph in a style named
  // "heading n" without a level of its own has level n.
  int OutlineLevel(const ParaFormat& direct) const;
  // The chain of a style from its root down to it (cycles and depth are cut).
  std::vector<const StyleDefinition*> Chain(std::string_view id) const;

 private:

  std::vector<StyleDefinition> styles_;
  CharFormat default_run_;
  ParaFormat default_para_;
};

// The name of the style that Word's built-in number stands for ("heading 3"), or "".
std::string BuiltinStyleName(int builtin);

}  // namespace office::word
