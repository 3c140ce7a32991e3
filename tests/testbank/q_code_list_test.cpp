// The question codes of a request: kept in order of addition, duplicates allowed, found by
// position from 1.
#include "testbank/q_code_list.h"

#include <gtest/gtest.h>

#include "support/error_number.h"

namespace testbank {
namespace {

using corvane::testing::ErrorNumberOf;

std::vector<std::string> Codes(const QCodeList& list) {
  std::vector<std::string> codes;
  for (const QCode& code : list) codes.push_back(code.CodeName());
  return codes;
}

TEST(QCodeList, KeepsCodesInOrderWithDuplicatesAndRemovesByPosition) {
  QCodeList list;
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Add("AB12").CodeName(), "AB12");
  list.Add("CD03");
  list.Add("AB12");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(Codes(list), (std::vector<std::string>{"AB12", "CD03", "AB12"}));
  EXPECT_EQ(list(2).CodeName(), "CD03");

  list.Remove(2);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Item(2).CodeName(), "AB12");
  EXPECT_EQ(Codes(list), (std::vector<std::string>{"AB12", "AB12"}));
}

TEST(QCodeList, APositionOutsideTheListIsErrorNineAndChangesNothing) {
  QCodeList list;
  list.Add("AB12");
  for (long position : {0L, 2L, -1L}) {
    EXPECT_EQ(ErrorNumberOf([&] { list.Item(position); }), 9) << position;
    EXPECT_EQ(ErrorNumberOf([&] { list.Remove(position); }), 9) << position;
  }
  EXPECT_EQ(Codes(list), (std::vector<std::string>{"AB12"}));
  EXPECT_EQ(ErrorNumberOf([] { QCodeList().Item(1); }), 9);
}

}  // namespace
}  // namespace testbank
