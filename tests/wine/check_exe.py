#!/usr/bin/env python3
"""Checks the Windows executable as Windows will load it: a 64-bit GUI program that imports
only Windows' own DLLs (so it runs without Qt, MinGW or a C++ runtime beside it), with the
icon group IDI_ICON1 and a version record carrying the project version and the program's
Chinese name, in a Simplified Chinese / Unicode string table (what Task Manager and the file's
properties show).

    check_exe.py <giftboard.exe> <version x.y.z>

Exit status 0 when every check passes, 1 otherwise, 77 when python3-pefile is missing.
"""
import sys

try:
    import pefile
except ImportError:
    print("SKIP: python3-pefile is not installed")
    sys.exit(77)

# DLLs that every 64-bit Windows has in System32. Anything else would have to ship beside the
# executable, which a standalone program must not need.
WINDOWS_DLLS = {
    "advapi32.dll", "comdlg32.dll", "crypt32.dll", "d3d11.dll", "d3d9.dll", "dwmapi.dll",
    "dwrite.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
    "mpr.dll", "netapi32.dll", "ntdll.dll", "ole32.dll", "oleaut32.dll", "setupapi.dll",
    "shell32.dll", "shlwapi.dll", "user32.dll", "userenv.dll", "uxtheme.dll", "version.dll",
    "winmm.dll", "ws2_32.dll", "wtsapi32.dll", "comctl32.dll", "shcore.dll",
}

failures = []


def check(ok, what):
    print(("PASS: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def resource_entries(pe, type_id):
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return []
    for entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if entry.id == type_id:
            return entry.directory.entries
    return []


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    path, version = sys.argv[1], sys.argv[2]
    pe = pefile.PE(path)

    machine = pe.FILE_HEADER.Machine
    check(machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"],
          f"machine is x86-64 (0x{machine:x})")
    check(pe.OPTIONAL_HEADER.Magic == 0x20B, "PE32+ image")
    subsystem = pe.OPTIONAL_HEADER.Subsystem
    check(subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"],
          f"GUI subsystem ({subsystem})")

    imports = sorted(entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT)
    foreign = [dll for dll in imports if dll not in WINDOWS_DLLS]
    check(not foreign, "imports only Windows DLLs: " + ", ".join(imports) +
          (" (not Windows': " + ", ".join(foreign) + ")" if foreign else ""))

    icon_groups = [str(e.name) if e.name else str(e.id)
                   for e in resource_entries(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])]
    check("IDI_ICON1" in icon_groups, f"icon group IDI_ICON1 ({', '.join(icon_groups)})")

    expected = f"{version}.0"
    fixed = pe.VS_FIXEDFILEINFO[0] if getattr(pe, "VS_FIXEDFILEINFO", None) else None
    if fixed is None:
        check(False, "version record present")
    else:
        numbers = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF,
                   fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
        check(".".join(map(str, numbers)) == expected, f"file version {numbers}")
    strings = {}
    tables = []
    translations = []
    for info in getattr(pe, "FileInfo", []):
        for block in info:
            for table in getattr(block, "StringTable", []):
                tables.append(table.LangID.decode())
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
            for var in getattr(block, "Var", []):
                translations.append(var.entry.get(b"Translation"))
    check(tables == ["080404b0"], f"one string table, Simplified Chinese, Unicode ({tables})")
    check(translations == ["0x0804 0x04b0"], f"translation 0x0804/1200 ({translations})")
    # pefile decodes the UTF-16 the resource compiler wrote: a Chinese name read in another code
    # page at compile time comes back as different characters.
    name = "青禾陌陌主播计数器"
    for key, value in (("FileDescription", name), ("ProductName", name),
                       ("CompanyName", "giftboard developers"),
                       ("LegalCopyright", "giftboard developers"),
                       ("FileVersion", expected), ("ProductVersion", expected),
                       ("InternalName", "giftboard"), ("OriginalFilename", "giftboard.exe")):
        check(strings.get(key) == value, f"{key} is {strings.get(key)!r}")

    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
