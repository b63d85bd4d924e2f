# make demo: set up everything on a fresh Debian 12 machine and show the broker answering.
# make test: every test (native sanitizer run, the i686 core under qemu, Windows tests under Wine
# on x64 and i686).
BUILD      := $(CURDIR)/build
X64        := $(BUILD)/x64
I686       := $(BUILD)/i686
NATIVE     := $(BUILD)/native
CORE_I686  := $(BUILD)/core-i686
FUZZ_BUILD := $(BUILD)/fuzz
FUZZ_SECONDS ?= 600
# The demo's installation lives in its own prefix: the tests register, unregister and change
# registry values freely in theirs.
PREFIX     := $(BUILD)/wineprefix
# Each architecture's tests have a prefix of their own (both are 64-bit Windows with 32-bit
# support): their registrations meet in the keys that the two registry views share.
TEST_PREFIX := $(BUILD)/wineprefix-tests
TEST_PREFIX_I686 := $(BUILD)/wineprefix-tests-i686
WINE_ENV   := WINEPREFIX=$(PREFIX) WINEDEBUG=-all
TEST_ENV   := WINEPREFIX=$(TEST_PREFIX) WINEDEBUG=-all
TEST_ENV_I686 := WINEPREFIX=$(TEST_PREFIX_I686) WINEDEBUG=-all
# 32-bit Windows programs run only where the kernel runs 32-bit programs and 32-bit Wine starts
# (scripts/runs-32bit-wine.sh, the same decision the tests get from scripts/wine.sh); elsewhere the
# i686 tree is built with its tests and they are reported as not run, with the reason.
# REQUIRE_I686=1 makes that an error. The i686 core's tests run under qemu everywhere.
REQUIRE_I686 ?= 0
RUNS_32BIT  = scripts/runs-32bit-wine.sh
NO_32BIT    = echo "i686: NOT RUN: $$(scripts/runs-32bit-wine.sh -v)."; \
              [ "$(REQUIRE_I686)" != 1 ]
# What a tree's agreement tests found (bit for bit, or within 1 ulp), from CTest's log: CTest
# shows a passing test's output nowhere else.
AGREEMENT   = grep -hE " agree (bit for bit|within 1 ulp)" $(1)/Testing/Temporary/LastTest.log || true
CMAKE_GEN  := -G Ninja -DCMAKE_BUILD_TYPE=Release

.PHONY: all deps x64 i686 native core-i686 fuzz-build fuzz prefix test-prefix test-prefix-i686 \
        test test-native test-core-i686 test-x64 test-i686 demo bench clean

all: x64 i686

deps:
	@bash scripts/install-deps.sh

# The x64 tree knows the i686 one: its dist/ carries the 32-bit build and its tests compare the
# numbers of both builds.
$(X64)/build.ninja: | deps
	cmake -S . -B $(X64) $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-x86_64-w64-mingw32.cmake \
	  -DX86_BUILD_DIR=$(I686)

$(I686)/build.ninja: | deps
	cmake -S . -B $(I686) $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-i686-w64-mingw32.cmake

