# Front door: `make run` builds the program alone and starts it beside the
# sample article, `make test` builds everything and runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 600
PREFIX ?= /usr/local

.PHONY: all configure build program run test install sanitize fuzz fuzz-ci bench windows check-layers clean

all: build

configure:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

# Every target: the program, the tests and their helpers.
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program alone.
program: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target typosim

run: program
	cd sample && ../$(BUILD_DIR)/typosim

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 300

# Puts the program in $(PREFIX)/bin.
install: program
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# No file below app/ may be included from console/, models/ or simulation/,
# and so on down the layers.
check-layers:
	tools/check-layers

# The program and every test built with AddressSanitizer and
# UndefinedBehaviorSanitizer; the first report fails.
sanitize:
	JOBS=$(JOBS) tools/sanitize

# Each libFuzzer target for FUZZ_SECONDS seconds (clang), and the short CI run.
fuzz:
	JOBS=$(JOBS) tools/fuzz $(FUZZ_SECONDS)

fuzz-ci:
	JOBS=$(JOBS) tools/fuzz 60

# The speed of the B command against the floor of its flushed output.
bench:
	tools/bench

# typosim.exe, cross-compiled with mingw-w64.
windows:
	JOBS=$(JOBS) tools/build-windows

clean:
	rm -rf $(BUILD_DIR) build-asan build-fuzz build-bench build-windows
