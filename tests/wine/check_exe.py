#!/usr/bin/env python3
"""Checks the Windows executable as Windows will load it: a 64-bit GUI program that imports
only Windows' own DLLs (so it runs without Qt, MinGW or a C++ runtime beside it), with the
icon group IDI_ICON1, a version record carrying the project version and the program's
Chinese name, in a Simplified Chinese / Unicode string table (what Task Manager and the file's
properties show), and one application manifest: Windows 7 to 11, no elevation, the DPI
awareness Qt asks for, common controls 6.

    check_exe.py <giftboard.exe> <version x.y.z>

Exit status 0 when every check passes, 1 otherwise, 77 when python3-pefile is missing.
"""
import sys
import xml.etree.ElementTree as ElementTree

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


ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}


def check_manifest(pe, version):
    """The application manifest, read back from the resources as the loader reads it."""
    found = [(entry.id, lang.data.struct.OffsetToData, lang.data.struct.Size)
             for entry in resource_entries(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"])
             for lang in entry.directory.entries]
    check([f[0] for f in found] == [1], f"one RT_MANIFEST, id 1 ({[f[0] for f in found]})")
    if not found:
        return
    data = pe.get_data(found[0][1], found[0][2])
    try:
        root = ElementTree.fromstring(data)
    except ElementTree.ParseError as error:
        check(False, f"the manifest is well-formed XML ({error})")
        return
    check(root.tag == ASM_V1 + "assembly" and root.get("manifestVersion") == "1.0",
          f"an assembly manifest, version 1.0 ({root.tag})")
    identity = root.find(ASM_V1 + "assemblyIdentity")
    identity = {} if identity is None else identity.attrib
    check(identity.get("name") == "giftboard" and identity.get("version") == f"{version}.0"
          and identity.get("processorArchitecture") == "amd64",
          f"identity giftboard {version}.0, amd64 ({identity})")

    systems = [SUPPORTED_OS.get(e.get("Id"), e.get("Id"))
               for e in root.iter(COMPATIBILITY + "supportedOS")]
    check(sorted(systems) == sorted(SUPPORTED_OS.values()),
          f"supported systems: Windows 7 to 11 ({', '.join(systems)})")

    levels = [(e.get("level"), e.get("uiAccess"))
              for e in root.iter(ASM_V3 + "requestedExecutionLevel")]
    check(levels == [("asInvoker", "false")], f"runs as the user who starts it ({levels})")

    # Qt 5.15 asks for per-monitor awareness, version 1, at start; the manifest must say the
    # same, or Windows fixes another awareness before Qt can ask.
    aware = [e.text for e in root.iter(SETTINGS_2005 + "dpiAware")]
    awareness = [e.text for e in root.iter(SETTINGS_2016 + "dpiAwareness")]
    check(aware == ["true/pm"], f"dpiAware true/pm: per-monitor from Windows 8.1 ({aware})")
    check(awareness == ["PerMonitor"], f"dpiAwareness PerMonitor, as Qt asks ({awareness})")

    controls = [e.attrib for e in root.iter(ASM_V1 + "assemblyIdentity")
                if e.get("name") == "Microsoft.Windows.Common-Controls"]
    check(len(controls) == 1 and controls[0].get("version") == "6.0.0.0"
          and controls[0].get("publicKeyToken") == "6595b64144ccf1df"
          and controls[0].get("processorArchitecture") == "*",
          f"common controls 6 ({controls})")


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

    check_manifest(pe, version)

    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
