# Cross-compiles for 64-bit ARM Linux (Debian's arm64) with Debian's cross
# toolchain (crossbuild-essential-arm64), against the arm64 libraries that
# multiarch installs beside the machine's own (qt6-base-dev:arm64, ...).
# Qt's build tools (moc, rcc, uic) are the machine's: Debian's arm64 Qt
# names them by their architecture-independent paths, which the machine's
# qt6-base-dev-tools fills, and its qmake by the cross wrapper
# aarch64-linux-gnu-qmake6, which answers for the arm64 tree.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(PELLMORA_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${PELLMORA_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${PELLMORA_CROSS_TRIPLE}-g++)
# The multiarch folders (lib/aarch64-linux-gnu, include/aarch64-linux-gnu)
# are where find_package and find_library look, under the machine's /usr.
set(CMAKE_LIBRARY_ARCHITECTURE ${PELLMORA_CROSS_TRIPLE})
set(PKG_CONFIG_EXECUTABLE ${PELLMORA_CROSS_TRIPLE}-pkg-config CACHE FILEPATH "pkg-config for the arm64 libraries")

# CTest runs the cross-built test programs under user-mode emulation
# (qemu-user); the arm64 C library's loader, which multiarch installs at its
# usual path, loads them. The emulated processor is the one QEMU_CPU names
# (the arm64 test preset sets it), else qemu's most capable one. A build of
# the program alone needs no emulator.
find_program(PELLMORA_QEMU NAMES qemu-aarch64 qemu-aarch64-static)
if(PELLMORA_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PELLMORA_QEMU})
endif()
