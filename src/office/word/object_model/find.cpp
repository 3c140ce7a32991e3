#include "office/word/object_model/find.h"

#include <algorithm>
#include <vector>

#include "office/word/object_model/range.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

// The story as a search sees it: the characters the view shows, each with its story position.
struct SearchView {
  std::u32string text;  // folded when the search ignores case
  std::vector<long> pos;
};

// The view of the story positions [from, to): the characters the view shows there, each with its
// story position. Only the fields that touch the stretch are looked at, so a search pays for what
// it reads, not for the whole story.
SearchView BuildView(const DocumentData& doc, bool fold, long from, long to) {
  const Story& s = doc.model.story;
  from = std::clamp(from, 0L, s.Length());
  to = std::clamp(to, from, s.Length());
  std::vector<int> hide(static_cast<std::size_t>(to - from + 1), 0);
  auto hide_span = [&](long a, long b) {
    a = std::max(a, from);
    b = std::min(b, to);
    if (a >= b) return;
    ++hide[static_cast<std::size_t>(a - from)];
    --hide[static_cast<std::size_t>(b - from)];
  };
  for (const FieldSpan& f : s.FieldsTouching(from, to)) {
    hide_span(f.begin, f.begin + 1);
    hide_span(f.end, f.end + 1);
    if (doc.show_field_codes) {
      if (f.separator >= 0) hide_span(f.separator, f.end);
    } else {
      hide_span(f.begin + 1, f.ResultStart());
    }
  }
  SearchView v;
  v.text.reserve(static_cast<std::size_t>(to - from));
  v.pos.reserve(static_cast<std::size_t>(to - from));
  int hidden = 0;
  for (long i = from; i < to; ++i) {
    hidden += hide[static_cast<std::size_t>(i - from)];
    if (hidden > 0) continue;
    v.text.push_back(fold ? platform::ToLowerChar(s.At(i), platform::CaseLetters::kEuropean)
                          : s.At(i));
    v.pos.push_back(i);
  }
  return v;
}

// The find or replacement text with its special codes: "^p" a paragraph mark, "^t" a tab.
std::u32string Decode(const std::string& text) {
  const std::u32string in = platform::DecodeUtf8(text);
  std::u32string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == U'^' && i + 1 < in.size() && (in[i + 1] == U'p' || in[i + 1] == U't')) {
      out.push_back(in[i + 1] == U'p' ? ch::kParagraph : ch::kTab);
      ++i;
    } else if (in[i] == U'\n') {
      out.push_back(ch::kParagraph);
    } else {
      out.push_back(in[i]);
    }
  }
  return out;
}

bool IsWordLetter(char32_t c) {
  return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
         c == U'_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x2BFF));
}

struct Match {
  long start;  // story positions
  long end;
};

// Every match in view order whose story span lies in [from, to), taken without overlaps.
std::vector<Match> FindAll(const SearchView& v, const std::u32string& pattern, bool whole_word,
                           long from, long to) {
  std::vector<Match> out;
  const std::size_t m = pattern.size();
  if (m == 0 || v.text.size() < m) return out;
  std::size_t i =
      static_cast<std::size_t>(std::lower_bound(v.pos.begin(), v.pos.end(), from) - v.pos.begin());
  for (; i + m <= v.text.size(); ++i) {
    const long start = v.pos[i], last = v.pos[i + m - 1];
    if (last >= to) break;
    if (v.text.compare(i, m, pattern) != 0) continue;
    // A match must be one stretch of the story: nothing the view hides (a field mark) inside it.
    if (last - start != static_cast<long>(m) - 1) continue;
    if (whole_word) {
      const bool before = i > 0 && IsWordLetter(v.text[i - 1]);
      const bool after = i + m < v.text.size() && IsWordLetter(v.text[i + m]);
      if (before || after) continue;
    }
    out.push_back({start, last + 1});
    i += m - 1;
  }
  return out;
}

// Searches stretches of the story, building the view of each stretch as it goes. A whole-word
// search sees the whole story, since the characters next to a match decide it.
class Searcher {
 public:
  Searcher(const DocumentData& doc, bool fold, std::u32string pattern, bool whole_word)
      : doc_(doc), fold_(fold), pattern_(std::move(pattern)), whole_word_(whole_word) {
    if (whole_word_) whole_ = BuildView(doc_, fold_, 0, doc_.model.story.Length());
  }

  // Every match whose story span lies in [from, to), taken without overlaps.
  std::vector<Match> All(long from, long to) const {
    if (whole_word_) return FindAll(*whole_, pattern_, true, from, to);
    return FindAll(BuildView(doc_, fold_, from, to), pattern_, false, from, to);
  }

  // The first match in [from, to), reading the stretch in growing pieces so that a match near
  // from costs only what lies before it.
  std::optional<Match> First(long from, long to) const {
    if (whole_word_) {
      const auto found = All(from, to);
      return found.empty() ? std::nullopt : std::optional<Match>(found.front());
    }
    const long m = static_cast<long>(pattern_.size());
    long piece = std::max(1024L, 8 * m);
    for (long lo = from; lo < to; lo += piece, piece *= 2) {
      const long hi = std::min(to, lo + piece);
      const long reach = std::min(to, hi + m);
      const auto found = FindAll(BuildView(doc_, fold_, lo, reach), pattern_, false, lo, reach);
      if (!found.empty() && found.front().start < hi) return found.front();
      if (hi == to) break;
    }
    return std::nullopt;
  }

 private:
  const DocumentData& doc_;
  bool fold_;
  std::u32string pattern_;
  bool whole_word_;
  std::optional<SearchView> whole_;
};

void ReplaceMatch(Story& s, const Match& m, const std::u32string& with) {
  const std::uint32_t format = s.FormatIdAt(m.start);
  auto plain = [](char32_t c) {
    return !IsParagraphEnd(c) && c != ch::kFieldBegin && c != ch::kFieldSeparator &&
           c != ch::kFieldEnd && c != ch::kObject;
  };
  const std::u32string old = s.Text(m.start, m.end);
  const bool plain_old = std::all_of(old.begin(), old.end(), plain);
  const bool plain_new = std::all_of(with.begin(), with.end(), plain);
  if (plain_old && plain_new) {
    s.ReplaceText(m.start, m.end, with, format);
  } else {
    s.Delete(m.start, m.end);
    s.InsertText(m.start, with, format);
  }
}

}  // namespace

bool Find::Execute(const FindExecuteArgs& args) {
  doc_->CheckOpen();
  FindSettings& f = *settings_;
  if (args.find_text) f.text = *args.find_text;
  if (args.match_case) f.match_case = *args.match_case;
  if (args.match_whole_word) f.match_whole_word = *args.match_whole_word;
  if (args.match_wildcards) f.match_wildcards = *args.match_wildcards;
  if (args.match_sounds_like) f.match_sounds_like = *args.match_sounds_like;
  if (args.match_all_word_forms) f.match_all_word_forms = *args.match_all_word_forms;
  if (args.forward) f.forward = *args.forward;
  if (args.wrap) f.wrap = *args.wrap;
  if (args.format) f.format = *args.format;
  if (args.replace_with) f.replacement = *args.replace_with;
  if (f.match_wildcards || f.match_sounds_like || f.match_all_word_forms) {
    throw Error(office::err::kInvalidCall,
                "Wildcard, sounds-like and word-form searches are not available.");
  }
  const ReplaceMode replace = args.replace.value_or(ReplaceMode::kNone);

  Story& s = doc_->model.story;
  std::u32string pattern = Decode(f.text);
  if (!f.match_case) {
    for (char32_t& c : pattern) c = platform::ToLowerChar(c, platform::CaseLetters::kEuropean);
  }
  const Searcher search(*doc_, !f.match_case, pattern, f.match_whole_word);
  const long n = s.Length();
  long start = std::clamp(span_->start, 0L, n), end = std::clamp(span_->end, start, n);
  if (start < end && replace == ReplaceMode::kNone) {
    // A selection that is itself a match (the last search's result) is searched past, so that
    // searching again goes on to the next occurrence.
    const auto self = search.All(start, end);
    if (self.size() == 1 && self.front().start == start && self.front().end == end) {
      if (f.forward) {
        start = end;
      } else {
        end = start;
      }
    }
  }

  // The stretches searched, in search order: the selection (or from the insertion point to the
  // end of the story in the search's direction), then, when the search wraps, the rest.
  std::vector<std::pair<long, long>> areas;
  const bool wraps = f.wrap == FindWrap::kContinue;
  if (start < end) {
    areas.emplace_back(start, end);
    if (wraps) {
      if (f.forward) {
        areas.emplace_back(end, n);
        areas.emplace_back(0, start);
      } else {
        areas.emplace_back(0, start);
        areas.emplace_back(end, n);
      }
    }
  } else if (f.forward) {
    areas.emplace_back(start, n);
    if (wraps) areas.emplace_back(0, start);
  } else {
    areas.emplace_back(0, start);
    if (wraps) areas.emplace_back(start, n);
  }

  const std::u32string with = Decode(f.replacement);
  if (replace == ReplaceMode::kAll) {
    std::vector<Match> all;
    for (const auto& [from, to] : areas) {
      const auto found = search.All(from, to);
      all.insert(all.end(), found.begin(), found.end());
    }
    if (all.empty()) return false;
    std::sort(all.begin(), all.end(),
              [](const Match& a, const Match& b) { return a.start < b.start; });
    for (auto it = all.rbegin(); it != all.rend(); ++it) ReplaceMatch(s, *it, with);
    return true;
  }

  std::optional<Match> hit;
  for (const auto& [from, to] : areas) {
    if (f.forward) {
      hit = search.First(from, to);
    } else {
      const auto found = search.All(from, to);
      if (!found.empty()) hit = found.back();
    }
    if (hit) break;
  }
  if (!hit) return false;
  long hit_end = hit->end;
  if (replace == ReplaceMode::kOne) {
    const long before = s.Length();
    ReplaceMatch(s, *hit, with);
    hit_end = hit->end + (s.Length() - before);
  }
  span_->start = hit->start;
  span_->end = hit_end;
  if (is_selection_) doc_->selection_start_active = false;
  return true;
}

}  // namespace office::word
