/*
 * Implements the member-by-member operations on character and paragraph formats: layering a patch
 * over a format, building a key text from every member for interning, merging formats read over a
 * range into a first value and a set of mixed members, and converting between Word colour values
 * and hex text. The Put overloads write each member with its own tag, in a fixed order, so two
 * keys line up member by member. Take copies only the members a patch sets, and MergeMembers runs
 * one comparison over a list of member pointers.
 */
#include "office/word/model/formats.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace office::word {
namespace {

// Appends one member to a key: a tag, then the value or '-' when unset.
void Put(std::string& key, char tag, const std::optional<std::string>& v) {
  // Strings carry their length, so text holding tag letters or ';' cannot run into the next
  // member: "Arial" under tag 'a' becomes a5:Arial.
  key += tag;
  if (v) {
    key += std::to_string(v->size());
    key += ':';
    key += *v;
  } else {
    key += '-';
  }
}
// A bool is one character ('1', '0' or '-' for unset), so it needs no terminator.
void Put(std::string& key, char tag, const std::optional<bool>& v) {
  key += tag;
  key += v ? (*v ? '1' : '0') : '-';
}
template <class T>
void Put(std::string& key, char tag, const std::optional<T>& v) {
  key += tag;
  if (!v) {
    key += '-';
    return;
  }
  // Enums are written as their int value; every non-bool, non-string value ends with ';'.
  if constexpr (std::is_enum_v<T>) {
    key += std::to_string(static_cast<int>(*v));
  } else if constexpr (std::is_floating_point_v<T>) {
    // '#' and the value's own bytes: exact, and far cheaper than printing it.
    char bytes[sizeof(T)];
    // Always exactly sizeof(T) bytes follow '#', so the raw bytes need no escaping before the ';'.
    std::memcpy(bytes, &*v, sizeof(T));
    key += '#';
    key.append(bytes, sizeof(T));
  } else {
    key += std::to_string(*v);
  }
  key += ';';
}
template <class T>
void Take(std::optional<T>& to, const std::optional<T>& from) {
  // An unset member of the patch leaves the target's value in place.
  if (from) to = from;
}

// Marks in `mixed` each member in which `next` differs from `value`, unless it is marked already;
// the mark holds a value (the first seen, or else the next one's).
template <class Format, class... T>
void MergeMembers(const Format& value, Format& mixed, const Format& next,
                  std::optional<T> Format::*... members) {
  auto merge = [&](auto member) {
    auto& mark = mixed.*member;
    // Example: value.bold true and next.bold false marks mixed.bold with true; if value.bold is
    // unset and next.bold is true, the mark is true; once marked, later differences in that member
    // are ignored.
    if (!mark && value.*member != next.*member)
      mark = (value.*member).has_value() ? value.*member : next.*member;
  };
  (merge(members), ...);
}

}  // namespace

void CharFormat::Apply(const CharFormat& p) {
  Take(font_ascii, p.font_ascii);
  Take(font_hansi, p.font_hansi);
  Take(font_east_asia, p.font_east_asia);
  Take(font_cs, p.font_cs);
  Take(theme_ascii, p.theme_ascii);
  Take(theme_hansi, p.theme_hansi);
  Take(size, p.size);
  Take(bold, p.bold);
  Take(italic, p.italic);
  Take(strike, p.strike);
  Take(double_strike, p.double_strike);
  Take(hidden, p.hidden);
  Take(small_caps, p.small_caps);
  Take(all_caps, p.all_caps);
  Take(outline, p.outline);
  Take(emboss, p.emboss);
  Take(shadow, p.shadow);
  Take(engrave, p.engrave);
  Take(underline, p.underline);
  Take(underline_color, p.underline_color);
  Take(color, p.color);
  Take(vertical_align, p.vertical_align);
  Take(spacing, p.spacing);
  Take(position, p.position);
  Take(kerning, p.kerning);
  Take(scaling, p.scaling);
  Take(animation, p.animation);
  Take(style, p.style);
  // Preserved text is appended unless it equals the current text, so applying the same patch twice
  // does not double it, but two different patches concatenate.
  if (!p.preserved.empty() && preserved != p.preserved) preserved += p.preserved;
  // Wrappers are replaced as a whole rather than appended.
  if (!p.wrappers.empty()) wrappers = p.wrappers;
}

