# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the folder is staged, before it
# is packed; PELLMORA_EPOCH comes from the project's CPack settings. CPack and
# makensis would take the staged files in the order the file system lists
# them, and makensis keeps each file's own time: the installer lists every
# file and folder by name instead, and every file gets the build's time, so
# that a build in any folder packs the same bytes. (cpack-packed.cmake does
# the same for the zip.)
if(NOT CPACK_GENERATOR STREQUAL "NSIS")
    return()
endif()

set(staged "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${staged}" "${staged}/*")
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${staged}" "${staged}/*")
set(dirs ${entries})
list(REMOVE_ITEM dirs ${files})
list(SORT files)
list(SORT dirs)

execute_process(COMMAND touch --no-dereference --date=@${PELLMORA_EPOCH} ${files}
    WORKING_DIRECTORY "${staged}" COMMAND_ERROR_IS_FATAL ANY)

# NSIS names paths with backslashes. The installer's script sets the
# output folder to $INSTDIR before these lines, and expects it there after.
set(install "")
set(delete_files "")
set(current_dir "")
foreach(file IN LISTS files)
    string(REPLACE "/" "\\" path "${file}")
    cmake_path(GET file PARENT_PATH dir)
    if(NOT dir STREQUAL current_dir)
        string(REPLACE "/" "\\" out "${dir}")
        if(out STREQUAL "")
            string(APPEND install "    SetOutPath \"$INSTDIR\"\n")
        else()
            string(APPEND install "    SetOutPath \"$INSTDIR\\${out}\"\n")
        endif()
        set(current_dir "${dir}")
    endif()
    string(APPEND install "    File \"\${INST_DIR}\\${path}\"\n")
    string(APPEND delete_files "    Delete \"$INSTDIR\\${path}\"\n")
endforeach()
# Each folder after the ones inside it.
list(REVERSE dirs)
set(delete_dirs "")
foreach(dir IN LISTS dirs)
    string(REPLACE "/" "\\" path "${dir}")
    string(APPEND delete_dirs "    RMDir \"$INSTDIR\\${path}\"\n")
endforeach()

string(APPEND install "    SetOutPath \"$INSTDIR\"")
string(STRIP "${install}" install)
set(CPACK_NSIS_FULL_INSTALL "${install}")
set(CPACK_NSIS_DELETE_FILES "${delete_files}")
set(CPACK_NSIS_DELETE_DIRECTORIES "${delete_dirs}")
