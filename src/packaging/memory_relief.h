// When the question-set maker closes and reopens its documents to give back Word's memory: once
// the master's fields times the alternates refreshed since the last relief exceed 500.
#pragma once

namespace packaging {

class MemoryRelief {
 public:
  static constexpr long kThreshold = 500;

  // Counts one refreshed alternate of a master with that many fields.
  void CountAlternate() { ++alternates_since_; }
  // True when a relief is due after the alternates counted; a due relief starts the count anew.
  bool Due(long fields);

 private:
  long alternates_since_ = 0;
};

}  // namespace packaging
