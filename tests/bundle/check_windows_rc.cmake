# Compiles the configured Windows resource script with windres and checks the result: the icon
# group IDI_ICON1, a version record 1.0.0.0 for Chinese (PRC), Unicode, and the configured
# manifest as the executable's application manifest.
# Arguments: WINDRES, PREPROCESSOR (empty: windres's default), INCLUDE_DIR, RC, RES, MANIFEST.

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

# The manifest: a resource of type RT_MANIFEST (24) and id 1, whose data are the configured file's
# bytes, as they are. A resource header gives the data size, the header size, then type and name,
# each as 0xFFFF and the number.
file(READ "${MANIFEST}" manifest HEX)
string(LENGTH "${manifest}" size)
math(EXPR size "${size} / 2" OUTPUT_FORMAT HEXADECIMAL)
string(REGEX REPLACE "^0x" "" size "${size}")
string(REGEX REPLACE "^(.)$" "0\\1" size "${size}")
# The size as a little-endian 32-bit number.
string(REPEAT "0" 8 zeros)
string(PREPEND size "${zeros}")
string(REGEX REPLACE ".*(........)$" "\\1" size "${size}")
string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" size "${size}")
expect("the manifest as RT_MANIFEST 1, header first"
    "${size}........ffff1800ffff0100")
expect("the manifest's bytes" "${manifest}")
