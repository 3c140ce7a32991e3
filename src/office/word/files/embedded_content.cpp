/*
 * Turns an object preserved from a .docx run into an EmbeddedItem that can be described as plain
 * text. EmbeddedContent is built once from a DocumentModel: it maps the main part's relationship
 * ids to their targets and reads the footnotes and endnotes parts into paragraph text keyed by
 * note id. Read parses each object's preserved XML, unwraps alternate content, and chooses a
 * content kind by element name, taking picture bytes through the id map. Notes are numbered in the
 * order Read is called on one instance. DescribeItem renders any item as a short English phrase.
 */
#include "office/word/files/embedded_content.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "office/common/ooxml_relationships.h"
#include "office/common/ooxml_xml.h"
#include "office/word/files/symbol_font.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

// Compares the full qualified name, prefix included, so "w:t" matches only elements written with
// exactly that prefix.
bool Named(const pugi::xml_node& n, const char* name) {
  return std::strcmp(n.name(), name) == 0;
}

// The first element under n (n itself included) with the name, depth first.
pugi::xml_node Find(const pugi::xml_node& n, const char* name) {
  // Testing n first lets a caller pass the sought element itself, since find_node searches only
  // below n.
  if (Named(n, name)) return n;
  return n.find_node([name](const pugi::xml_node& d) { return Named(d, name); });
}

// An empty or non-hex w:char parses as 0; the character is filled in only for fonts IsSymbolFont
// accepts and keeps its default otherwise.
SymbolContent Symbol(const pugi::xml_node& sym) {
  SymbolContent s;
  s.font = sym.attribute("w:font").value();
  s.code = static_cast<char32_t>(std::strtoul(sym.attribute("w:char").value(), nullptr, 16));
  if (IsSymbolFont(s.font)) s.character = SymbolFontCharacter(s.code);
  return s;
}

// The fonts a run names for its text.
struct RunFonts {
  // Empty when the run's w:rFonts or the attribute is absent; ShownCharacter receives both.
  std::string ascii;
  std::string hansi;
};

// Appends the text under n: its text (a Symbol-font run's as the characters it stands for), tabs,
// breaks and symbols; marks of notes left out.
void AppendText(const pugi::xml_node& n, std::string& text, const RunFonts& fonts = {}) {
  // Recurses through the children; a nested w:r replaces the fonts with its own, while any other
  // wrapper passes the inherited fonts down.
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (Named(c, "w:t")) {
      for (char32_t ch : platform::DecodeUtf8(c.child_value())) {
        platform::AppendUtf8(text, ShownCharacter(ch, fonts.ascii, fonts.hansi));
      }
    } else if (Named(c, "w:tab")) {
      text += '\t';
    } else if (Named(c, "w:br") || Named(c, "w:cr")) {
      text += '\n';
    } else if (Named(c, "w:sym")) {
      // A symbol whose character stayed 0 adds nothing to the text.
      if (const char32_t s = Symbol(c).character; s != 0) platform::AppendUtf8(text, s);
    } else if (Named(c, "w:r")) {
      // A run without rPr or rFonts yields null nodes, whose attribute values read as empty, so
      // the run gets empty font names.
      const pugi::xml_node run_fonts = c.child("w:rPr").child("w:rFonts");
      AppendText(c, text,
                 {run_fonts.attribute("w:ascii").value(), run_fonts.attribute("w:hAnsi").value()});
    } else if (!Named(c, "w:delText") && !Named(c, "w:instrText") && !Named(c, "w:rPr")) {
      AppendText(c, text, fonts);
    }
  }
}

std::string ParagraphText(const pugi::xml_node& p) {
  std::string text;
  AppendText(p, text);
  return text;
}

std::vector<std::string> Paragraphs(const pugi::xml_node& n) {
  std::vector<std::string> out;
  // Starts at the first w:p found depth first, then follows only its siblings, so only paragraphs
  // sharing that first one's parent are collected.
  for (pugi::xml_node p = Find(n, "w:p"); p; p = p.next_sibling("w:p"))
    out.push_back(ParagraphText(p));
  return out;
}

// A length of a VML style ("72pt", "1.5in", "2cm") in EMU; 0 when it is none of those.
std::int64_t VmlLength(const std::string& style, const std::string& property) {
  std::size_t at = 0;
  while ((at = style.find(property + ":", at)) != std::string::npos) {
    // A match counts only at the start or after ';' or ' ', so "width" is not taken from inside
    // "min-width:".
    if (at == 0 || style[at - 1] == ';' || style[at - 1] == ' ') break;
    ++at;
  }
  if (at == std::string::npos) return 0;
  const char* value = style.c_str() + at + property.size() + 1;
  char* end = nullptr;
  const double number = std::strtod(value, &end);
  // The unit is at most the two characters after the number: "1.5in" gives 108 points and "2cm"
  // about 56.69 points, while "72pt" or any unlisted unit keeps the number as points.
  const std::string unit(end, std::min<std::size_t>(2, std::strlen(end)));
  double points = number;
  if (unit == "in")
    points = number * 72;
  else if (unit == "cm")
    points = number * 72 / 2.54;
  else if (unit == "mm")
    points = number * 72 / 25.4;
  else if (unit == "px")
    points = number * 0.75;
  // The cast truncates toward zero.
  return static_cast<std::int64_t>(points * kEmuPerPoint);
}

