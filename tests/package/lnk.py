#!/usr/bin/env python3
"""What a Windows shortcut (.lnk) points to, read from the file.

    lnk.py SHORTCUT.lnk

Prints one line, tab separated: target path, description, relative path,
working folder, arguments, icon location (empty where the link has none).
The target is the link's local base path and common path suffix; a link
without link info prints an empty target. Standard library only.
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
HEADER_SIZE = 0x4C
LINK_CLSID = bytes.fromhex('0114020000000000c000000000000046')


def c_string(data, offset, wide):
    if wide:
        end = offset
        while data[end:end + 2] != b'\0\0':
            end += 2
        return data[offset:end].decode('utf-16-le')
    end = data.index(b'\0', offset)
    return data[offset:end].decode('mbcs' if sys.platform == 'win32' else 'cp1252', 'replace')


def read(path):
    data = open(path, 'rb').read()
    if len(data) < HEADER_SIZE or struct.unpack_from('<I', data)[0] != HEADER_SIZE or data[4:20] != LINK_CLSID:
        raise ValueError('not a shell link')
    flags = struct.unpack_from('<I', data, 20)[0]
    pos = HEADER_SIZE
    if flags & HAS_ID_LIST:
        pos += 2 + struct.unpack_from('<H', data, pos)[0]
    target = ''
    if flags & HAS_LINK_INFO:
        size, header_size, info_flags, _, base_offset, _, suffix_offset = struct.unpack_from('<7I', data, pos)
        if header_size >= 0x24:
            base_w, suffix_w = struct.unpack_from('<II', data, pos + 28)
            if info_flags & 1 and base_w:
                target = c_string(data, pos + base_w, True) + c_string(data, pos + suffix_w, True)
        if not target and info_flags & 1:
            target = c_string(data, pos + base_offset, False) + c_string(data, pos + suffix_offset, False)
        pos += size
    strings = []
    for bit in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION):
        if not flags & bit:
            strings.append('')
            continue
        count = struct.unpack_from('<H', data, pos)[0]
        pos += 2
        if flags & IS_UNICODE:
            strings.append(data[pos:pos + 2 * count].decode('utf-16-le'))
            pos += 2 * count
        else:
            strings.append(data[pos:pos + count].decode('cp1252', 'replace'))
            pos += count
    # Some writers count the terminating null.
    return [f.rstrip('\0') for f in [target] + strings]


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2].strip())
    try:
        fields = read(sys.argv[1])
    except (OSError, ValueError, struct.error) as e:
        sys.exit(f'lnk.py: {sys.argv[1]}: {e}')
    sys.stdout.buffer.write(('\t'.join(f.replace('\t', ' ') for f in fields) + '\n').encode('utf-8'))
