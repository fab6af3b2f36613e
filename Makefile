# Set-up and test entry points; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all bootstrap configure build test demo bench fuzz dist dist-check clean

all: build

bootstrap:
	@if [ "$$(id -u)" = 0 ]; then sh scripts/bootstrap.sh; else echo "bootstrap skipped (not root)"; fi

configure: bootstrap
	cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-mingw32.cmake -DCMAKE_BUILD_TYPE=Release

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: build
	sh scripts/demo.sh $(BUILD)

# Benchmarks (not tests): the shipped binaries, the stand-ins and the benchmark programs,
# then one table. The peer installer's compiler is installed for this target only.
bench: configure
	@if [ "$$(id -u)" = 0 ]; then sh scripts/bootstrap.sh --bench; \
	else echo "bench bootstrap skipped (not root)"; fi
	cmake --build $(BUILD) -j $(JOBS) --target bench_programs
	sh bench/run.sh $(BUILD)

# Not part of test: a time-boxed campaign over every reader (FUZZ_SECONDS, FUZZ_SEED).
fuzz: configure
	cmake --build $(BUILD) -j $(JOBS) --target fuzz_drivers
	sh scripts/fuzz.sh $(BUILD)

# The release archive (dist/), and the proof that two clean clones build the same bytes.
dist: bootstrap
	sh scripts/dist.sh

dist-check: bootstrap
	sh scripts/dist-twice.sh

clean:
	rm -rf $(BUILD)
