// The gap buffer under the story: any mix of edits, appends and reservations reads back as the same
// edits on a plain vector would.
#include "office/word/model/gap_buffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <vector>

namespace office::word {
namespace {

std::vector<int> Contents(const GapBuffer<int>& b) {
  std::vector<int> out;
  for (std::size_t i = 0; i < b.size(); ++i) out.push_back(b[i]);
  return out;
}

TEST(GapBufferTest, EditsAppendsAndReservationsKeepTheSequence) {
  std::mt19937 random(7);
  auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n)(random);
  };
  GapBuffer<int> buffer;
  std::vector<int> expected;
  int next = 0;
  for (int step = 0; step < 3000; ++step) {
    switch (below(5)) {
      case 0: {  // replace a span somewhere (the gap moves there)
        const std::size_t pos = below(expected.size());
        const std::size_t count = below(std::min<std::size_t>(3, expected.size() - pos));
        const std::vector<int> values(below(4), next++);
        buffer.Replace(pos, count, values);
        expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(pos),
                       expected.begin() + static_cast<std::ptrdiff_t>(pos + count));
        expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(pos), values.begin(),
                        values.end());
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
      case 3: {
        const std::size_t n = below(3);
        buffer.append(n, next);
        expected.insert(expected.end(), n, next++);
        break;
      }
      default:
        buffer.reserve(expected.size() + below(50));
        break;
    }
    ASSERT_EQ(buffer.size(), expected.size()) << "step " << step;
  }
  EXPECT_EQ(Contents(buffer), expected);
  const auto all = buffer.Contiguous();
  EXPECT_EQ(std::vector<int>(all.begin(), all.end()), expected);
}

}  // namespace
}  // namespace office::word
