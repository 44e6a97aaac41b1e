# The two commands a newcomer needs: `make run` and `make test`.
PRESET ?= debug
JOBS ?= $(shell nproc)
BUILD_DIR = build/$(PRESET)
TWINDLE = $(BUILD_DIR)/src/app/twindle
FORMAT_FILES = $(shell git ls-files '*.h' '*.cpp' 2>/dev/null)

.PHONY: deps configure build run test screenshots contact-sheet bench bench-smoke fuzz fuzz-run format format-check clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then cmake --preset $(PRESET) >/dev/null; fi

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The game alone, optimised and with debug information, in build/play: no tests, no benchmarks.
# Without a display it plays a short headless demo.
run:
	@$(MAKE) --no-print-directory configure PRESET=play
	@cmake --build --preset play -j $(JOBS) --target twindle
	@build/play/src/app/twindle $(ARGS)

test: build
	@bash scripts/run-tests.sh $(PRESET) $(JOBS)

# The reference pictures in docs/screenshots/, drawn headless (commit them when they change).
screenshots: build
	@bash scripts/screenshots.sh $(TWINDLE)

# Every figure whole and cut in docs/figures.png, and every area in docs/levels/, drawn headless
# (commit them when the content changes).
contact-sheet: build
	@bash scripts/contact-sheet.sh $(TWINDLE)

bench:
	@$(MAKE) --no-print-directory configure PRESET=release
	@cmake --build --preset release -j $(JOBS) --target benchmarks
	@bash scripts/run-benchmarks.sh build/release/bench $(BENCH_ARGS)

# One quick pass over every benchmark, to prove they run; the figures mean nothing, so it takes
# the debug build's benchmarks, which `make test` has already built, instead of a release build.
bench-smoke: build
	@TWINDLE_BENCH_SMOKE=1 bash scripts/run-benchmarks.sh $(BUILD_DIR)/bench --benchmark_min_time=0.01

# The libFuzzer build (clang-14): everything fuzz targets reach must build there too. Its preset
# leaves out -fsanitize=function: clang 14 cannot assemble a coroutine instrumented by both that
# check and the fuzzer's coverage.
fuzz:
	@$(MAKE) --no-print-directory build PRESET=fuzz

# Every fuzz target with the longest input it takes, in bytes. FUZZ_SECONDS is shared out among
# them; FUZZ_TARGETS="image:16384" runs one alone. Crash inputs land in build/fuzz/artifacts/.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= object_tree:4096 key_value_store:4096 image:16384 font:8192 save:8192
fuzz-run: fuzz
	@bash scripts/run-fuzzers.sh $(FUZZ_SECONDS) $(FUZZ_TARGETS)

format:
	@clang-format -i $(FORMAT_FILES)

format-check:
	@clang-format --dry-run --Werror $(FORMAT_FILES) && echo "format-check: clean"

clean:
	@rm -rf build
