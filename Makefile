# make run   installs what is missing, builds, starts the analyzer
# make test  installs what is missing, builds with sanitizers, runs every test
#            (each fuzz target on its seeds among them); CI runs this
# make fuzz  runs every fuzz target for FUZZ_SECONDS (default 600), all at once
# make fuzz-check  each libFuzzer target for FUZZ_CHECK_SECONDS from its seeds
# make install  builds both programs and installs them, their man pages and
#               the example designs under PREFIX (default /usr/local);
#               make install PREFIX=~/.local needs no root
# make soak  one long session of each program, memory sampled as it runs
# make reference  the second method's impedances (openEMS FDTD, minutes; not
#                 run by CI) into tests/fixtures/reference, openems installed
# make format        every C++ file through .clang-format
# make format-check  lists the files that .clang-format would change (CI runs it)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 600
FUZZ_CHECK_SECONDS ?= 6
PREFIX ?= /usr/local
BUILD_DIR ?= build
FUZZ_TARGETS = read_design list_read console_read import analyzer optimizer

.PHONY: all setup build run optimizer install test bench clean fuzz fuzz-build fuzz-check soak format format-check reference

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

# The install rules are the top CMakeLists.txt's (cmake --install): the
# programs to PREFIX/bin, the HTTP module of `sorvatik serve` to
# PREFIX/lib/yagi_tools, the man pages to PREFIX/share/man/man1, the examples to
# PREFIX/share/doc/yagi_tools/examples. A BUILD_DIR that exists is taken as it
# is configured (the tests' own, say) and only the programs are brought up to
# date in it; a new one is configured like `make run`'s, without the tests.
install: setup
	@[ -f $(BUILD_DIR)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAGI_TESTS=OFF >/dev/null
	cmake --build $(BUILD_DIR) -j $(JOBS) --target sorvatik zandril
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The sanitizers' build: Ninja, whose compiles of a library's users need not
# wait for the library's link; -g1 (line tables, all that the sanitizers'
# reports name) instead of -g; benchmarks off. The fuzz targets run on their
# seeds among the tests, through a driver of their own (fuzz/seed_driver.cpp):
# no second build of the libraries with clang.
SANITIZE_FLAGS = -O2 -g1 -DNDEBUG
test: setup
	@if [ -f build-test/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$$' build-test/CMakeCache.txt; then \
	  echo "build-test was made by another generator: starting it again"; rm -rf build-test; fi
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$(SANITIZE_FLAGS)" -DYAGI_SANITIZE=ON -DYAGI_BENCH=OFF >/dev/null
	cmake --build build-test -j $(JOBS)
	# The summary closes the run: a line per test group, the failures with
	# their output, the whole output in a file.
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

# The FDTD reference (reference/README.md): Debian's openems and its Python
# interface, which only /usr/bin/python3 imports. The runs are kept in
# reference/work and not repeated; REFERENCE_JOBS simulations at once.
REFERENCE_JOBS ?= 3
reference:
	@bash scripts/setup.sh reference
	/usr/bin/python3 reference/fdtd_element.py --jobs $(REFERENCE_JOBS)

format: setup
	bash scripts/format.sh

format-check: setup
	bash scripts/format.sh --check

clean:
	rm -rf build build-test build-bench build-fuzz build-soak
