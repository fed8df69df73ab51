# Thin wrapper over CMake. `make test` and `make run` do all the set-up.
BUILD      ?= build
ASAN_BUILD ?= build-sanitize
PEERS_BUILD ?= build-peers
SHARED_BUILD ?= build-shared
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
WERROR     ?= OFF
CMAKE_ARGS ?=

.PHONY: all deps configure build test test-without-corpus test-sanitize bench bench-sdl bench-peers run install-check docs fuzz clean \
  web test-web serve-web windows test-windows windows-package

all: build

deps:
	@scripts/install-deps

# Re-running the configure step is cheap and keeps the options in step.
configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALETTE8_WERROR=$(WERROR) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The suite once more as a clone of the repository on its own sees it: the
# reference corpus is looked for where there is none, so the tests that need
# it must skip and every other test must pass.
test-without-corpus: build
	PALETTE8_CORPUS_DIR=$(abspath $(BUILD))/no-corpus-here ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer in a
# second build folder; any report fails the run.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPALETTE8_SANITIZE=ON \
	  -DPALETTE8_BUILD_BENCH=OFF -DPALETTE8_WERROR=$(WERROR) $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

# The benchmarks that need a real window, on the SDL backend under a private Xvfb.
bench-sdl: build
	@scripts/bench-sdl $(BUILD)/bench/sdl/bench_scene_scale_sdl

# Installs into a scratch prefix and builds tiny outside projects against it:
# one with palette8::graphics alone, one with a platform backend too, through
# CMake and through pkg-config; then the same against a shared-library build.
install-check: build
	rm -rf $(BUILD)/install-check
	cmake --install $(BUILD) --prefix $(BUILD)/install-check/prefix
	cmake -S tests/install -B $(BUILD)/install-check/consumer \
	  -DCMAKE_PREFIX_PATH=$(abspath $(BUILD))/install-check/prefix
	cmake --build $(BUILD)/install-check/consumer
	$(BUILD)/install-check/consumer/consumer $(BUILD)/install-check
	$(BUILD)/install-check/consumer/backend_consumer
	tests/install/pkg_config_consumers.sh $(BUILD)/install-check/prefix $(BUILD)/install-check/pkg-config
	test -f $(BUILD)/install-check/prefix/share/man/man1/palette8.1
	cmake -S . -B $(SHARED_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON \
	  -DPALETTE8_BUILD_TESTS=OFF -DPALETTE8_BUILD_BENCH=OFF -DPALETTE8_BUILD_PROGRAMS=OFF \
	  -DPALETTE8_BUILD_EXAMPLES=OFF -DPALETTE8_WERROR=$(WERROR) $(CMAKE_ARGS)
	cmake --build $(SHARED_BUILD) -j $(JOBS)
	rm -rf $(SHARED_BUILD)/install-check
	cmake --install $(SHARED_BUILD) --prefix $(SHARED_BUILD)/install-check/prefix
	cmake -S tests/install -B $(SHARED_BUILD)/install-check/consumer \
	  -DCMAKE_PREFIX_PATH=$(abspath $(SHARED_BUILD))/install-check/prefix
	cmake --build $(SHARED_BUILD)/install-check/consumer
	$(SHARED_BUILD)/install-check/consumer/consumer $(SHARED_BUILD)/install-check
	$(SHARED_BUILD)/install-check/consumer/backend_consumer
	tests/install/pkg_config_consumers.sh $(SHARED_BUILD)/install-check/prefix $(SHARED_BUILD)/install-check/pkg-config

# The API reference from the public headers, in $(BUILD)/docs/api/html; any
# Doxygen warning fails the target.
docs: deps
	mkdir -p $(BUILD)/docs
	PALETTE8_DOCS_OUTPUT=$(abspath $(BUILD))/docs/api doxygen docs/api/Doxyfile
	@echo "API reference: $(BUILD)/docs/api/html/index.html"

# Every fuzz target for FUZZ_SECONDS each (clang and libFuzzer are installed
# first); a table of executions, coverage and findings ends the run.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz:
	@JOBS=$(JOBS) scripts/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# palette8 against Allegro 4 and SDL2 in one process, in its own build folder:
# the peers are benchmark-only packages that nothing else needs. Arguments for
# the program go in PEERS_ARGS, e.g. PEERS_ARGS="--rounds 51".
bench-peers:
	@scripts/install-deps --bench
	cmake -S . -B $(PEERS_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALETTE8_BUILD_PEERS=ON \
	  -DPALETTE8_BUILD_TESTS=OFF -DPALETTE8_BUILD_PROGRAMS=OFF -DPALETTE8_BUILD_BENCH=OFF \
	  -DPALETTE8_WERROR=$(WERROR) $(CMAKE_ARGS)
	cmake --build $(PEERS_BUILD) -j $(JOBS) --target bench_peers
	$(PEERS_BUILD)/bench/peers/bench_peers $(PEERS_ARGS)

run: build
	@scripts/run

# The WebAssembly build: the library, its unit suite (run by Node) and the
# three programs as pages in $(WEB_BUILD)/site, served by any static server.
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
web:
	@scripts/install-deps --web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DPALETTE8_WERROR=$(WERROR) $(CMAKE_ARGS)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The site: $(WEB_BUILD)/site (make serve-web shows it on http://127.0.0.1:$(WEB_PORT)/)"

# The unit suite under Node, then the pages in headless Chromium against what
# the desktop build shows.
# The test programs run one at a time: under Node every one has the same
# process number, which the temporary names of the tests depend on.
test-web: web build
	ctest --test-dir $(WEB_BUILD) --output-on-failure
	@scripts/test-web-pages $(BUILD) $(WEB_BUILD)

serve-web: web
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# Windows: everything cross-built with MinGW-w64 into its own folder, linked
# statically; the tests run under Wine (scripts/test-windows).
WINDOWS_BUILD ?= build-windows
windows:
	@scripts/install-deps --windows
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-w64-x86_64.cmake) \
	  -DCMAKE_BUILD_TYPE=Release -DPALETTE8_BUILD_SDL=OFF -DPALETTE8_BUILD_BENCH=OFF \
	  -DPALETTE8_LINUX_LUMORA=$(abspath $(BUILD))/programs/viewer/lumora \
	  -DPALETTE8_WERROR=$(WERROR) $(CMAKE_ARGS)
	cmake --build $(WINDOWS_BUILD) -j $(JOBS)

# lumora.exe is held to what the Linux lumora shows, so that one is built too.
test-windows: windows configure
	cmake --build $(BUILD) -j $(JOBS) --target lumora
	@JOBS=$(JOBS) scripts/test-windows $(WINDOWS_BUILD)

windows-package: windows
	@scripts/windows-package $(WINDOWS_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(PEERS_BUILD) $(WEB_BUILD) $(WINDOWS_BUILD)
