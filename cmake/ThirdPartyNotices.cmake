# The Windows program's third-party notices (THIRD-PARTY-NOTICES.txt beside giftboard.exe): made
# after each link from the linker's map of giftboard.exe, the static Qt and the Qt source package
# it was built from (kept beside the Qt prefix by scripts/windows-qt.sh), by
# cmake/third_party_notices.py. The LGPL asks the program to carry Qt's licence; the bundled
# libraries' licences ask for their notices beside a binary.

# The Qt prefix records the source package's version (giftboard-qt.buildinfo); the kept file is
# its neighbour in the cache.
if(NOT GIFTBOARD_QT_SOURCE_PACKAGE)
    file(STRINGS "${GIFTBOARD_QT_WIN}/giftboard-qt.buildinfo" _giftboard_qt_source
        REGEX "^qtbase-opensource-src " LIMIT_COUNT 1)
    string(REPLACE " " "_" _giftboard_qt_source "${_giftboard_qt_source}")
    get_filename_component(_giftboard_qt_cache "${GIFTBOARD_QT_WIN}" DIRECTORY)
    set(GIFTBOARD_QT_SOURCE_PACKAGE "${_giftboard_qt_cache}/${_giftboard_qt_source}.tar")
endif()
set(GIFTBOARD_QT_SOURCE_PACKAGE "${GIFTBOARD_QT_SOURCE_PACKAGE}" CACHE FILEPATH
    "Qt's source package the Windows Qt was built from (scripts/windows-qt.sh --source)")
# The notes name it (data/windows).
get_filename_component(GIFTBOARD_QT_SOURCE_NAME "${GIFTBOARD_QT_SOURCE_PACKAGE}" NAME)
if(NOT EXISTS "${GIFTBOARD_QT_SOURCE_PACKAGE}")
    message(FATAL_ERROR "No Qt source package at '${GIFTBOARD_QT_SOURCE_PACKAGE}': run "
        "scripts/windows-qt.sh --source (or set GIFTBOARD_QT_SOURCE_PACKAGE)")
endif()
# Qt's translation compiled in (src/CMakeLists.txt) is GPLv3: its source is published beside the
# release as Debian's source package of the package that installed it, under this name.
if(NOT GIFTBOARD_QT_TRANSLATIONS_SOURCE_NAME)
    get_filename_component(_giftboard_qm "${GIFTBOARD_QT_TRANSLATION}" REALPATH)
    execute_process(COMMAND dpkg-query -S "${_giftboard_qm}"
        OUTPUT_VARIABLE _giftboard_qm_package RESULT_VARIABLE _giftboard_failed
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE "[:,].*" "" _giftboard_qm_package "${_giftboard_qm_package}")
    if(NOT _giftboard_failed)
        execute_process(COMMAND dpkg-query -W "-f=\${source:Package}_\${source:Version}"
            "${_giftboard_qm_package}"
            OUTPUT_VARIABLE _giftboard_qm_source RESULT_VARIABLE _giftboard_failed)
    endif()
    # Debian's file names leave out the epoch.
    string(REGEX REPLACE "_[0-9]+:" "_" _giftboard_qm_source "${_giftboard_qm_source}")
    if(_giftboard_failed OR NOT _giftboard_qm_source MATCHES "^[a-z0-9.+-]+_[A-Za-z0-9.+~-]+$")
        message(FATAL_ERROR "No Debian package owns ${GIFTBOARD_QT_TRANSLATION}: set "
            "GIFTBOARD_QT_TRANSLATIONS_SOURCE_NAME to the file its source is published as")
    endif()
    set(GIFTBOARD_QT_TRANSLATIONS_SOURCE_NAME "${_giftboard_qm_source}.tar")
endif()
set(GIFTBOARD_QT_TRANSLATIONS_SOURCE_NAME "${GIFTBOARD_QT_TRANSLATIONS_SOURCE_NAME}" CACHE STRING
    "The file name the source of Qt's translation (${GIFTBOARD_QT_TRANSLATION}) is published as")

set(GIFTBOARD_LINK_MAP "${PROJECT_BINARY_DIR}/src/giftboard.map")
target_link_options(giftboard PRIVATE "LINKER:-Map=${GIFTBOARD_LINK_MAP}")
set(GIFTBOARD_NOTICES "${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt")
# What the notices name, one component a line, for the test that holds them against the exe.
set(GIFTBOARD_NOTICES_COMPONENTS "${PROJECT_BINARY_DIR}/third-party-components.txt")
add_custom_command(
    OUTPUT "${GIFTBOARD_NOTICES}" "${GIFTBOARD_NOTICES_COMPONENTS}"
    COMMAND "${GIFTBOARD_PYTHON}" "${PROJECT_SOURCE_DIR}/cmake/third_party_notices.py"
        --map "${GIFTBOARD_LINK_MAP}"
        --qt-prefix "${GIFTBOARD_QT_WIN}"
        --qt-source "${GIFTBOARD_QT_SOURCE_PACKAGE}"
        --translations-source-name "${GIFTBOARD_QT_TRANSLATIONS_SOURCE_NAME}"
        --notice "${PROJECT_SOURCE_DIR}/NOTICE"
        --artwork-licences "${PROJECT_SOURCE_DIR}/data/debian/copyright"
        --own "${PROJECT_SOURCE_DIR}" --own "${PROJECT_BINARY_DIR}"
        --output "${GIFTBOARD_NOTICES}"
        --components "${GIFTBOARD_NOTICES_COMPONENTS}"
    DEPENDS giftboard "${PROJECT_SOURCE_DIR}/cmake/third_party_notices.py"
        "${PROJECT_SOURCE_DIR}/NOTICE" "${PROJECT_SOURCE_DIR}/data/debian/copyright"
        "${GIFTBOARD_QT_SOURCE_PACKAGE}"
    COMMENT "Third-party notices of giftboard.exe"
    VERBATIM)
add_custom_target(third_party_notices ALL DEPENDS "${GIFTBOARD_NOTICES}")
install(FILES "${GIFTBOARD_NOTICES}" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
