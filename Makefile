# Pelmora's two front doors: `make play` and `make test`. Both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
WEB_BUILD  ?= build-web
WEB_PORT   ?= 8460
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=
# System libraries' own leaks that sanitized runs are told to ignore.
LSAN_SUPPRESSIONS = suppressions=$(CURDIR)/tests/reliability/lsan_suppressions.txt
# Sanitized builds: unoptimised, with line tables only (enough for the reports' file:line, and
# much quicker to compile and link than full debug information).
SANITIZED_BUILD = -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DPELMORA_BENCH=OFF

.PHONY: deps configure build play test update-references test-asan test-tsan fuzz package test-package web serve-web test-web bench-web clean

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

# The browser build: its own tools (scripts/install-deps --web), the libraries compiled once from
# Debian's source packages into $(WEB_BUILD)/deps, the desktop build's generated content, and the
# game linked to WebAssembly; the static site lands in $(WEB_BUILD)/site.
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: configure
	@scripts/install-deps --web
	cmake --build $(BUILD) -j $(JOBS) --target pelmora_resources
	$(WEB_ENV) JOBS=$(JOBS) scripts/build-web-deps $(WEB_BUILD)/deps
	[ -f $(WEB_BUILD)/game/build.ninja ] || $(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD)/game -G Ninja \
	  -DCMAKE_BUILD_TYPE=Release -DPELMORA_WEB_PREFIX=$(CURDIR)/$(WEB_BUILD)/deps/prefix \
	  -DPELMORA_WEB_RESOURCES=$(CURDIR)/$(BUILD)/resources -DPELMORA_WEB_SITE=$(CURDIR)/$(WEB_BUILD)/site
	$(WEB_ENV) cmake --build $(WEB_BUILD)/game -j $(JOBS)

serve-web: web
	python3 web/serve.py $(WEB_BUILD)/site $(WEB_PORT)

# The page in headless chromium: title, a stage cleared from its track, saves across a closed tab,
# a second tab, offline and a new build, touch at a phone's size, background, sound.
test-web: web
	cmake --build $(BUILD) -j $(JOBS) --target pelmora
	node tests/web/run.mjs --site $(WEB_BUILD)/site --page web/page --build $(WEB_BUILD)/game \
	  --resources $(BUILD)/resources --desktop $(BUILD)/pelmora

bench-web: web
	node bench/web/bench.mjs --site $(WEB_BUILD)/site

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
