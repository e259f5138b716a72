# The two commands of the README: `make run` and `make test`. Both install what is missing,
# configure and build first. `make test-whole` runs every test program whole, in one process.
# `make check` runs the suite under the sanitizers (ThreadSanitizer: the tests that start
# threads), `make bench` the benchmarks, `make fuzz-smoke` each fuzz target for a short bounded
# run, `make format-check` the format of every source.

JOBS ?= $(shell nproc)
# ccache (used by the build when present): paths below the source root count relative to it and
# the build folder is not hashed, so clones in other folders share hits. The test programs
# include the precompiled test-framework header, which ccache caches only when told that the
# header's macros and time stamps do not matter.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
export CCACHE_COMPILERCHECK := content
export CCACHE_SLOPPINESS := pch_defines,time_macros

.PHONY: all deps build run test test-whole check asan tsan bench fuzz-smoke format format-check clean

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

# Every test program once more, whole, in one process (as a developer runs it): a test that
# passes only alone, or only after another, fails here.
test-whole: build
	@for t in build/test_*; do \
	  [ -f "$$t" ] && [ -x "$$t" ] || continue; echo "== $$t"; \
	  (cd build && T52_SOURCE_DIR=$(CURDIR) T52_BUILD_DIR=$(CURDIR)/build ./$${t#build/} --gtest_brief=1) \
	    || exit 1; \
	done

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

# Each fuzz target for a bounded run from the seeds of fuzz/seeds.py; a crash fails the target.
# The corpus folders are absolute: a target may work in a current folder of its own.
FUZZ_RUNS ?= 20000
fuzz-smoke: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_all
	python3 fuzz/seeds.py build-fuzz/seeds
	@for f in build-fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; name=$${f#build-fuzz/fuzz_}; echo "== $$f"; \
	  mkdir -p build-fuzz/corpus/$$name build-fuzz/seeds/$$name; \
	  "$$f" -runs=$(FUZZ_RUNS) -max_total_time=30 $(CURDIR)/build-fuzz/corpus/$$name $(CURDIR)/build-fuzz/seeds/$$name \
	    2>build-fuzz/$$name.log || { tail -40 build-fuzz/$$name.log; exit 1; }; \
	  tail -1 build-fuzz/$$name.log; \
	done

# The one format of every C++ source (.clang-format): `make format` applies it, `make
# format-check` (run by CI) fails on any file that differs, and on an unlocated assertion.
FORMAT_FILES = git ls-files '*.cpp' '*.h' '*.c'
format: deps
	$(FORMAT_FILES) | xargs clang-format -i

format-check: deps
	$(FORMAT_FILES) | xargs clang-format --dry-run --Werror
	@if $(FORMAT_FILES) | grep -v '^serialisation/tests/AssertionFailedTest.cpp$$' | \
	    xargs grep -n 'assertionFailed("?"'; then \
	  echo 'format-check: a broken invariant of our own code names its file and line:' \
	       'TCSI_ASSERT or TCSI_FAIL, not assertionFailed("?", 0)'; exit 1; fi

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz
