# The one time that the build and its packages record (Qt's resource
# compiler, one per embedded file; the Debian packages and the Windows zip and
# installer, one per file; the Windows program's header): SOURCE_DATE_EPOCH
# when the caller sets it, else the time of the checkout's last commit, so
# that one commit always builds and packs to the same bytes, else (a source
# tree without git, or without its git folder) noon UTC of the release day,
# the date of the Debian changelog's entry.
#
#   pellmora_source_date_epoch(VARIABLE SOURCE_DIR)
#       sets VARIABLE to that time, in seconds since 1970 (UTC)
#   cmake -P cmake/sourcedate.cmake
#       prints it, for a script that hands it on (to a Debian root that has
#       the checkout but not its git folder, say)

include("${CMAKE_CURRENT_LIST_DIR}/../packaging/release.cmake")

function(pellmora_source_date_epoch variable source_dir)
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
        set(${variable} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
        return()
    endif()
    find_program(PELLMORA_GIT git)
    if(PELLMORA_GIT AND EXISTS "${source_dir}/.git")
        # The checkout's own last commit, never that of a repository around it.
        execute_process(COMMAND "${PELLMORA_GIT}" -C "${source_dir}" log -1 --format=%ct
            OUTPUT_VARIABLE commit_time ERROR_VARIABLE error
            OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
        if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
            set(${variable} "${commit_time}" PARENT_SCOPE)
            return()
        endif()
        message(WARNING "git cannot read the last commit of ${source_dir} (${error}): "
            "the build records the release day instead")
    endif()
    execute_process(COMMAND date -u -d "${PELLMORA_RELEASE_DATE} 12:00" +%s
        OUTPUT_VARIABLE release_time OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${variable} "${release_time}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    pellmora_source_date_epoch(epoch "${CMAKE_CURRENT_LIST_DIR}/..")
    # message() writes to stderr.
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${epoch}")
endif()
