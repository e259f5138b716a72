# The two commands of the README: `make run` and `make test`. Both install what is missing,
# configure and build first. `make test-whole` runs every test program whole, in one process.
# `make check` runs the suite under the sanitizers (ThreadSanitizer: the tests that start
# threads; AddressSanitizer: also each fuzz target once over its seeds), `make bench` the
# benchmarks, `make fuzz-smoke` each fuzz target for a short bounded run, `make format-check`
# the format of every source.

JOBS ?= $(shell nproc)
# The suites wait far more than they compute (a booted machine's test keeps about a seventh of a
# processor busy), so CTest runs three tests a processor, at most 16 at once (memory). A fresh
# build folder's CTest starts the entries that took longest first, from their seconds measured on
# 8 cores (`.ci/test-costs`, see `tools/test-costs`); after its first run it keeps its own record.
TEST_JOBS ?= $(shell n=$$(( $(JOBS) * 3 )); [ $$n -gt 16 ] && n=16; echo $$n)

.PHONY: all deps build run test test-whole check asan tsan bench bench-run fuzz-smoke format format-check ci-turn clean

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
	@tools/test-costs seed build .ci/test-costs/default
	ctest --preset default -j $(TEST_JOBS)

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
	@tools/test-costs seed build-asan .ci/test-costs/asan
	ctest --preset asan -j $(TEST_JOBS)

tsan: deps
	cmake --preset tsan >/dev/null
	cmake --build --preset tsan -j $(JOBS)
	@tools/test-costs seed build-tsan .ci/test-costs/tsan
	ctest --preset tsan -j $(TEST_JOBS)

bench: deps
	cmake --preset bench >/dev/null
	cmake --build --preset bench -j $(JOBS) --target bench_all
	@$(MAKE) --no-print-directory bench-run BENCH_DIR=build-bench

# Every benchmark of BENCH_DIR run to its end, each after the other whatever the one before did;
# the target fails when one of them failed or, in a full run, printed a figure "NOT MET". CI runs
# them built in its own build folder, with T52_BENCH_SHORT=1: each loop once, so a benchmark that
# no longer runs fails CI, while the figures of so short a run mean nothing and fail nothing.
# T52_BENCH_LOAD=1 runs each beside a process spinning on every processor it may use (bench/BenchMode.h).
BENCH_DIR ?= build-bench
bench-run:
	@failed=""; notmet=""; out=$$(mktemp); \
	for b in $(BENCH_DIR)/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; \
	  { "$$b"; echo "$$?" >"$$out.rc"; } | tee "$$out"; rc=$$(cat "$$out.rc"); \
	  if [ "$$rc" != 0 ]; then echo "$$b failed (exit $$rc)"; failed="$$failed $${b##*/}"; \
	  elif grep -q "NOT MET" "$$out"; then notmet="$$notmet $${b##*/}"; fi; \
	done; rm -f "$$out" "$$out.rc"; \
	if [ -n "$$failed" ]; then echo "benchmarks that failed:$$failed"; fi; \
	if [ -n "$$notmet" ]; then \
	  if [ -n "$$T52_BENCH_SHORT" ] && [ "$$T52_BENCH_SHORT" != 0 ]; then \
	    echo "short run: verdicts not kept ($$notmet printed NOT MET)"; \
	  else echo "benchmarks with a goal NOT MET:$$notmet"; failed="$$failed$$notmet"; fi; \
	fi; \
	[ -z "$$failed" ]

# Each fuzz target for a bounded run from the seeds of fuzz/seeds.py; a crash fails the target,
# and so does a target that executed fewer than FUZZ_MIN_RUNS inputs (one that dies or stops
# before its first input fuzzes nothing). The corpus folders are absolute: a target may work in
# a current folder of its own.
FUZZ_RUNS ?= 20000
FUZZ_MIN_RUNS ?= 100
fuzz-smoke: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS) --target fuzz_all
	python3 fuzz/seeds.py build-fuzz/seeds
	@for f in build-fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; name=$${f#build-fuzz/fuzz_}; echo "== $$f"; \
	  mkdir -p build-fuzz/corpus/$$name build-fuzz/seeds/$$name; \
	  "$$f" -runs=$(FUZZ_RUNS) -max_total_time=30 $(CURDIR)/build-fuzz/corpus/$$name $(CURDIR)/build-fuzz/seeds/$$name \
	    2>build-fuzz/$$name.log || { tail -40 build-fuzz/$$name.log; exit 1; }; \
	  runs=$$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' build-fuzz/$$name.log | tail -1); \
	  if [ -z "$$runs" ] || [ "$$runs" -lt $(FUZZ_MIN_RUNS) ]; then \
	    tail -40 build-fuzz/$$name.log; echo "fuzz_$$name executed $${runs:-no} inputs, fewer than $(FUZZ_MIN_RUNS)"; exit 1; \
	  fi; \
	  tail -1 build-fuzz/$$name.log; \
	done

# The one format of every C++ source (.clang-format): `make format` applies it, `make
# format-check` (run by CI) fails on any file that differs, on an unlocated assertion, and on a
# death test that expects any message at all (one that dies for another reason passes it).
FORMAT_FILES = git ls-files '*.cpp' '*.h' '*.c'
format: deps
	$(FORMAT_FILES) | xargs clang-format -i

format-check: deps
	$(FORMAT_FILES) | xargs clang-format --dry-run --Werror
	@found=$$($(FORMAT_FILES) | grep -v '^serialisation/tests/AssertionFailedTest.cpp$$' | \
	    xargs grep -n 'assertionFailed("?"' || true); \
	if [ -n "$$found" ]; then echo "$$found"; \
	  echo 'format-check: a broken invariant of our own code names its file and line:' \
	       'TCSI_ASSERT or TCSI_FAIL, not assertionFailed("?", 0)'; exit 1; fi
	@found=$$($(FORMAT_FILES) | xargs grep -lPz \
	    '(?s)DEATH[A-Z_]*\((?:[^()]|\((?:[^()]|\((?:[^()]|\([^()]*\))*\))*\))*?,\s*""\s*\)' || true); \
	if [ -n "$$found" ]; then echo "$$found"; \
	  echo 'format-check: a death test names the message it expects, not DEATH(..., "")'; exit 1; fi

# The sanitizer that CI on a slow machine runs first: flipped once by every submission, so two
# submissions in a row run both.
ci-turn:
	@case "$$(cat .ci/sanitizer-turn)" in asan) next=tsan ;; *) next=asan ;; esac; \
	  echo $$next > .ci/sanitizer-turn; echo "CI's sanitizer turn is now $$next"

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz
