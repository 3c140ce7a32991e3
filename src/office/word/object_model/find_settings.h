// The options of a Find object (a window's selection's, or a range's), kept between searches as
// Word keeps them: what Find.Execute does not override stays as the last search left it.
#pragma once

#include <string>

namespace office::word {

// WdFindWrap.
enum class FindWrap : int { kStop = 0, kContinue = 1, kAsk = 2 };
// WdReplace.
enum class ReplaceMode : int { kNone = 0, kOne = 1, kAll = 2 };

struct FindSettings {
  std::string text;
  std::string replacement;
  bool forward = true;
  FindWrap wrap = FindWrap::kStop;
  bool match_case = false;
  bool match_whole_word = false;
  bool match_wildcards = false;
  bool match_sounds_like = false;
  bool match_all_word_forms = false;
  bool format = false;
};

}  // namespace office::word
