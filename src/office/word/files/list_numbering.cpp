/*
 * Turns the document's numbering definitions into the labels of list paragraphs. The constructor
 * reads the numbering part once into lists keyed by numId; each list holds a copy of its abstract
 * definition's nine levels and its own start overrides. Next then resolves the list and level a
 * paragraph names, advances that level's counter, restarts the deeper levels, and fills the level
 * text's %1..%9 with formatted counters. Counters persist per numId across calls, so each
 * paragraph must be asked for once, in story order. The list and level found for each paragraph
 * format id are cached in references_.
 */
#include "office/word/files/list_numbering.h"

#include <pugixml.hpp>

#include "office/common/ooxml_relationships.h"
#include "office/common/ooxml_xml.h"
#include "office/word/files/symbol_font.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

// Reads the w:val attribute of an element such as w:start. A missing element or attribute gives
// `fallback`, and so does a value that does not read as a number.
int IntValue(const pugi::xml_node& n, int fallback) {
  const pugi::xml_attribute a = n.attribute("w:val");
  return a ? a.as_int(fallback) : fallback;
}

// Subtracts values greedily, largest first: 1994 gives m (994 left), cm (94), xc (4), iv, so
// "mcmxciv". Zero or a negative number gives an empty string.
std::string Roman(long long number) {
  static constexpr std::pair<long long, const char*> kDigits[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  std::string out;
  for (const auto& [value, digits] : kDigits) {
    for (; number >= value; number -= value) out += digits;
  }
  return out;
}

// Only ASCII a..z change, so the bytes of multi-byte UTF-8 characters pass through unchanged.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return text;
}

// A bullet's character as the font of its level draws it.
char32_t BulletCharacter(char32_t c, const std::string& font) {
  // Only code points 0xF000..0xF0FF are remapped; any other character is returned unchanged.
  if (c < 0xF000 || c > 0xF0FF) return c;
  if (IsSymbolFont(font)) {
    const char32_t shown = SymbolFontCharacter(c);
    // A symbol-font code with no mapping (0) falls back to the round bullet.
    return shown ? shown : U'•';
  }
  switch (c) {  // the usual bullets of the Wingdings font
    case 0xF0A7:
      return U'▪';
    case 0xF0D8:
      return U'➢';
    case 0xF0FC:
      return U'✓';
    case 0xF076:
      return U'❖';
    case 0xF06E:
      return U'■';
    default:
      // Any other code from that range, or any such code in a font that is not a symbol font,
      // shows as the round bullet.
      return U'•';
  }
}

}  // namespace

std::string FormatListNumber(long long number, const std::string& format) {
  if (format == "none" || format == "bullet") return "";
  // Outside 1..kMaxSpelledListNumber only the decimal formats go on to their own cases; every
  // other format is written as plain digits.
  if ((number <= 0 || number > kMaxSpelledListNumber) && format != "decimal" &&
      format != "decimalZero")
    return std::to_string(number);
  if (format == "lowerLetter" || format == "upperLetter") {
    // a..z, then aa..zz, as word processors count letters.
    const char letter = static_cast<char>('a' + (number - 1) % 26);
    // The letter repeats once per round of 26: 28 gives index 27 % 26 = 1, so 'b', and 27 / 26 + 1
    // = 2 copies, so "bb".
    std::string out(static_cast<std::size_t>((number - 1) / 26 + 1), letter);
    return format == "upperLetter" ? Upper(out) : out;
  }
  if (format == "lowerRoman") return Roman(number);
  if (format == "upperRoman") return Upper(Roman(number));
  // Pads single digits only: 7 gives "07", while 12 stays "12".
  if (format == "decimalZero" && number < 10) return "0" + std::to_string(number);
  // Any format not handled above, including unknown ones, is written in decimal.
  return std::to_string(number);
}

ListNumbering::ListNumbering(const DocumentModel& model) : model_(model) {
  // A new document's parts (pictures and notes pasted into it) stand beside the main part a save
  // will write.
  const auto rels = ooxml::Relationships::Read(model.package.parts, model.package.MainPart());
  const ooxml::Relationship* rel = rels.FindByType("/numbering");
  pugi::xml_document doc;
  // With no numbering relationship, or a part that fails to parse, lists_ stays empty and Next
  // returns empty labels.
  if (!rel || !ooxml::ParsePart(doc, model.package.parts, rel->target)) return;
  const pugi::xml_node root = doc.document_element();
  std::map<int, std::vector<Level>> abstracts;
  for (pugi::xml_node abstract : root.children("w:abstractNum")) {
    // Always nine levels. A level with no w:lvl keeps the defaults: start 1, decimal, empty text
    // (so no label) and a tab suffix. A w:ilvl outside 0..8 is skipped.
    std::vector<Level> levels(9);
    for (pugi::xml_node lvl : abstract.children("w:lvl")) {
      const int index = lvl.attribute("w:ilvl").as_int(-1);
      if (index < 0 || index >= 9) continue;
      Level& level = levels[static_cast<std::size_t>(index)];
      level.start = IntValue(lvl.child("w:start"), 1);
      if (auto f = lvl.child("w:numFmt")) level.format = f.attribute("w:val").value();
      // Decoded to UTF-32, so the size limit below counts characters, not bytes.
      level.text = platform::DecodeUtf8(lvl.child("w:lvlText").attribute("w:val").value());
      // What a label could show of a longer text is cut off anyway.
      if (level.text.size() > 4 * kMaxListLabel) level.text.resize(4 * kMaxListLabel);
      level.font = lvl.child("w:rPr").child("w:rFonts").attribute("w:ascii").value();
      if (auto s = lvl.child("w:suff")) {
        const std::string_view suffix = s.attribute("w:val").value();
        // "space" gives a space and "nothing" gives no suffix. Any other value gives a tab.
        level.suffix = suffix == "space" ? " " : suffix == "nothing" ? "" : "\t";
      }
    }
    // An abstract definition without an id is kept under -1. A later definition with the same id
    // replaces the earlier one.
    abstracts[abstract.attribute("w:abstractNumId").as_int(-1)] = std::move(levels);
  }
  for (pugi::xml_node num : root.children("w:num")) {
    const auto abstract = abstracts.find(IntValue(num.child("w:abstractNumId"), -1));
    if (abstract == abstracts.end()) continue;
    // The levels are copied into each list, so lists that share an abstract definition keep their
    // own overrides.
    List list{abstract->second, {}};
    for (pugi::xml_node o : num.children("w:lvlOverride")) {
      if (auto start = o.child("w:startOverride")) {
        // A w:lvlOverride without w:ilvl applies to level 0.
        list.start_overrides[o.attribute("w:ilvl").as_int()] = IntValue(start, 1);
      }
    }
    lists_[num.attribute("w:numId").as_int()] = std::move(list);
  }
}

