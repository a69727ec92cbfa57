# The newest release the metainfo and CHANGELOG.md name is the project version, of one date.
#
#   cmake -DVERSION=<x.y.z> -DCHANGELOG=<CHANGELOG.md> -DMETAINFO=<file>
#         -P check_release_version.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${CHANGELOG}" changelog)
# The first version heading below "Unreleased".
if(NOT changelog MATCHES "\n## \\[([0-9]+\\.[0-9]+\\.[0-9]+)\\] - ([0-9]+-[0-9]+-[0-9]+)\n")
    message(FATAL_ERROR "CHANGELOG.md has no version heading \"## [x.y.z] - yyyy-mm-dd\"")
endif()
set(changelog_version "${CMAKE_MATCH_1}")
set(changelog_date "${CMAKE_MATCH_2}")

file(READ "${METAINFO}" metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]*)\" date=\"([^\"]*)\"")
    message(FATAL_ERROR "${METAINFO} names no release")
endif()
set(metainfo_version "${CMAKE_MATCH_1}")
set(metainfo_date "${CMAKE_MATCH_2}")

set(failures "")
if(NOT changelog_version STREQUAL VERSION)
    list(APPEND failures "CHANGELOG.md's newest version is ${changelog_version}, not ${VERSION}")
endif()
if(NOT metainfo_version STREQUAL VERSION)
    list(APPEND failures "the metainfo's newest release is ${metainfo_version}, not ${VERSION}")
endif()
if(NOT metainfo_date STREQUAL changelog_date)
    list(APPEND failures
        "the metainfo dates ${VERSION} ${metainfo_date}, CHANGELOG.md ${changelog_date}")
endif()
if(failures)
    list(JOIN failures "\n" failures)
    message(FATAL_ERROR "${failures}")
endif()
message(STATUS "version ${VERSION} of ${changelog_date} in CHANGELOG.md and the metainfo")
