// TextPool: texts kept for the life of their owner in blocks that never move, so that views of
// them stay valid however many are added; nothing is given back before the pool goes.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace office::excel {

class TextPool {
 public:
  // A copy of `text` that lives as long as the pool.
  std::string_view Keep(std::string_view text);

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{64} << 10;

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;  // the free bytes of the block being filled
  std::size_t left_ = 0;
};

}  // namespace office::excel
