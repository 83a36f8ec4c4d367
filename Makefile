# make run   installs what is missing, builds, starts the analyzer
# make test  installs what is missing, builds with sanitizers, runs every test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup build run optimizer test bench clean

all: build

setup:
	@bash scripts/setup.sh

build: setup
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

run: build
	./build/src/analyzer/sorvatik

optimizer: build
	./build/src/optimizer/zandril

test: setup
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYAGI_SANITIZE=ON -DYAGI_BENCH=OFF >/dev/null
	cmake --build build-test -j $(JOBS)
	ctest --test-dir build-test --output-on-failure -j $(JOBS)

bench: setup
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DYAGI_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS)
	for b in build-bench/bench/bench_*; do $$b; done

clean:
	rm -rf build build-test build-bench