void ReadNotes(const ZipParts& parts, const std::string& part, const char* element,
               std::map<std::string, std::vector<std::string>>& out) {
  pugi::xml_document doc;
  // An empty part name (no such relationship) or a part that fails to parse leaves out unchanged.
  if (part.empty() || !ooxml::ParsePart(doc, parts, part)) return;
  for (pugi::xml_node note : doc.document_element().children(element)) {
    const std::string_view type = note.attribute("w:type").value();
    if (!type.empty() && type != "normal") continue;  // separators
    std::vector<std::string> paragraphs;
    for (pugi::xml_node p : note.children("w:p")) paragraphs.push_back(ParagraphText(p));
    // A repeated id overwrites the earlier note, so the last one wins.
    out[note.attribute("w:id").value()] = std::move(paragraphs);
  }
}

std::string Article(const std::string& what) {
  // 'x' stands in for an empty string, because strchr would otherwise match the terminating NUL
  // and give "an ". Uppercase vowels get "a ".
  return (std::strchr("aeiou", what.empty() ? 'x' : what[0]) ? "an " : "a ") + what;
}

}  // namespace

std::string ImageContentType(const std::string& bytes) {
  // compare on a string shorter than the signature simply fails to match. Signatures are tried in
  // order and the first match wins; an empty string means none matched.
  auto starts = [&](std::string_view magic) { return bytes.compare(0, magic.size(), magic) == 0; };
  if (starts("\x89PNG\r\n\x1a\n")) return "image/png";
  if (starts("\xFF\xD8\xFF")) return "image/jpeg";
  if (starts("GIF87a") || starts("GIF89a")) return "image/gif";
  if (starts("BM")) return "image/bmp";
  if (bytes.size() >= 44 && bytes.compare(40, 4, " EMF") == 0) return "image/x-emf";
  // Explicit lengths are needed because these signatures contain NUL bytes, which would cut a
  // plain literal short.
  if (starts("\xD7\xCD\xC6\x9A") || starts(std::string_view("\x01\x00\x09\x00", 4)) ||
      starts(std::string_view("\x02\x00\x09\x00", 4))) {
    return "image/x-wmf";
  }
  return "";
}

std::string DescribeItem(const EmbeddedItem& item) {
  struct Describe {
    std::string operator()(const InvisibleContent&) const { return "nothing shown"; }
    std::string operator()(const PictureContent& p) const {
      if (p.bytes.empty()) return "a picture whose image is missing from the document";
      return "a picture (" + (p.content_type.empty() ? "unknown format" : p.content_type) + ")";
    }
    std::string operator()(const TextBoxContent&) const { return "a text box"; }
    std::string operator()(const EquationContent&) const { return "an equation"; }
    std::string operator()(const NoteContent& n) const {
      return n.endnote ? "an endnote" : "a footnote";
    }
    std::string operator()(const SymbolContent& s) const {
      char code[16];
      // Pads to at least four hex digits: code 0x41 in font "Symbol" gives "a character 0041 of
      // the font Symbol".
      std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(s.code));
      return "a character " + std::string(code) + " of the font " + s.font;
    }
    std::string operator()(const UnknownContent& u) const { return Article(u.what); }
  };
  // The visitor has one overload per alternative; an alternative without one stops this from
  // compiling.
  return std::visit(Describe{}, item);
}

EmbeddedContent::EmbeddedContent(const DocumentModel& model) : model_(model) {
  // A new document's parts (pictures and notes pasted into it) stand beside the main part a save
  // will write.
  const auto rels = ooxml::Relationships::Read(model.package.parts, model.package.MainPart());
  std::string footnotes, endnotes;
  for (const ooxml::Relationship& rel : rels.All()) {
    // External targets are left out, so an id that points outside the package finds no bytes.
    if (rel.external) continue;
    targets_[rel.id] = rel.target;
    if (rel.type.ends_with("/footnotes")) footnotes = rel.target;
    // If several relationships share a notes type, the last target wins.
    if (rel.type.ends_with("/endnotes")) endnotes = rel.target;
  }
  ReadNotes(model.package.parts, footnotes, "w:footnote", footnotes_.by_id);
  ReadNotes(model.package.parts, endnotes, "w:endnote", endnotes_.by_id);
}

