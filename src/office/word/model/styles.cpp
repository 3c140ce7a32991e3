/*
 * Builds the style sheet of a new document and answers questions about its styles. Lookups go by
 * id, by case-folded name or by Word's built-in number; each is a linear scan in which the first
 * match wins. Chain follows based_on links and returns the styles root first. EffectiveRun and
 * EffectivePara apply the styles in that order over fixed baselines and the sheet's defaults, with
 * the direct format last. OutlineLevel walks the same chain the other way, nearest style first.
 */
#include "office/word/model/styles.h"

#include "office/word/model/story.h"
#include "platform/case_folding.h"

namespace office::word {

// Normal has the default paragraph type and no run properties of its own, so its Times New Roman
// 12 comes from default_run_. Each heading is based on Normal and carries outline level n and the
// lowercase name "heading n", which FindByName and OutlineLevel both match.
StyleSheet StyleSheet::Default() {
  StyleSheet s;
  s.default_run_.font_ascii = "Times New Roman";
  s.default_run_.font_hansi = "Times New Roman";
  s.default_run_.size = 12;
  StyleDefinition normal;
  normal.id = "Normal";
  normal.name = "Normal";
  normal.is_default = true;
  normal.added = true;
  s.styles_.push_back(normal);
  StyleDefinition dpf;
  dpf.id = "DefaultParagraphFont";
  dpf.name = "Default Paragraph Font";
  dpf.type = StyleType::kCharacter;
  dpf.is_default = true;
  dpf.added = true;
  s.styles_.push_back(dpf);
  // Indexed by n - 1: heading 1 is 16 points, heading 2 is 14, heading 3 is 13, and headings 4 to
  // 9 are 12.
  static constexpr double kHeadingSizes[9] = {16, 14, 13, 12, 12, 12, 12, 12, 12};
  for (int n = 1; n <= 9; ++n) {
    StyleDefinition h;
    h.id = "Heading" + std::to_string(n);
    h.name = "heading " + std::to_string(n);
    h.based_on = "Normal";
    h.added = true;
    h.para.outline_level = n;
    h.para.keep_with_next = true;
    h.para.space_before = 12;
    h.para.space_after = 3;
    h.run.bold = true;
    h.run.size = kHeadingSizes[n - 1];
    h.run.font_ascii = "Arial";
    h.run.font_hansi = "Arial";
    s.styles_.push_back(h);
  }
  return s;
}

const StyleDefinition* StyleSheet::FindById(std::string_view id) const {
  for (const StyleDefinition& st : styles_) {
    if (st.id == id) return &st;
  }
  return nullptr;
}

StyleDefinition* StyleSheet::FindById(std::string_view id) {
  return const_cast<StyleDefinition*>(static_cast<const StyleSheet*>(this)->FindById(id));
}

const StyleDefinition* StyleSheet::FindByName(std::string_view name) const {
  // Only ASCII letters are folded, so "HEADING 1" matches "heading 1", but accented letters must
  // match exactly.
  const std::string key = platform::AsciiLower(name);
  for (const StyleDefinition& st : styles_) {
    if (platform::AsciiLower(st.name) == key) return &st;
  }
  return nullptr;
}

std::string BuiltinStyleName(int builtin) {
  if (builtin == builtin_style::kNormal) return "normal";
  if (builtin == builtin_style::kDefaultParagraphFont) return "default paragraph font";
  // Heading numbers run downward from -2 to -10, hence the reversed bounds; -4 gives -2 - (-4) + 1
  // = 3, "heading 3".
  if (builtin <= builtin_style::kHeading1 && builtin >= builtin_style::kHeading9) {
    return "heading " + std::to_string(builtin_style::kHeading1 - builtin + 1);
  }
  return "";
}

StyleDefinition* StyleSheet::FindBuiltin(int builtin) {
  // Normal is found through the default paragraph style rather than by name, so a default
  // paragraph style with another id or name still answers.
  if (builtin == builtin_style::kNormal) return FindById(DefaultParagraphStyleId());
  if (builtin == builtin_style::kDefaultParagraphFont) {
    for (StyleDefinition& st : styles_) {
      if (st.type == StyleType::kCharacter && st.is_default) return &st;
    }
  }
  // A sheet with no default character style falls through to a lookup of the name "default
  // paragraph font".
  const std::string name = BuiltinStyleName(builtin);
  if (name.empty()) return nullptr;
  return const_cast<StyleDefinition*>(FindByName(name));
}

std::string StyleSheet::DefaultParagraphStyleId() const {
  for (const StyleDefinition& st : styles_) {
    if (st.type == StyleType::kParagraph && st.is_default) return st.id;
  }
  return "Normal";
}

std::vector<const StyleDefinition*> StyleSheet::Chain(std::string_view id) const {
  std::vector<const StyleDefinition*> chain;
  const StyleDefinition* st = FindById(id);
  // Inserting at the front puts the root first. The cap of 16 ends a cycle such as A based on B
  // based on A, which then yields 16 alternating entries; a based_on that names no style ends the
  // chain there.
  while (st && chain.size() < 16) {
    chain.insert(chain.begin(), st);
    if (!st->based_on) break;
    st = FindById(*st->based_on);
  }
  return chain;
}

CharFormat StyleSheet::EffectiveRun(const ParaFormat& paragraph, const CharFormat& direct) const {
  // Every member gets a baseline first, so the result is complete even where no layer sets it; the
  // layers then apply in order, each later one over the earlier.
  CharFormat f;
  f.font_ascii = "Times New Roman";
  f.size = 10;
  f.bold = f.italic = f.strike = f.double_strike = f.hidden = f.small_caps = f.all_caps = false;
  f.outline = f.emboss = f.shadow = f.engrave = false;
  f.underline = Underline::kNone;
  f.underline_color = kColorAutomatic;
  f.color = kColorAutomatic;
  f.vertical_align = VerticalAlign::kBaseline;
  f.spacing = 0;
  f.position = 0;
  f.kerning = 0;
  f.scaling = 100;
  f.animation = 0;
  f.Apply(default_run_);
  // A paragraph without a style of its own takes the default paragraph style's run properties.
  const std::string para_style = paragraph.style.value_or(DefaultParagraphStyleId());
  for (const StyleDefinition* st : Chain(para_style)) f.Apply(st->run);
  if (direct.style) {
    for (const StyleDefinition* st : Chain(*direct.style)) f.Apply(st->run);
  }
  f.Apply(direct);
  // A theme font reference wins over a font name given at the same level or below; we keep names
  // only, so a theme reference with no name leaves the name inherited.
  f.style = direct.style;
  // Preserved data taken from the layers is dropped; the run keeps only the direct character style
  // set above, never the paragraph style.
  f.preserved.clear();
  return f;
}

ParaFormat StyleSheet::EffectivePara(const ParaFormat& direct) const {
  ParaFormat f;
  f.alignment = Alignment::kLeft;
  f.left_indent = f.right_indent = f.first_line_indent = 0;
  f.left_chars = f.right_chars = f.first_line_chars = 0;
  f.space_before = f.space_after = 0;
  f.lines_before = f.lines_after = 0;
  f.space_before_auto = f.space_after_auto = false;
  f.line_spacing_rule = LineSpacingRule::kSingle;
  f.line_spacing = 12;
  f.keep_together = f.keep_with_next = f.page_break_before = false;
  f.widow_control = true;
  f.no_line_number = false;
  f.suppress_auto_hyphens = false;
  f.mirror_indents = false;
  f.outline_level = kOutlineLevelBodyText;
  f.textbox_tight_wrap = 0;
  f.tabs = std::vector<TabStop>{};
  f.Apply(default_para_);
  const std::string id = direct.style.value_or(DefaultParagraphStyleId());
  for (const StyleDefinition* st : Chain(id)) f.Apply(st->para);
  f.Apply(direct);
  // The result names the style actually used, which is the default one when the direct format
  // named none; in_table comes from the direct format alone, never from a style.
  f.style = id;
  f.in_table = direct.in_table;
  f.preserved.clear();
  return f;
}

int StyleSheet::OutlineLevel(const ParaFormat& direct) const {
  // Precedence runs from the direct level, to each style from the nearest up to the root, to the
  // sheet default, and then to body text.
  if (direct.outline_level) return *direct.outline_level;
  const std::string id = direct.style.value_or(DefaultParagraphStyleId());
  const auto chain = Chain(id);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if ((*it)->para.outline_level) return *(*it)->para.outline_level;
    const std::string name = platform::AsciiLower((*it)->name);
    // Only a single-digit suffix counts: "Heading 2" folds to "heading 2", nine characters, giving
    // 2, while "heading 10" has ten characters and is skipped.
    if (name.size() == 9 && name.starts_with("heading ") && name[8] >= '1' && name[8] <= '9') {
      return name[8] - '0';
    }
  }
  if (default_para_.outline_level) return *default_para_.outline_level;
  return kOutlineLevelBodyText;
}

}  // namespace office::word
