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
	@if [ -x $(BUILD_DIR)/bin/vantrel ]; then \
		exec $(BUILD_DIR)/bin/vantrel; \
	else \
		echo "Everything is built; the Vantrel program itself does not exist yet."; \
	fi

clean:
	rm -rf $(BUILD_DIR)
