# The two commands of the README: `make run` and `make test`. Both install what is missing,
# configure and build first. `make check` runs the suite under the sanitizers, `make bench`
# the benchmarks, `make fuzz-smoke` each fuzz target for a short bounded run.

JOBS ?= $(shell nproc)
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
export CCACHE_COMPILERCHECK := content

.PHONY: all deps build run test check asan tsan bench fuzz-smoke clean

all: build

deps:
	@tools/install-deps

build/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset default

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

run: build
	cd build && ./t52sim

test: build
	ctest --preset default -j $(JOBS)

check: asan tsan

asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS) --target bench_all
	@for b in build-bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b" || exit 1; done

fuzz-smoke:
	@echo "no fuzz targets yet"

clean:
	rm -rf build build-asan build-tsan build-bench
