# Cross-building the engine, the runner and their tests for 64-bit Windows
# with Debian's mingw-w64 compiler (package g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/windows-x64-mingw.cmake
# `make windows` and `make test-windows` do this. The "posix" flavour of the
# compiler is the one whose C++ library has std::thread (the runner's -j).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVEN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVEN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVEN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVEN_MINGW_TRIPLE}-windres)

# Libraries and headers come from the cross environment only: the host's
# /usr/include must not leak into a Windows build.
set(CMAKE_FIND_ROOT_PATH /usr/${KORVEN_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and the threads library linked in: korvencalc.dll
# and korven.exe need no DLL beyond those every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
# Release programs optimised as the Linux build's (-O2; GCC 12's -O3 also
# warns falsely inside its own string functions), and without their symbol
# tables: a third of the size.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of Release builds")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "Flags of Release builds")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT "-s")

# Programs built here are run under Wine (Debian package wine64) by ctest and
# by the discovery of the tests: the top-level CMakeLists.txt sets that up.
