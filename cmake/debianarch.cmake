# PELLMORA_DEBIAN_ARCH: the Debian architecture a cross build for Linux is
# for (arm64 for aarch64-linux-gnu, its toolchain's multiarch triplet), or
# empty in a native build, where dpkg's tools answer for the machine. As in
# Debian's own cross builds, it is handed to them as DEB_HOST_ARCH: by
# Debian's build flags (debianflags.cmake), by the packaging (the packages'
# architecture, and dpkg-shlibdeps looking their libraries up among that
# architecture's packages) and by the packaging tests.
set(PELLMORA_DEBIAN_ARCH "")
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    if(NOT CMAKE_LIBRARY_ARCHITECTURE)
        message(FATAL_ERROR "A cross build for Linux needs its multiarch triplet in CMAKE_LIBRARY_ARCHITECTURE "
            "(cmake/aarch64-linux-gnu.cmake sets it), to know its Debian architecture")
    endif()
    find_program(PELLMORA_DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
    # Its warning that the machine's compiler is not of that type is no news.
    execute_process(COMMAND ${PELLMORA_DPKG_ARCHITECTURE} -t ${CMAKE_LIBRARY_ARCHITECTURE} -qDEB_HOST_ARCH
        OUTPUT_VARIABLE PELLMORA_DEBIAN_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_VARIABLE error RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR PELLMORA_DEBIAN_ARCH STREQUAL "")
        message(FATAL_ERROR "dpkg-architecture knows no Debian architecture for ${CMAKE_LIBRARY_ARCHITECTURE}: ${error}")
    endif()
    message(STATUS "Debian architecture of the cross build: ${PELLMORA_DEBIAN_ARCH}")
endif()
