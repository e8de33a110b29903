# Quick start on a fresh Debian 12 machine (as root):
#   make run    installs the packages, builds and starts Vantrel
#   make test   installs the packages, builds and runs every test
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "Vantrel is built, but there is no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)."; \
		echo "Run it on a virtual X display instead:"; \
		echo "    xvfb-run -a $(BUILD_DIR)/bin/vantrel"; \
		exit 1; \
	fi
	@exec $(BUILD_DIR)/bin/vantrel

clean:
	rm -rf $(BUILD_DIR)
