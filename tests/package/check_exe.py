#!/usr/bin/env python3
"""The Windows executable as Windows sees it before running it.

    check_exe.py if-lesson.exe VERSION [OBJDUMP]

- a 64-bit GUI program that imports only DLLs of Windows itself (objdump's
  import list, and pefile's, delay-loaded ones included): no compiler
  runtime beside it;
- its manifest asks for version 6 of the common controls and the execution
  level asInvoker without UI access, and declares no DPI awareness;
- its version block: file and product version VERSION.0 in the fixed part
  and in the one string table, 040904E4 (English (United States), code page
  1252), which holds those two strings and no other; Translation 0x409, 1252;
- its icon: one group with 16, 24, 32 and 48 px images, 32 bits each.

Exit status 0 passed, 1 failed, 77 skipped (pefile or objdump missing).
"""
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

# DLLs of Windows itself that the program imports; any other import fails,
# and one added to the program is added here on purpose.
ALLOWED_IMPORTS = {
    'kernel32.dll', 'user32.dll', 'gdi32.dll', 'comctl32.dll', 'msvcrt.dll',
    'advapi32.dll', 'uxtheme.dll',
}
REQUIRED_IMPORTS = {'kernel32.dll', 'user32.dll'}
COMPILER_RUNTIMES = re.compile(r'^(libstdc\+\+|libgcc|libwinpthread|libc\+\+|libunwind|msvcp|vcruntime|ucrtbased)',
                               re.I)

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
IMAGE_FILE_MACHINE_AMD64 = 0x8664
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def skip(message):
    print(f'SKIP: {message}')
    sys.exit(77)


def resources(pe, type_id):
    """[(name or id, language, bytes)] of one resource type."""
    out = []
    if not hasattr(pe, 'DIRECTORY_ENTRY_RESOURCE'):
        return out
    for rtype in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if rtype.id != type_id:
            continue
        for rname in rtype.directory.entries:
            name = rname.id if rname.id is not None else str(rname.name)
            for rlang in rname.directory.entries:
                data = rlang.data.struct
                out.append((name, rlang.id, pe.get_data(data.OffsetToData, data.Size)))
    return out


# ------------------------------------------------------------------ imports

def objdump_imports(objdump, path):
    try:
        text = subprocess.run([objdump, '-p', path], check=True, capture_output=True, text=True).stdout
    except FileNotFoundError:
        skip(f'{objdump} is not installed')
    except subprocess.CalledProcessError as e:
        failures.append(f'objdump cannot read the program: {e.stderr.strip()}')
        return []
    return re.findall(r'^\s*DLL Name:\s*(\S+)', text, re.M)


def check_imports(pe, objdump, path):
    dlls = objdump_imports(objdump, path)
    from_pefile = [e.dll.decode() for e in getattr(pe, 'DIRECTORY_ENTRY_IMPORT', [])]
    delayed = [e.dll.decode() for e in getattr(pe, 'DIRECTORY_ENTRY_DELAY_IMPORT', [])]
    print(f'imports (objdump): {", ".join(dlls) or "none"}')
    if delayed:
        print(f'delay-loaded imports: {", ".join(delayed)}')
    check({d.lower() for d in from_pefile} == {d.lower() for d in dlls},
          f'objdump and pefile disagree on the imports: {dlls} against {from_pefile}')
    for dll in dlls + delayed:
        if COMPILER_RUNTIMES.match(dll):
            failures.append(f'imports the compiler runtime {dll}: it must be linked in statically')
        elif dll.lower() not in ALLOWED_IMPORTS:
            failures.append(f'imports {dll}, which is not a DLL of Windows itself')
    missing = REQUIRED_IMPORTS - {d.lower() for d in dlls}
    check(not missing, f'does not import {", ".join(sorted(missing))}: not the GUI program it should be')


# ----------------------------------------------------------------- manifest

def local(tag):
    return tag.rsplit('}', 1)[-1]