std::string CharFormat::Key() const {
  std::string k;
  Put(k, 'a', font_ascii);
  Put(k, 'h', font_hansi);
  Put(k, 'e', font_east_asia);
  Put(k, 'c', font_cs);
  Put(k, 'A', theme_ascii);
  Put(k, 'H', theme_hansi);
  Put(k, 's', size);
  Put(k, 'b', bold);
  Put(k, 'i', italic);
  Put(k, 'k', strike);
  Put(k, 'K', double_strike);
  Put(k, 'v', hidden);
  Put(k, 'm', small_caps);
  Put(k, 'M', all_caps);
  Put(k, 'o', outline);
  Put(k, 'E', emboss);
  Put(k, 'S', shadow);
  Put(k, 'g', engrave);
  Put(k, 'u', underline);
  Put(k, 'U', underline_color);
  Put(k, 'C', color);
  Put(k, 'V', vertical_align);
  Put(k, 'p', spacing);
  Put(k, 'P', position);
  Put(k, 'n', kerning);
  Put(k, 'w', scaling);
  Put(k, 'x', animation);
  Put(k, 'y', style);
  // preserved has no length, so it is written last, with only the optional wrapper part after it.
  k += 'z';
  k += preserved;
  if (!wrappers.empty()) {
    // The \x1D separator appears only when there are wrappers, so a format without them ends at
    // its preserved text.
    k += '\x1D';
    k += wrappers;
  }
  return k;
}

void ParaFormat::Apply(const ParaFormat& p) {
  Take(style, p.style);
  Take(alignment, p.alignment);
  Take(left_indent, p.left_indent);
  Take(right_indent, p.right_indent);
  Take(first_line_indent, p.first_line_indent);
  Take(left_chars, p.left_chars);
  Take(right_chars, p.right_chars);
  Take(first_line_chars, p.first_line_chars);
  Take(space_before, p.space_before);
  Take(space_after, p.space_after);
  Take(lines_before, p.lines_before);
  Take(lines_after, p.lines_after);
  Take(space_before_auto, p.space_before_auto);
  Take(space_after_auto, p.space_after_auto);
  Take(line_spacing_rule, p.line_spacing_rule);
  Take(line_spacing, p.line_spacing);
  Take(keep_together, p.keep_together);
  Take(keep_with_next, p.keep_with_next);
  Take(page_break_before, p.page_break_before);
  Take(widow_control, p.widow_control);
  Take(no_line_number, p.no_line_number);
  Take(suppress_auto_hyphens, p.suppress_auto_hyphens);
  Take(mirror_indents, p.mirror_indents);
  Take(outline_level, p.outline_level);
  Take(textbox_tight_wrap, p.textbox_tight_wrap);
  Take(tabs, p.tabs);
  if (!p.preserved.empty() && preserved != p.preserved) preserved += p.preserved;
  if (!p.wrappers.empty()) wrappers = p.wrappers;
}

std::string ParaFormat::Key() const {
  std::string k;
  Put(k, 'y', style);
  Put(k, 'j', alignment);
  Put(k, 'l', left_indent);
  Put(k, 'r', right_indent);
  Put(k, 'f', first_line_indent);
  Put(k, 'L', left_chars);
  Put(k, 'R', right_chars);
  Put(k, 'F', first_line_chars);
  Put(k, 'b', space_before);
  Put(k, 'a', space_after);
  Put(k, 'B', lines_before);
  Put(k, 'A', lines_after);
  Put(k, 'c', space_before_auto);
  Put(k, 'C', space_after_auto);
  Put(k, 'q', line_spacing_rule);
  Put(k, 'Q', line_spacing);
  Put(k, 't', keep_together);
  Put(k, 'n', keep_with_next);
  Put(k, 'p', page_break_before);
  Put(k, 'w', widow_control);
  Put(k, 'N', no_line_number);
  Put(k, 'h', suppress_auto_hyphens);
  Put(k, 'm', mirror_indents);
  Put(k, 'o', outline_level);
  Put(k, 'x', textbox_tight_wrap);
  // An unset tab list writes '-', while an empty list writes "0", so the two keys differ.
  k += 'T';
  if (tabs) {
    k += std::to_string(tabs->size());
    for (const TabStop& t : *tabs) {
      Put(k, '@', std::optional<double>(t.position));
      Put(k, '#', std::optional<int>(static_cast<int>(t.alignment)));
      Put(k, '.', std::optional<int>(static_cast<int>(t.leader)));
      Put(k, '!', std::optional<bool>(t.clear));
    }
  } else {
    k += '-';
  }
  // in_table is not optional, yet it is part of the key, so the same properties inside and outside
  // a table intern as two formats.
  k += in_table ? 'I' : 'i';
  k += 'z';
  k += preserved;
  if (!wrappers.empty()) {
    k += '\x1D';
    k += wrappers;
  }
  return k;
}

