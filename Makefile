# Entry points for people: `make run` and `make test`.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

SOURCES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null || find browser tools tests bench -name '*.cpp' -o -name '*.h')

.PHONY: deps all build run test test-fast sanitize format format-check clean bench fuzz install

all: build

build:
	@scripts/install-deps build
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/sample && ../bbsdir

# Every test: formatting, the normal build, and the sanitizer build.
test: deps
	@$(MAKE) --no-print-directory format-check test-fast sanitize

deps:
	@scripts/install-deps test

test-fast: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize:
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBBSDIR_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

format:
	clang-format -i $(SOURCES)

format-check:
	@clang-format --dry-run --Werror $(SOURCES) && echo "formatting: clean"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Benchmarks against peer programs, in their own build folder; prints one table.
BENCH_BUILD ?= build-bench
bench:
	@bench/setup
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBBSDIR_BENCH=ON -DBBSDIR_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target bbsdir-bench >$(BENCH_BUILD)/build.log 2>&1 \
	  || { cat $(BENCH_BUILD)/build.log; exit 1; }
	@$(BENCH_BUILD)/bbsdir-bench

# Fuzzing: libFuzzer binaries with ASan and UBSan, built by clang, each run
# for FUZZ_SECONDS (FUZZ_TARGETS picks some). The corpora also replay as
# ordinary tests in every build.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

fuzz:
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBBSDIR_SANITIZE=ON -DBBSDIR_LIBFUZZER=ON -DBBSDIR_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Installs the browser, the data toolkit, their man pages and the built
# sample under PREFIX.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)
