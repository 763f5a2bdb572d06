# Thin wrapper over CMake: `make run` builds and starts LEXIMORA, `make test`
# builds everything and runs every test, also under the sanitizers, then
# each fuzz target for a short time.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
SANITIZE := build/sanitize
FUZZ_SECONDS ?= 60

.PHONY: run test deps build build-sanitize fuzz-short clean

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(RELEASE) -j $(JOBS)

build-sanitize: deps
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DLEXIMORA_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS)

run: build
	tools/run-leximora.sh $(RELEASE)/leximora

# The fuzz runs come first so that the test summaries close the output.
test: build build-sanitize
	$(MAKE) fuzz-short
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)
	ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS (clang, libFuzzer and the sanitizers).
fuzz-short: deps
	fuzz/run-fuzzers.sh $(FUZZ_SECONDS)

clean:
	rm -rf build
