# Quick start on a fresh Debian 12 machine (as root):
#   make run    installs the packages, builds and starts Vantrel
#   make test   installs the packages, builds and runs every test
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run bench clean asan-test fuzz

all: build

deps:
	@./scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The suite runs in the locale the program's users run it in: the fonts and
# formats a test meets are theirs (tests of another locale set their own).
TEST_LOCALE = LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8

test: build
	@cd $(BUILD_DIR) && $(TEST_LOCALE) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "Vantrel is built, but there is no display to show it on (neither DISPLAY nor WAYLAND_DISPLAY is set)."; \
		echo "Run it on a virtual X display instead:"; \
		echo "    xvfb-run -a $(BUILD_DIR)/bin/vantrel"; \
		exit 1; \
	fi
	@exec $(BUILD_DIR)/bin/vantrel

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer in
# its own tree; the first report stops the test that made it. Leak checking is
# off: Qt and fontconfig keep process-lifetime caches that it would report.
ASAN_DIR ?= build-asan
SAN_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
SAN_ENV = ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:strict_string_checks=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$(CURDIR)/tests/sanitizer/ubsan.supp

asan-test: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_FLAGS="$(SAN_FLAGS)" -DCMAKE_CXX_FLAGS="$(SAN_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
		-DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
		-DVT_TEST_TIMEOUT=1200 >/dev/null
	@$(SAN_ENV) cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && $(SAN_ENV) $(TEST_LOCALE) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# libFuzzer harnesses for every reader of outside input, built with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in their own tree; each runs
# FUZZ_SECONDS on a copy of its corpus (tests/fuzz/corpus/<harness>). A
# finding is written as crash-*/leak-*/timeout-* in $(FUZZ_DIR)/findings.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZERS = qif xml text detail net backup rtf csv xls xlsx formula convert template feidee bank html import sync service xlsxparts
FUZZ_FLAGS = -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer

fuzz:
	@./scripts/install-deps.sh --fuzz
	@cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
		-DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
	@$(SAN_ENV) cmake --build $(FUZZ_DIR) -j $(JOBS) --target vt_fuzzers
	@mkdir -p $(FUZZ_DIR)/findings
	@set -e; for f in $(FUZZERS); do \
		rm -rf $(FUZZ_DIR)/corpus-$$f; cp -r tests/fuzz/corpus/$$f $(FUZZ_DIR)/corpus-$$f; \
		echo "fuzz_$$f: $(FUZZ_SECONDS) s"; \
		$(SAN_ENV) QT_QPA_PLATFORM=offscreen $(FUZZ_DIR)/bin/fuzz_$$f -max_total_time=$(FUZZ_SECONDS) \
			-rss_limit_mb=4096 -timeout=30 -artifact_prefix=$(FUZZ_DIR)/findings/$$f- \
			$(FUZZ_DIR)/corpus-$$f tests/fuzz/corpus/$$f; \
	done

clean:
	rm -rf $(BUILD_DIR)
