#!/usr/bin/env python3
# Crops the score heart out of each look's screenshot and lays the crops out as one contact
# sheet with the look's id written under each (a tiny built-in digit font). Standard library
# only. Usage: heart_sheet.py OUT.png CX CY W H COLUMNS ID=FILE...
import struct
import sys
import zlib


def read_png(path):
    data = open(path, 'rb').read()
    pos, idat, width, height, colour = 8, b'', 0, 0, 6
    while pos < len(data):
        (length,) = struct.unpack('>I', data[pos:pos + 4])
        kind, chunk = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, _, colour = struct.unpack('>IIBB', chunk[:10])
        elif kind == b'IDAT':
            idat += chunk
    raw, bpp = zlib.decompress(idat), 4 if colour == 6 else 3
    stride, rows, prev, i = width * bpp, [], bytearray(width * bpp), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b, c = prev[x], prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([bytes(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b''.join(b'\x00' + b''.join(row) for row in rows)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
                  + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


# 3 by 5 digits and the minus sign, drawn at 4 pixels a cell.
GLYPHS = {'0': '111101101101111', '1': '010110010010111', '2': '111001111100111',
          '3': '111001111001111', '4': '101101111001001', '5': '111100111001111',
          '6': '111100111101111', '7': '111001001001001', '8': '111101111101111',
          '9': '111101111001111', '-': '000000111000000'}


def main():
    out, cx, cy, w, h, columns = sys.argv[1], *map(int, sys.argv[2:7])
    shots = [arg.split('=', 1) for arg in sys.argv[7:]]
    label, gap = 28, 6
    count = len(shots)
    lines = (count + columns - 1) // columns
    sheet_w, sheet_h = columns * (w + gap) + gap, lines * (h + label + gap) + gap
    sheet = [[b'\x30\x30\x38'] * sheet_w for _ in range(sheet_h)]
    for n, (look, path) in enumerate(shots):
        _, _, rows = read_png(path)
        ox, oy = gap + (n % columns) * (w + gap), gap + (n // columns) * (h + label + gap)
        for y in range(h):
            sheet[oy + y][ox:ox + w] = rows[cy - h // 2 + y][cx - w // 2:cx - w // 2 + w]
        x = ox + 8
        for ch in look:
            bits = GLYPHS[ch]
            for gy in range(5):
                for gx in range(3):
                    if bits[gy * 3 + gx] == '1':
                        for py in range(4):
                            for px in range(4):
                                sheet[oy + h + 4 + gy * 4 + py][x + gx * 4 + px] = b'\xff\xff\xff'
            x += 16
    write_png(out, sheet_w, sheet_h, sheet)


main()
