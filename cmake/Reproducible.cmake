# The commit's time, SOURCE_DATE_EPOCH, for every time stamp of the build and the packages, and no
# path of the machine in a binary (docs/releases.md, "Reproducible").

# A build folder keeps the time it was first configured with, unless SOURCE_DATE_EPOCH names
# another: what it built before a later commit (the bundle) and after must agree.
set(_giftboard_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(_giftboard_epoch STREQUAL "" AND DEFINED CACHE{GIFTBOARD_SOURCE_DATE_EPOCH})
    set(_giftboard_epoch "${GIFTBOARD_SOURCE_DATE_EPOCH}")
endif()
if(_giftboard_epoch STREQUAL "" AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct
            WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
            OUTPUT_VARIABLE _giftboard_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
endif()
if(NOT _giftboard_epoch MATCHES "^[0-9]+$")
    # A source archive without SOURCE_DATE_EPOCH: its files' times are the commit's (git archive).
    file(TIMESTAMP "${PROJECT_SOURCE_DIR}/CMakeLists.txt" _giftboard_epoch "%s" UTC)
endif()
set(GIFTBOARD_SOURCE_DATE_EPOCH "${_giftboard_epoch}" CACHE STRING
    "Time of every time stamp in the build and the packages (seconds since 1970)" FORCE)

# __FILE__ and the debug information name the source and build folders relative to themselves.
if(NOT MSVC)
    # GCC tries the last one first: the build folder may lie inside the source folder.
    add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
        "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
endif()

# The resource compiler writes each file's modification time into the bundle (format version 2),
# or SOURCE_DATE_EPOCH where its environment has it: a checkout's times are those of the checkout.
if(CMAKE_HOST_UNIX)
    get_target_property(_giftboard_rcc Qt5::rcc IMPORTED_LOCATION)
    set(GIFTBOARD_RCC "${PROJECT_BINARY_DIR}/rcc-at-commit-time")
    file(CONFIGURE OUTPUT "${GIFTBOARD_RCC}" CONTENT
        "#!/bin/sh
SOURCE_DATE_EPOCH=@GIFTBOARD_SOURCE_DATE_EPOCH@ exec '@_giftboard_rcc@' \"$@\"
"
        @ONLY)
    file(CHMOD "${GIFTBOARD_RCC}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

if(WIN32 AND NOT MSVC)
    # GNU ld writes the build time into the PE header unless SOURCE_DATE_EPOCH names another.
    set(CMAKE_CXX_LINKER_LAUNCHER
        "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${GIFTBOARD_SOURCE_DATE_EPOCH}")
endif()

# cpack gives every staged file and folder this time before it packs them (the ZIP's and the
# .deb's members, the installer's file times).
set(CPACK_GIFTBOARD_SOURCE_DATE_EPOCH "${GIFTBOARD_SOURCE_DATE_EPOCH}")
