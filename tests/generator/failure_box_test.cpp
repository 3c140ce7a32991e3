// The failure box of a document request: a staged run's failure names the teacher's folder and
// says what was kept, never the hidden folder the run's files were made in.
#include "generator/failure_box.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace generator {
namespace {

TEST(FailureText, AStagedRunNamesTheTeachersFolderAndWhatWasKept) {
  const StagedRun run{"fx.doc", "/home/t/Exams/.corvane-run-0RD7DW", "/home/t/Exams"};
  const std::string text =
      FailureText(1004,
                  "The file /home/t/Exams/.corvane-run-0RD7DW/fx_Ver6.doc cannot be saved: No "
                  "space left on device. (/home/t/Exams/.corvane-run-0RD7DW)",
                  run);
  EXPECT_EQ(text,
            "error #: 1004\rError: The file /home/t/Exams/fx_Ver6.doc cannot be saved: No space "
            "left on device. (/home/t/Exams)\r\n\r\nfx.doc was not made. The files in "
            "/home/t/Exams were left as they were.");
  EXPECT_EQ(text.find(".corvane-run"), std::string::npos);
}

TEST(FailureText, WithoutAStagedRunOrOutOfMemoryTheTextIsAsBefore) {
  EXPECT_EQ(FailureText(53, "File not found"), "error #: 53\rError: File not found");
  const StagedRun run{"fx.doc", "/s", "/f"};
  EXPECT_EQ(FailureText(office::err::kOutOfMemory, "/s/x", run), OutOfMemoryText());
}

}  // namespace
}  // namespace generator
