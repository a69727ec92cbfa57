# Run by cpack once a package's files are staged (and signed, CPACK_PRE_BUILD_SCRIPTS): every
# staged file and folder gets the commit's time, so the archives' members and the installer's
# file times are the same in every build of the commit. The ZIP writes them in local time: UTC
# here, whatever the time zone of the machine that packs. The folders cpack makes for the staging
# take the umask of whoever packs (700 under umask 077, which the .deb would install); they get
# 755, as the files get their modes from the install rules.

set(ENV{TZ} UTC)
set(_giftboard_epoch "${CPACK_GIFTBOARD_SOURCE_DATE_EPOCH}")
if(NOT _giftboard_epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No SOURCE_DATE_EPOCH for the staged files (got '${_giftboard_epoch}')")
endif()
execute_process(
    COMMAND find "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" -type d -exec chmod 755 {} +
    RESULT_VARIABLE _giftboard_result)
if(NOT _giftboard_result EQUAL 0)
    message(FATAL_ERROR "Could not set the staged folders' modes (${_giftboard_result})")
endif()
execute_process(
    COMMAND find "${CPACK_TEMPORARY_INSTALL_DIRECTORY}" -exec touch --no-dereference
        --date=@${_giftboard_epoch} {} +
    RESULT_VARIABLE _giftboard_result)
if(NOT _giftboard_result EQUAL 0)
    message(FATAL_ERROR "Could not set the staged files' times (${_giftboard_result})")
endif()
