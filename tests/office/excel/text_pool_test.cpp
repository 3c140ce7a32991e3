#include "office/excel/calc/text_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace office::excel {
namespace {

TEST(TextPool, EveryKeptTextStaysAsItWasWhileMoreAreKept) {
  // Short texts fill blocks, a long one gets its own between them, and an empty one takes no room.
  TextPool pool;
  std::vector<std::pair<std::string, std::string_view>> kept;
  for (int i = 0; i < 20000; ++i) {
    std::string text = i % 5000 == 7   ? std::string(40000, static_cast<char>('a' + i % 26))
                       : i % 1000 == 3 ? std::string()
                                       : "A" + std::to_string(i) + "*2+B" + std::to_string(i);
    const std::string_view view = pool.Keep(text);
    kept.emplace_back(std::move(text), view);
  }
  for (const auto& [text, view] : kept) {
    ASSERT_EQ(view, text);
    if (!text.empty()) {
      EXPECT_NE(view.data(), text.data());
    }
  }
}

}  // namespace
}  // namespace office::excel
