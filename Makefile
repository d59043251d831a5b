# make run: set up, build and start Mavrin.  make test: set up, build the test tree and run every
# test in it.
BUILD ?= build
TESTS ?= build-test
PREFIX ?= /usr/local
.PHONY: setup build run test bench fuzz clean install deb

setup:
	@bash scripts/setup.sh

# The program as it ships: optimised, no tests (the benchmarks are built here too).
$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAVRIN_TESTS=OFF

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	$(BUILD)/mavrin

# One test tree, built once with AddressSanitizer and UndefinedBehaviorSanitizer: the unit and
# window tests, and the system tests driving its program under Xvfb. Two jobs at a time.
$(TESTS)/build.ninja:
	cmake -S . -B $(TESTS) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAVRIN_SANITIZE=ON -DMAVRIN_BENCH=OFF

test: setup $(TESTS)/build.ninja
	cmake --build $(TESTS)
	cd $(TESTS) && ctest --output-on-failure --timeout 900 -j2

# make install [PREFIX=/usr/local] [DESTDIR=/staging]: the program, its menu entry and icon,
# and the default theme under $(DESTDIR)$(PREFIX).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# make deb: a Debian package of the release tree, build/mavrin_<version>_<arch>.deb, checked by
# lintian, appstreamcli and man; the tools are installed on the first run.
deb: build
	@bash scripts/deb.sh "$(BUILD)"

bench: build
	$(BUILD)/bench/mavrin_bench
	$(BUILD)/bench/mavrin_ui_bench
	$(BUILD)/bench/mavrin_picture_bench
	$(BUILD)/bench/mavrin_hostile_bench
	$(BUILD)/bench/mavrin_platform_bench
	$(BUILD)/bench/mavrin_slide_bench
	$(BUILD)/bench/mavrin_startup_bench
	$(BUILD)/bench/mavrin_first_sound_bench

fuzz: setup
	@bash scripts/fuzz.sh

clean:
	rm -rf $(BUILD) $(TESTS) build-fuzz
