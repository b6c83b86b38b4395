# make run   installs what building and running need, builds the clock, and starts it on your display
# make test  installs the test tools too, builds everything, and runs every test under a private Xvfb
# make fuzz  the settings-file fuzzer for FUZZ_SECONDS seconds (make fuzz FUZZ_SECONDS=1200)
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600
# Extra CMake options, e.g. CMAKE_FLAGS=-DKIRO_WERROR=ON as CI builds.
CMAKE_FLAGS ?=
# Extra ctest options for make test, e.g. CTEST_ARGS='--label-exclude window_manager'.
CTEST_ARGS ?=
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

.PHONY: run build test test-sanitize deb bench format format-check fuzz clean

# Without a display, `make run` (or a bare `make`) stops before it installs or builds anything. It has to be
# decided here, before any recipe runs: question mode (-q) then runs none, and make exits 1.
ifneq ($(filter run,$(or $(MAKECMDGOALS),run)),)
ifeq ($(strip $(DISPLAY)$(WAYLAND_DISPLAY)),)
$(shell echo "kiro-clock: no display here (DISPLAY is not set); run 'make run' inside a desktop session" >&2)
MAKEFLAGS += --question
endif
endif

# The program and its sounds only: the tests are left out of the build.
run:
	@tools/install-deps.sh build
	@$(CONFIGURE) -DKIRO_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target kiro-clock kiro_sounds
	@cd $(BUILD) && exec ./kiro-clock

# Everything, tests included.
build:
	@tools/install-deps.sh build check package test
	@$(CONFIGURE) -DKIRO_BUILD_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@tools/with-xvfb.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# The same tests, built with AddressSanitizer and UBSan. The package test is left out: it
# builds and checks the same package as in `make test`, without the sanitizers.
test-sanitize:
	@tools/install-deps.sh build check package test
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKIRO_SANITIZE=ON -DKIRO_BUILD_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  tools/with-xvfb.sh ctest --test-dir build-sanitize --output-on-failure -j $(JOBS) --label-exclude package

# The Debian package, with dpkg-buildpackage; the .deb lands in build-deb/.
deb:
	@tools/install-deps.sh build check package
	@tools/make-deb.sh

# Benchmarks and endurance runs; --quick takes about three minutes.
bench:
	@tools/install-deps.sh build test
	@bench/run.sh $(BENCH_ARGS)

# The tree's C++ in the style of .clang-format: `make format` rewrites, `make format-check` only reports.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h')
format:
	@clang-format -i $(FORMAT_FILES)

format-check:
	@clang-format --dry-run --Werror $(FORMAT_FILES) && echo "format-check: $(words $(FORMAT_FILES)) files as .clang-format wants them"

# The settings-file fuzzer; what it finds stays in build-profile/fuzz/ for the next run.
fuzz:
	@tools/install-deps.sh build test
	@tests/profile/run_fuzz.sh $(FUZZ_SECONDS) build-profile/fuzz

clean:
	rm -rf $(BUILD) build-sanitize build-deb build-profile