ListNumbering::Reference ListNumbering::ReferenceOf(std::uint32_t para_id) {
  // try_emplace stores a default reference (numId 0, level 0) on the first visit. Every return
  // below therefore leaves the result cached, including for a paragraph that names no list.
  auto [it, fresh] = references_.try_emplace(para_id);
  if (!fresh) return it->second;
  // The properties the model does not read, of the paragraph's styles and then its own.
  const ParaFormat& direct = model_.story.ParaFormats().Get(para_id);
  std::string preserved;
  const auto chain =
      model_.styles.Chain(direct.style.value_or(model_.styles.DefaultParagraphStyleId()));
  for (const StyleDefinition* style : chain) preserved += style->para.preserved;
  preserved += direct.preserved;
  // A substring test, so a format with no numPr anywhere is never parsed.
  if (preserved.find("numPr") == std::string::npos) return it->second;
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("properties");
  // If the properties do not parse, the default reference stays.
  if (!ooxml::AppendFragment(root, preserved)) return it->second;
  // The last list named wins: the paragraph's own properties come after its style's.
  for (pugi::xml_node num_pr : root.children("w:numPr")) {
    // Each child overwrites on its own. A later w:numPr that gives only w:ilvl keeps the numId an
    // earlier one set.
    if (auto id = num_pr.child("w:numId")) it->second.num_id = IntValue(id, 0);
    if (auto level = num_pr.child("w:ilvl")) it->second.level = IntValue(level, 0);
  }
  return it->second;
}

ListLabel ListNumbering::Next(long mark) {
  // Without any list, the paragraph is not even resolved.
  if (lists_.empty()) return {};
  const Reference ref = ReferenceOf(model_.story.ParaIdAt(mark));
  const auto list = lists_.find(ref.num_id);
  if (list == lists_.end() || ref.level < 0 || ref.level >= 9) return {};
  const std::vector<Level>& levels = list->second.levels;
  // Counted wider than the levels' starts, so that a list starting at the largest start there is
  // goes on counting.
  std::vector<long long>& counters = counters_[ref.num_id];
  // Set up at the list's first paragraph: each counter holds its start (an override first) minus
  // one, so the first increment shows the start itself. With start 1 the counter is 0, and the
  // first paragraph shows 1.
  if (counters.empty()) {
    counters.resize(9);
    for (std::size_t k = 0; k < 9; ++k) {
      const auto o = list->second.start_overrides.find(static_cast<int>(k));
      counters[k] = (o != list->second.start_overrides.end() ? o->second : levels[k].start) - 1;
    }
  }
  const auto level = static_cast<std::size_t>(ref.level);
  ++counters[level];
  // A deeper level starts again after a paragraph of this one.
  for (std::size_t k = level + 1; k < 9; ++k) {
    const auto o = list->second.start_overrides.find(static_cast<int>(k));
    counters[k] = (o != list->second.start_overrides.end() ? o->second : levels[k].start) - 1;
  }
  const Level& shown = levels[level];
  std::u32string label;
  const std::u32string& pattern = shown.text;
  for (std::size_t i = 0; i < pattern.size() && label.size() < kMaxListLabel; ++i) {
    if (pattern[i] == U'%' && i + 1 < pattern.size() && pattern[i + 1] >= U'1' &&
        pattern[i + 1] <= U'9') {
      const auto k = static_cast<std::size_t>(pattern[i + 1] - U'1');
      const std::string number = FormatListNumber(
          std::max(counters[k], static_cast<long long>(levels[k].start)), levels[k].format);
      // Appending byte by byte as code points is valid only because FormatListNumber returns
      // ASCII.
      label.append(number.begin(), number.end());  // digits and ASCII letters
      ++i;
    } else {
      // Any other character, including a lone '%' or one followed by a non-digit, goes through the
      // bullet mapping.
      label += BulletCharacter(pattern[i], shown.font);
    }
  }
  // A number appended near the limit can overshoot it, so the label is cut here.
  if (label.size() > kMaxListLabel) label.resize(kMaxListLabel);
  std::string text = platform::EncodeUtf8(label);
  // An empty level text gives an empty label and no suffix.
  if (text.empty()) return {};
  return {text, shown.suffix};
}

}  // namespace office::word
