// The memo of one calculation's element-by-element arrays.
#include "office/excel/calc/array_memo.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>

namespace office::excel {

namespace {

// At most this many elements are kept in one calculation's memo.
constexpr std::size_t kMaxKeptElements = std::size_t{1} << 20;

// Folds x into the seed. The shifted copies of the seed make the result depend on the order in
// which values are mixed in.
void Mix(std::size_t& seed, std::size_t x) {
  seed ^= x + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

// The same value: same type, a date as a date, numbers bit for bit, texts byte for byte.
bool SameValue(const Value& a, const Value& b) {
  // A date and a plain number of the same value are different keys, so an array of dates is never
  // taken for one of numbers.
  if (a.type() != b.type() || a.IsDate() != b.IsDate()) return false;
  switch (a.type()) {
    case Value::Type::kNumber:
      // Compared bit for bit, so 0.0 and -0.0 are different values, and a NaN matches a NaN with
      // the same bits.
      return std::bit_cast<std::uint64_t>(a.number()) == std::bit_cast<std::uint64_t>(b.number());
    case Value::Type::kText:
      return a.text() == b.text();
    case Value::Type::kBoolean:
      return a.boolean() == b.boolean();
    case Value::Type::kError:
      return a.error() == b.error();
    case Value::Type::kEmpty:
      return true;
  }
  return false;
}

std::size_t HashValue(const Value& v) {
  // The type and the date flag start the hash, keeping it in step with SameValue: values SameValue
  // tells apart begin from different seeds.
  std::size_t h = static_cast<std::size_t>(v.type()) * 2 + (v.IsDate() ? 1 : 0);
  switch (v.type()) {
    case Value::Type::kNumber:
      Mix(h, std::bit_cast<std::uint64_t>(v.number()));
      break;
    case Value::Type::kText:
      Mix(h, std::hash<std::string_view>{}(v.text()));
      break;
    case Value::Type::kBoolean:
      Mix(h, v.boolean() ? 1 : 0);
      break;
    case Value::Type::kError:
      Mix(h, static_cast<std::size_t>(v.error()));
      break;
    case Value::Type::kEmpty:
      break;
  }
  return h;
}

}  // namespace

std::optional<ArrayMemo::Part> ArrayMemo::PartOf(const Operand& operand) {
  // A single value is a part with array number 0, the number that marks "not an array".
  if (const Value* v = std::get_if<Value>(&operand)) return Part{0, *v};
  if (const ArrayValue* a = std::get_if<ArrayValue>(&operand)) return PartOf(*a);
  return std::nullopt;
}

std::optional<ArrayMemo::Part> ArrayMemo::PartOf(const ArrayValue& array) {
  // Memo number 0 means the memo never numbered this array, because numbers start at
  // first_number_, which is at least 1.
  if (array.memo.Get() == 0) return std::nullopt;
  return Part{array.memo.Get(), Value()};
}

std::size_t ArrayMemo::KeyHash::operator()(const Key& key) const {
  std::size_t h = static_cast<std::size_t>(key.kind);
  Mix(h, static_cast<std::size_t>(key.op));
  Mix(h, std::hash<const void*>{}(key.function));
  if (key.kind == Key::Kind::kArea) {
    Mix(h, key.area.sheet);
    Mix(h, static_cast<std::size_t>(key.area.row0));
    Mix(h, static_cast<std::size_t>(key.area.col0));
    Mix(h, static_cast<std::size_t>(key.area.row1));
    Mix(h, static_cast<std::size_t>(key.area.col1));
  }
  for (std::size_t i = 0; i < key.part_count; ++i) {
    const Part& p = key.parts[i];
    // A known array is hashed by its number alone and a single value by its content, matching how
    // KeyEqual compares parts.
    Mix(h, p.array != 0 ? p.array : HashValue(p.value));
  }
  return h;
}

bool ArrayMemo::KeyEqual::operator()(const Key& a, const Key& b) const {
  if (a.kind != b.kind || a.op != b.op || a.function != b.function || a.part_count != b.part_count)
    return false;
  // The area is compared only for area keys; for the other kinds it stays at its default.
  if (a.kind == Key::Kind::kArea && !(a.area == b.area)) return false;
  for (std::size_t i = 0; i < a.part_count; ++i) {
    const Part& x = a.parts[i];
    const Part& y = b.parts[i];
    if (x.array != y.array) return false;
    if (x.array == 0 && !SameValue(x.value, y.value)) return false;
  }
  return true;
}

ArrayMemo::Found ArrayMemo::Find(const Key& key) {
  // A new key gets the next number, first_number_ plus its place in entries_. For example, with
  // first_number_ 1 and two entries already held, it becomes 3.
  auto [it, added] = numbers_.try_emplace(key, 0);
  if (added) {
    entries_.emplace_back();
    it->second = first_number_ + static_cast<std::uint32_t>(entries_.size()) - 1;
    // Only area keys depend on the book, so only they note their area for Changed to test.
    if (key.kind == Key::Kind::kArea) Read(key.area);
  }
  // entries_ is a deque, so adding entries never moves the ones held, and the array pointer in
  // Found stays valid until Changed clears everything.
  Entry& entry = entries_[it->second - first_number_];
  ++entry.met;
  return Found{it->second, entry.array ? &*entry.array : nullptr};
}

void ArrayMemo::Keep(std::uint32_t number, const ArrayValue& array) {
  // A number given before the last forgetting points at no entry now, so its array is not kept.
  if (number < first_number_) return;
  Entry& entry = entries_[number - first_number_];
  // An array is kept only when its key was met at least twice, at most once per entry, and while
  // the total stays within kMaxKeptElements.
  if (entry.met < 2 || entry.array || kept_elements_ + array.values.size() > kMaxKeptElements)
    return;
  kept_elements_ += array.values.size();
  entry.array = array;
  // The kept copy carries its own number, so arrays taken from it are known parts in later keys.
  entry.array->memo = MemoNumber(number);
}

void ArrayMemo::Read(const Area& area) {
  // Each sheet has one box, widened to cover every area read. An area on rows 0-9 and one on rows
  // 20-29 give rows 0-29, so a change on row 15 also forgets everything.
  for (Area& box : read_) {
    if (box.sheet != area.sheet) continue;
    box = Area{box.sheet, std::min(box.row0, area.row0), std::min(box.col0, area.col0),
               std::max(box.row1, area.row1), std::max(box.col1, area.col1)};
    return;
  }
  read_.push_back(area);
}

void ArrayMemo::Changed(SheetId sheet, CellAddress at) {
  const bool read = std::any_of(read_.begin(), read_.end(), [&](const Area& box) {
    return box.sheet == sheet && box.Contains(at.row, at.col);
  });
  if (!read) return;
  // first_number_ moves past every number given so far. For example, from 1 with 5 entries it
  // becomes 6, so arrays still carrying 1-5 never match a new entry.
  first_number_ += static_cast<std::uint32_t>(entries_.size());
  entries_.clear();
  numbers_.clear();
  read_.clear();
  kept_elements_ = 0;
}

}  // namespace office::excel
