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
