# Installers: a .deb on Linux, a ZIP and an NSIS installer on Windows. `cpack` (or the
# `package` target) builds them from the install rules of the whole project.

if(WIN32)
    # The Windows build links Qt, the C++ runtime and the plug-ins statically, so the executable
    # needs nothing beside it: no Qt DLLs, no windeployqt, no runtime libraries.
    get_target_property(_giftboard_qt_type Qt5::Core TYPE)
    if(NOT _giftboard_qt_type STREQUAL "STATIC_LIBRARY")
        message(WARNING "Qt is not static: the packages will lack the Qt DLLs the program needs")
    endif()
    # What it is, how to start it and that it stores nothing, for people who open the ZIP, in
    # English and in Chinese. A byte-order mark and CRLF: Notepad before Windows 10 reads a file
    # without the mark in the system's ANSI code page and shows LF-only text as one line.
    string(ASCII 239 187 191 _giftboard_bom)
    foreach(_giftboard_note README.txt 使用说明.txt)
        set(_giftboard_source "${PROJECT_SOURCE_DIR}/data/windows/${_giftboard_note}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_giftboard_source}")
        file(READ "${_giftboard_source}" _giftboard_text)
        string(CONFIGURE "${_giftboard_text}" _giftboard_text @ONLY)
        string(REPLACE "\n" "\r\n" _giftboard_text "${_giftboard_text}")
        file(WRITE "${PROJECT_BINARY_DIR}/${_giftboard_note}" "${_giftboard_bom}${_giftboard_text}")
        install(FILES "${PROJECT_BINARY_DIR}/${_giftboard_note}"
            DESTINATION "${CMAKE_INSTALL_DOCDIR}")
    endforeach()
    install(FILES "${PROJECT_SOURCE_DIR}/NOTICE" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
    # THIRD-PARTY-NOTICES.txt comes from cmake/ThirdPartyNotices.cmake.
endif()

if(EXISTS "${PROJECT_SOURCE_DIR}/LICENSE")
    set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
    # Where data/ installs Debian's copyright file, that holds the licence.
    if(WIN32 OR APPLE)
        install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
    endif()
endif()

# Values reach CPack as written, backslashes included.
set(CPACK_VERBATIM_VARIABLES ON)

set(CPACK_PACKAGE_NAME "giftboard")
set(CPACK_PACKAGE_VENDOR "giftboard developers")
# The .deb's Maintainer (CMakeLists.txt). The Windows uninstall entry shows no contact
# (CPACK_NSIS_CONTACT stays unset).
set(CPACK_PACKAGE_CONTACT "${GIFTBOARD_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Wrapped by hand: the Debian control file keeps the lines as they are.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A compact scoreboard window for streamers on the Momo live platform who"
    "run gift contests between two hosts: host names, notes, a gift and a count"
    "per side, preset and price-step buttons, the difference between the sides"
    "and a contest countdown. The interface is in Chinese.")
# The name the window shows, and the name users know the program by on Windows: the installer's
# pages, the Start-menu shortcut and folder, the uninstall entry. Files and folders on disk keep
# ASCII names.
set(GIFTBOARD_DISPLAY_NAME "青禾陌陌主播计数器")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Giftboard")
# Start-menu entry of the NSIS installer: executable name, then the shortcut's label.
set(CPACK_PACKAGE_EXECUTABLES "giftboard" "${GIFTBOARD_DISPLAY_NAME}")
# The uninstall entry's key names no version, so that a newer installer finds the installed
# version and replaces it; earlier packages used the same key (CPack's default, the folder name).
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY "Giftboard")
set(CPACK_PACKAGE_CHECKSUM SHA256)
if(WIN32)
    set(CPACK_SYSTEM_NAME win64)
    # The ZIP holds the program's files at its top, no folder around them.
    set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
endif()
set(CPACK_STRIP_FILES ON)
# The same bytes from every build of a commit (cmake/Reproducible.cmake): the staged files get the
# commit's time, and the archives are written again without the time of packing.
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/NormaliseStaged.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/NormalisePackages.cmake")

