// Exported entry point of the korvencalc shared library.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define KORVEN_EXPORT __declspec(dllexport)
#else
#define KORVEN_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
// Runs one analysis described by names.dat in the current folder.
// requestCode must be 17; any other value returns 1 and touches no file.
KORVEN_EXPORT std::int32_t ISHAFT(std::int32_t requestCode);
KORVEN_EXPORT std::int32_t _ISHAFT(std::int32_t requestCode);
}
