# The program as a Windows user gets it: pellmora.exe beside the Qt and
# MinGW runtime DLLs it loads and the plugins Qt looks for in the program's
# own folder, packed as a portable zip and as an NSIS installer.
#
# Qt's DLLs and plugins come from the Windows Qt the build found; the MinGW
# runtime is the one the compiler links against. With CMAKE_INSTALL_BINDIR
# set to "." the program sits at the top of the folder.

set(pellmora_bin ${CMAKE_INSTALL_BINDIR})
# Destinations under "." as they are written, without a warning about it.
if(POLICY CMP0177)
    cmake_policy(SET CMP0177 NEW)
endif()

# strip and objcopy stamp each file they write with the time, unless
# SOURCE_DATE_EPOCH gives one: with the build's time (cmake/sourcedate.cmake),
# the folder, the zip and the installer hold the same bytes on every build
# of one commit.
set(epoch ${PELLMORA_SOURCE_DATE_EPOCH})

# The program ships stripped, with a debug link naming pellmora.exe.debug,
# its debug information, which stays in the build: put beside the program,
# it lets gdb give a crash of the shipped program its functions and lines.
set(shipped ${CMAKE_CURRENT_BINARY_DIR}/windows/pellmora.exe)
set(debug ${PROJECT_BINARY_DIR}/pellmora.exe.debug)
add_custom_command(OUTPUT ${shipped} ${debug}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
        ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:pellmora> ${debug}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
        ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${debug} $<TARGET_FILE:pellmora> ${shipped}
    DEPENDS pellmora
    COMMENT "Splitting the debug information off pellmora.exe"
    VERBATIM)
add_custom_target(pellmora_shipped ALL DEPENDS ${shipped})
install(PROGRAMS ${shipped} DESTINATION ${pellmora_bin})

# Uninstall.exe, which cpack-staged.cmake adds to the installer's files.
add_subdirectory(windows/uninstall)

install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
    DESTINATION ${pellmora_bin})
# The windows platform, the native style for the desktop look, and the .ico
# and JPEG readers. The window reads neither format: its icon and its sensor
# picture are PNG, which Qt reads without a plugin, as it does its own icons
# (PNG, or the system's). Qt loads both at start all the same, only to ask
# whether one reads a PNG of its own better: the menu bar's overflow icon, as
# app/start/include/app/deferredicon.h tells, whose deferral Windows goes
# without.
set(plugins
    QWindowsIntegrationPlugin platforms
    QICOPlugin imageformats
    QJpegPlugin imageformats
    QModernWindowsStylePlugin styles)
while(plugins)
    list(POP_FRONT plugins plugin dir)
    install(FILES $<TARGET_FILE:Qt6::${plugin}> DESTINATION ${pellmora_bin}/${dir})
endwhile()

