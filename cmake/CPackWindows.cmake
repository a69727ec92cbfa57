# Read by cpack for each Windows package (CPACK_PROJECT_CONFIG_FILE).

# The Chinese readme's file name: libarchive cannot read it and makensis crashes on it outside a
# UTF-8 locale.
execute_process(COMMAND locale charmap OUTPUT_VARIABLE _giftboard_charmap
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(_giftboard_charmap AND NOT _giftboard_charmap STREQUAL "UTF-8")
    message(FATAL_ERROR "The Windows packages need a UTF-8 locale (this one is "
        "${_giftboard_charmap}): run cpack with LC_ALL=C.UTF-8")
endif()

# makensis stores the time of every file it packs, the pictures of the installer's pages among
# them, which it reads from the source tree: their times are those of the checkout, so two clones
# of one commit gave installers of different bytes. It packs copies with the commit's time instead.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(_giftboard_pictures "${CPACK_GIFTBOARD_BINARY_DIR}/installer-pictures")
    file(MAKE_DIRECTORY "${_giftboard_pictures}")
    foreach(_giftboard_variable CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP
            CPACK_NSIS_MUI_UNWELCOMEFINISHPAGE_BITMAP CPACK_NSIS_MUI_HEADERIMAGE)
        get_filename_component(_giftboard_name "${${_giftboard_variable}}" NAME)
        set(_giftboard_copy "${_giftboard_pictures}/${_giftboard_name}")
        file(COPY_FILE "${${_giftboard_variable}}" "${_giftboard_copy}")
        execute_process(
            COMMAND touch --date=@${CPACK_GIFTBOARD_SOURCE_DATE_EPOCH} "${_giftboard_copy}"
            COMMAND_ERROR_IS_FATAL ANY)
        set(${_giftboard_variable} "${_giftboard_copy}")
    endforeach()
endif()

# The commit's time for what cpack runs: strip writes the time it runs into the PE header unless
# SOURCE_DATE_EPOCH names another, and scripts/sign-windows.sh gives it to the signatures.
set(ENV{SOURCE_DATE_EPOCH} "${CPACK_GIFTBOARD_SOURCE_DATE_EPOCH}")

# Where the environment variable GIFTBOARD_SIGN_PFX names a code-signing certificate, the packages
# are signed with Authenticode by scripts/sign-windows.sh: giftboard.exe once it is staged (after
# stripping, which would break a signature), and the installer and its uninstaller as makensis
# writes them, so that the checksums cpack writes are those of the signed files. Without it
# nothing changes. The decision is taken when cpack runs, so signing needs no reconfiguration,
# and the build tree keeps neither the certificate's path nor its password.
# GIFTBOARD_SIGN_ATTACH instead attaches the signatures of a published release (sign-windows.sh).
if(NOT "$ENV{GIFTBOARD_SIGN_ATTACH}" STREQUAL "")
    message(STATUS "Attaching the ${CPACK_GENERATOR} package's signatures from "
        "$ENV{GIFTBOARD_SIGN_ATTACH}")
    set(_giftboard_attach ON)
elseif("$ENV{GIFTBOARD_SIGN_PFX}" STREQUAL "")
    return()
endif()

find_program(_giftboard_osslsigncode osslsigncode)
if(NOT _giftboard_osslsigncode)
    message(FATAL_ERROR
        "Signing needs osslsigncode (scripts/install-deps.sh --windows)")
endif()
set(_giftboard_pfx "$ENV{GIFTBOARD_SIGN_PFX}")
if(NOT _giftboard_attach AND NOT EXISTS "${_giftboard_pfx}")
    message(FATAL_ERROR "GIFTBOARD_SIGN_PFX names no file: ${_giftboard_pfx}")
endif()
# A password file in the source or build tree is one "git add" or one archive away from leaking.
set(_giftboard_password_file "$ENV{GIFTBOARD_SIGN_PASSWORD_FILE}")
if(NOT _giftboard_password_file STREQUAL "")
    get_filename_component(_giftboard_password_file "${_giftboard_password_file}" REALPATH)
    foreach(_giftboard_tree IN LISTS CPACK_GIFTBOARD_TREES)
        get_filename_component(_giftboard_tree "${_giftboard_tree}" REALPATH)
        string(FIND "${_giftboard_password_file}" "${_giftboard_tree}/" _giftboard_at)
        if(_giftboard_at EQUAL 0)
            message(FATAL_ERROR "GIFTBOARD_SIGN_PASSWORD_FILE lies in ${_giftboard_tree}; "
                "keep the password outside the source and build trees")
        endif()
    endforeach()
endif()

if(NOT _giftboard_attach)
    message(STATUS "Signing the ${CPACK_GENERATOR} package's programs with ${_giftboard_pfx}")
endif()
# Signing first: it rewrites the files, whose times are set afterwards.
list(PREPEND CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/SignStagedPrograms.cmake")
if(CPACK_GENERATOR STREQUAL "NSIS")
    # makensis runs these through the shell; %1 is the file it has just written. !uninstfinalize
    # (NSIS 3.08) signs the uninstaller before it is packed into the installer. Each is named, so
    # that a signature of a published release can be attached to it.
    set(_giftboard_sign "bash \"${CPACK_GIFTBOARD_SIGN_SCRIPT}\" --as")
    string(APPEND CPACK_NSIS_DEFINES
        "\n!uninstfinalize '${_giftboard_sign} uninstaller \"%1\"' = 0"
        "\n!finalize '${_giftboard_sign} installer \"%1\"' = 0")
endif()
