# The usual commands. BUILD names the build folder (several can coexist).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build runtime run test test-asan bench fuzz fuzz-run clean install

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what running needs: the launcher, skins, languages, system programs,
# plug-ins and the installed tools.
runtime: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target vantoro_runtime

# PREFIX=/usr/local (default) or any other; DESTDIR is honoured.
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

run: runtime
	@scripts/run.sh $(BUILD)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DVANTORO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

bench: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target vantoro_benchmarks
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# The fuzz targets only (build-fuzz/fuzz/fuzz_*), with clang and the sanitizers.
FUZZ_BUILD ?= build-fuzz
fuzz: deps
	test -f $(FUZZ_BUILD)/build.ninja || cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVANTORO_FUZZ=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

# Every fuzz target for SECONDS (default 60) from its corpus; fails on any finding.
SECONDS ?= 60
fuzz-run: fuzz
	fuzz/run.sh $(FUZZ_BUILD)/fuzz $(SECONDS)

clean:
	rm -rf $(BUILD)
