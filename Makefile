# Thin wrapper around the set-up script, CMake and CTest.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run run-online test clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts Brontal from the staged tree (needs a display). SITE=URL points its four
# site mirrors at one base address for this run (BRONTAL_SITE).
run: build
	@BRONTAL_SITE="$(SITE)" $(BUILD_DIR)/stage/bin/brontal

# The same, with the stand-in site of tools/site-standin started on 127.0.0.1 for
# the run and stopped after it, so the online pages, the directory and the update
# check have a site to talk to.
run-online: build
	@SIGN_UPDATE=$(BUILD_DIR)/tools/sign-update/sign-update tools/site-standin/run-with-standin $(BUILD_DIR)/stage/bin/brontal

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR)
