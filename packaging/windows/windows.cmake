# The program as a Windows user gets it: pellmora.exe beside the Qt and
# MinGW runtime DLLs it loads and the plugins Qt looks for in the program's
# own folder, packed as a portable zip and as an NSIS installer.
#
# Qt's DLLs and plugins come from the Windows Qt the build found; the MinGW
# runtime is the one the compiler links against. With CMAKE_INSTALL_BINDIR
# set to "." the program sits at the top of the folder.

set(pellmora_bin ${CMAKE_INSTALL_BINDIR})

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    DESTINATION ${pellmora_bin})
# The windows platform, the .ico and JPEG readers for the icon and the
# sensor picture, and the Windows Vista style for the desktop look.
set(plugins
    QWindowsIntegrationPlugin platforms
    QICOPlugin imageformats
    QJpegPlugin imageformats
    QWindowsVistaStylePlugin styles)
while(plugins)
    list(POP_FRONT plugins plugin dir)
    install(FILES $<TARGET_FILE:Qt6::${plugin}> DESTINATION ${pellmora_bin}/${dir})
endwhile()

foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler knows no ${dll}; pellmora.exe cannot run without it")
    endif()
    file(REAL_PATH "${path}" path)
    install(FILES ${path} DESTINATION ${pellmora_bin})
    cmake_path(GET path PARENT_PATH dir)
    list(APPEND runtime_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES runtime_dirs)

# A stripped install (--strip, and CPack's) strips the DLLs too, not only the
# program: Debian's libstdc++-6.dll alone carries 20 MB of symbols.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${pellmora_bin}/*.dll\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \${dlls} COMMAND_ERROR_IS_FATAL ANY)
    endif()")
# Where the tests under Wine find the runtime.
set(PELLMORA_MINGW_RUNTIME_DIRS ${runtime_dirs} CACHE INTERNAL "folders of the MinGW runtime DLLs")

# strip stamps each file it writes with the time, unless SOURCE_DATE_EPOCH
# gives one: with the release day, the folder, the zip and the installer hold
# the same bytes on every build.
execute_process(COMMAND date -u -d "${PELLMORA_RELEASE_DATE} 12:00" +%s
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(cpack_env ${CMAKE_CURRENT_BINARY_DIR}/windows/cpack-environment.cmake)
file(WRITE ${cpack_env} "set(ENV{SOURCE_DATE_EPOCH} ${epoch})\n")
set(CPACK_PROJECT_CONFIG_FILE ${cpack_env})

# A build step that leaves the folder in build-windows/deploy, stripped.
add_custom_target(deploy
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/deploy
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
        ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${PROJECT_BINARY_DIR}/deploy --strip
    COMMENT "Deploying pellmora.exe with its DLLs into deploy/"
    VERBATIM)
add_dependencies(deploy pellmora)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Pellmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pellmora project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "resistance of the team's NTC thermistor sensor")
set(CPACK_PACKAGE_FILE_NAME pellmora-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pellmora)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Pellmora)
set(CPACK_STRIP_FILES ON)

# A Start-menu entry "Pellmora", whose icon is the program file's own.
set(CPACK_PACKAGE_EXECUTABLES pellmora Pellmora)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ${pellmora_bin})
set(CPACK_NSIS_PACKAGE_NAME Pellmora)
set(CPACK_NSIS_DISPLAY_NAME Pellmora)
cmake_path(APPEND pellmora_bin pellmora.exe OUTPUT_VARIABLE program)
cmake_path(NORMAL_PATH program)
string(REPLACE "/" "\\" CPACK_NSIS_INSTALLED_ICON_NAME "${program}")
set(CPACK_NSIS_MUI_ICON ${PELLMORA_WINDOW_ICON})
set(CPACK_NSIS_MUI_UNIICON ${PELLMORA_WINDOW_ICON})
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit program: a 64-bit installer, so that it lands in the 64-bit
# Program Files and registry, where Add/Remove Programs looks first.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# No licence is granted, so there is none to accept.
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON)

include(CPack)
