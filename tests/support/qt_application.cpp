#include "support/qt_application.h"

#include <QApplication>

namespace corvane::testing {

void EnsureQApplication() {
  static int argc = 1;
  static char name[] = "corvane_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

}  // namespace corvane::testing
