/*
 * Checks MemoryRelief's schedule by calling CountAlternate once per alternate and asking
 * Due(fields) after each one. Relief is expected whenever fields times the alternates counted
 * since the last relief goes past 500.
 */
#include "packaging/memory_relief.h"

#include <gtest/gtest.h>

#include <vector>

namespace packaging {
namespace {

TEST(MemoryReliefTest, RelievesOnceFieldsTimesAlternatesExceedFiveHundred) {
  struct Case {
    long fields;
    int alternates;
    std::vector<int> reliefs;  // after these alternates
  };
  // {50, 30}: 50 × 10 is exactly 500, so nothing is due until the 11th alternate (550); the count
  // then restarts, and relief falls at 22. {10, 50} reaches only 500, so it never relieves.
  const Case cases[] = {
      {50, 30, {11, 22}}, {250, 7, {3, 6}}, {500, 4, {2, 4}}, {501, 1, {1}}, {10, 50, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    MemoryRelief relief;
    std::vector<int> reliefs;
    for (int a = 1; a <= c.alternates; ++a) {
      relief.CountAlternate();
      if (relief.Due(c.fields)) reliefs.push_back(a);
    }
    EXPECT_EQ(reliefs, c.reliefs);
  }
}

}  // namespace
}  // namespace packaging
