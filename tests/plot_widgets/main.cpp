// Runs the plot window test suites; with an argument, only the suite of
// that name (as CTest runs them one by one).
#include <QApplication>
#include <QTest>
#include <cstring>

#include "suites.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
  int qtArgc = only ? 1 : argc;
  int failed = 0;
  for (const auto& [name, make] : korven::plot::test::Suites()) {
    if (only && std::strcmp(only, name) != 0) continue;
    auto suite = make();
    failed += QTest::qExec(suite.get(), qtArgc, argv);
  }
  return failed;
}
