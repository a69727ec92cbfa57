# Run by cpack once a package's files are staged (CPACK_PRE_BUILD_SCRIPTS): the commit's time on
# every staged file, mode 755 on every staged folder (docs/releases.md, "Reproducible").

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
