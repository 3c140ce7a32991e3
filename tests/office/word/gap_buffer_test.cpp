// The gap buffers under the story: any mix of edits, appends and reservations reads back as the
// same edits on a plain vector would.
#include "office/word/model/gap_buffer.h"
#include "office/word/model/interned_gap_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <random>
#include <vector>

namespace office::word {
namespace {

// What a buffer's Replace does, done to the plain vector the test checks it against.
template <typename T>
void ReplaceIn(std::vector<T>& v, std::size_t pos, std::size_t count,
               const std::vector<T>& values) {
  // The iterator returned by erase marks where the removed span was, and the values are inserted
  // there. For example, {0,1,2,3} with pos 1, count 2 and values {9} becomes {0,9,3}.
  const auto at = v.begin() + static_cast<std::ptrdiff_t>(pos);
  v.insert(v.erase(at, at + static_cast<std::ptrdiff_t>(count)), values.begin(), values.end());
}

// Reading element by element through operator[] goes through the buffer's indexing, wherever its
// gap is.
std::vector<int> Contents(const GapBuffer<int>& b) {
  std::vector<int> out;
  for (std::size_t i = 0; i < b.size(); ++i) out.push_back(b[i]);
  return out;
}

TEST(GapBufferTest, EditsAppendsAndReservationsKeepTheSequence) {
  // The fixed seed repeats the same operations on every run, so a reported step number always
  // names the same step.
  std::mt19937 random(7);
  // The distribution includes both bounds and returns 0 to n. below(6) therefore gives seven
  // outcomes, and the default branch takes two of them.
  auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n)(random);
  };
  GapBuffer<int> buffer;
  std::vector<int> expected;
  int next = 0;
  for (int step = 0; step < 3000; ++step) {
    switch (below(6)) {
      case 0: {  // replace a span somewhere (the gap moves there)
        const std::size_t pos = below(expected.size());
        // pos may equal the size, and count is at most 3 and at most the number of elements after
        // pos. At the end count is 0, and Replace becomes an insert.
        const std::size_t count = below(std::min<std::size_t>(3, expected.size() - pos));
        // Between zero and four copies of a single new value are inserted. Zero copies make the
        // step a pure erase.
        const std::vector<int> values(below(4), next++);
        buffer.Replace(pos, count, values);
        ReplaceIn(expected, pos, count, values);
        break;
      }
      case 1:
        buffer.push_back(next);
        expected.push_back(next++);
        break;
      case 2: {
        const std::vector<int> values{next, next + 1, next + 2};
        next += 3;
        buffer.append(values);
        expected.insert(expected.end(), values.begin(), values.end());
        break;
      }
      // n may be zero, which appends nothing but still uses up a value of next.
      case 3: {
        const std::size_t n = below(3);
        buffer.append(n, next);
        expected.insert(expected.end(), n, next++);
        break;
      }
      // append_with offers room for four and keeps only as many as the callback returns. The
      // expected vector grows by exactly that count, from 0 to 4.
      case 4: {  // room for up to four, of which some are written
        const std::size_t written = below(4);
        buffer.append_with(4, [&](int* out) {
          for (std::size_t i = 0; i < written; ++i) out[i] = next + static_cast<int>(i);
          return written;
        });
        for (std::size_t i = 0; i < written; ++i) expected.push_back(next++);
        break;
      }
      default:
        // The reserved capacity may be more than the size plus fifty. Contents must not change,
        // and the size check below confirms that.
        buffer.reserve(expected.size() + below(50));
        break;
    }
    // Checking after every step stops at the first one where the buffer and the vector differ, and
    // reports that step.
    ASSERT_EQ(buffer.size(), expected.size()) << "step " << step;
  }
  EXPECT_EQ(Contents(buffer), expected);
  // Contiguous gives all elements as one span in order, wherever the last edit left the gap.
  const auto all = buffer.Contiguous();
  EXPECT_EQ(std::vector<int>(all.begin(), all.end()), expected);
}

