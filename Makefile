# Thin wrapper over CMake: `make run` builds and starts LEXIMORA, `make test`
# builds everything and runs every test, also under the sanitizers, then
# each fuzz target for a short time; `make deb` builds the Debian package.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
SANITIZE := build/sanitize
PACKAGE := build/package
FUZZ_SECONDS ?= 60

.PHONY: run test check deps deps-test deps-deb build build-sanitize fuzz-short deb clean

deps:
	@tools/install-deps.sh run

deps-test:
	@tools/install-deps.sh test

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

# Only the program and the example lists it starts with. A first
# configuration leaves the tests out, so that their frameworks are not
# needed; a tree configured for the tests keeps them.
run: deps
	@if [ -f $(RELEASE)/CMakeCache.txt ]; then cmake -S . -B $(RELEASE); \
	else cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF; fi
	cmake --build $(RELEASE) -j $(JOBS) --target leximora leximora-examples
	tools/run-leximora.sh $(RELEASE)/leximora

# The fuzz runs come first so that the test summaries close the output.
test: build build-sanitize
	$(MAKE) check
	$(MAKE) fuzz-short
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)
	ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)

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

clean:
	rm -rf build
