# Front door: `make run` builds the program alone and starts it beside the
# sample article, `make test` builds everything and runs every test.
# `make` builds both programs, typosim and typolab, and the tests.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 600
PREFIX ?= /usr/local
# ON makes every compiler warning an error, as CI and the checks do.
WERROR ?= OFF

.PHONY: all configure build program programs run test install sanitize sanitize-threads fuzz fuzz-ci bench bench-typolab windows check-layers format check-format tidy clean

all: build

configure:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DTYPOSIM_WERROR=$(WERROR)

# Every target: the program, the tests and their helpers.
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program alone.
program: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target typosim

# Both programs, without the tests.
programs: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target typosim typolab

run: program
	cd sample && ../$(BUILD_DIR)/typosim

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS) --timeout 300

# Puts both programs, typosim and typolab, in $(PREFIX)/bin, the sample
# article and the keyboard layouts in $(PREFIX)/share/typosim, and the Python
# module typolab where Debian's python3 finds it under $(PREFIX)
# (lib/python3.X/dist-packages).
install: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target installables
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# No file below app/ may be included from console/, models/ or simulation/,
# and so on down the layers.
check-layers:
	tools/check-layers

# Lays out every C++ file of the project as .clang-format says (clang-format
# 14, Debian's clang-format package); check-format fails when one differs.
CXX_FILES = $(shell git ls-files '*.cc' '*.h' 2>/dev/null || find . -path './build*' -prune -o \( -name '*.cc' -o -name '*.h' \) -print)

format:
	clang-format -i $(CXX_FILES)

check-format:
	@clang-format --dry-run --Werror $(CXX_FILES) && echo "check-format: every C++ file laid out as .clang-format says"

# clang-tidy with the checks of .clang-tidy over every file that the build
# compiles (its compile_commands.json); any finding fails.
tidy: configure
	run-clang-tidy -p $(BUILD_DIR) -j $(JOBS) -quiet

# The program and every test built with AddressSanitizer and
# UndefinedBehaviorSanitizer; the first report fails.
sanitize:
	JOBS=$(JOBS) tools/sanitize

# typolab and the program tests built with ThreadSanitizer, and the tests of
# its threaded subcommands run; the first report fails.
sanitize-threads:
	JOBS=$(JOBS) tools/sanitize --thread

# Each libFuzzer target for FUZZ_SECONDS seconds (clang), and the short CI run.
fuzz:
	JOBS=$(JOBS) tools/fuzz $(FUZZ_SECONDS)

fuzz-ci:
	JOBS=$(JOBS) tools/fuzz 60

# The speed of the B command against the floor of its flushed output.
bench:
	tools/bench

# The speed of typolab type against LC_ALL=C wc -w and against the per-word
# floor filter (bench/word_floor.cc), and its peak memory at 100 MB and 1 GB;
# then typolab correct against GNU Aspell per typed word at 10,000, 130,000
# and 490,000 words; then the start-up and memory of a lexicon index against
# Aspell's master.
bench-typolab: programs
	bench/typolab_speed.py --program $(BUILD_DIR)/typolab
	bench/correct_against_aspell.py --program $(BUILD_DIR)/typolab
	bench/lexicon_index.py --program $(BUILD_DIR)/typolab

# typosim.exe, cross-compiled with mingw-w64.
windows:
	JOBS=$(JOBS) tools/build-windows

clean:
	rm -rf $(BUILD_DIR) build-asan build-tsan build-fuzz build-bench build-windows