if(WIN32)
    set(CPACK_GENERATOR ZIP NSIS)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(CPACK_GENERATOR DEB)
else()
    set(CPACK_GENERATOR TGZ)
endif()

# Debian package.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
find_program(GIFTBOARD_DPKG_SHLIBDEPS dpkg-shlibdeps)
mark_as_advanced(GIFTBOARD_DPKG_SHLIBDEPS)
if(GIFTBOARD_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    # Without dpkg-dev the dependencies cannot be computed; these are the direct ones.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "libqt5widgets5 (>= 5.15), libqt5gui5 (>= 5.15), libqt5core5a (>= 5.15), libstdc++6, libc6")
endif()
# Every text in the window is Chinese; without a CJK font it shows as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei")

# Windows installer. CPack's template brings the pages in the system's language (Simplified
# Chinese among them) and is UTF-8 with a byte-order mark, so makensis reads the Chinese names as
# they are. cmake/installer.nsh adds the upgrade in place, the check for a running program and the
# rest of the uninstall entry.
set(CPACK_NSIS_PACKAGE_NAME "${GIFTBOARD_DISPLAY_NAME}")
set(CPACK_NSIS_DISPLAY_NAME "${GIFTBOARD_DISPLAY_NAME}")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/1.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/resources/1.ico")
# The pages' pictures, drawn by tools/artwork from the icon and the scoreboard's colours.
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP "${PROJECT_SOURCE_DIR}/resources/installer/welcome.bmp")
set(CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP "${CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP}")
set(CPACK_NSIS_MUI_HEADERIMAGE "${PROJECT_SOURCE_DIR}/resources/installer/header.bmp")
set(CPACK_NSIS_INSTALLED_ICON_NAME "giftboard.exe")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY ".")
set(CPACK_NSIS_MUI_FINISHPAGE_RUN "giftboard.exe")
# The Start-menu folder also leads to the licences of everything inside the program.
set(CPACK_NSIS_MENU_LINKS "使用说明.txt" "使用说明" "THIRD-PARTY-NOTICES.txt" "第三方软件许可")
# A 64-bit program gets a 64-bit installer: it installs under the 64-bit Program Files and
# writes its uninstall entry to the 64-bit registry view.
string(JOIN "\n" CPACK_NSIS_DEFINES
    "Target amd64-unicode"
    "!define GIFTBOARD_NAME \"${GIFTBOARD_DISPLAY_NAME}\""
    "!define GIFTBOARD_EXE \"giftboard.exe\""
    "!define GIFTBOARD_VENDOR \"${CPACK_PACKAGE_VENDOR}\""
    "!define GIFTBOARD_KEY \"${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\""
    "!include \"${PROJECT_SOURCE_DIR}/cmake/installer.nsh\"")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_URL_INFO_ABOUT "${PROJECT_HOMEPAGE_URL}")
# The template's own removal of an older version asks in English; installer.nsh does it instead.
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL OFF)
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "!insertmacro GiftboardBeforeInstall")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!insertmacro GiftboardAfterInstall")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "!insertmacro GiftboardBeforeUninstall")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "!insertmacro GiftboardDeleteShortcuts")
if(WIN32)
    # A check of the locale, and signing with the certificate GIFTBOARD_SIGN_PFX names, when cpack
    # runs.
    set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/CPackWindows.cmake")
    set(CPACK_GIFTBOARD_SIGN_SCRIPT "${PROJECT_SOURCE_DIR}/scripts/sign-windows.sh")
    set(CPACK_GIFTBOARD_TREES "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}")
    set(CPACK_GIFTBOARD_BINARY_DIR "${PROJECT_BINARY_DIR}")
endif()

# Source archive: the tree without build output, fetched tools or editor files.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES
    "/\\.git/"
    "^${PROJECT_SOURCE_DIR}/build[^/]*/"
    "^${PROJECT_SOURCE_DIR}/tools/artwork/node_modules/"
    "/\\.cache/"
    "\\.user$")

include(CPack)
