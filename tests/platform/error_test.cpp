#include "platform/error.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace office {
namespace {

TEST(ResumeNext, SwallowsOfficeErrorsRunsEveryStatementAndRemembersTheLast) {
  ResumeNext resume;
  std::vector<int> ran;
  resume([&] {
    ran.push_back(1);
    throw Error(err::kFileNotFound, "File not found");
  });
  resume([&] { ran.push_back(2); });
  resume([&] {
    ran.push_back(3);
    throw Error(err::kExcelFailure, "Excel failed");
  });
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(resume.LastErrorNumber(), err::kExcelFailure);
  EXPECT_EQ(resume.LastErrorDescription(), "Excel failed");
  resume.Clear();
  EXPECT_EQ(resume.LastErrorNumber(), 0);
}

TEST(ResumeNext, OtherExceptionsAreFaultsAndPropagate) {
  ResumeNext resume;
  EXPECT_THROW(resume([] { throw std::logic_error("bug"); }), std::logic_error);
}

}  // namespace
}  // namespace office
