# One commit builds to the same bytes in any folder, whatever characters its
# name holds (but "=", below), and with either generator: the paths the
# compiler records (in the debug information and in __FILE__) are relative. The
# checkout is ".", so that a debugger started there finds the sources; so is
# the build folder, and so is each target's own folder within it, where make
# (unlike Ninja) runs the compiler, so that a translation unit's compilation
# folder is "." under both. When several match, the last one given applies
# (the innermost folder, as Clang too chooses). Each path is one argument,
# which CMake quotes for the shell; only "=" the compilers cannot take, as
# they split the option's value at its first.
#
# Only a build that is packed or compared needs that; a debugger started
# elsewhere (in the build folder, as IDEs start it) finds no source by a
# relative path. So a Debug build (the dev preset's) keeps the real paths,
# and PELLMORA_RELATIVE_PATHS chooses for any other.
set(relative_paths_default ON)
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(relative_paths_default OFF)
endif()
option(PELLMORA_RELATIVE_PATHS "Record source paths relative to the checkout, as a packed or compared build must"
    ${relative_paths_default})
if(PELLMORA_RELATIVE_PATHS)
    foreach(folder "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
        if(folder MATCHES "=")
            message(WARNING "${folder} has a \"=\" in its path, which the compiler cannot map: "
                "the build records it, and differs from one built elsewhere")
        endif()
    endforeach()
    add_compile_options(
        "$<$<CXX_COMPILER_ID:GNU,Clang>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
        "$<$<CXX_COMPILER_ID:GNU,Clang>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>"
        "$<$<CXX_COMPILER_ID:GNU,Clang>:-ffile-prefix-map=$<TARGET_PROPERTY:BINARY_DIR>=.>")
endif()

# The time the build records (see sourcedate.cmake), for the commands that
# read it from SOURCE_DATE_EPOCH in their environment.
include(${CMAKE_CURRENT_LIST_DIR}/sourcedate.cmake)
pellmora_source_date_epoch(PELLMORA_SOURCE_DATE_EPOCH "${PROJECT_SOURCE_DIR}")
