// The test suites of the plot widgets, by name.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace korven::plot::test {

using SuiteMaker = std::function<std::unique_ptr<QObject>()>;
std::vector<std::pair<const char*, SuiteMaker>>& Suites();

// Registers a suite at start-up.
struct RegisterSuite {
  RegisterSuite(const char* name, SuiteMaker make) { Suites().emplace_back(name, std::move(make)); }
};

}  // namespace korven::plot::test
