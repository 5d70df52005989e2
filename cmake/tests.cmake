# pellmora_add_test(NAME KIND kind... COMMAND command [arg...]
#                   [IN_COMMA_LOCALE] [OWN_X_SERVERS] [NEEDS program-or-file...] [SKIP reason]
#                   [ENVIRONMENT variable=value...] [PROPERTIES property value...])
#
# Registers a test of the suite. NAME is the folder under tests/, then what
# it checks and the variant, if any, each part after a dot, words joined by
# "_" (mainwindow.window.comma_locale). Each KIND is a label, for ctest -L and
# -LE, and brings the environment the kind runs in:
#   (every test)  LC_ALL=C.UTF-8; exit status 77 reads as skipped
#   unit          standard C++ or the command line only
#   gui           Qt's offscreen platform
#   x11           a real X server: the command runs under xvfb-run -a, one
#                 such test at a time (xvfb-run -a picks its display by a
#                 race), unless OWN_X_SERVERS says that it starts its own;
#                 Qt's xcb platform on Linux
#   wayland       a headless Wayland compositor of its own
#   e2e           the real program or script as a user starts it
#   packaging     the packages and the files they install
#   windows       the Windows build's folder, zip and installer, under Wine
#   fuzz          the fuzzer, for a bounded time
#   style         the tree's own files against the house style's tools
# IN_COMMA_LOCALE runs it in the German locale, where the decimal separator
# is a comma. The environment given comes after the kind's, and wins.
#
# A TIMEOUT among the PROPERTIES is for the machine's own processor: where
# the tests run on an emulated one (a cross build's, under qemu-user), it is
# PELLMORA_EMULATED_TIMEOUT_FACTOR times as long. Wine runs the Windows
# build's x86-64 code on the machine's processor, at its speed.
#
# A test whose NEEDS are not there (a program not on the PATH when the build
# is configured, a file that does not exist), or that is given a SKIP reason,
# is still registered: it says why it does not run and exits with 77, so
# that CTest's summary lists it among the tests that did not run.

# Under qemu-user the test programs run ten to fifty times as slowly as on
# the machine: a limit that leaves a slow machine room leaves too little
# there (the error box's eight runs on X11 took 80 of their 120 s).
set(PELLMORA_EMULATED_TIMEOUT_FACTOR 1)
if(CMAKE_CROSSCOMPILING_EMULATOR AND NOT CMAKE_SYSTEM_PROCESSOR STREQUAL CMAKE_HOST_SYSTEM_PROCESSOR)
    set(PELLMORA_EMULATED_TIMEOUT_FACTOR 5)
endif()

function(pellmora_add_test name)
    cmake_parse_arguments(PARSE_ARGV 1 test "IN_COMMA_LOCALE;OWN_X_SERVERS" "SKIP" "KIND;COMMAND;NEEDS;ENVIRONMENT;PROPERTIES")
    # DEFINED, as a command that ends in a program not found (its -NOTFOUND
    # value) is still given: the test then says what it needs.
    if(test_UNPARSED_ARGUMENTS OR NOT DEFINED test_KIND OR NOT DEFINED test_COMMAND)
        message(FATAL_ERROR "pellmora_add_test(${name}): needs KIND and COMMAND, got ${ARGN}")
    endif()

    set(environment LC_ALL=C.UTF-8)
    set(properties SKIP_RETURN_CODE 77)
    set(needs "")
    set(display "")
    foreach(kind IN LISTS test_KIND)
        if(kind STREQUAL "gui")
            list(APPEND environment QT_QPA_PLATFORM=offscreen)
        elseif(kind STREQUAL "x11")
            if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
                list(APPEND environment QT_QPA_PLATFORM=xcb)
            endif()
            list(APPEND needs xvfb-run xauth)
            list(APPEND properties RESOURCE_LOCK xvfb_run)
            if(NOT test_OWN_X_SERVERS)
                set(display xvfb-run -a)
            endif()
        elseif(NOT kind MATCHES "^(unit|wayland|e2e|packaging|windows|fuzz|style)$")
            message(FATAL_ERROR "pellmora_add_test(${name}): no test kind ${kind}")
        endif()
    endforeach()
    if(test_IN_COMMA_LOCALE)
        list(APPEND environment ${PELLMORA_COMMA_LOCALE_ENVIRONMENT})
        list(APPEND properties FIXTURES_REQUIRED locale_de_DE)
    endif()
    list(APPEND environment ${test_ENVIRONMENT})
    list(FIND test_PROPERTIES TIMEOUT at)
    if(at GREATER_EQUAL 0)
        math(EXPR at "${at} + 1")
        list(GET test_PROPERTIES ${at} timeout)
        math(EXPR timeout "${timeout} * ${PELLMORA_EMULATED_TIMEOUT_FACTOR}")
        list(REMOVE_AT test_PROPERTIES ${at})
        list(INSERT test_PROPERTIES ${at} ${timeout})
    endif()
    list(APPEND needs ${test_NEEDS})

    set(missing "")
    list(REMOVE_DUPLICATES needs)
    foreach(need IN LISTS needs)
        if(IS_ABSOLUTE "${need}")
            if(NOT EXISTS "${need}")
                list(APPEND missing "${need}")
            endif()
        else()
            string(MAKE_C_IDENTIFIER "${need}" id)
            find_program(PELLMORA_TOOL_${id} "${need}")
            if(NOT PELLMORA_TOOL_${id})
                list(APPEND missing "${need}")
            endif()
        endif()
    endforeach()
    set(skip "${test_SKIP}")
    if(NOT skip AND missing)
        list(JOIN missing ", " missing)
        set(skip "not installed: ${missing} (test.sh installs what the tests need)")
    endif()
    if(skip)
        set(test_COMMAND sh -c [[echo "SKIPPED: $1" && exit 77]] sh "${skip}")
    else()
        list(PREPEND test_COMMAND ${display})
    endif()

    add_test(NAME ${name} COMMAND ${test_COMMAND})
    set_tests_properties(${name} PROPERTIES
        LABELS "${test_KIND}" ENVIRONMENT "${environment}" ${properties} ${test_PROPERTIES})
endfunction()
