# Installers: a .deb on Linux, a ZIP and an NSIS installer on Windows. `cpack` (or the
# `package` target) builds them from the install rules of the whole project.

if(WIN32)
    # The Qt libraries and plug-ins the executable needs go beside it, so that the installed
    # program runs without a Qt installation. windeployqt finds them from the binary itself.
    get_target_property(_giftboard_qmake Qt5::qmake IMPORTED_LOCATION)
    get_filename_component(_giftboard_qt_bin "${_giftboard_qmake}" DIRECTORY)
    find_program(GIFTBOARD_WINDEPLOYQT windeployqt HINTS "${_giftboard_qt_bin}")
    if(GIFTBOARD_WINDEPLOYQT)
        # No Qt translations: the program has no standard dialogs. No OpenGL fallbacks: the
        # widgets paint with the raster engine. The compiler runtime comes from
        # InstallRequiredSystemLibraries below, as DLLs rather than a redistributable installer.
        install(CODE "set(_giftboard_windeployqt \"${GIFTBOARD_WINDEPLOYQT}\")
                      set(_giftboard_bindir \"${CMAKE_INSTALL_BINDIR}\")")
        install(CODE [[
            set(_exe "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${_giftboard_bindir}")
            string(APPEND _exe "/$<TARGET_FILE_NAME:giftboard>")
            execute_process(
                COMMAND "${_giftboard_windeployqt}" --verbose 0 --no-translations
                    --no-compiler-runtime --no-system-d3d-compiler --no-opengl-sw "${_exe}"
                RESULT_VARIABLE _rc)
            if(NOT _rc EQUAL 0)
                message(FATAL_ERROR "windeployqt failed on ${_exe}: ${_rc}")
            endif()
        ]])
    else()
        message(WARNING "windeployqt not found: the installed program will need Qt on PATH")
    endif()

    set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION "${CMAKE_INSTALL_BINDIR}")
    include(InstallRequiredSystemLibraries)
endif()

if(EXISTS "${PROJECT_SOURCE_DIR}/LICENSE")
    set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
    install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()

# Values reach CPack as written, backslashes included.
set(CPACK_VERBATIM_VARIABLES ON)

set(CPACK_PACKAGE_NAME "giftboard")
set(CPACK_PACKAGE_VENDOR "giftboard developers")
set(CPACK_PACKAGE_CONTACT "giftboard developers <giftboard@example.org>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Wrapped by hand: the Debian control file keeps the lines as they are.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "A compact scoreboard window for streamers on the Momo live platform who"
    "run gift contests between two hosts: host names, notes, a gift and a count"
    "per side, preset and price-step buttons, the difference between the sides"
    "and a contest countdown. The interface is in Chinese.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Giftboard")
# Start-menu entry of the NSIS installer: executable name, then the shortcut's label.
set(CPACK_PACKAGE_EXECUTABLES "giftboard" "Giftboard")
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)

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

# Windows installer. The NSIS script is not Unicode, so its texts stay ASCII.
set(CPACK_NSIS_PACKAGE_NAME "Giftboard")
set(CPACK_NSIS_DISPLAY_NAME "Giftboard")
set(CPACK_NSIS_MUI_ICON "${PROJECT_SOURCE_DIR}/resources/1.ico")
set(CPACK_NSIS_MUI_UNIICON "${PROJECT_SOURCE_DIR}/resources/1.ico")
set(CPACK_NSIS_INSTALLED_ICON_NAME "${CMAKE_INSTALL_BINDIR}\\giftboard.exe")
set(CPACK_NSIS_URL_INFO_ABOUT "${PROJECT_HOMEPAGE_URL}")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)

# Source archive: the tree without build output, fetched tools or editor files.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES
    "/\\.git/"
    "^${PROJECT_SOURCE_DIR}/build[^/]*/"
    "^${PROJECT_SOURCE_DIR}/tools/artwork/node_modules/"
    "/\\.cache/"
    "\\.user$")

include(CPack)
