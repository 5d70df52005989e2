# Debian's own build flags, asked of dpkg-buildflags with every hardening
# feature, when PELLMORA_DEBIAN_FLAGS is on: the everyday build (build/, which
# the README packs and the packaging tests check) is built as a Debian package
# build builds, with the compiler flags in CMAKE_CXX_FLAGS (debhelper too
# folds CPPFLAGS into them, which CMake would not read) and the linker's in
# CMAKE_EXE_LINKER_FLAGS, ahead of the build type's.
#
# Debian 12's dpkg does not know stack clash protection yet (Debian 13's gives
# it): there the flag is added by hand. Its branch protection
# (-fcf-protection) is not: its C library's start files carry no CET marking,
# so no program linked there can. dpkg's own source path mapping is left out:
# it gives none for a folder with a character outside [-+:.0-9a-zA-Z~/_] and
# depends on the folder dpkg-buildflags runs in; cmake/reproducible.cmake maps
# the source and build folders for every build instead.
#
# A cross build's flags are those of the architecture it builds for
# (PELLMORA_DEBIAN_ARCH, debianarch.cmake), as Debian's cross builds ask for
# them: Debian 13's arm64 flags add branch protection, say.
if(NOT PELLMORA_DEBIAN_FLAGS)
    return()
endif()

find_program(PELLMORA_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
set(dpkg_buildflags ${CMAKE_COMMAND} -E env
    "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath")
if(PELLMORA_DEBIAN_ARCH)
    list(APPEND dpkg_buildflags DEB_HOST_ARCH=${PELLMORA_DEBIAN_ARCH})
endif()
list(APPEND dpkg_buildflags ${PELLMORA_DPKG_BUILDFLAGS})
foreach(flags CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${dpkg_buildflags} --get ${flags}
        OUTPUT_VARIABLE debian_${flags} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()
execute_process(COMMAND ${dpkg_buildflags} --query-features hardening
    OUTPUT_VARIABLE debian_hardening COMMAND_ERROR_IS_FATAL ANY)
set(debian_compile "${debian_CPPFLAGS} ${debian_CXXFLAGS}")
if(NOT debian_hardening MATCHES "(^|\n)Feature: stackclash\n")
    string(APPEND debian_compile " -fstack-clash-protection")
endif()
set(for_arch "")
if(PELLMORA_DEBIAN_ARCH)
    set(for_arch " for ${PELLMORA_DEBIAN_ARCH}")
endif()
message(STATUS "Debian's build flags${for_arch}: ${debian_compile}; linker: ${debian_LDFLAGS}")
string(STRIP "${CMAKE_CXX_FLAGS} ${debian_compile}" CMAKE_CXX_FLAGS)
string(STRIP "${CMAKE_EXE_LINKER_FLAGS} ${debian_LDFLAGS}" CMAKE_EXE_LINKER_FLAGS)