// Copies share their elements until one changes: whichever of a buffer and its copy is edited,
// read whole or moved from afterwards, the other reads back as it was.
TEST(GapBufferTest, ACopyAndItsSourceGoTheirOwnWays) {
  // Appending and then replacing at 2 leaves the gap in the middle before any copy is taken.
  GapBuffer<int> buffer;
  buffer.append(std::vector<int>{0, 1, 2, 3, 4, 5});
  buffer.Replace(2, 1, std::vector<int>{9});  // a gap in the middle
  const std::vector<int> before{0, 1, 9, 3, 4, 5};
  // Each edit reaches the storage differently: a mid-buffer Replace, appends at the end, a write
  // through operator[], Contiguous, a move and clear.
  const std::vector<std::function<void(GapBuffer<int>&)>> edits = {
      [](GapBuffer<int>& b) {
        b.Replace(4, 1, std::vector<int>{7, 7});
      },
      [](GapBuffer<int>& b) { b.push_back(8); },
      [](GapBuffer<int>& b) { b.append(2, 6); },
      [](GapBuffer<int>& b) { b[0] = 5; },
      [](GapBuffer<int>& b) { b.Contiguous(); },
      [](GapBuffer<int>& b) { GapBuffer<int> taken = std::move(b); },
      [](GapBuffer<int>& b) { b.clear(); },
  };
  for (std::size_t k = 0; k < edits.size(); ++k) {
    for (const bool edit_the_copy : {true, false}) {
      // Both copies are taken afresh from buffer on each pass, so every edit starts from a shared
      // pair holding the same six values.
      GapBuffer<int> source = buffer;
      GapBuffer<int> copy = source;
      edits[k](edit_the_copy ? copy : source);
      EXPECT_EQ(Contents(edit_the_copy ? source : copy), before)
          << "edit " << k << (edit_the_copy ? " of the copy" : " of the source");
    }
  }
  // A buffer moved from is empty and takes edits.
  GapBuffer<int> source = buffer;
  GapBuffer<int> taken = std::move(source);
  // The moved-from buffer starts empty, so push_back gives {1}, and Replace(0, 0, {2}) inserts at
  // the front to give {2, 1}.
  source.push_back(1);
  source.Replace(0, 0, std::vector<int>{2});
  EXPECT_EQ(Contents(source), (std::vector<int>{2, 1}));
  EXPECT_EQ(Contents(taken), before);
}

struct Pair {
  int a = 0;
  int b = 0;
  bool operator==(const Pair&) const = default;
};
struct PairHash {
  // With a in 0 to 2 and b in 0 to 1, a*31+b differs for each of the six pairs.
  std::size_t operator()(const Pair& p) const { return std::hash<int>()(p.a * 31 + p.b); }
};

// The interned buffer reads back as the plain sequence would, whatever the edits, and equal values
// share one id.
TEST(InternedGapBufferTest, EditsKeepTheSequenceAndEqualValuesShareAnId) {
  std::mt19937 random(11);
  auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n)(random);
  };
  // Only six distinct values can occur, so equal values recur often and id sharing gets exercised.
  auto value = [&] { return Pair{static_cast<int>(below(3)), static_cast<int>(below(2))}; };
  InternedGapBuffer<Pair, PairHash> buffer;
  std::vector<Pair> expected;
  for (int step = 0; step < 3000; ++step) {
    switch (below(6)) {
      case 0: {
        const std::size_t pos = below(expected.size());
        const std::size_t count = below(std::min<std::size_t>(3, expected.size() - pos));
        std::vector<Pair> values(below(4));
        for (Pair& v : values) v = value();
        buffer.Replace(pos, count, values);
        ReplaceIn(expected, pos, count, values);
        break;
      }
      // This Replace overload removes count elements at pos and inserts n copies of one value. The
      // vector does the same with an erase followed by an insert.
      case 1: {
        const std::size_t pos = below(expected.size());
        const std::size_t count = below(std::min<std::size_t>(3, expected.size() - pos));
        const std::size_t n = below(3);
        const Pair v = value();
        buffer.Replace(pos, count, n, v);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(pos),
                       expected.begin() + static_cast<std::ptrdiff_t>(pos + count));
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(pos), n, v);
        break;
      }
      case 2: {
        const Pair v = value();
        buffer.push_back(v);
        expected.push_back(v);
        break;
      }
      case 3: {
        const std::size_t n = below(3);
        const Pair v = value();
        buffer.append(n, v);
        expected.insert(expected.end(), n, v);
        break;
      }
      case 4:
        if (!expected.empty()) {
          // below(size-1) gives 0 to size-1, so i is always a valid index.
          const std::size_t i = below(expected.size() - 1);
          expected[i] = value();
          buffer.Set(i, expected[i]);
        }
        break;
      default:
        // The id at j is copied to i, and i may equal j. The vector copies the value, since
        // sharing an id must mean sharing that value.
        if (!expected.empty()) {  // an element takes another's id
          const std::size_t i = below(expected.size() - 1), j = below(expected.size() - 1);
          buffer.SetId(i, buffer.IdAt(j));
          expected[i] = expected[j];
        }
        break;
    }
    ASSERT_EQ(buffer.size(), expected.size()) << "step " << step;
  }
  // The loop compares against expected[0], so the sequence must not be empty.
  ASSERT_FALSE(expected.empty());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(buffer[i], expected[i]) << "at " << i;
    EXPECT_EQ(buffer.Value(buffer.IdAt(i)), expected[i]);
    // Two ids are equal exactly when their values are, which holds for every element against the
    // first.
    EXPECT_EQ(buffer.IdAt(i) == buffer.IdAt(0), expected[i] == expected[0]) << "at " << i;
  }
  EXPECT_EQ(buffer.back(), expected.back());
  buffer.clear();
  EXPECT_TRUE(buffer.empty());
  buffer.push_back(Pair{});
  // After clear, the first value pushed gets id 0.
  EXPECT_EQ(buffer.IdAt(0), 0u);
}

}  // namespace
}  // namespace office::word
