# A thin front to the CMake presets and the scripts in tools/.

PYTHON := /usr/bin/python3
JOBS ?= $(shell nproc)
STATE ?= build/run
FUZZ_SECONDS ?= 60
export QEMU_ARGS

# $(call build,PRESET[,TARGET])
build = { test -f build/$1/build.ninja || cmake --preset $1; } && cmake --build build/$1 -j $(JOBS) $(if $2,--target $2)

SOURCES = $(shell find bench board driver engine gui net pages platform post tests -name '*.h' -o -name '*.cpp' 2>/dev/null)
WINDOW = $(if $(HEADLESS),,$(DISPLAY)$(WAYLAND_DISPLAY))

.PHONY: help run test test-native test-system interop firmware native lint format bench screenshots fuzz packages
.NOTPARALLEL:

help: ## Show this list
	@sed -n 's/^\([a-z-]*\):.*## /\1\t/p' Makefile | expand -t 14
	@echo
	@echo 'run:   STATE=dir  HEADLESS=1  DISK=image  USB=image  BOARD=options  UPDATE_SERVER=1  SECURE_BOOT=1'
	@echo '       QEMU_ARGS=...'
	@echo 'fuzz:  FUZZ_SECONDS=60  ONLY=names'
	@echo 'bench, screenshots: ONLY=names'
	@echo 'all:   JOBS=$(JOBS)  jobs at once, by default one for each processor'

run: firmware ## Start the firmware in QEMU
	@$(if $(WINDOW),tools/install_packages.sh qemu-system-gui)
	@exec $(PYTHON) tools/qemu_launcher.py --state '$(STATE)' --options '$(BOARD)' \
	  $(if $(HEADLESS),--headless) $(if $(DISK),--disk '$(DISK)') $(if $(USB),--usb '$(USB)') \
	  $(if $(UPDATE_SERVER),--update-server) $(if $(SECURE_BOOT),--secure-boot)

test: test-native test-system ## Run every test

test-native: native ## Run the tests on the simulated firmware
	ctest --test-dir build/native -j $(JOBS) --output-on-failure --no-tests=error

test-system: firmware ## Run the tests under QEMU, and those of the tools
	$(PYTHON) -m pytest -q -n $$(( ($(JOBS) + 1) / 2 ))

interop: firmware ## Log in to Debian's PPPoE server, which runs in a second guest
	@tools/install_packages.sh ppp pppoe
	$(PYTHON) -m pytest -q tests/system/interop_pppoe.py

firmware: packages ## Build ZeltSetup.efi, setup.fv and board.rom in build/firmware
	@$(call build,firmware)

native: packages ## Build the driver and its tests for this machine, with sanitizers
	@$(call build,native)

lint: ## Check the format and run clang-tidy
	@tools/install_packages.sh clang-format clang-tidy-16
	@$(call build,native,resource_ids board_forms)
	@clang-format --dry-run --Werror $(SOURCES)
	@printf '%s\n' $(filter %.cpp,$(SOURCES)) | grep -v -e '^tests/' -e '/freestanding/' | \
	  xargs -P $(JOBS) -n 4 clang-tidy-16 -p build/native --quiet --extra-arg=-fno-caret-diagnostics

format: ## Format the sources
	@tools/install_packages.sh clang-format
	@clang-format -i $(SOURCES)

bench: firmware ## Measure the figures of bench/limits.txt and write build/bench.json
	@$(call build,bench,benchmarks)
	@$(PYTHON) tools/run_bench.py $(ONLY)

screenshots: firmware ## Take the pictures in docs/screenshots under QEMU
	PYTHONPATH=tools $(PYTHON) tests/system/take_screenshots.py $(ONLY)

fuzz: ## Run the fuzz targets
	@tools/install_packages.sh clang-16 libclang-rt-16-dev
	@$(call build,fuzz,fuzzers)
	@tools/run_fuzzers.sh $(FUZZ_SECONDS) $(ONLY)

packages: ## Install the missing Debian packages
	@tools/install_packages.sh
