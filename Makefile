# Korven: top-level commands over CMake.
#   make run   - build everything and analyse a bundled example project
#   make test  - build everything and run the whole test suite
#   make package - build the Debian package korven_<version>_<arch>.deb and list it
BUILD   ?= build
EXAMPLE ?= examples/sand-clay-english.kvd
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages the build needs.
PACKAGES = cmake ninja-build g++ make libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev qt6-base-dev xvfb locales qt6-svg-dev fonts-liberation2
# poppler-utils: the report tests read the PDF back (pdftotext, pdfinfo, pdffonts).
PACKAGES += poppler-utils
# ... and the package with its checks: dpkg-shlibdeps, lintian, the desktop
# entry and MIME checkers, groff for the manual pages.
PACKAGES += dpkg-dev lintian desktop-file-utils libxml2-utils shared-mime-info groff-base

.PHONY: all deps configure build run test test-sanitize package bench clean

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
test-sanitize: deps
	@cmake -S . -B $(BUILD)-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVEN_SANITIZE=ON -DKORVEN_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@cd $(BUILD)-sanitize && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package, built by CPack into $(BUILD)/ and listed.
package: build
	@cd $(BUILD) && cpack >/dev/null
	@for deb in $(BUILD)/korven_*.deb; do echo "$$deb:"; dpkg-deb -c "$$deb"; done

bench: build
	@$(BUILD)/bench/korven_bench
	@if [ -x $(BUILD)/bench/korven_report_bench ]; then $(BUILD)/bench/korven_report_bench; fi

clean:
	rm -rf $(BUILD)