# Qt's own texts in German, for a German desktop (English is built in). Qt
# looks for them in translations/ beside the program it was deployed with.
find_file(PELLMORA_QT_CATALOGUE_DE qtbase_de.qm PATHS /usr/share/qt6/translations
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
install(FILES ${PELLMORA_QT_CATALOGUE_DE} DESTINATION ${pellmora_bin}/translations)

# The real path of the compiler's file NAME (a runtime DLL or library), into
# VARIABLE; WHY, in the error where the compiler has none, says who needs it.
function(pellmora_compiler_file variable name why)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The compiler knows no ${name}; ${why}")
    endif()
    file(REAL_PATH "${path}" path)
    set(${variable} "${path}" PARENT_SCOPE)
endfunction()

foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
    pellmora_compiler_file(path ${dll} "pellmora.exe cannot run without it")
    install(FILES ${path} DESTINATION ${pellmora_bin})
    list(APPEND runtime_files ${path})
    cmake_path(GET path PARENT_PATH dir)
    list(APPEND runtime_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES runtime_dirs)

# What the installed folder holds besides: Uninstall.exe, with the MinGW
# runtime linked in statically (uninstall/CMakeLists.txt), and Uninstall.dat,
# NSIS's own code (its stub and the System plugin it calls).
foreach(lib libstdc++.a libgcc.a libgcc_eh.a libwinpthread.a)
    pellmora_compiler_file(path ${lib} "Uninstall.exe links it in")
    list(APPEND built_in "${path}=Uninstall.exe")
endforeach()
find_file(PELLMORA_NSIS_STUB lzma-amd64-unicode PATHS /usr/share/nsis/Stubs
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(PELLMORA_NSIS_SYSTEM System.dll PATHS /usr/share/nsis/Plugins/amd64-unicode
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
list(APPEND built_in "${PELLMORA_NSIS_STUB}=Uninstall.dat" "${PELLMORA_NSIS_SYSTEM}=Uninstall.dat")

# The notices the licences of Qt and the MinGW runtime ask for, in notices/.
set(PELLMORA_WINDOWS_QT_SOURCE "" CACHE STRING
    "PACKAGE VERSION: the Debian source the Windows Qt was built from (scripts/windows.sh sets it)")
if(NOT PELLMORA_WINDOWS_QT_SOURCE)
    message(FATAL_ERROR "PELLMORA_WINDOWS_QT_SOURCE is unset: the notices cannot name Qt's source")
endif()
set(notices ${CMAKE_CURRENT_BINARY_DIR}/windows/notices)
execute_process(COMMAND ${CMAKE_CURRENT_LIST_DIR}/notices.sh ${notices} ${QT6_INSTALL_PREFIX}
        ${PELLMORA_WINDOWS_QT_SOURCE} ${runtime_files} ${PELLMORA_QT_CATALOGUE_DE} ${built_in}
    COMMAND_ERROR_IS_FATAL ANY)
install(DIRECTORY ${notices}/ DESTINATION ${pellmora_bin}/notices)

# A stripped install (--strip, and CPack's) strips the DLLs, as the program
# is: Debian's libstdc++-6.dll alone carries 20 MB of symbols.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        file(GLOB_RECURSE dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${pellmora_bin}/*.dll\")
        execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \${dlls} COMMAND_ERROR_IS_FATAL ANY)
    endif()")
# Where the tests under Wine find the runtime.
set(PELLMORA_MINGW_RUNTIME_DIRS ${runtime_dirs} CACHE INTERNAL "folders of the MinGW runtime DLLs")

# CPack's settings as it packs: the build's time (cpack-project.cmake), and
# Uninstall.exe, which cpack-staged.cmake adds to the installer's files.
set(cpack_windows ${CMAKE_CURRENT_BINARY_DIR}/windows/cpack-project.cmake)
file(WRITE ${cpack_windows} "include([==[${cpack_project}]==])
set(PELLMORA_UNINSTALLER [==[${PELLMORA_UNINSTALLER}]==])\n")
# The installer's and the zip's files in the order of their names.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack-staged.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/cpack-packed.cmake)
set(CPACK_PROJECT_CONFIG_FILE ${cpack_windows})

# A build step that leaves the folder in build-windows/deploy, stripped.
add_custom_target(deploy
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/deploy
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
        ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${PROJECT_BINARY_DIR}/deploy --strip
    COMMENT "Deploying pellmora.exe with its DLLs into deploy/"
    VERBATIM)
add_dependencies(deploy pellmora_shipped)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Pellmora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pellmora project")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "resistance of the team's NTC thermistor sensor")
set(CPACK_PACKAGE_FILE_NAME pellmora-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Pellmora)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Pellmora)
set(CPACK_STRIP_FILES ON)
# pellmora-<version>-win64.zip.sha256 and .exe.sha256 beside them, in the
# form sha256sum -c reads.
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_NSIS_PACKAGE_NAME Pellmora)
set(CPACK_NSIS_DISPLAY_NAME Pellmora)
set(CPACK_NSIS_MUI_ICON ${PELLMORA_WINDOW_ICON})
set(CPACK_NSIS_MUI_UNIICON ${PELLMORA_WINDOW_ICON})
set(CPACK_PELLMORA_COPYRIGHT "Copyright (C) ${PELLMORA_RELEASE_YEAR} Pellmora project")
# A 64-bit program: a 64-bit installer, so that it lands in the 64-bit
# Program Files and registry, where Add/Remove Programs looks first.
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
# The installer's script: packaging/windows/NSIS.template.in, which CPack
# finds on the module path.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

include(CPack)
