# make run   installs what is missing, builds, starts the analyzer
# make test  installs what is missing, builds with sanitizers, runs every test
#            (and each fuzz target briefly on its seeds)
# make fuzz  runs every fuzz target for FUZZ_SECONDS (default 600), all at once
# make soak  one long session of each program, memory sampled as it runs
# make format        every C++ file through .clang-format
# make format-check  lists the files that .clang-format would change (CI runs it)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 600
FUZZ_CHECK_SECONDS ?= 6
FUZZ_TARGETS = read_design list_read console_read import analyzer optimizer

.PHONY: all setup build run optimizer test bench clean fuzz fuzz-build fuzz-check soak format format-check

all: build

setup:
	@bash scripts/setup.sh

build: setup
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

# Only the program started is built, without the tests (nor GoogleTest).
run: setup
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAGI_TESTS=OFF >/dev/null
	cmake --build build -j $(JOBS) --target sorvatik
	./build/src/programs/sorvatik

optimizer: setup
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAGI_TESTS=OFF >/dev/null
	cmake --build build -j $(JOBS) --target zandril
	./build/src/programs/zandril

test: setup
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAGI_SANITIZE=ON -DYAGI_BENCH=OFF >/dev/null
	cmake --build build-test -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-check
	# CTest last, so that its summary closes the run: a line per test group,
	# the failures with their output, the whole output in a file.
	python3 scripts/test_summary.py build-test -j $(JOBS)

bench: setup
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DYAGI_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS)
	for b in build-bench/bench/bench_*; do $$b; done

fuzz-build: setup
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAGI_SANITIZE=ON -DYAGI_FUZZ=ON -DYAGI_BENCH=OFF >/dev/null
	cmake --build build-fuzz --target fuzzers -j $(JOBS)

fuzz: fuzz-build
	bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# From the seeds alone, a few seconds each: keeps the targets building and alive.
fuzz-check: fuzz-build
	bash fuzz/run.sh build-fuzz $(FUZZ_CHECK_SECONDS) --seeds-only $(FUZZ_TARGETS)

soak: setup
	cmake -S . -B build-soak -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAGI_BENCH=OFF >/dev/null
	cmake --build build-soak --target sorvatik zandril -j $(JOBS)
	bash bench/soak.sh build-soak

format: setup
	bash scripts/format.sh

format-check: setup
	bash scripts/format.sh --check

clean:
	rm -rf build build-test build-bench build-fuzz build-soak
