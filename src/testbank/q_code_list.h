// testbank::QCode and QCodeList: the question codes of one document request, in the order in
// which the questions are to appear. A code may occur twice; codes are found by position only.
#pragma once

#include <string>

#include "testbank/collection.h"

namespace testbank {

// One question code: the first word of a question heading and the name of its bookmark.
class QCode {
 public:
  const std::string& CodeName() const { return code_name_; }
  void CodeName(std::string code) { code_name_ = std::move(code); }

 private:
  std::string code_name_;
};

class QCodeList {
 public:
  using iterator = Collection<QCode>::iterator;
  using const_iterator = Collection<QCode>::const_iterator;

  // Appends a code and returns it; the reference stays valid until a code is removed.
  QCode& Add(std::string CodeName);
  // The code at a position from 1. Throws office::Error 9 outside 1..Count.
  QCode& Item(long vntIndexKey) { return codes_.Item(vntIndexKey); }
  const QCode& Item(long vntIndexKey) const { return codes_.Item(vntIndexKey); }
  QCode& operator()(long vntIndexKey) { return Item(vntIndexKey); }
  long Count() const { return codes_.Count(); }
  // Removes the code at a position from 1; the later codes move up one. Throws office::Error 9
  // outside 1..Count, leaving the list as it was.
  void Remove(long vntIndexKey) { codes_.Remove(vntIndexKey); }

  iterator begin() { return codes_.begin(); }
  iterator end() { return codes_.end(); }
  const_iterator begin() const { return codes_.begin(); }
  const_iterator end() const { return codes_.end(); }

 private:
  Collection<QCode> codes_;
};

}  // namespace testbank
