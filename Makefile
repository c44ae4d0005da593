# Korven: top-level commands over CMake.
#   make run   - build everything and analyse a bundled example project
#   make test  - build everything and run the whole test suite
#   make package - build the Debian package korven_<version>_<arch>.deb and list it
#   make windows - cross-build the engine and the runner for Windows into
#                  korven-<version>-windows-x64.zip
#   make test-windows - the engine's and the runner's tests built for Windows,
#                  run under Wine
BUILD   ?= build
EXAMPLE ?= examples/sand-clay-english.kvd
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build needs.
PACKAGES = cmake ninja-build g++ make ccache libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev qt6-base-dev xvfb locales qt6-svg-dev fonts-liberation2
# poppler-utils: the report tests read the PDF back (pdftotext, pdfinfo, pdffonts).
PACKAGES += poppler-utils
# ... and the package with its checks: dpkg-shlibdeps, lintian, the desktop
# entry and MIME checkers, groff for the manual pages.
PACKAGES += dpkg-dev lintian desktop-file-utils libxml2-utils shared-mime-info groff-base
# The Windows build (make windows, make test-windows): the mingw-w64 cross
# compiler, GoogleTest's sources to build with it, and Wine to run what it
# builds, installed without the recommended desktop packages (the programs
# are console programs), besides the build tools and the JSON headers.
WINDOWS_PACKAGES = cmake ninja-build make ccache nlohmann-json3-dev g++-mingw-w64-x86-64-posix googletest wine64
WINDOWS_BUILD ?= $(BUILD)-windows

.PHONY: all deps configure build run test test-sanitize package bench clean windows-deps windows-configure windows test-windows

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/cli/korven run --summary $(EXAMPLE)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
# intercept_tls_get_addr=0: LeakSanitizer does not follow the thread-local
# blocks that glibc allocates for libraries loaded later (Qt's JPEG plugin
# allocates one when a PDF compresses a fill pattern); with GCC 12's
# sanitizers and glibc 2.36 its record of them can go stale when glibc moves
# its table of them, and the leak check at exit then crashes on a stale
# record, depending only on the layout of the heap. Leaks are still found;
# memory reachable only from such a block would be reported, not hidden.
test-sanitize: deps
	@cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVEN_SANITIZE=ON -DKORVEN_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@cd $(BUILD)-sanitize && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=intercept_tls_get_addr=0 ctest --output-on-failure -j $(JOBS)

# The Debian package, built by CPack into $(BUILD)/ and listed.
package: build
	@cd $(BUILD) && cpack >/dev/null
	@for deb in $(BUILD)/korven_*.deb; do echo "$$deb:"; dpkg-deb -c "$$deb"; done

windows-deps:
	@missing=""; for p in $(WINDOWS_PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  SUDO=""; [ "$$(id -u)" -ne 0 ] && SUDO=sudo; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq --no-install-recommends $$missing; \
	fi

windows-configure: windows-deps
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/windows-x64-mingw.cmake -DKORVEN_BUILD_APP=OFF -DKORVEN_BUILD_BENCH=OFF >/dev/null

# korvencalc.dll, korven.exe, the examples and the documentation in one zip.
windows: windows-configure
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target korven-windows-zip
	@ls $(WINDOWS_BUILD)/korven-*-windows-x64.zip

# The tests run under Wine, which keeps its files in $(WINDOWS_BUILD)/wine.
test-windows: windows-configure
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)
	@cd $(WINDOWS_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/korven_bench
	@if [ -x $(BUILD)/bench/korven_report_bench ]; then $(BUILD)/bench/korven_report_bench; fi

clean:
	rm -rf $(BUILD)
