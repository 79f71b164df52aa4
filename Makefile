# The commands of the README. Everything else is CMake.
.PHONY: demo test build configure package

configure:
	scripts/deps.sh
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	cmake --build build -j2

# Only what the demo runs: the module and the command line (the tests are make test's).
demo: configure
	cmake --build build -j2 --target preembarque preembarque_cli
	scripts/demo.sh

test:
	scripts/test.sh

package: build
	cmake --build build --target package
