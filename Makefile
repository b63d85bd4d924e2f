# make demo: set up everything on a fresh Debian 12 machine and show the broker answering.
# make test: every test (native sanitizer run, Windows tests under Wine, both architectures built).
BUILD      := $(CURDIR)/build
X64        := $(BUILD)/x64
I686       := $(BUILD)/i686
NATIVE     := $(BUILD)/native
PREFIX     := $(BUILD)/wineprefix
WINE_ENV   := WINEPREFIX=$(PREFIX) WINEDEBUG=-all
CMAKE_GEN  := -G Ninja -DCMAKE_BUILD_TYPE=Release

.PHONY: all deps x64 i686 native prefix test demo clean

all: x64 i686

deps:
	@bash scripts/install-deps.sh

$(X64)/build.ninja: | deps
	cmake -S . -B $(X64) $(CMAKE_GEN) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-x86_64-w64-mingw32.cmake

$(I686)/build.ninja: | deps
	cmake -S . -B $(I686) $(CMAKE_GEN) -DBUILD_TESTING=OFF -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/toolchain-i686-w64-mingw32.cmake

$(NATIVE)/build.ninja: | deps
	cmake -S . -B $(NATIVE) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON

x64: $(X64)/build.ninja
	cmake --build $(X64)
	@scripts/check-dll.sh x86_64-w64-mingw32-objdump $(X64)/module/ThermoBroker.dll module/ThermoBroker.def

i686: $(I686)/build.ninja
	cmake --build $(I686)
	@scripts/check-dll.sh i686-w64-mingw32-objdump $(I686)/module/ThermoBroker.dll module/ThermoBroker.def

native: $(NATIVE)/build.ninja
	cmake --build $(NATIVE)

prefix: | deps
	@scripts/wine-prefix.sh $(PREFIX)

test: x64 i686 native prefix
	ctest --test-dir $(NATIVE) --output-on-failure
	$(WINE_ENV) ctest --test-dir $(X64) --output-on-failure; rc=$$?; $(WINE_ENV) wineserver -k 2>/dev/null; exit $$rc

demo: x64 prefix
	@$(WINE_ENV) scripts/demo.sh $(X64)
	@$(WINE_ENV) wineserver -k 2>/dev/null || true

clean:
	rm -rf $(BUILD)
