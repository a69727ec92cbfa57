# Checks an installed tree: every path of the manifest is there (globs allowed), each hicolor PNG
# has the size its folder names, the launcher, the metadata and the icon refer to each other and to
# the executable by the names they are installed under, and no file names an example domain.
#
#   cmake -DROOT=<prefix> -DMANIFEST=<file> -DBINDIR=<dir> -DDATADIR=<dir> -DVERSION=<x.y.z>
#         [-DINSTALL_FROM=<build dir> -DCONFIG=<config>] -P check_tree.cmake
#
# With INSTALL_FROM, the build tree is first installed into ROOT (emptied beforehand). ROOT is
# removed after a successful check and kept for inspection after a failed one.
cmake_minimum_required(VERSION 3.25)

foreach(var ROOT MANIFEST BINDIR DATADIR VERSION)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check_tree.cmake: ${var} is not set")
    endif()
endforeach()

set(failures "")
macro(fail text)
    list(APPEND failures "${text}")
endmacro()

if(INSTALL_FROM)
    file(REMOVE_RECURSE "${ROOT}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" --install "${INSTALL_FROM}" --config "${CONFIG}"
            --prefix "${ROOT}"
        RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cmake --install failed: ${rc}")
    endif()
endif()

# Without ENCODING, file(STRINGS) splits lines at bytes outside ASCII, as in the Chinese readme.
file(STRINGS "${MANIFEST}" expected ENCODING UTF-8)
foreach(path IN LISTS expected)
    file(GLOB found "${ROOT}/${path}")
    if(NOT found)
        fail("missing: ${path}")
    endif()
endforeach()

# The theme picks an icon by its folder; a picture of another size there is drawn scaled.
file(GLOB pngs "${ROOT}/${DATADIR}/icons/hicolor/*/apps/*.png")
foreach(png IN LISTS pngs)
    if(NOT png MATCHES "/([0-9]+)x([0-9]+)/apps/[^/]+$")
        fail("PNG outside a sized folder: ${png}")
        continue()
    endif()
    set(want "${CMAKE_MATCH_1}x${CMAKE_MATCH_2}")
    file(READ "${png}" signature LIMIT 8 HEX)
    file(READ "${png}" header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 width)
    string(SUBSTRING "${header}" 8 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT "${width}x${height}" STREQUAL want)
        fail("${png}: ${width}x${height}, wanted a ${want} PNG")
    endif()
endforeach()

file(GLOB desktop_files "${ROOT}/${DATADIR}/applications/*.desktop")
foreach(desktop IN LISTS desktop_files)
    get_filename_component(desktop_id "${desktop}" NAME)
    file(STRINGS "${desktop}" exec REGEX "^Exec=")
    file(STRINGS "${desktop}" icon REGEX "^Icon=")
    string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
    string(REGEX REPLACE "^Icon=" "" icon "${icon}")
    if(NOT EXISTS "${ROOT}/${BINDIR}/${exec}")
        fail("${desktop_id}: Exec=${exec} is not installed in ${BINDIR}")
    endif()
    file(GLOB icon_dirs LIST_DIRECTORIES true "${ROOT}/${DATADIR}/icons/hicolor/*/apps")
    if(NOT icon_dirs)
        fail("${desktop_id}: no hicolor icons at all")
    endif()
    foreach(dir IN LISTS icon_dirs)
        if(NOT EXISTS "${dir}/${icon}.png" AND NOT EXISTS "${dir}/${icon}.svg")
            fail("${desktop_id}: Icon=${icon} is missing from ${dir}")
        endif()
    endforeach()

    string(REGEX REPLACE "\\.desktop$" "" app_id "${desktop_id}")
    set(metainfo "${ROOT}/${DATADIR}/metainfo/${app_id}.metainfo.xml")
    if(NOT EXISTS "${metainfo}")
        fail("${desktop_id}: no metainfo named after it")
        continue()
    endif()
    file(READ "${metainfo}" xml)
    if(NOT xml MATCHES "<id>${app_id}</id>")
        fail("${app_id}.metainfo.xml: <id> is not ${app_id}")
    endif()
    if(NOT xml MATCHES "<launchable type=\"desktop-id\">${desktop_id}</launchable>")
        fail("${app_id}.metainfo.xml: does not launch ${desktop_id}")
    endif()
    if(NOT xml MATCHES "<binary>${exec}</binary>")
        fail("${app_id}.metainfo.xml: does not provide the binary ${exec}")
    endif()
    # A version bump needs its release entry, or software centres show the old version.
    if(NOT xml MATCHES "<release version=\"${VERSION}\"")
        fail("${app_id}.metainfo.xml: no release entry for version ${VERSION}")
    endif()
endforeach()

# Placeholders from templates and examples, in anything a user or a software centre reads: the
# notes, the launcher, the metadata, the program's own strings.
file(GLOB_RECURSE installed "${ROOT}/*")
set(placeholder "example\\.(org|com|net)|org\\.example")
foreach(path IN LISTS installed)
    file(RELATIVE_PATH shown "${ROOT}" "${path}")
    if(shown MATCHES "${placeholder}")
        fail("${shown}: placeholder domain in the file name")
    endif()
    file(STRINGS "${path}" found REGEX "${placeholder}")
    if(found)
        list(JOIN found " | " found)
        fail("${shown}: placeholder domain in \"${found}\"")
    endif()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Installed tree ${ROOT}:\n  ${text}")
endif()
if(INSTALL_FROM)
    file(REMOVE_RECURSE "${ROOT}")
endif()
message(STATUS "Installed tree is complete")