def check_manifest(pe):
    found = resources(pe, RT_MANIFEST)
    if not check(len(found) == 1, f'expected one manifest resource, found {len(found)}'):
        return
    name, _, data = found[0]
    check(name == 1, f'the manifest is resource {name}; the loader reads resource 1 of an executable')
    try:
        root = ET.fromstring(data)
    except ET.ParseError as e:
        failures.append(f'the manifest is not well-formed XML: {e}')
        return
    controls = [e for e in root.iter() if local(e.tag) == 'assemblyIdentity'
                and e.get('name') == 'Microsoft.Windows.Common-Controls']
    if check(len(controls) == 1, 'the manifest does not ask for the common controls'):
        c = controls[0]
        check(c.get('version') == '6.0.0.0', f'common controls version {c.get("version")}, not 6.0.0.0')
        check(c.get('type') == 'win32', f'common controls type {c.get("type")}, not win32')
        check(c.get('publicKeyToken', '').lower() == '6595b64144ccf1df',
              f'common controls publicKeyToken {c.get("publicKeyToken")}')
        check(c.get('processorArchitecture') in ('*', 'amd64'),
              f'common controls processorArchitecture {c.get("processorArchitecture")}')
    levels = [e for e in root.iter() if local(e.tag) == 'requestedExecutionLevel']
    if check(len(levels) == 1, f'expected one requestedExecutionLevel, found {len(levels)}'):
        check(levels[0].get('level') == 'asInvoker', f'execution level {levels[0].get("level")}, not asInvoker')
        check(levels[0].get('uiAccess') == 'false', f'uiAccess {levels[0].get("uiAccess")}, not false')
    dpi = sorted({local(e.tag) for e in root.iter() if local(e.tag).lower() in ('dpiaware', 'dpiawareness')})
    check(not dpi, f'the manifest declares DPI awareness: {", ".join(dpi)}')
    print(f'manifest: common controls {controls[0].get("version") if controls else "?"}, '
          f'level {levels[0].get("level") if levels else "?"} uiAccess {levels[0].get("uiAccess") if levels else "?"}, '
          f'DPI awareness {"declared" if dpi else "not declared"}')


# ------------------------------------------------------------- version block

def version_node(data, offset=0):
    """One VS_VERSIONINFO node: (key, value bytes, type, children, end)."""
    length, value_length, vtype = struct.unpack_from('<HHH', data, offset)
    end = offset + length
    pos = offset + 6
    key_end = pos
    while data[key_end:key_end + 2] != b'\0\0':
        key_end += 2
    key = data[pos:key_end].decode('utf-16-le')
    pos = (key_end + 2 + 3) & ~3
    # Text values count UTF-16 units, binary ones bytes.
    size = value_length * 2 if vtype == 1 else value_length
    value = data[pos:pos + size]
    pos = (pos + size + 3) & ~3
    children = []
    while pos < end:
        child = version_node(data, pos)
        children.append(child)
        pos = (child[4] + 3) & ~3
    return key, value, vtype, children, end


