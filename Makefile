# make run: set up, build and start Mavrin.  make test: set up, build and run every test.
BUILD ?= build
.PHONY: setup build run test bench clean

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD)

run: build
	$(BUILD)/mavrin

test: build
	cd $(BUILD) && ctest --output-on-failure --timeout 600

bench: build
	$(BUILD)/bench/mavrin_bench
	$(BUILD)/bench/mavrin_ui_bench

clean:
	rm -rf $(BUILD)
