// Fields: the fields of a document or of a range, each a begin mark, code, separator, result and
// end mark in the story. A Field stays bound to its field while text around it changes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "office/word/model/field_code.h"
#include "office/word/object_model/document_data.h"

namespace office::word {

class Range;

class Field {
 public:
  Field(DocumentPtr doc, std::uint32_t object) : doc_(std::move(doc)), object_(object) {}
  // The code as a range (its text starts with the blank Word keeps before the keyword).
  office::word::Range Code() const;
  // The result as a range (empty when the field has none).
  office::word::Range Result() const;
  // The WdFieldType of the code's keyword.
  int Type() const;
  bool Locked() const;
  void Locked(bool locked);
  // Replaces the field by its result, which stays as text with its format.
  void Unlink();
  // Updates a LINK or INCLUDETEXT field; other fields stay as they are. Returns false when the
  // field could not be updated: a LINK keeps its last result, an INCLUDETEXT shows Word's error.
  bool Update();
  void Select() const;
  // Whether the field is still in the document.
  bool Exists() const;

  std::uint32_t Object() const { return object_; }

 private:
  FieldSpan Span() const;
  DocumentPtr doc_;
  std::uint32_t object_;
};

class Fields {
 public:
  // The fields of the whole document (span null) or those that touch a range.
  Fields(DocumentPtr doc, std::shared_ptr<Span> span)
      : doc_(std::move(doc)), span_(std::move(span)) {}
  long Count() const;
  // By 1-based index in document order; throws office::Error 5941 when out of range.
  Field Item(long index) const;
  // Updates every field; returns 0 when all succeeded, else the 1-based index of the first field
  // that failed, as Word's Fields.Update does.
  long Update();
  // The fields that failed in the document's last Fields.Update (whichever collection of the
  // document ran it; indexes count in that collection), in order, each with why; empty before
  // one and after one where all succeeded.
  const std::vector<FieldUpdateFailure>& LastUpdateFailures() const {
    return doc_->field_update_failures;
  }
  // Unlinks every field, nested ones included.
  void Unlink();
  // Adds a field over the range (replacing its content): type kEmpty takes text as the whole code;
  // another type puts its keyword before text; preserve_formatting adds "\* MERGEFORMAT". The new
  // field is updated at once.
  Field Add(const office::word::Range& range, int type = field_type::kEmpty,
            const std::string& text = "", bool preserve_formatting = true);

  // Enumeration over the fields present when it starts; a field removed meanwhile (unlinked) is
  // passed over, so unlinking while iterating skips none.
  class Iterator;
  Iterator begin() const;
  Iterator end() const;

 private:
  std::vector<FieldSpan> Listed() const;
  DocumentPtr doc_;
  std::shared_ptr<Span> span_;
};

class Fields::Iterator {
 public:
  Iterator(DocumentPtr doc, std::shared_ptr<std::vector<std::uint32_t>> ids, std::size_t at);
  Field operator*() const { return Field(doc_, (*ids_)[at_]); }
  Iterator& operator++();
  bool operator!=(const Iterator& other) const { return at_ != other.at_; }

 private:
  void SkipGone();
  DocumentPtr doc_;
  std::shared_ptr<std::vector<std::uint32_t>> ids_;
  std::size_t at_;
};

}  // namespace office::word
