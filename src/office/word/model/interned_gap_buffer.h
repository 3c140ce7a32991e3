// InternedGapBuffer: a GapBuffer of values of which there are few distinct ones, as the attributes
// of a story's characters are: each distinct value is kept once in a table and the sequence holds
// 32-bit ids into it. A long story then costs four bytes a character for them, whatever their
// size, and appending a run of one value writes only its id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "office/word/model/gap_buffer.h"

namespace office::word {

// Hash hashes a T; T{} has the id 0.
template <class T, class Hash>
class InternedGapBuffer {
 public:
  InternedGapBuffer() { clear(); }

  std::size_t size() const { return ids_.size(); }
  bool empty() const { return ids_.empty(); }
  // The value at i. Requires i < size().
  const T& operator[](std::size_t i) const { return values_[ids_[i]]; }
  const T& back() const { return values_[ids_.back()]; }

  // The id of the value at i, the value of an id, and the id of a value: edits that change many
  // elements in a few ways map ids instead of values.
  std::uint32_t IdAt(std::size_t i) const { return ids_[i]; }
  const T& Value(std::uint32_t id) const { return values_[id]; }
  std::uint32_t Intern(const T& value) {
    if (value == values_[last_]) return last_;  // runs of one value are the rule
    // and text between marks goes back to the value before the last
    if (value == values_[before_last_]) {
      std::swap(last_, before_last_);
      return last_;
    }
    auto [it, fresh] = index_.try_emplace(value, static_cast<std::uint32_t>(values_.size()));
    if (fresh) values_.push_back(value);
    before_last_ = last_;
    last_ = it->second;
    return last_;
  }
  void SetId(std::size_t i, std::uint32_t id) { ids_[i] = id; }
  void Set(std::size_t i, const T& value) { ids_[i] = Intern(value); }

  // Empties the sequence and forgets every value but T{}.
  void clear() {
    ids_.clear();
    values_.assign(1, T{});
    index_.clear();
    index_.emplace(T{}, 0);
    last_ = before_last_ = 0;
  }
  void reserve(std::size_t n) { ids_.reserve(n); }
  void push_back(const T& value) { ids_.push_back(Intern(value)); }
  void append(std::size_t n, const T& value) { ids_.append(n, Intern(value)); }

  // Replaces the count elements at pos by those of values.
  void Replace(std::size_t pos, std::size_t count, std::span<const T> values) {
    std::vector<std::uint32_t> ids;
    ids.reserve(values.size());
    for (const T& v : values) ids.push_back(Intern(v));
    ids_.Replace(pos, count, std::span<const std::uint32_t>(ids));
  }
  // Replaces the count elements at pos by n copies of value.
  void Replace(std::size_t pos, std::size_t count, std::size_t n, const T& value) {
    ids_.Replace(pos, count, n, Intern(value));
  }

 private:
  GapBuffer<std::uint32_t> ids_;
  std::vector<T> values_;  // by id
  std::unordered_map<T, std::uint32_t, Hash> index_;
  std::uint32_t last_ = 0;         // the id interned last
  std::uint32_t before_last_ = 0;  // and the one before it
};

}  // namespace office::word