// Only the optional members are merged; preserved and wrappers are not compared.
void MergeCharFormat(CharFormat& value, CharFormat& mixed, const CharFormat& next) {
  MergeMembers(
      value, mixed, next, &CharFormat::font_ascii, &CharFormat::font_hansi,
      &CharFormat::font_east_asia, &CharFormat::font_cs, &CharFormat::theme_ascii,
      &CharFormat::theme_hansi, &CharFormat::size, &CharFormat::bold, &CharFormat::italic,
      &CharFormat::strike, &CharFormat::double_strike, &CharFormat::hidden, &CharFormat::small_caps,
      &CharFormat::all_caps, &CharFormat::outline, &CharFormat::emboss, &CharFormat::shadow,
      &CharFormat::engrave, &CharFormat::underline, &CharFormat::underline_color,
      &CharFormat::color, &CharFormat::vertical_align, &CharFormat::spacing, &CharFormat::position,
      &CharFormat::kerning, &CharFormat::scaling, &CharFormat::animation, &CharFormat::style);
}

void MergeParaFormat(ParaFormat& value, ParaFormat& mixed, const ParaFormat& next) {
  MergeMembers(
      value, mixed, next, &ParaFormat::style, &ParaFormat::alignment, &ParaFormat::left_indent,
      &ParaFormat::right_indent, &ParaFormat::first_line_indent, &ParaFormat::left_chars,
      &ParaFormat::right_chars, &ParaFormat::first_line_chars, &ParaFormat::space_before,
      &ParaFormat::space_after, &ParaFormat::lines_before, &ParaFormat::lines_after,
      &ParaFormat::space_before_auto, &ParaFormat::space_after_auto, &ParaFormat::line_spacing_rule,
      &ParaFormat::line_spacing, &ParaFormat::keep_together, &ParaFormat::keep_with_next,
      &ParaFormat::page_break_before, &ParaFormat::widow_control, &ParaFormat::no_line_number,
      &ParaFormat::suppress_auto_hyphens, &ParaFormat::mirror_indents, &ParaFormat::outline_level,
      &ParaFormat::textbox_tight_wrap, &ParaFormat::tabs);
}

long ColorFromHex(const std::string& hex) {
  // Exactly six characters are required, so "auto" and any other length give kColorAutomatic.
  if (hex.size() != 6) return kColorAutomatic;
  char* end = nullptr;
  const long rgb = std::strtol(hex.c_str(), &end, 16);
  // strtol stops at the first non-hex character, so "12G456" ends early and is rejected.
  if (end != hex.c_str() + 6) return kColorAutomatic;
  const long r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  // Bytes are reordered: "FF8000" gives r 255, g 128, b 0, so 255 + 128*256 = 33023.
  return r + g * 256 + b * 65536;
}

std::string ColorToHex(long color) {
  // Any negative value, kColorAutomatic among them, and anything above 24 bits writes "auto".
  if (color < 0 || color > 0xFFFFFF) return "auto";
  // The reverse of ColorFromHex: 33023 gives r 0xFF, g 0x80, b 0, written as "FF8000".
  const long r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02lX%02lX%02lX", r, g, b);
  return buf;
}

}  // namespace office::word