# The native tree knows the i686 core tree: its tests compare the numbers of both.
$(NATIVE)/build.ninja: | deps
	cmake -S . -B $(NATIVE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON \
	  -DCORE_I686_BUILD_DIR=$(CORE_I686)

$(CORE_I686)/build.ninja: | deps
	cmake -S . -B $(CORE_I686) $(CMAKE_GEN) \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-i686-linux-gnu.cmake

# The x64 dist/ carries the i686 build (dist/x86): i686 is built first.
x64: $(X64)/build.ninja | i686
	cmake --build $(X64)
	@scripts/check-dll.sh x86_64-w64-mingw32-objdump $(X64)/module/ThermoBroker.dll module/ThermoBroker.def
	@scripts/check-dll.sh x86_64-w64-mingw32-objdump $(X64)/thermosystem/ReferenceThermoSystem.dll thermosystem/ReferenceThermoSystem.def

i686: $(I686)/build.ninja
	cmake --build $(I686)
	@scripts/check-dll.sh i686-w64-mingw32-objdump $(I686)/module/ThermoBroker.dll module/ThermoBroker.def
	@scripts/check-dll.sh i686-w64-mingw32-objdump $(I686)/thermosystem/ReferenceThermoSystem.dll thermosystem/ReferenceThermoSystem.def

native: $(NATIVE)/build.ninja
	cmake --build $(NATIVE)

core-i686: $(CORE_I686)/build.ninja
	cmake --build $(CORE_I686)

$(FUZZ_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON -DBUILD_TESTING=OFF

fuzz-build: $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD)

# Fuzzes the package file reader for FUZZ_SECONDS (default 10 minutes), starting from the
# committed corpus; new inputs collect in the build tree.
fuzz: fuzz-build
	mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/fuzz/package_reader_fuzzer -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  $(FUZZ_BUILD)/corpus fuzz/corpus/package_reader

prefix: | deps
	@scripts/wine-prefix.sh $(PREFIX)

test-prefix: | deps
	@scripts/wine-prefix.sh $(TEST_PREFIX)

test-prefix-i686: | deps
	@if $(RUNS_32BIT); then scripts/wine-prefix.sh $(TEST_PREFIX_I686); fi

test: x64 i686 native core-i686 fuzz-build test-prefix test-prefix-i686
	$(MAKE) --no-print-directory test-native
	$(MAKE) --no-print-directory test-core-i686
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=60
	$(MAKE) --no-print-directory test-i686
	$(MAKE) --no-print-directory test-x64

# The Windows-free pieces: natively under the sanitizers (with the comparison of the x86_64 and
# i686 cores' numbers), and for i686 under qemu.
test-native: native core-i686
	ctest --test-dir $(NATIVE) --output-on-failure
	@$(call AGREEMENT,$(NATIVE))

test-core-i686: core-i686
	ctest --test-dir $(CORE_I686) --output-on-failure

# Every Windows test program of one architecture, in that architecture's prefix.
test-x64: x64 test-prefix
	$(TEST_ENV) ctest --test-dir $(X64) --output-on-failure; rc=$$?; $(TEST_ENV) wineserver -k 2>/dev/null; \
	  $(call AGREEMENT,$(X64)); exit $$rc

test-i686: i686 test-prefix-i686
	@if $(RUNS_32BIT); then \
	  $(TEST_ENV_I686) ctest --test-dir $(I686) --output-on-failure; rc=$$?; \
	  $(TEST_ENV_I686) wineserver -k 2>/dev/null; exit $$rc; \
	else $(NO_32BIT); fi

# Builds only what a user receives (dist/: installer, thermo-cli, DLLs, type libraries).
demo: $(X64)/build.ninja $(I686)/build.ninja prefix
	@cmake --build $(I686) --target dist
	@cmake --build $(X64) --target dist
	@$(WINE_ENV) scripts/demo.sh $(X64)
	@$(WINE_ENV) wineserver -k 2>/dev/null || true

# Benchmarks of the material object, the broker and the reference package (docs/PERFORMANCE.md),
# on each architecture.
bench: x64 i686 test-prefix test-prefix-i686
	@echo "== x64"; $(TEST_ENV) scripts/wine-run.sh $(X64)/bench/thermo_bench.exe; rc=$$?; \
	  $(TEST_ENV) wineserver -k 2>/dev/null; [ $$rc -eq 0 ] || exit $$rc; \
	  echo "== i686"; if $(RUNS_32BIT); then \
	    $(TEST_ENV_I686) scripts/wine-run.sh $(I686)/bench/thermo_bench.exe; rc=$$?; \
	    $(TEST_ENV_I686) wineserver -k 2>/dev/null; exit $$rc; \
	  else $(NO_32BIT); fi

clean:
	rm -rf $(BUILD)
