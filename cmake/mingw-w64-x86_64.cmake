# Cross build for 64-bit Windows with MinGW-w64 (posix threads) against the static Qt that
# scripts/windows-qt.sh builds. The Qt prefix comes from GIFTBOARD_QT_WIN (cache or environment),
# else from the script itself, which prints where its cache is.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_giftboard_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_giftboard_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_giftboard_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${_giftboard_triplet}-windres)

if(NOT GIFTBOARD_QT_WIN)
    if(DEFINED ENV{GIFTBOARD_QT_WIN})
        set(GIFTBOARD_QT_WIN "$ENV{GIFTBOARD_QT_WIN}")
    else()
        execute_process(
            COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-qt.sh" --print
            OUTPUT_VARIABLE GIFTBOARD_QT_WIN OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
endif()
set(GIFTBOARD_QT_WIN "${GIFTBOARD_QT_WIN}" CACHE PATH "Static Qt for Windows (scripts/windows-qt.sh)")
if(NOT EXISTS "${GIFTBOARD_QT_WIN}/lib/cmake/Qt5/Qt5Config.cmake")
    message(FATAL_ERROR "No Qt for Windows in '${GIFTBOARD_QT_WIN}': run scripts/windows-qt.sh")
endif()

set(CMAKE_FIND_ROOT_PATH "${GIFTBOARD_QT_WIN}" /usr/${_giftboard_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_PREFIX_PATH "${GIFTBOARD_QT_WIN}")

# One standalone executable: the C++ runtime, libgcc and winpthread are linked in, so it imports
# only Windows' own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine; the wrapper also turns Wine's own chatter off.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tests/wine/wine-run.sh")
