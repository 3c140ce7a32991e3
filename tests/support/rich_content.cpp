#include "support/rich_content.h"

#include <pugixml.hpp>

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>

#include "demo_rich_content.h"
#include "office/common/ooxml_package.h"
#include "office/common/ooxml_relationships.h"
#include "office/common/zip_package.h"
#include "platform/file_io.h"

namespace corvane::testing {
namespace {

namespace ooxml = office::ooxml;
namespace fs = std::filesystem;

// The text of an element's w:t and m:t descendants, in order.
std::string TextOf(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
    const std::string name = n.name();
    if (name == "w:t" || name == "m:t") {
      text += n.child_value();
    } else {
      text += TextOf(n);
    }
  }
  return text;
}

std::vector<pugi::xml_node> All(const pugi::xml_node& root, const char* name) {
  std::vector<pugi::xml_node> out;
  for (const pugi::xpath_node& n : root.select_nodes((std::string("//") + name).c_str())) {
    out.push_back(n.node());
  }
  return out;
}

// A part of the package that a relationship of the main part leads to, by id or by type.
class MainPart {
 public:
  explicit MainPart(const std::string& package) : parts_(office::ReadZip(package, 1)) {
    const auto root = ooxml::Relationships::Read(parts_, "");
    if (const auto* rel = root.FindByType("/officeDocument")) name_ = rel->target;
    if (name_.empty() || !ooxml::FindPart(parts_, name_)) name_ = "word/document.xml";
    rels_ = std::make_unique<ooxml::Relationships>(ooxml::Relationships::Read(parts_, name_));
    if (const std::string* xml = ooxml::FindPart(parts_, name_)) doc_.load_string(xml->c_str());
  }
  const pugi::xml_document& Doc() const { return doc_; }
  const std::string* ById(const std::string& id) const {
    for (const auto& rel : rels_->All()) {
      if (rel.id == id) return ooxml::FindPart(parts_, rel.target);
    }
    return nullptr;
  }
  const std::string* ByType(const char* type) const {
    const auto* rel = rels_->FindByType(type);
    return rel ? ooxml::FindPart(parts_, rel->target) : nullptr;
  }

 private:
  office::ZipParts parts_;
  std::string name_;
  std::unique_ptr<ooxml::Relationships> rels_;
  pugi::xml_document doc_;
};

// The number format of level 0 of each numbering id the numbering part defines.
std::map<std::string, std::string> NumberFormats(const std::string* numbering) {
  std::map<std::string, std::string> formats;
  pugi::xml_document doc;
  if (!numbering || !doc.load_string(numbering->c_str())) return formats;
  std::map<std::string, std::string> abstract;
  for (pugi::xml_node a : doc.document_element().children("w:abstractNum")) {
    for (pugi::xml_node lvl : a.children("w:lvl")) {
      if (std::string(lvl.attribute("w:ilvl").value()) == "0") {
        abstract[a.attribute("w:abstractNumId").value()] =
            lvl.child("w:numFmt").attribute("w:val").value();
      }
    }
  }
  for (pugi::xml_node num : doc.document_element().children("w:num")) {
    formats[num.attribute("w:numId").value()] =
        abstract[num.child("w:abstractNumId").attribute("w:val").value()];
  }
  return formats;
}

bool Has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

bool Matches(const std::string& text, const std::string& pattern) {
  return std::regex_search(text, std::regex(pattern));
}

std::string Output(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer;
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

std::string Base64Decoded(const std::string& text) {
  static const std::string kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  int bits = 0;
  unsigned value = 0;
  for (char c : text) {
    const std::size_t d = kDigits.find(c);
    if (d == std::string::npos) continue;
    value = (value << 6) | static_cast<unsigned>(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

std::string Hex(const std::string& bytes) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// The pieces of text between an opening tag's name and its closing tag.
std::vector<std::string> Elements(const std::string& html, const std::string& tag) {
  std::vector<std::string> out;
  const std::regex element("<" + tag + "\\b[\\s\\S]*?</" + tag + ">", std::regex::icase);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), element);
       it != std::sregex_iterator(); ++it) {
    out.push_back(it->str());
  }
  return out;
}

std::string WithoutTags(const std::string& html) {
  return std::regex_replace(html, std::regex("<[^>]*>"), "");
}

}  // namespace

RichKinds AllRichKinds() {
  return {"table",        "picture",        "list",    "equation",     "footnote",
          "set-up table", "set-up picture", "bullets", "closing table"};
}

RichKinds RichKindsInDocx(const std::string& package) {
  const tools::RichDemoContent c;
  const MainPart main(package);
  const pugi::xml_node root = main.Doc().document_element();
  RichKinds found;
  for (pugi::xml_node tbl : All(root, "w:tbl")) {
    const std::string text = TextOf(tbl);
    bool spans = false;
    for (pugi::xml_node span : All(tbl, "w:gridSpan")) {
      spans = spans || std::string(span.attribute("w:val").value()) == "3";
    }
    if (Has(text, c.table_title) && spans) found.insert("table");
    if (Has(text, c.set_up_table_cells.back())) found.insert("set-up table");
    if (Has(text, c.closing_table_cells.front()) && Has(text, c.closing_table_cells.back()))
      found.insert("closing table");
  }
  for (pugi::xml_node blip : All(root, "a:blip")) {
    const std::string* image = main.ById(blip.attribute("r:embed").value());
    if (image && *image == tools::RichDemoPicture(true)) found.insert("picture");
    if (image && *image == tools::RichDemoPicture(false)) found.insert("set-up picture");
  }
  const auto formats = NumberFormats(main.ByType("/numbering"));
  for (pugi::xml_node num : All(root, "w:numPr")) {
    const pugi::xml_node p = num.parent().parent();
    const auto format = formats.find(num.child("w:numId").attribute("w:val").value());
    if (format == formats.end()) continue;
    const std::string text = TextOf(p);
    if (Has(text, c.list_items[0]) && format->second == "decimal") found.insert("list");
    if (Has(text, c.bullet_items[0]) && format->second == "bullet") found.insert("bullets");
  }
  for (pugi::xml_node math : All(root, "m:oMath")) {
    if (Has(TextOf(math), "PV=")) found.insert("equation");
  }
  pugi::xml_document notes;
  const std::string* footnotes = main.ByType("/footnotes");
  if (footnotes && notes.load_string(footnotes->c_str())) {
    for (pugi::xml_node ref : All(root, "w:footnoteReference")) {
      for (pugi::xml_node note : notes.document_element().children("w:footnote")) {
        if (std::string(note.attribute("w:id").value()) == ref.attribute("w:id").value() &&
            Has(TextOf(note), c.footnote_text)) {
          found.insert("footnote");
        }
      }
    }
  }
  return found;
}

RichKinds RichKindsInHtml(const std::string& html_path) {
  const tools::RichDemoContent c;
  const std::string html = platform::ReadWholeFile(html_path);
  RichKinds found;
  for (const std::string& table : Elements(html, "table")) {
    // Its title row shaded, its lines drawn.
    if (Has(table, c.table_title) && Matches(table, "colspan=\"?3[^>]*background-color:#D9D9D9") &&
        Has(table, "border-top:0.5pt solid")) {
      found.insert("table");
    }
    if (Has(table, c.set_up_table_cells.back())) found.insert("set-up table");
    if (Has(table, c.closing_table_cells.front()) && Has(table, c.closing_table_cells.back()))
      found.insert("closing table");
  }
  const std::regex img("<img\\b[^>]*\\bsrc=\"([^\"]*)\"", std::regex::icase);
  for (auto it = std::sregex_iterator(html.begin(), html.end(), img); it != std::sregex_iterator();
       ++it) {
    const std::string src = (*it)[1];
    std::string bytes;
    if (src.starts_with("data:")) {
      bytes = Base64Decoded(src.substr(src.find(',') + 1));
    } else {
      const fs::path file = fs::path(html_path).parent_path() / src;
      if (fs::is_regular_file(file)) bytes = platform::ReadWholeFile(file.string());
    }
    if (bytes == tools::RichDemoPicture(true)) found.insert("picture");
    if (bytes == tools::RichDemoPicture(false)) found.insert("set-up picture");
  }
  const std::string text = WithoutTags(html);
  bool ordered = Matches(text, "1\\.\\s*" + c.list_items[0]);
  bool bullets = Matches(text, "(•|&bull;|&#8226;)\\s*" + c.bullet_items[0]);
  for (const std::string& list : Elements(html, "ol"))
    ordered = ordered || Has(list, c.list_items[0]);
  for (const std::string& list : Elements(html, "ul"))
    bullets = bullets || Has(list, c.bullet_items[0]);
  if (ordered) found.insert("list");
  if (bullets) found.insert("bullets");
  if (Matches(html, "<math\\b")) found.insert("equation");
  if (Has(text, c.footnote_text)) found.insert("footnote");
  return found;
}

RichKinds RichKindsInRtf(const std::string& rtf) {
  const tools::RichDemoContent c;
  RichKinds found;
  const bool rows = Has(rtf, "\\trowd");
  if (rows && Has(rtf, c.table_title) && Has(rtf, "\\clcbpat") && Has(rtf, "\\brdrs")) {
    found.insert("table");
  }
  if (rows && Has(rtf, c.set_up_table_cells.back())) found.insert("set-up table");
  if (rows && Has(rtf, c.closing_table_cells.front()) && Has(rtf, c.closing_table_cells.back()))
    found.insert("closing table");
  std::string hex;
  for (char ch : rtf) {
    if (std::isxdigit(static_cast<unsigned char>(ch))) {
      hex += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    } else if (ch != '\r' && ch != '\n') {
      hex += ' ';
    }
  }
  if (Has(rtf, "\\pngblip") && Has(hex, Hex(tools::RichDemoPicture(true)))) found.insert("picture");
  if (Has(rtf, "\\pngblip") && Has(hex, Hex(tools::RichDemoPicture(false))))
    found.insert("set-up picture");
  const std::string between = "(?:\\s|\\\\[a-z]+-?\\d* ?|[{}])*";
  if (Matches(rtf, "1\\." + between + c.list_items[0])) found.insert("list");
  if (Matches(rtf, "(\\\\bullet|\\\\u8226|\\\\'95|\\\\'b7|\\\\u-3913)" + between + "\\??" +
                       between + c.bullet_items[0])) {
    found.insert("bullets");
  }
  if (Matches(rtf, "PV" + between + "=")) found.insert("equation");
  if (Matches(rtf, "\\\\footnote\\b[^}]*" + c.footnote_text) ||
      (Has(rtf, "\\footnote") && Has(rtf, c.footnote_text))) {
    found.insert("footnote");
  }
  return found;
}

// Whether the table's headings stand a column of its grid (100 points) apart, as pdftotext places
// its words, rather than spread over the text's width.
bool HeadingsAtGridWidth(const std::string& pdf_path, const tools::RichDemoContent& c) {
  const std::string words = Output("pdftotext -bbox '" + pdf_path + "' -");
  const std::regex heading("xMin=\"([\\d.]+)\"[^>]*>" + c.table_headings[0] +
                           "</word>\\s*<word xMin=\"[\\d.]+\"[^>]*>" + c.table_headings[1] +
                           "</word>\\s*<word xMin=\"([\\d.]+)\"[^>]*>" + c.table_headings[2] +
                           "</word>");
  std::smatch m;
  if (!std::regex_search(words, m, heading)) return false;
  return std::abs(std::stod(m[2]) - std::stod(m[1]) - 200) < 2;
}

RichKinds RichKindsInPdf(const std::string& pdf_path) {
  const tools::RichDemoContent c;
  const std::string text = Output("pdftotext -layout '" + pdf_path + "' -");
  RichKinds found;
  if (Has(text, c.table_title) && Matches(text, "Year\\s+Factor\\s+Balance") &&
      HeadingsAtGridWidth(pdf_path, c)) {
    found.insert("table");
  }
  if (Matches(text, "Loan\\s+Monthly")) found.insert("set-up table");
  if (Matches(text, "Period\\s+Cash flow") && Matches(text, "Year 1\\s+250\\.00"))
    found.insert("closing table");
  if (Matches(text, "1\\.\\s+" + c.list_items[0])) found.insert("list");
  if (Matches(text, "(•|\xEF\x82\xB7|·)\\s+" + c.bullet_items[0])) found.insert("bullets");
  if (Matches(text, "PV\\s*=")) found.insert("equation");
  if (Has(text, c.footnote_text)) found.insert("footnote");
  // The pictures by their sizes in pixels: 16 by 8 the question's, 8 by 8 the set-up's.
  const std::string images = Output("pdfimages -list '" + pdf_path + "'");
  if (Matches(images, "\\bimage\\s+16\\s+8\\b")) found.insert("picture");
  if (Matches(images, "\\bimage\\s+8\\s+8\\b")) found.insert("set-up picture");
  return found;
}

std::string WrongKey(const std::string& code, const std::string& question_text) {
  auto money = [](std::string text) {
    std::erase(text, ',');
    return std::stod(text);
  };
  std::smatch key;
  if (!std::regex_search(question_text, key, std::regex("\\{ANSWER: ([A-E])\\}")))
    return "no answer line";
  std::map<char, double> choices;
  const std::regex choice("([a-e])\\. \\$([\\d,]+\\.\\d\\d)");
  for (auto it = std::sregex_iterator(question_text.begin(), question_text.end(), choice);
       it != std::sregex_iterator(); ++it) {
    choices[(*it)[1].str()[0]] = money((*it)[2]);
  }
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(key[1].str()[0])));
  if (!choices.contains(letter)) return std::string("no choice ") + letter;
  std::smatch m;
  double answer = 0;
  if (code == "FV01" &&
      std::regex_search(question_text, m,
                        std::regex("deposit \\$([\\d,.]+) today[^%]* pays ([\\d.]+)%[^?]* after "
                                   "(\\d+) years"))) {
    answer = money(m[1]) * std::pow(1 + std::stod(m[2]) / 100, std::stod(m[3]));
  } else if (code == "PV01" &&
             std::regex_search(question_text, m,
                               std::regex("at ([\\d.]+)% per year[^$]*have \\$([\\d,.]+) in "
                                          "(\\d+) years"))) {
    answer = money(m[2]) / std::pow(1 + std::stod(m[1]) / 100, std::stod(m[3]));
  } else {
    return "no stem of " + code + " in: " + question_text.substr(0, 200);
  }
  if (std::abs(choices[letter] - answer) > 0.006) {
    return std::string("the key ") + letter + " shows " + std::to_string(choices[letter]) +
           ", the answer is " + std::to_string(answer);
  }
  return "";
}

}  // namespace corvane::testing
