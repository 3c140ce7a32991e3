// Independent pieces of work run at once, each on a thread of its own, as many at a time as the
// machine runs.
#pragma once

#include <cstddef>
#include <functional>

namespace platform {

// Runs work(0) .. work(count - 1), several at once, and returns when every one is done. The calls
// must not share anything that one of them changes. When calls throw, the others still run and
// the exception of the lowest index is rethrown afterwards.
void RunSideBySide(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace platform
