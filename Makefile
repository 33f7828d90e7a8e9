# Pelmora's two front doors: `make play` and `make test`. Both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# System libraries' own leaks that sanitized runs are told to ignore.
LSAN_SUPPRESSIONS = suppressions=$(CURDIR)/tests/reliability/lsan_suppressions.txt
# Sanitized builds: unoptimised, with line tables only (enough for the reports' file:line, and
# much quicker to compile and link than full debug information).
SANITIZED_BUILD = -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DPELMORA_BENCH=OFF

.PHONY: deps configure build play test update-references test-asan test-tsan fuzz package test-package clean

deps:
	@scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/pelmora $(ARGS)

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 600

# Writes the screens' reference pictures (tests/fixtures/screens/) afresh from the screenshot
# tests, for when a screen is meant to change: look at them, then commit them.
update-references: build
	PELMORA_UPDATE_REFERENCES=1 ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure -R Screenshot

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja $(SANITIZED_BUILD) -DPELMORA_SANITIZE=ON $(CMAKE_ARGS)
	LSAN_OPTIONS=$(LSAN_SUPPRESSIONS) cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 LSAN_OPTIONS=$(LSAN_SUPPRESSIONS) \
	  ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure --timeout 900

# The save thread's tests under ThreadSanitizer, built from the save code over the engine library
# (tools/save_crash/CMakeLists.txt), not the whole game.
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja $(SANITIZED_BUILD) -DPELMORA_TSAN=ON $(CMAKE_ARGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target save_tests_tsan
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" $(TSAN_BUILD)/tools/save_crash/save_tests_tsan

# The libFuzzer programs (clang, address and undefined-behaviour sanitizers), each run for
# FUZZ_SECONDS on corpora seeded from our content; FUZZ_WORKERS > 1 runs each in parallel workers.
fuzz: deps
	@command -v clang++ >/dev/null && [ -n "$$(ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null)" ] || \
	  { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang libclang-rt-dev >/dev/null; }
	[ -f $(FUZZ_BUILD)/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_FUZZ=ON -DPELMORA_BENCH=OFF $(CMAKE_ARGS)
	LSAN_OPTIONS=$(LSAN_SUPPRESSIONS) cmake --build $(FUZZ_BUILD) -j $(JOBS) --target pelmora_fuzzers
	fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_WORKERS)

# The Debian package of the desktop game ($(BUILD)/pelmora_VERSION_ARCH.deb), and its check: unpacked
# into a fresh root, validated, run, and given to lintian (scripts/check-package).
package: build
	@scripts/install-deps package
	rm -f $(BUILD)/pelmora_*.deb
	cmake --build $(BUILD) --target package

test-package: package
	@scripts/install-deps package-check
	scripts/check-package $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
