// testbank::Collection: an ordered collection with positions from 1 and optional text keys, as
// the program's classes keep their objects. A position outside 1..Count or a key it does not hold
// raises error 9 (subscript out of range); keys compare without regard to case.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/case_folding.h"
#include "platform/error.h"

namespace testbank {

template <class T>
class Collection {
 public:
  using iterator = typename std::deque<T>::iterator;
  using const_iterator = typename std::deque<T>::const_iterator;

  // Appends the item, under the key when the key is not empty, and returns it. The reference
  // stays valid until an item is removed. Throws office::Error 457 when the key is in use.
  T& Add(T item, const std::string& key = {}) {
    if (!key.empty() && FindKey(key) != kNone) {
      throw office::Error(office::err::kKeyAlreadyUsed,
                          "This key is already associated with an element of this collection");
    }
    items_.push_back(std::move(item));
    keys_.push_back(key);
    return items_.back();
  }

  // The item at a position from 1. Throws office::Error 9 outside 1..Count.
  T& Item(long position) { return items_[Index(position)]; }
  const T& Item(long position) const { return items_[Index(position)]; }
  // The item added under the key. Throws office::Error 9 when no item has it.
  T& Item(const std::string& key) { return items_[Index(key)]; }
  const T& Item(const std::string& key) const { return items_[Index(key)]; }

  long Count() const { return static_cast<long>(items_.size()); }

  // Removes the item at a position from 1 (the later ones move up one) or under a key. Throws
  // office::Error 9 as Item does; the collection is then unchanged.
  void Remove(long position) { Erase(Index(position)); }
  void Remove(const std::string& key) { Erase(Index(key)); }

  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  [[noreturn]] static void OutOfRange() {
    throw office::Error(office::err::kSubscriptOutOfRange, "Subscript out of range");
  }
  std::size_t FindKey(const std::string& key) const {
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (!keys_[i].empty() && platform::EqualsNoCase(keys_[i], key)) return i;
    }
    return kNone;
  }
  std::size_t Index(long position) const {
    if (position < 1 || position > Count()) OutOfRange();
    return static_cast<std::size_t>(position - 1);
  }
  std::size_t Index(const std::string& key) const {
    const std::size_t index = key.empty() ? kNone : FindKey(key);
    if (index == kNone) OutOfRange();
    return index;
  }
  void Erase(std::size_t index) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  std::deque<T> items_;
  std::vector<std::string> keys_;  // beside items_; "" for an item without a key
};

}  // namespace testbank
