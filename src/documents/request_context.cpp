/*
 * Builds a request context that refers back to the program. The window and path members are taken
 * from it at construction. The Word, start and show entries are lambdas that capture the program
 * by reference, so they read its state each time they are called.
 */
#include "documents/request_context.h"

#include "shell/teacher_copies.h"

namespace documents {

generator::RequestContext RequestContextOf(shell::Program& program) {
  return generator::RequestContext{
      .host = program.host,
      .frmPercentage = program.frmPercentage,
      .frmBackground = program.frmBackground,
      .word_global = [&program] { return program.wdApp.get(); },
      .start_word = [&program] { return program.StartWord(); },
      .start_excel = [&program] { return program.StartExcel(); },
      .show_word =
          [&program](office::word::Application& word) {
            // The same ShowCopiesToTeacher call serves Word here and Excel below, chosen by the
            // type of application passed.
            shell::ShowCopiesToTeacher(program, word);
          },
      .show_excel =
          [&program](office::excel::Application& excel) {
            shell::ShowCopiesToTeacher(program, excel);
          },
      .sAppDataDir = program.sAppDataDir,
      .sTestBankWorkbook = program.sTestBankWorkbook,
      .bWebCTMode = program.bWebCTMode,
  };
}

}  // namespace documents
