# Run by cpack once a package's files are staged and stripped (CPACK_PRE_BUILD_SCRIPTS, set by
# CPackWindows.cmake): signs every Windows program among them.

file(GLOB_RECURSE _giftboard_programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe")
if(NOT _giftboard_programs)
    message(FATAL_ERROR "No program to sign in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
execute_process(
    COMMAND bash "${CPACK_GIFTBOARD_SIGN_SCRIPT}" ${_giftboard_programs}
    RESULT_VARIABLE _giftboard_result)
if(NOT _giftboard_result EQUAL 0)
    message(FATAL_ERROR "Signing failed (${_giftboard_result})")
endif()
