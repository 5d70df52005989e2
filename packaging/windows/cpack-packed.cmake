# Run by CPack (CPACK_POST_BUILD_SCRIPTS) once it has packed, before it
# copies the package out and writes its SHA-256 sum; PELLMORA_EPOCH comes
# from the project's CPack settings. CPack's zip has its entries in the order
# the file system lists the staged folder, and DOS times in the local time
# zone: the zip is packed anew from the same folder (zip.pl), its files in
# the order of their names, each with the build's time in UTC, so that a
# build in any folder, anywhere, packs the same bytes.
if(NOT CPACK_GENERATOR STREQUAL "ZIP")
    return()
endif()

cmake_path(GET CPACK_TEMPORARY_DIRECTORY PARENT_PATH parent)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${parent}" "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT files)
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE "${zip}")
    execute_process(COMMAND perl "${CMAKE_CURRENT_LIST_DIR}/zip.pl" "${zip}" "${parent}" ${PELLMORA_EPOCH} ${files}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