std::string EmbeddedContent::PartBytes(const std::string& relationship_id) const {
  const auto it = targets_.find(relationship_id);
  // An unknown id or a missing part gives empty bytes, which DescribeItem reports as a missing
  // image.
  if (it == targets_.end()) return "";
  const std::string* bytes = model_.package.Find(it->second);
  return bytes ? *bytes : "";
}

EmbeddedItem EmbeddedContent::Read(const OpaqueObject& object) {
  pugi::xml_document doc;
  if (!ooxml::ParseXml(doc, object.preserved, "an object") || !doc.document_element()) {
    return UnknownContent{"object"};
  }
  pugi::xml_node n = doc.document_element();
  // Of alternative content, the first choice is what the file means.
  if (Named(n, "mc:AlternateContent")) {
    pugi::xml_node choice = n.child("mc:Choice");
    // Fallback is used only when there is no Choice. Its first element child is taken, skipping
    // text and comment nodes.
    if (!choice) choice = n.child("mc:Fallback");
    n = choice.first_child();
    while (n && n.type() != pugi::node_element) n = n.next_sibling();
    if (!n) return InvisibleContent{};
  }
  const std::string name = n.name();
  if (name == "m:oMath" || name == "m:oMathPara") {
    return EquationContent{ooxml::ElementXml(n), name == "m:oMathPara"};
  }
  if (name == "w:sym") return Symbol(n);
  if (name == "w:footnoteReference" || name == "w:endnoteReference") {
    const bool endnote = name == "w:endnoteReference";
    NoteContent note;
    note.endnote = endnote;
    // The counters are members, so numbering runs on across calls: the third footnote reference
    // read gets 3, independent of endnotes. A reference whose id is not found still uses up a
    // number and keeps empty paragraphs.
    note.number = endnote ? ++endnote_count_ : ++footnote_count_;
    const auto& notes = endnote ? endnotes_.by_id : footnotes_.by_id;
    if (auto it = notes.find(n.attribute("w:id").value()); it != notes.end()) {
      note.paragraphs = it->second;
    }
    return note;
  }
  if (name == "w:drawing") {
    // The text box is checked before the picture, so a drawing holding both is reported as a text
    // box.
    if (pugi::xml_node box = Find(n, "w:txbxContent")) return TextBoxContent{Paragraphs(box)};
    if (pugi::xml_node blip = Find(n, "a:blip")) {
      PictureContent picture;
      picture.bytes = PartBytes(blip.attribute("r:embed").value());
      picture.content_type = ImageContentType(picture.bytes);
      const pugi::xml_node extent = Find(n, "wp:extent");
      // as_llong gives 0 when wp:extent or the attribute is missing.
      picture.cx = extent.attribute("cx").as_llong();
      picture.cy = extent.attribute("cy").as_llong();
      picture.description = Find(n, "wp:docPr").attribute("descr").value();
      return picture;
    }
    const pugi::xml_node extent = Find(n, "wp:extent");
    return UnknownContent{Find(n, "c:chart") ? "chart" : "drawing",
                          extent.attribute("cx").as_llong(), extent.attribute("cy").as_llong()};
  }
  if (name == "w:pict" || name == "w:object") {
    if (pugi::xml_node box = Find(n, "w:txbxContent")) return TextBoxContent{Paragraphs(box)};
    if (pugi::xml_node image = Find(n, "v:imagedata")) {
      PictureContent picture;
      picture.bytes = PartBytes(image.attribute("r:id").value());
      picture.content_type = ImageContentType(picture.bytes);
      // The VML size is read from the style attribute of imagedata's parent element; a missing
      // property gives 0.
      const std::string style = image.parent().attribute("style").value();
      picture.cx = VmlLength(style, "width");
      picture.cy = VmlLength(style, "height");
      picture.description = image.attribute("o:title").value();
      return picture;
    }
    return UnknownContent{name == "w:object" ? "embedded object" : "drawing"};
  }
  // Elements that show nothing in running text map to InvisibleContent, matched by exact name.
  static constexpr const char* kInvisible[] = {"w:commentReference",
                                               "w:annotationRef",
                                               "w:footnoteRef",
                                               "w:endnoteRef",
                                               "w:commentRangeStart",
                                               "w:commentRangeEnd",
                                               "w:moveFromRangeStart",
                                               "w:moveFromRangeEnd",
                                               "w:moveToRangeStart",
                                               "w:moveToRangeEnd",
                                               "w:del",
                                               "w:moveFrom",
                                               "w:separator",
                                               "w:continuationSeparator",
                                               "w:rPr",
                                               "w:pPr",
                                               "w:fldData",
                                               "w:sectPr",
                                               "w:ptab"};
  for (const char* invisible : kInvisible) {
    if (name == invisible) return InvisibleContent{};
  }
  if (name == "w:tbl") return UnknownContent{"table inside a table"};
  // Any other element is reported by its qualified name, for example "object (w:foo)".
  return UnknownContent{"object (" + name + ")"};
}

}  // namespace office::word
