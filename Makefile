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
  build-tsan fuzz-short deb clean web web-serve web-test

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
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DLEXIMORA_WERROR=ON
	cmake --build $(RELEASE) -j $(JOBS)

build-sanitize: deps-test
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DLEXIMORA_SANITIZE=ON -DBUILD_TESTING=ON \
	  -DLEXIMORA_WERROR=ON
	cmake --build $(SANITIZE) -j $(JOBS)

# ThreadSanitizer, for the tests of the threads (the audio callback, the
# voice's worker, the window's events): only their test binary and the
# program they start are built. Its tests run with tests/tsan.supp, which the
# programs they start inherit.
build-tsan: deps-test
	cmake -S . -B $(TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEXIMORA_TSAN=ON -DBUILD_TESTING=ON \
	  -DLEXIMORA_WERROR=ON
	cmake --build $(TSAN) -j $(JOBS) --target leximora_sdl_tests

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

# The fuzz runs come first so that the test summaries close the output.
test: build build-sanitize build-tsan
	$(MAKE) check
	$(MAKE) fuzz-short
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)
	ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)
	TSAN_OPTIONS=suppressions=$(abspath tests/tsan.supp) \
	  ctest --test-dir $(TSAN) --output-on-failure -j $(JOBS)
	$(MAKE) web-test

# The source checks: formatting, clang-tidy, and the order of the folders.
check: build
	tools/check-format.sh
	tools/check-layers.py
	JOBS=$(JOBS) tools/check-tidy.sh $(RELEASE)

# Every fuzz target for FUZZ_SECONDS (clang, libFuzzer and the sanitizers).
fuzz-short: deps-test
	JOBS=$(JOBS) fuzz/run-fuzzers.sh $(FUZZ_SECONDS)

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
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=MinSizeRel \
	  -DLEXIMORA_WEB_OUT=$(abspath $(WEB_OUT)) -DLEXIMORA_NATIVE_BUILD=$(abspath $(RELEASE))
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

web-serve: web
	node tools/web-serve.mjs $(WEB_OUT) 8080

# The browser tests: the page in headless Chromium through playwright-core,
# one file after the other (the sound test measures timing).
web-test: web
	cd tests/web && npm ci --no-audit --no-fund --loglevel=error
	@for test in tests/web/*.test.mjs; do echo "node --test $$test"; node --test $$test || exit 1; done

clean:
	rm -rf build
