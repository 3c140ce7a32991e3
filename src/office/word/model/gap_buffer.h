// GapBuffer: a sequence stored with a gap where it was last edited, so that an edit costs the
// distance from the edit before it rather than the length of everything after it. Edits that walk
// through a story in order (every field updated or unlinked in turn) thus cost one pass in all.
//
// Copies share their elements until one of them changes (or moves its gap): a document opened
// again from the model the application kept costs no copy of its text until it is edited.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace office::word {

template <class T>
class GapBuffer {
 public:
  GapBuffer() = default;
  GapBuffer(const GapBuffer&) = default;
  GapBuffer& operator=(const GapBuffer&) = default;
  // A buffer moved from is empty.
  GapBuffer(GapBuffer&& other) noexcept
      : data_(std::exchange(other.data_, Empty())),
        gap_start_(std::exchange(other.gap_start_, 0)),
        gap_size_(std::exchange(other.gap_size_, 0)) {}
  GapBuffer& operator=(GapBuffer&& other) noexcept {
    data_ = std::exchange(other.data_, Empty());
    gap_start_ = std::exchange(other.gap_start_, 0);
    gap_size_ = std::exchange(other.gap_size_, 0);
    return *this;
  }

  std::size_t size() const { return data_->size() - gap_size_; }
  bool empty() const { return size() == 0; }

  // The element at i. Requires i < size().
  const T& operator[](std::size_t i) const {
    assert(i < size() && "GapBuffer index out of range");
    return (*data_)[i < gap_start_ ? i : i + gap_size_];
  }
  T& operator[](std::size_t i) {
    assert(i < size() && "GapBuffer index out of range");
    return Own()[i < gap_start_ ? i : i + gap_size_];
  }
  const T& back() const { return (*this)[size() - 1]; }

  void clear() {
    Own().clear();
    gap_start_ = gap_size_ = 0;
  }
  // Makes room for n elements in all, so that appending up to them allocates nothing.
  void reserve(std::size_t n) {
    CloseGap();
    data_->reserve(n);
  }
  void push_back(const T& value) {
    std::vector<T>& data = Own();
    if (gap_size_ == 0) {  // no gap, as while a story is read: a plain append
      data.push_back(value);
      gap_start_ = data.size();
      return;
    }
    MoveGap(size());
    data[gap_start_] = value;
    --gap_size_;
    ++gap_start_;
  }

  // Appends the values, or n copies of value, at the end; the gap closes.
  void append(std::span<const T> values) {
    CloseGap();
    data_->insert(data_->end(), values.begin(), values.end());
    gap_start_ = data_->size();
  }
  void append(std::size_t n, const T& value) {
    CloseGap();
    data_->insert(data_->end(), n, value);
    gap_start_ = data_->size();
  }
  // Appends what write puts into room for n elements at the end and keeps the first of them that
  // it says it wrote (write(T*) returns how many, at most n); the gap closes.
  template <class Write>
  void append_with(std::size_t n, const Write& write) {
    CloseGap();
    std::vector<T>& data = *data_;
    const std::size_t old = data.size();
    data.resize(old + n);
    const std::size_t written = write(data.data() + old);
    assert(written <= n && "GapBuffer::append_with wrote past its room");
    data.resize(old + written);
    gap_start_ = data.size();
  }

  // Replaces the count elements at pos by those of values.
  void Replace(std::size_t pos, std::size_t count, std::span<const T> values) {
    Open(pos, count, values.size());
    std::copy(values.begin(), values.end(), data_->begin() + static_cast<std::ptrdiff_t>(pos));
  }
  // Replaces the count elements at pos by n copies of value.
  void Replace(std::size_t pos, std::size_t count, std::size_t n, const T& value) {
    Open(pos, count, n);
    std::fill_n(data_->begin() + static_cast<std::ptrdiff_t>(pos), n, value);
  }

  // The elements as one array: the gap moves to the end, which costs the length after it.
  std::span<const T> Contiguous() const {
    MoveGap(size());
    return {data_->data(), size()};
  }

 private:
  // Removes the count elements at pos and leaves room for n new ones there, the gap after them.
  void Open(std::size_t pos, std::size_t count, std::size_t n) {
    assert(pos + count <= size() && "GapBuffer edit out of range");
    Own();
    MoveGap(pos);
    gap_size_ += count;
    if (gap_size_ < n) Grow(n - gap_size_);
    gap_start_ += n;
    gap_size_ -= n;
  }
  // Moves the gap to the end and drops it.
  void CloseGap() {
    Own();
    MoveGap(size());
    data_->resize(size());
    gap_size_ = 0;
  }
  // Widens the gap by at least more, and by a share of the length, so that growing is amortised.
  void Grow(std::size_t more) {
    const std::size_t add = std::max(more, size() / 16 + 64);
    Own().insert(data_->begin() + static_cast<std::ptrdiff_t>(gap_start_ + gap_size_), add, T{});
    gap_size_ += add;
  }
  // Moves the gap to pos; a gap already there leaves shared elements shared.
  void MoveGap(std::size_t pos) const {
    if (pos == gap_start_) return;
    std::vector<T>& data = Own();
    if (pos < gap_start_) {
      std::move_backward(data.begin() + static_cast<std::ptrdiff_t>(pos),
                         data.begin() + static_cast<std::ptrdiff_t>(gap_start_),
                         data.begin() + static_cast<std::ptrdiff_t>(gap_start_ + gap_size_));
    } else {
      std::move(data.begin() + static_cast<std::ptrdiff_t>(gap_start_ + gap_size_),
                data.begin() + static_cast<std::ptrdiff_t>(pos + gap_size_),
                data.begin() + static_cast<std::ptrdiff_t>(gap_start_));
    }
    gap_start_ = pos;
  }
  // The elements, this buffer's alone: shared ones are copied first, with the room a gap grows by
  // (see Grow), so that the edit that made the copy need not move them all again.
  std::vector<T>& Own() const {
    if (data_.use_count() > 1) {
      auto own = std::make_shared<std::vector<T>>();
      own->reserve(data_->size() + data_->size() / 16 + 64);
      own->assign(data_->begin(), data_->end());
      data_ = std::move(own);
    }
    return *data_;
  }
  // What a buffer moved from holds: no elements, shared, so that a change copies it first.
  static std::shared_ptr<std::vector<T>> Empty() {
    static const std::shared_ptr<std::vector<T>> empty = std::make_shared<std::vector<T>>();
    return empty;
  }
  // Moving the gap leaves the sequence as it was, so reads may do it.
  mutable std::shared_ptr<std::vector<T>> data_ = std::make_shared<std::vector<T>>();
  mutable std::size_t gap_start_ = 0;
  std::size_t gap_size_ = 0;
};

}  // namespace office::word
