# make run   installs what is missing, builds, and starts the clock on your display
# make test  the same install and build, then every test (real-window tests under a private Xvfb)
# make fuzz  the settings-file fuzzer for FUZZ_SECONDS seconds (make fuzz FUZZ_SECONDS=1200)
BUILD ?= build
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 600

.PHONY: deps build run test test-sanitize deb bench fuzz clean

deps:
	@tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}" ]; then \
	  echo "kiro-clock: no display here (DISPLAY is not set); run 'make run' inside a desktop session"; exit 1; fi
	@cd $(BUILD) && ./kiro-clock

test: build
	@tools/with-xvfb.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same tests, built with AddressSanitizer and UBSan.
test-sanitize: deps
	@cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKIRO_SANITIZE=ON >/dev/null
	@cmake --build build-sanitize -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  tools/with-xvfb.sh ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# The Debian package, in build-deb/.
deb: deps
	@tools/make-deb.sh

# Benchmarks and endurance runs; --quick takes about three minutes.
bench: deps
	@bench/run.sh $(BENCH_ARGS)

# The settings-file fuzzer; what it finds stays in build-profile/fuzz/ for the next run.
fuzz: deps
	@tests/profile/run_fuzz.sh $(FUZZ_SECONDS) build-profile/fuzz

clean:
	rm -rf $(BUILD) build-sanitize build-profile
