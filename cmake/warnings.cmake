# The project's warnings, as a target that each of its own targets links
# PRIVATE: they show in every target's link line and reach no third-party
# code (Qt's generated resource code, GoogleTest). Written for GCC and
# Clang, the compilers of every supported build, MinGW-w64 included.
add_library(pellmora_warnings INTERFACE)
add_library(pellmora::warnings ALIAS pellmora_warnings)
target_compile_options(pellmora_warnings INTERFACE
    "$<$<CXX_COMPILER_ID:GNU,Clang>:-Wall;-Wextra;-Wpedantic;-Wconversion;-Wsign-conversion;-Wshadow>")

# GCC 12 at -O3 reports overlaps of exabytes in std::string's copies where
# a short literal or substring goes in front of or into another string
# (GCC bug 105329, a false positive). Only the files named here, where it
# fires, go without -Wrestrict, and only on that compiler.
function(pellmora_without_false_restrict)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -Wno-restrict)
    endif()
endfunction()