def check_version(pe, version):
    parts = [int(p) for p in version.split('.')]
    expected = parts + [0] * (4 - len(parts))
    expected_text = '.'.join(map(str, expected))
    found = resources(pe, RT_VERSION)
    if not check(len(found) == 1, f'expected one version resource, found {len(found)}'):
        return
    key, fixed, _, children, _ = version_node(found[0][2])
    check(key == 'VS_VERSION_INFO', f'the version block is named {key!r}')
    if check(len(fixed) == 52, 'the version block has no fixed file information'):
        signature, _, fv_ms, fv_ls, pv_ms, pv_ls = struct.unpack_from('<IIIIII', fixed)
        check(signature == 0xFEEF04BD, 'the fixed file information has a wrong signature')
        numbers = lambda ms, ls: [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
        check(numbers(fv_ms, fv_ls) == expected, f'fixed FileVersion {numbers(fv_ms, fv_ls)}, not {expected}')
        check(numbers(pv_ms, pv_ls) == expected, f'fixed ProductVersion {numbers(pv_ms, pv_ls)}, not {expected}')
    blocks = {c[0]: c for c in children}
    check(sorted(blocks) == ['StringFileInfo', 'VarFileInfo'],
          f'the version block holds {sorted(blocks)}, not StringFileInfo and VarFileInfo')
    strings = {}
    if 'StringFileInfo' in blocks:
        tables = blocks['StringFileInfo'][3]
        names = [t[0] for t in tables]
        if check(len(tables) == 1 and names[0].upper() == '040904E4',
                 f'string tables {names}, not one 040904E4 (English (United States), code page 1252)'):
            for name, value, vtype, _, _ in tables[0][3]:
                check(vtype == 1, f'string {name} is not text')
                strings[name] = value.decode('utf-16-le').rstrip('\0')
            check(strings == {'FileVersion': expected_text, 'ProductVersion': expected_text},
                  f'the string table holds {strings}, expected FileVersion and ProductVersion '
                  f'{expected_text} and no other strings')
    if 'VarFileInfo' in blocks:
        variables = {c[0]: c[1] for c in blocks['VarFileInfo'][3]}
        translation = variables.get('Translation', b'')
        pairs = [struct.unpack_from('<HH', translation, i) for i in range(0, len(translation) - 3, 4)]
        check(list(variables) == ['Translation'] and pairs == [(0x409, 1252)],
              f'VarFileInfo {sorted(variables)}, Translation {[(hex(a), b) for a, b in pairs]}, '
              f'not one pair 0x409, 1252')
    print(f'version: strings {strings}')


# --------------------------------------------------------------------- icon

def check_icon(pe):
    groups = resources(pe, RT_GROUP_ICON)
    if not check(len(groups) == 1, f'expected one icon group, found {len(groups)}'):
        return
    icons = {name: data for name, _, data in resources(pe, RT_ICON)}
    data = groups[0][2]
    reserved, kind, count = struct.unpack_from('<HHH', data)
    check(reserved == 0 and kind == 1, 'the icon group header is not that of an icon')
    sizes = []
    for i in range(count):
        width, height, _, _, _, bits, size, icon_id = struct.unpack_from('<BBBBHHIH', data, 6 + 14 * i)
        width, height = width or 256, height or 256
        sizes.append(width)
        check(width == height, f'icon {icon_id} is {width}x{height}, not square')
        check(bits == 32, f'the {width} px icon has {bits} bits, not 32 (with transparency)')
        image = icons.get(icon_id)
        if not check(image is not None, f'the {width} px icon (resource {icon_id}) is missing'):
            continue
        check(len(image) == size, f'the {width} px icon is {len(image)} bytes, the group says {size}')
        if image[:8] == b'\x89PNG\r\n\x1a\n':
            w, h = struct.unpack_from('>II', image, 16)
        else:
            w, h = struct.unpack_from('<ii', image, 4)
            h //= 2  # colour and mask
        check((w, h) == (width, height), f'the {width} px icon image is {w}x{h}')
    check(sorted(sizes) == [16, 24, 32, 48], f'icon sizes {sorted(sizes)}, not 16, 24, 32 and 48')
    print(f'icon group: {", ".join(map(str, sorted(sizes)))} px')


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip().splitlines()[2].strip())
        return 2
    path, version = sys.argv[1], sys.argv[2]
    objdump = sys.argv[3] if len(sys.argv) == 4 else 'x86_64-w64-mingw32-objdump'
    try:
        import pefile
    except ImportError:
        skip(f'pefile is not installed for {sys.executable} (python3-pefile)')
    pe = pefile.PE(path)
    check(pe.FILE_HEADER.Machine == IMAGE_FILE_MACHINE_AMD64,
          f'machine {pe.FILE_HEADER.Machine:#x}, not x86-64')
    check(pe.OPTIONAL_HEADER.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI,
          f'subsystem {pe.OPTIONAL_HEADER.Subsystem}, not a GUI program (2)')
    check_imports(pe, objdump, path)
    check_manifest(pe)
    check_version(pe, version)
    check_icon(pe)
    for f in failures:
        print(f'FAIL: {f}')
    print(f'{path}: {"ok" if not failures else f"{len(failures)} problem(s)"}')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
