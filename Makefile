# make run: set up, build and start Mavrin.  make test: set up, build and run every test,
# then the tests again in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
BUILD ?= build
SAN ?= build-san
PREFIX ?= /usr/local
.PHONY: setup build run test test-plain test-sanitized bench fuzz clean install

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	$(BUILD)/mavrin

test: test-plain test-sanitized

test-plain: build
	cd $(BUILD) && ctest --output-on-failure --timeout 600

# Everything but the system tests (those drive the plain build's program under Xvfb).
test-sanitized: setup
	cmake -S . -B $(SAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAVRIN_SANITIZE=ON -DMAVRIN_BENCH=OFF
	cmake --build $(SAN)
	cd $(SAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure --timeout 900 -LE system

# make install [PREFIX=/usr/local] [DESTDIR=/staging]: the program, its menu entry and icon,
# and the default theme under $(DESTDIR)$(PREFIX).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

bench: build
	$(BUILD)/bench/mavrin_bench
	$(BUILD)/bench/mavrin_ui_bench
	$(BUILD)/bench/mavrin_picture_bench
	$(BUILD)/bench/mavrin_platform_bench
	$(BUILD)/bench/mavrin_slide_bench
	$(BUILD)/bench/mavrin_startup_bench
	$(BUILD)/bench/mavrin_first_sound_bench

fuzz: setup
	@bash scripts/fuzz.sh

clean:
	rm -rf $(BUILD) $(SAN) build-fuzz
