// Find and Replace over a document's story, as Word's Find object (of the selection or of a range)
// does it: the settings persist between searches, a match selects the found text (or redefines the
// range), and a search that finds nothing leaves the selection where it was.
//
// The text searched is the text the view shows: field codes while they are shown, else field
// results; hidden text is always searched. In the find and replacement texts "^p" stands for a
// paragraph mark and "^t" for a tab; every other "^" sequence is taken literally.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "office/word/object_model/document_data.h"
#include "office/word/object_model/find_settings.h"

namespace office::word {

class Replacement {
 public:
  explicit Replacement(std::shared_ptr<FindSettings> settings) : settings_(std::move(settings)) {}
  // Formatting conditions are not modelled; this clears none.
  void ClearFormatting() {}
  const std::string& Text() const { return settings_->replacement; }
  Replacement& Text(const std::string& text) {
    settings_->replacement = text;
    return *this;
  }

 private:
  std::shared_ptr<FindSettings> settings_;
};

// Find.Execute's arguments; each one given also becomes the Find object's setting.
struct FindExecuteArgs {
  std::optional<std::string> find_text = {};
  std::optional<bool> match_case = {}, match_whole_word = {}, match_wildcards = {},
                      match_sounds_like = {}, match_all_word_forms = {}, forward = {};
  std::optional<FindWrap> wrap = {};
  std::optional<bool> format = {};
  std::optional<std::string> replace_with = {};
  std::optional<ReplaceMode> replace = {};
};

class Find {
 public:
  // The Find of the selection (span is the document's selection) or of a range (its live span).
  Find(DocumentPtr doc, std::shared_ptr<Span> span, std::shared_ptr<FindSettings> settings,
       bool is_selection)
      : doc_(std::move(doc)),
        span_(std::move(span)),
        settings_(std::move(settings)),
        is_selection_(is_selection) {}

  // Formatting conditions are not modelled; this clears none.
  void ClearFormatting() {}
  const std::string& Text() const { return settings_->text; }
  Find& Text(const std::string& text) { return Store(&FindSettings::text, text); }
  office::word::Replacement Replacement() const { return office::word::Replacement(settings_); }
  bool Forward() const { return settings_->forward; }
  Find& Forward(bool on) { return Store(&FindSettings::forward, on); }
  FindWrap Wrap() const { return settings_->wrap; }
  Find& Wrap(FindWrap wrap) { return Store(&FindSettings::wrap, wrap); }
  bool MatchCase() const { return settings_->match_case; }
  Find& MatchCase(bool on) { return Store(&FindSettings::match_case, on); }
  bool MatchWholeWord() const { return settings_->match_whole_word; }
  Find& MatchWholeWord(bool on) { return Store(&FindSettings::match_whole_word, on); }
  bool MatchWildcards() const { return settings_->match_wildcards; }
  Find& MatchWildcards(bool on) { return Store(&FindSettings::match_wildcards, on); }
  bool MatchSoundsLike() const { return settings_->match_sounds_like; }
  Find& MatchSoundsLike(bool on) { return Store(&FindSettings::match_sounds_like, on); }
  bool MatchAllWordForms() const { return settings_->match_all_word_forms; }
  Find& MatchAllWordForms(bool on) { return Store(&FindSettings::match_all_word_forms, on); }
  bool Format() const { return settings_->format; }
  Find& Format(bool on) { return Store(&FindSettings::format, on); }

  // Searches (and replaces, as args.replace says); true when something matched. A match selects
  // the found text (replace one: the replacement); without one the selection stays. Throws
  // office::Error 5 when wildcards, sounds-like or all-word-forms matching is asked for, which this
  // program does not do.
  bool Execute(const FindExecuteArgs& args = {});

 private:
  // Stores one setting; the setters return the Find so that calls chain.
  template <class T>
  Find& Store(T FindSettings::*setting, const std::type_identity_t<T>& value) {
    (*settings_).*setting = value;
    return *this;
  }

  DocumentPtr doc_;
  std::shared_ptr<Span> span_;
  std::shared_ptr<FindSettings> settings_;
  bool is_selection_;
};

}  // namespace office::word
