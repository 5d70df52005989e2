# Splits the program as Debian's dh_strip does: its debug information,
# compressed, goes to DEBUG_ROOT/.build-id/NN/REST.debug, named by the
# program's build ID as gdb looks it up under /usr/lib/debug; the program,
# stripped of its symbols and of the compilers' .comment, goes to STRIPPED
# with a debug link to that file.
#   cmake -DOBJCOPY=... -DREADELF=... -DPROGRAM=... -DSTRIPPED=... -DDEBUG_ROOT=... -P split-debug.cmake

execute_process(COMMAND ${READELF} --notes "${PROGRAM}"
    OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
if(NOT notes MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    message(FATAL_ERROR "${PROGRAM} has no build ID to name its debug information by")
endif()
set(debug "${DEBUG_ROOT}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug")

# Only the current program's file is left, so a stale one is never packed.
file(REMOVE_RECURSE "${DEBUG_ROOT}")
# Both folders made here: Ninja makes the folder of a custom command's
# output before running it, CMake's Makefiles do not.
get_filename_component(debug_dir "${debug}" DIRECTORY)
get_filename_component(stripped_dir "${STRIPPED}" DIRECTORY)
file(MAKE_DIRECTORY "${debug_dir}" "${stripped_dir}")
execute_process(COMMAND ${OBJCOPY} --only-keep-debug --compress-debug-sections "${PROGRAM}" "${debug}"
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${OBJCOPY} --strip-all --remove-section=.comment
        "--add-gnu-debuglink=${debug}" "${PROGRAM}" "${STRIPPED}"
    COMMAND_ERROR_IS_FATAL ANY)
