# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the folder is staged, before it
# is packed; PELLMORA_EPOCH and PELLMORA_UNINSTALLER come from the project's
# CPack settings. Adds Uninstall.exe, which only the installer installs, and
# writes the installer's lists: the files to install and to check once
# written, the files and folders to remove and to find gone, and the longest
# folder Windows can hold them in. CPack and makensis would take the staged
# files in the order the file system lists them, and makensis keeps each
# file's own time: the lists go by name instead, and every file gets the
# build's time, so that a build in any folder packs the same bytes.
# (cpack-packed.cmake does the same for the zip.)
if(NOT CPACK_GENERATOR STREQUAL "NSIS")
    return()
endif()

set(staged "${CPACK_TEMPORARY_DIRECTORY}")
file(COPY_FILE "${PELLMORA_UNINSTALLER}" "${staged}/Uninstall.exe")
# scripts/windows-sign.sh packs the installer anew with the programs it has
# signed (cpack -D PELLMORA_SIGNED=FOLDER).
if(PELLMORA_SIGNED)
    foreach(program pellmora.exe Uninstall.exe)
        file(COPY_FILE "${PELLMORA_SIGNED}/${program}" "${staged}/${program}")
    endforeach()
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${staged}" "${staged}/*")
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE "${staged}" "${staged}/*")
set(dirs ${entries})
list(REMOVE_ITEM dirs ${files})
list(SORT files)
list(SORT dirs)

execute_process(COMMAND touch --no-dereference --date=@${PELLMORA_EPOCH} ${files}
    WORKING_DIRECTORY "${staged}" COMMAND_ERROR_IS_FATAL ANY)

# NSIS names paths with backslashes. The installer's script sets the output
# folder to $INSTDIR before the install lines, and expects it there after.
# The uninstaller finds every file gone but Uninstall.exe, which runs it.
# Windows opens a file by a path of at most 259 characters and makes a
# folder of at most 247 (MAX_PATH, less the 12 of an 8.3 name): the folder
# chosen must leave room for the longest path below it.
set(install "")
set(check "")
set(delete_files "")
set(find_remaining "")
set(record "")
set(old_list "")
set(not_there "")
set(current_dir "")
set(max_instdir 247)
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
    file(SIZE "${staged}/${file}" size)
    string(APPEND check "    !insertmacro CHECK_FILE \"$INSTDIR\\${path}\" ${size}\n")
    string(APPEND delete_files "    Delete \"$INSTDIR\\${path}\"\n")
    string(APPEND record "    WriteRegStr HKLM \"\${FILES_KEY}\" \"${path}\" \"\"\n")
    string(APPEND old_list "    FileWrite $9 \"${path}$\\r$\\n\"\n")
    string(APPEND not_there "    !insertmacro NOT_THERE \"$INSTDIR\\${path}\"\n")
    if(NOT file STREQUAL "Uninstall.exe")
        string(APPEND find_remaining "    IfFileExists \"$INSTDIR\\${path}\" 0 +2\n"
            "        StrCpy $0 \"$INSTDIR\\${path}\"\n")
    endif()
    string(LENGTH "\\${path}" length)
    math(EXPR room "259 - ${length}")
    if(room LESS max_instdir)
        set(max_instdir ${room})
    endif()
endforeach()
# Each folder after the ones inside it.
list(REVERSE dirs)
set(delete_dirs "")
foreach(dir IN LISTS dirs)
    string(REPLACE "/" "\\" path "${dir}")
    string(APPEND delete_dirs "    RMDir \"$INSTDIR\\${path}\"\n")
    string(LENGTH "\\${path}" length)
    math(EXPR room "247 - ${length}")
    if(room LESS max_instdir)
        set(max_instdir ${room})
    endif()
endforeach()

string(APPEND install "    SetOutPath \"$INSTDIR\"")
# Uninstall.dat, which the installer writes, is on the lists too.
string(APPEND record "    WriteRegStr HKLM \"\${FILES_KEY}\" \"Uninstall.dat\" \"\"")
string(APPEND old_list "    FileWrite $9 \"Uninstall.dat$\\r$\\n\"")
string(APPEND not_there "    !insertmacro NOT_THERE \"$INSTDIR\\Uninstall.dat\"")
foreach(list install check delete_files delete_dirs find_remaining record old_list not_there)
    string(STRIP "${${list}}" ${list})
endforeach()
set(CPACK_NSIS_FULL_INSTALL "${install}")
set(CPACK_PELLMORA_CHECK_FILES "${check}")
set(CPACK_NSIS_DELETE_FILES "${delete_files}")
set(CPACK_NSIS_DELETE_DIRECTORIES "${delete_dirs}")
set(CPACK_PELLMORA_FIND_REMAINING "${find_remaining}")
set(CPACK_PELLMORA_MAX_INSTDIR ${max_instdir})
set(CPACK_PELLMORA_RECORD_FILES "${record}")
set(CPACK_PELLMORA_WRITE_LIST "${old_list}")
set(CPACK_PELLMORA_CHECK_NOT_THERE "${not_there}")
