# Compiles the configured Windows resource script with windres and checks the result: the icon
# group IDI_ICON1 and a version record 1.0.0.0 for Chinese (PRC), Unicode.
# Arguments: WINDRES, PREPROCESSOR (empty: windres's default), INCLUDE_DIR, RC, RES.

if(NOT WINDRES)
    message("windres not found: the Windows resource script is not checked")
    return()
endif()

set(command "${WINDRES}")
if(PREPROCESSOR)
    list(APPEND command "--preprocessor=${PREPROCESSOR}" "--preprocessor-arg=-xc"
        "--preprocessor-arg=-DRC_INVOKED")
endif()
list(APPEND command -I "${INCLUDE_DIR}" -J rc -O res -i "${RC}" -o "${RES}")
file(REMOVE "${RES}")
execute_process(COMMAND ${command} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "windres failed (${result}):\n${errors}")
endif()

file(READ "${RES}" res HEX)

# The hex digits of an ASCII text in UTF-16LE, as resource files store names and strings.
function(utf16 text out)
    file(WRITE "${RES}.text" "${text}")
    file(READ "${RES}.text" hex HEX)
    file(REMOVE "${RES}.text")
    string(REGEX REPLACE "(..)" "\\100" hex "${hex}")
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()

function(expect what pattern)
    if(NOT res MATCHES "${pattern}")
        message(FATAL_ERROR "${RES} lacks ${what}")
    endif()
endfunction()

utf16("IDI_ICON1" icon)
expect("the icon group IDI_ICON1" "${icon}")

# VS_FIXEDFILEINFO: signature, structure version, then file and product version as 1.0 / 0.0.
expect("file and product version 1.0.0.0 in the fixed part"
    "bd04effe........00000100000000000000010000000000")

# String values follow their key, its terminator and up to one padding unit.
utf16("1.0.0.0" version)
foreach(key FileVersion ProductVersion)
    utf16("${key}" keyHex)
    expect("${key} 1.0.0.0 in the string table" "${keyHex}0000(0000)?${version}")
endforeach()
utf16("080404b0" table)
expect("the string table 080404b0" "${table}")
utf16("Translation" translation)
expect("the translation 0x0804, 1200" "${translation}0000(0000)?0408b004")
