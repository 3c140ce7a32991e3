/*
 * Counts refreshed alternates and reports when a memory relief is due.
 */
#include "packaging/memory_relief.h"

namespace packaging {

bool MemoryRelief::Due(long fields) {
  if (fields * alternates_since_ <= kThreshold) return false;
  alternates_since_ = 0;
  return true;
}

}  // namespace packaging
