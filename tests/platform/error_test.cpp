#include "platform/error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>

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

TEST(CallOnFile, OnlyOfficeErrorsLeaveItNamingTheFile) {
  struct Case {
    const char* name;
    std::function<void()> call;
    long number;
    std::string description;
  };
  constexpr ForeignFailureNumbers kNumbers{err::kOutOfMemory, err::kFolderNotWritable};
  const Case cases[] = {
      {"out of memory", [] { throw std::bad_alloc(); }, err::kOutOfMemory,
       "There is not enough memory to save the file /x/grades.xls."},
      {"a file-system error",
       [] {
         throw std::filesystem::filesystem_error("cannot rename",
                                                 std::make_error_code(std::errc::io_error));
       },
       err::kFolderNotWritable, "Cannot save the file /x/grades.xls: filesystem error"},
      {"any other standard exception", [] { throw std::runtime_error("zip"); },
       err::kFolderNotWritable, "Cannot save the file /x/grades.xls: zip."},
      {"an office error, as it is",
       [] { throw Error(err::kPermissionDenied, "Permission denied"); }, err::kPermissionDenied,
       "Permission denied"},
  };
  for (const Case& c : cases) {
    try {
      CallOnFile("save the file /x/grades.xls", kNumbers, c.call);
      ADD_FAILURE() << c.name << ": nothing thrown";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), c.number) << c.name;
      EXPECT_TRUE(e.Description().starts_with(c.description)) << c.name << ": " << e.Description();
    }
  }
  EXPECT_EQ(CallOnFile("open", kNumbers, [] { return 7; }), 7);
  // The program's own signals (ending the program at once from a prompt) pass as they are.
  struct Signal {};
  EXPECT_THROW(CallOnFile("open", kNumbers, [] { throw Signal{}; }), Signal);
}

}  // namespace
}  // namespace office
