# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 toolchain. Qt
# needs the posix thread model, so the -posix compilers are named directly
# rather than through the machine's alternatives.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PELLMORA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PELLMORA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PELLMORA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PELLMORA_MINGW_TRIPLE}-windres)

# Libraries and headers come from the MinGW tree only; programs run at
# build time come from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${PELLMORA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
