# The commands of the README. Everything else is CMake.
.PHONY: demo test build package

build:
	scripts/deps.sh
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j2

demo: build
	scripts/demo.sh

test:
	scripts/test.sh

package: build
	cmake --build build --target package
