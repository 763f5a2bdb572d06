# Thin wrapper over CMake: `make run` builds and starts LEXIMORA, `make test`
# builds everything and runs every test, also under the sanitizers, then
# each fuzz target for a short time; `make deb` builds the Debian package.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
SANITIZE := build/sanitize
TSAN := build/tsan
PACKAGE := build/package
FUZZ_SECONDS ?= 60
WEB_BUILD := build/web-build
WEB_OUT := build/web
# Debian's emscripten finds its optimizer's parser (acorn) only there.
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: run build-run install test check deps deps-test deps-web deps-deb build build-sanitize \
  build-tsan fuzz-short deb clean web web-serve web-test $(TEST_TREES) $(TEST_RUNS) $(TEST_LAST)

deps:
	@tools/install-deps.sh run

deps-test:
	@tools/install-deps.sh test

deps-web:
	@tools/install-deps.sh web

deps-deb:
	@tools/install-deps.sh deb

# The test builds turn every compiler warning into an error.
build: deps-test
	@$(MAKE) --no-print-directory tree-release

build-sanitize: deps-test
	@$(MAKE) --no-print-directory tree-sanitize

build-tsan: deps-test
	@$(MAKE) --no-print-directory tree-tsan

# Only what is installed: the program, the list tool, the example lists it
# starts with, the icons and the manual pages, so that `cmake --install
# build/release` works after it. A first configuration leaves the tests out,
# so that their frameworks are not needed; a tree configured for the tests
# keeps them.
run: deps
	$(MAKE) build-run
	tools/run-leximora.sh $(RELEASE)/leximora

build-run:
	@if [ -f $(RELEASE)/CMakeCache.txt ]; then cmake -S . -B $(RELEASE); \
	else cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF; fi
	cmake --build $(RELEASE) -j $(JOBS) --target leximora-install-files

# Builds what is installed and installs it: into /usr/local, or under
# PREFIX (make install PREFIX=~/.local).
install: deps
	$(MAKE) build-run
	cmake --install $(RELEASE) $(if $(PREFIX),--prefix $(PREFIX))

# make test: every tree is configured and built once, one after the other
# (each build uses every core); then the checks that need nothing of each
# other run side by side, TEST_LANES at a time, each one's output held back
# until it ends so that it reads in one piece, and all of them run even when
# one fails; then the browser tests, alone, because the sound test measures
# timing. Each step ends with "== STEP: N s". To add a build, add its
# tree-NAME target to TEST_TREES; to add a check that needs only the trees,
# its run-NAME target to TEST_RUNS; one that must run alone, to TEST_LAST.
# The test trees' ctest runs share one lane (CTEST_TREES, in turn): their
# sound tests record a real sound server, and two such runs at once on a
# small machine starve each other's audio.
TEST_TREES := tree-release tree-web tree-sanitize tree-tsan tree-fuzz
TEST_RUNS := run-sources run-ctest run-fuzz
TEST_LAST := run-web
CTEST_TREES := $(RELEASE) $(SANITIZE) $(TSAN)
TEST_LANES ?= $(words $(TEST_RUNS))
# $(call timed,COMMANDS): runs them in one shell and says how long they took.
# Without make's own settings: a make that a test starts (the package test's
# CPack) would otherwise take the parallel run's job-server descriptors for
# its own, and they are the test's pipes by then.
timed = start=$$(date +%s); ( set -e; unset MAKEFLAGS MFLAGS MAKELEVEL; $(1) ); status=$$?; \
  echo "== $@: $$(( $$(date +%s) - start )) s$$( [ $$status = 0 ] || echo ", FAILED")"; exit $$status

test: deps-test deps-web
	@start=$$(date +%s); \
	for step in $(TEST_TREES); do $(MAKE) --no-print-directory $$step || exit 1; done; \
	$(MAKE) --no-print-directory -k -O -j $(TEST_LANES) $(TEST_RUNS) || exit 1; \
	for step in $(TEST_LAST); do $(MAKE) --no-print-directory $$step || exit 1; done; \
	echo "== make test: $$(( $$(date +%s) - start )) s"

tree-release:
	@$(call timed,cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
	  -DLEXIMORA_WERROR=ON; cmake --build $(RELEASE) -j $(JOBS))

tree-sanitize:
	@$(call timed,cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DLEXIMORA_SANITIZE=ON \
	  -DBUILD_TESTING=ON -DLEXIMORA_WERROR=ON; cmake --build $(SANITIZE) -j $(JOBS))

# ThreadSanitizer, for the tests of the threads (the audio callback, the
# voice's worker, the window's events): only their test binary and the
# program they start are built.
tree-tsan:
	@$(call timed,cmake -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXIMORA_TSAN=ON \
	  -DBUILD_TESTING=ON -DLEXIMORA_WERROR=ON; cmake --build $(TSAN) -j $(JOBS) --target leximora_sdl_tests)

# The browser edition; it takes the example lists and icons from tree-release.
tree-web:
	@$(call timed,$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DLEXIMORA_WEB_OUT=$(abspath $(WEB_OUT)) -DLEXIMORA_NATIVE_BUILD=$(abspath $(RELEASE)); \
	  $(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS))

tree-fuzz:
	@$(call timed,JOBS=$(JOBS) fuzz/run-fuzzers.sh --build-only)

# The source checks: formatting, clang-tidy, and the order of the folders.
run-sources:
	@$(call timed,tools/check-format.sh; tools/check-layers.py; JOBS=$(JOBS) tools/check-tidy.sh $(RELEASE))

# Every tree's tests, one tree after the other; all of them even when one
# fails. The ThreadSanitizer tree's tests, and the programs they start, read
# tests/tsan.supp (the other trees ignore the setting).
run-ctest:
	@$(call timed,status=0; for tree in $(CTEST_TREES); do echo "ctest --test-dir $$tree"; \
	  TSAN_OPTIONS=suppressions=$(abspath tests/tsan.supp) \
	  ctest --test-dir $$tree --output-on-failure -j $(JOBS) || status=1; done; exit $$status)

# Every fuzz target for FUZZ_SECONDS (clang, libFuzzer and the sanitizers).
run-fuzz:
	@$(call timed,JOBS=$(JOBS) fuzz/run-fuzzers.sh $(FUZZ_SECONDS))

# The browser tests: the page in headless Chromium through playwright-core,
# one file after the other (the sound test measures timing).
run-web:
	@$(call timed,cd tests/web && npm ci --no-audit --no-fund --loglevel=error; \
	  for test in *.test.mjs; do echo "node --test tests/web/$$test"; node --test $$test; done)

check: build
	@$(MAKE) --no-print-directory run-sources

fuzz-short: deps-test
	@$(MAKE) --no-print-directory run-fuzz

# The Debian package, built with Debian's hardening flags and without the
# tests: build/package/leximora_VERSION_ARCH.deb.
deb: deps-deb
	CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	cmake -S . -B $(PACKAGE) -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF
	cmake --build $(PACKAGE) -j $(JOBS)
	cd $(PACKAGE) && cpack -G DEB
	@ls $(PACKAGE)/*.deb

# The browser edition as a static folder, build/web/ (it takes the example
# lists and the icon from the desktop build's tools).
web: deps-web build
	@$(MAKE) --no-print-directory tree-web

web-serve: web
	node tools/web-serve.mjs $(WEB_OUT) 8080

web-test: web
	@$(MAKE) --no-print-directory run-web

clean:
	rm -rf build
