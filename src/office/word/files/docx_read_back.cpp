#include "office/word/files/docx_read_back.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "office/word/files/docx_formats.h"

namespace office::word {
namespace {

// Characters that go into the file as they are (as text or as an element of their own) and come
// back as they went: the writer replaces control characters and non-characters, the reader turns
// control characters and DEL into blanks.
bool ReadsBackAsWritten(char32_t c) {
  if (c == ch::kFieldBegin || c == ch::kFieldSeparator || c == ch::kFieldEnd) return true;
  return IsAllowedText(c) && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE &&
         c != 0xFFFF;
}

bool UsesTheme(const CharFormat& f) {
  return f.theme_ascii || f.theme_hansi;
}

// A run's properties as the writer puts them and the reader takes them.
bool RunFormatReadsBack(const CharFormat& f) {
  if (UsesTheme(f)) return false;
  pugi::xml_document doc;
  pugi::xml_node run = doc.append_child("w:r");
  docx::WriteRunProperties(run, f);
  return docx::ReadRunProperties(run.child("w:rPr"), {}).Key() == f.Key();
}

// A paragraph's properties with its mark's run properties, written and read back.
bool ParagraphFormatReadsBack(const ParaFormat& f, const CharFormat& mark) {
  if (f.in_table || UsesTheme(mark)) return false;
  pugi::xml_document doc;
  pugi::xml_node p = doc.append_child("w:p");
  docx::WriteParagraphProperties(p, f, mark);
  CharFormat read_mark;
  const ParaFormat read = docx::ReadParagraphProperties(p.child("w:pPr"), {}, &read_mark);
  return read.Key() == f.Key() && read_mark.Key() == mark.Key();
}

bool PageSetupReadsBack(const PageSetupData& ps) {
  pugi::xml_document doc;
  pugi::xml_node body = doc.append_child("w:body");
  docx::WriteSectionProperties(body, ps);
  PageSetupData read = docx::ReadSectionProperties(body.child("w:sectPr"));
  // The document-wide settings travel in the settings part, which is read back as written.
  read.odd_and_even_pages = ps.odd_and_even_pages;
  read.mirror_margins = ps.mirror_margins;
  return read == ps;
}

// The styles and settings a save writes back from a package read from a file, unchanged (a
// package without settings gets none while no document-wide setting needs them).
bool PackageReadsBack(const DocumentModel& m) {
  const Package& pkg = m.package;
  if (pkg.main_part.empty() || pkg.styles_part.empty() || !pkg.Find(pkg.styles_part)) return false;
  const bool settings_kept = pkg.settings_part.empty()
                                 ? !m.page_setup.odd_and_even_pages && !m.page_setup.mirror_margins
                                 : pkg.Find(pkg.settings_part) != nullptr;
  if (!settings_kept) return false;
  const StyleSheet& sheet = m.styles;
  return !sheet.defaults_changed &&
         std::none_of(sheet.All().begin(), sheet.All().end(),
                      [](const StyleDefinition& st) { return st.changed || st.added; });
}

// Whether the story's text, fields and formats read back as they are.
bool StoryReadsBack(const Story& s) {
  std::vector<bool> runs(s.CharFormats().Size());  // by format id: a run uses it
  std::set<std::pair<std::uint32_t, std::uint32_t>> paragraphs;
  std::vector<bool> separated;  // per open field: its separator was seen
  const long n = s.Length();
  for (long i = 0; i < n; ++i) {
    const char32_t c = s.At(i);
    if (c == ch::kParagraph) {
      paragraphs.emplace(s.ParaIdAt(i), s.FormatIdAt(i));
      continue;
    }
    if (!ReadsBackAsWritten(c)) return false;
    runs[s.FormatIdAt(i)] = true;
    if (c == ch::kFieldBegin) {
      const auto* data = std::get_if<FieldData>(&s.Object(s.ObjectIdAt(i)));
      if (!data || !data->preserved.empty()) return false;
      separated.push_back(false);
    } else if (c == ch::kFieldSeparator) {
      if (separated.empty() || separated.back()) return false;
      separated.back() = true;
    } else if (c == ch::kFieldEnd) {
      if (separated.empty()) return false;
      separated.pop_back();
    }
  }
  if (!separated.empty() || n == 0 || s.At(n - 1) != ch::kParagraph) return false;
  for (std::uint32_t id = 0; id < runs.size(); ++id) {
    if (runs[id] && !RunFormatReadsBack(s.CharFormats().Get(id))) return false;
  }
  for (const auto& [para, mark] : paragraphs) {
    if (!ParagraphFormatReadsBack(s.ParaFormats().Get(para), s.CharFormats().Get(mark))) {
      return false;
    }
  }
  return std::all_of(s.Bookmarks().begin(), s.Bookmarks().end(),
                     [n](const BookmarkMark& b) { return b.start < n && b.end <= n; });
}

// The bookmarks in the order reading finds them: by their end marks in the file, where the ends
// of spans at a position come before the ends of empty bookmarks there, ties in the story's order.
std::vector<BookmarkMark> InReadingOrder(const std::vector<BookmarkMark>& marks) {
  std::vector<BookmarkMark> sorted = marks;
  std::stable_sort(sorted.begin(), sorted.end(), [](const BookmarkMark& a, const BookmarkMark& b) {
    const int a_empty = a.start == a.end, b_empty = b.start == b.end;
    return a.end != b.end ? a.end < b.end : a_empty < b_empty;
  });
  return sorted;
}

bool ReadsBack(const DocumentModel& model) {
  return PackageReadsBack(model) && StoryReadsBack(model.story) &&
         PageSetupReadsBack(model.page_setup);
}

// Turns a model that reads back into the one reading it back gives.
DocumentModel AsReadBack(DocumentModel back, ZipParts written) {
  back.story.ForgetSpans();
  back.story.ReplaceBookmarks(InReadingOrder(back.story.Bookmarks()));
  back.package.parts = std::move(written);
  return back;
}

}  // namespace

std::optional<DocumentModel> ModelAsReadBack(const DocumentModel& model, ZipParts written) {
  if (!ReadsBack(model)) return std::nullopt;
  return AsReadBack(model, std::move(written));
}

std::optional<DocumentModel> ModelAsReadBack(DocumentModel&& model, ZipParts written) {
  if (!ReadsBack(model)) return std::nullopt;
  return AsReadBack(std::move(model), std::move(written));
}

}  // namespace office::word
