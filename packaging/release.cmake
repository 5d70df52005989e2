# What the release metadata shares, included by packaging/, by its tests and
# by cmake/sourcedate.cmake.

# The day this version was released; the AppStream release, the Debian
# changelog entry and the copyright year follow it.
set(PELLMORA_RELEASE_DATE 2026-12-18)
string(SUBSTRING "${PELLMORA_RELEASE_DATE}" 0 4 PELLMORA_RELEASE_YEAR)

# The program shows "Version 1.0"; the AppStream release and the Windows
# version strings use the same short form, the minor number in two digits
# for Windows ("1.00"), as users see it in Explorer's file properties.
set(PELLMORA_SHORT_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
if(PROJECT_VERSION_MINOR LESS 10)
    set(PELLMORA_WINDOWS_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR}")
else()
    set(PELLMORA_WINDOWS_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()

# The four numbers of the Windows FILEVERSION, a missing one counting as 0.
set(PELLMORA_WINDOWS_VERSION "")
foreach(part MAJOR MINOR PATCH TWEAK)
    if(PROJECT_VERSION_${part} STREQUAL "")
        list(APPEND PELLMORA_WINDOWS_VERSION 0)
    else()
        list(APPEND PELLMORA_WINDOWS_VERSION "${PROJECT_VERSION_${part}}")
    endif()
endforeach()
list(JOIN PELLMORA_WINDOWS_VERSION "," PELLMORA_WINDOWS_VERSION)

set(PELLMORA_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}")

# Writes the AppStream metainfo to OUTPUT. A screenshot needs a web address,
# and the project has none yet: with SCREENSHOT_URL empty the screenshots are
# left out, otherwise the README's two pictures are taken from under it.
function(pellmora_configure_metainfo output screenshot_url)
    if(screenshot_url STREQUAL "")
        set(PELLMORA_METAINFO_SCREENSHOTS "")
    else()
        string(CONCAT PELLMORA_METAINFO_SCREENSHOTS
            "\n  <screenshots>\n"
            "    <screenshot type=\"default\">\n"
            "      <caption>Celsius chosen: the window in German</caption>\n"
            "      <image>${screenshot_url}/screenshot-de.png</image>\n"
            "    </screenshot>\n"
            "    <screenshot>\n"
            "      <caption>Fahrenheit chosen: the window in English</caption>\n"
            "      <image>${screenshot_url}/screenshot-en.png</image>\n"
            "    </screenshot>\n"
            "  </screenshots>")
    endif()
    configure_file("${PELLMORA_PACKAGING_DIR}/pellmora.metainfo.xml.in" "${output}" @ONLY)
endfunction()
