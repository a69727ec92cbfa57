# Run by cpack on each package it has written (CPACK_POST_BUILD_SCRIPTS): writes the ZIP and the
# .deb again without the time of packing (docs/releases.md, "Reproducible").

set(_giftboard_epoch "${CPACK_GIFTBOARD_SOURCE_DATE_EPOCH}")
foreach(_giftboard_package IN LISTS CPACK_PACKAGE_FILES)
    if(_giftboard_package MATCHES "\\.zip$")
        # The system's Python, whose zlib is the system's.
        find_program(_giftboard_python python3 PATHS /usr/bin NO_DEFAULT_PATH)
        find_program(_giftboard_python python3 REQUIRED)
        execute_process(COMMAND "${_giftboard_python}"
                "${CMAKE_CURRENT_LIST_DIR}/normalise_zip.py" "${_giftboard_epoch}"
                "${_giftboard_package}"
            RESULT_VARIABLE _giftboard_result)
    elseif(_giftboard_package MATCHES "\\.deb$")
        set(_giftboard_tree "${_giftboard_package}.tree")
        file(REMOVE_RECURSE "${_giftboard_tree}")
        execute_process(
            COMMAND dpkg-deb --raw-extract "${_giftboard_package}" "${_giftboard_tree}"
            COMMAND_ERROR_IS_FATAL ANY)
        execute_process(
            COMMAND "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${_giftboard_epoch}"
                dpkg-deb --root-owner-group -Zxz -z9 -Sextreme --threads-max=1 --build
                "${_giftboard_tree}" "${_giftboard_package}"
            OUTPUT_QUIET
            RESULT_VARIABLE _giftboard_result)
        file(REMOVE_RECURSE "${_giftboard_tree}")
    else()
        continue()
    endif()
    if(NOT _giftboard_result EQUAL 0)
        message(FATAL_ERROR "Could not normalise ${_giftboard_package} (${_giftboard_result})")
    endif()
endforeach()
