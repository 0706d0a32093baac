# Front door: `make run` starts the program beside the sample article,
# `make test` builds everything and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 600

.PHONY: all build run test sanitize fuzz fuzz-ci bench windows clean

all: build

build:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Only the program itself, not the tests or the examples.
run:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS) --target typosim
	cd sample && ../$(BUILD_DIR)/typosim

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The program and every test built with AddressSanitizer and
# UndefinedBehaviorSanitizer; the first report fails.
sanitize:
	JOBS=$(JOBS) tools/sanitize

# Each libFuzzer target for FUZZ_SECONDS seconds (clang), and the short CI run.
fuzz:
	JOBS=$(JOBS) fuzz/run $(FUZZ_SECONDS)

fuzz-ci:
	JOBS=$(JOBS) fuzz/run 60

# The speed of the B command against the floor of its flushed output.
bench:
	bench/run

# typosim.exe, cross-compiled with mingw-w64.
windows:
	JOBS=$(JOBS) tools/build-windows

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz build-bench build-windows
