/*
 * Holds the helpers the .xlsx reader and writer share over an unpacked package. Parts are looked
 * up by exact name, and a part's relationships are read from its _rels part with internal targets
 * resolved to package part names. XML parts are parsed and written with one fixed set of options,
 * and new children are placed by a schema order table. Cell text escapes use the _xHHHH_ form,
 * decoded by the same matcher that the escaper checks.
 */
#include "office/excel/files/xlsx_package.h"

#include "platform/utf8.h"

#include <algorithm>
#include <cstdio>

namespace office::excel::xlsx {
namespace {

// "xl/worksheets/../media/a.png" -> "xl/media/a.png"; a leading "/" names the package root.
std::string Resolve(std::string_view folder, std::string_view target) {
  std::vector<std::string> segments;
  std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                             : std::string(folder) + std::string(target);
  std::size_t start = 0;
  // Uses <= so the text after the last slash is read too; empty segments from a doubled or
  // trailing slash, and ".", are skipped.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string segment = path.substr(start, end - start);
    // Folder "xl/worksheets/" with target "../media/a.png" gives xl, worksheets, media, a.png,
    // with ".." dropping worksheets; a ".." at the root is dropped, never kept.
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& s : segments) out += (out.empty() ? "" : "/") + s;
  return out;
}

// Whether text at i is "_xHHHH_"; the code point in *code.
bool EscapeAt(std::string_view text, std::size_t i, unsigned* code) {
  if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_')
    return false;
  unsigned value = 0;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    const char c = text[k];
    value <<= 4;
    if (c >= '0' && c <= '9')
      value |= static_cast<unsigned>(c - '0');
    else if (c >= 'A' && c <= 'F')
      value |= static_cast<unsigned>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f')
      value |= static_cast<unsigned>(c - 'a' + 10);
    else
      return false;
  }
  *code = value;
  return true;
}

}  // namespace

std::string EscapeCellText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    unsigned code = 0;
    // An underscore that starts a valid escape is written as _x005F_, so the reader gives back the
    // literal text and not the escaped character.
    if ((ch < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') || EscapeAt(text, i, &code)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "_x%04X_", ch);
      out += buf;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

std::string UnescapeCellText(std::string_view text) {
  // With no "_x", nothing can decode, so the text is copied as it is.
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned code = 0;
    if (EscapeAt(text, i, &code)) {
      platform::AppendUtf8(out, code);
      // With the loop's ++i, this passes all seven characters of the escape.
      i += 6;
    } else {
      out += text[i];
    }
  }
  return out;
}

const std::string* FindPart(const office::ZipParts& parts, std::string_view name) {
  // A linear search that returns the first part of that name.
  for (const auto& [part, bytes] : parts)
    if (part == name) return &bytes;
  return nullptr;
}

std::string RelsPartName(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  // A part at the root gets a _rels folder at the root; "" gives "_rels/.rels".
  if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
  // "xl/worksheets/sheet1.xml" gives "xl/worksheets/_rels/sheet1.xml.rels".
  return std::string(part.substr(0, slash + 1)) + "_rels/" + std::string(part.substr(slash + 1)) +
         ".rels";
}

std::vector<Relationship> ReadRelationships(const office::ZipParts& parts, std::string_view part) {
  std::vector<Relationship> out;
  pugi::xml_document doc;
  if (!LoadXml(doc, FindPart(parts, RelsPartName(part)))) return out;
  const std::size_t slash = part.rfind('/');
  // The folder keeps its trailing slash ("xl/" for "xl/workbook.xml"), so Resolve can append the
  // target directly; a root part has an empty folder.
  const std::string_view folder =
      slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1);
  for (pugi::xml_node r : doc.child("Relationships").children("Relationship")) {
    Relationship rel;
    rel.id = r.attribute("Id").as_string();
    rel.type = r.attribute("Type").as_string();
    rel.external = std::string_view(r.attribute("TargetMode").as_string()) == "External";
    const std::string target = r.attribute("Target").as_string();
    // External targets, such as links, are no part names and stay as written.
    rel.target = rel.external ? target : Resolve(folder, target);
    out.push_back(std::move(rel));
  }
  return out;
}

const Relationship* FindRelationship(const std::vector<Relationship>& rels,
                                     std::string_view type_suffix) {
  for (const Relationship& r : rels)
    if (std::string_view(r.type).ends_with(type_suffix)) return &r;
  return nullptr;
}

bool LoadXml(pugi::xml_document& doc, const std::string* bytes) {
  if (!bytes) return false;
  // parse_ws_pcdata_single keeps whitespace-only text when it is an element's only child, so a
  // text of spaces is not read as empty.
  return static_cast<bool>(doc.load_buffer(bytes->data(), bytes->size(),
                                           pugi::parse_default | pugi::parse_ws_pcdata_single));
}

std::string XmlText(const pugi::xml_document& doc) {
  struct Writer : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
      out.append(static_cast<const char*>(data), size);
    }
  } w;
  // format_raw adds no indentation that would become text. pugixml's own declaration is left out
  // so that the one below, with standalone, is written instead.
  doc.save(w, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + w.out;
}

pugi::xml_node InsertOrdered(pugi::xml_node parent, const char* name,
                             const std::vector<std::string_view>& order) {
  auto rank = [&](std::string_view n) {
    // A name the table does not hold ranks order.size(), after every named one.
    return static_cast<std::size_t>(std::find(order.begin(), order.end(), n) - order.begin());
  };
  const std::size_t mine = rank(name);
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    // The new element goes before the first element ranked after it, so it follows existing
    // elements of its own rank. Non-element children are passed over.
    if (c.type() == pugi::node_element && rank(c.name()) > mine)
      return parent.insert_child_before(name, c);
  }
  // No later-ranked element was found, which is also always the case for a name outside the table,
  // so the element goes last.
  return parent.append_child(name);
}

}  // namespace office::excel::xlsx
