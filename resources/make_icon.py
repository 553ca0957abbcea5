#!/usr/bin/env python3
"""Draws Oskal's icon group: a monitor on its stand with a hex dump on the
screen and the EEPROM chip that holds its identification data.

Every image is drawn for its own pixel grid (no scaling of a master picture),
so that the small sizes stay crisp. Each uses the same 16-colour palette: the
images are stored as 4-bit bitmaps with a transparency mask, the 256-pixel one
as a 4-bit palette PNG. Standard library only; the output is the same on every
run. Usage: make_icon.py OUTPUT.ico
"""

import struct
import sys
import zlib

SIZES = (256, 96, 72, 64, 60, 48, 40, 36, 32, 30, 24, 20, 16)

# Index 0 doubles as black and as the colour behind transparent pixels.
PALETTE = (
    (0x00, 0x00, 0x00),  # 0 black / transparent
    (0x1C, 0x23, 0x2E),  # 1 outline
    (0x39, 0x43, 0x51),  # 2 bezel
    (0x5A, 0x67, 0x78),  # 3 bezel edge light
    (0x0E, 0x3E, 0x8A),  # 4 screen deep blue
    (0x16, 0x5C, 0xC4),  # 5 screen blue
    (0x3B, 0x86, 0xE6),  # 6 screen light blue
    (0x9C, 0xCB, 0xFF),  # 7 screen glow
    (0xF5, 0xF8, 0xFC),  # 8 white
    (0x79, 0x83, 0x91),  # 9 stand dark
    (0xB4, 0xBD, 0xC8),  # 10 stand light
    (0x17, 0x5E, 0x37),  # 11 chip dark
    (0x2A, 0x9A, 0x5A),  # 12 chip green
    (0xE8, 0xB9, 0x3A),  # 13 pin gold
    (0x9A, 0x74, 0x16),  # 14 pin dark gold
    (0x8F, 0xE0, 0xAE),  # 15 chip highlight
)

TRANSPARENT = None
OUTLINE, BEZEL, BEZEL_LIGHT = 1, 2, 3
DEEP, BLUE, LIGHT, GLOW, WHITE = 4, 5, 6, 7, 8
STAND_DARK, STAND_LIGHT = 9, 10
CHIP_DARK, CHIP, PIN, PIN_DARK, CHIP_LIGHT = 11, 12, 13, 14, 15


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[TRANSPARENT] * size for _ in range(size)]

    def fill(self, left, top, right, bottom, color):
        """Fills the pixels with left <= x < right and top <= y < bottom."""
        for y in range(max(top, 0), min(bottom, self.size)):
            for x in range(max(left, 0), min(right, self.size)):
                self.pixels[y][x] = color

    def box(self, left, top, right, bottom, outline, inside, thickness=1):
        self.fill(left, top, right, bottom, outline)
        self.fill(left + thickness, top + thickness, right - thickness, bottom - thickness, inside)

    def round_corners(self, left, top, right, bottom, radius, color=TRANSPARENT):
        """Cuts a stepped quarter circle off each corner of a box."""
        for i in range(radius):
            cut = radius - i - (1 if i else 0)
            cut = max(cut, 0)
            for y, x0, x1 in ((top + i, left, left + cut), (bottom - 1 - i, left, left + cut),
                              (top + i, right - cut, right), (bottom - 1 - i, right - cut, right)):
                self.fill(x0, y, x1, y + 1, color)


def at(size, fraction):
    """A position on the size-pixel grid, from a fraction of the image."""
    return int(round(fraction * size))


def draw_monitor(canvas):
    s = canvas.size
    line = max(1, s // 40)
    left, right = 0, s
    top, bottom = at(s, 0.06), at(s, 0.74)
    # Stand first, so that the monitor's bottom edge covers the neck's top.
    neck_left, neck_right = at(s, 0.41), s - at(s, 0.41)
    base_top, base_bottom = at(s, 0.86), at(s, 0.95)
    canvas.box(neck_left, bottom - line, neck_right, base_top + line, OUTLINE, STAND_DARK, line)
    if s >= 40:
        canvas.fill(neck_left + line, bottom, neck_left + line + max(1, s // 32), base_top, STAND_LIGHT)
    base_left, base_right = at(s, 0.22), s - at(s, 0.22)
    canvas.box(base_left, base_top, base_right, base_bottom, OUTLINE, STAND_LIGHT, line)
    if s >= 24:
        canvas.fill(base_left + line, base_bottom - line - max(1, s // 48), base_right - line, base_bottom - line,
                    STAND_DARK)
        canvas.round_corners(base_left, base_top, base_right, base_bottom, max(1, s // 64))

    # Body: outline, bezel, and a slightly deeper chin below the screen.
    canvas.box(left, top, right, bottom, OUTLINE, BEZEL, line)
    if s >= 32:
        canvas.fill(left + line, top + line, right - line, top + line + max(1, s // 64), BEZEL_LIGHT)
    if s >= 24:
        canvas.round_corners(left, top, right, bottom, max(1, s // 40))
    bezel = max(1, at(s, 0.055))
    chin = max(bezel, at(s, 0.09))
    screen = (left + line + bezel, top + line + bezel, right - line - bezel, bottom - line - chin)
    draw_screen(canvas, *screen)
    if s >= 48:
        # A power light in the chin.
        light = max(1, s // 48)
        cy = bottom - line - chin // 2 - light // 2
        canvas.fill(right - line - bezel - 3 * light, cy, right - line - bezel - 2 * light, cy + light, GLOW)
    return screen


def draw_screen(canvas, left, top, right, bottom):
    """Blue glass, lighter towards the top left, with rows of hex pairs."""
    s = canvas.size
    width, height = right - left, bottom - top
    for y in range(top, bottom):
        for x in range(left, right):
            # Diagonal bands: glow in the top left corner, deep blue in the bottom right.
            d = (x - left) / max(width, 1) + (y - top) / max(height, 1)
            if d < 0.35:
                color = LIGHT
            elif d < 1.15:
                color = BLUE
            else:
                color = DEEP
            canvas.pixels[y][x] = color
    if s < 24:
        # Too small for text: one bright reflection line instead.
        canvas.fill(left + 1, top + 1, left + max(2, width // 3), top + 2, GLOW)
        return
    # A hex dump: pairs of digit blocks, as the program shows the EDID bytes.
    unit = max(1, s // 60)
    digit_w, digit_h = unit * (2 if s >= 40 else 1), unit * (3 if s >= 40 else 2)
    pair_w = 2 * digit_w + unit
    pitch_x = pair_w + 2 * unit
    pitch_y = digit_h + 2 * unit
    margin = max(2 * unit, width // 12)
    pairs = max(1, (width - 2 * margin + 2 * unit) // pitch_x)
    rows = max(1, (height - 2 * margin + 2 * unit) // pitch_y)
    start_x = left + (width - (pairs * pitch_x - 2 * unit)) // 2
    start_y = top + (height - (rows * pitch_y - 2 * unit)) // 2
    pattern = "00FFFFFFFFFFFF00" "4C2D1F0A5A4E3159" "011E0104B53C2278" "3A9AD5A0574CA024"
    for row in range(rows):
        for col in range(pairs):
            byte = pattern[(row * pairs + col) * 2 % len(pattern):][:2]
            # The header bytes 00 and FF glow; the rest are plain white.
            color = GLOW if byte in ("00", "FF") else WHITE
            x = start_x + col * pitch_x
            y = start_y + row * pitch_y
            canvas.fill(x, y, x + digit_w, y + digit_h, color)
            canvas.fill(x + digit_w + unit, y, x + 2 * digit_w + unit, y + digit_h, color)


def draw_chip(canvas):
    """The EEPROM in the bottom right corner, in front of the monitor."""
    s = canvas.size
    if s < 20:
        left, top, right, bottom = s - 7, s - 7, s, s - 2
    else:
        left, top, right, bottom = at(s, 0.56), at(s, 0.58), s, at(s, 0.92)
    line = max(1, s // 40)
    pins = 4 if s >= 30 else 3 if s >= 20 else 2
    pin_len = max(1, at(s, 0.05))
    body_top, body_bottom = top + pin_len, bottom - pin_len
    # Pins above and below the body, evenly spread.
    span = right - left - 2 * line
    pin_w = max(1, span // (2 * pins + 1))
    for i in range(pins):
        x = left + line + (2 * i + 1) * span // (2 * pins + 1)
        canvas.fill(x, top, x + pin_w, body_top, PIN)
        canvas.fill(x, body_bottom, x + pin_w, bottom, PIN)
        if s >= 48:
            canvas.fill(x + pin_w - max(1, pin_w // 3), top, x + pin_w, body_top, PIN_DARK)
            canvas.fill(x + pin_w - max(1, pin_w // 3), body_bottom, x + pin_w, bottom, PIN_DARK)
    canvas.box(left, body_top, right, body_bottom, OUTLINE, CHIP, line)
    if s >= 24:
        canvas.fill(left + line, body_top + line, right - line, body_top + line + max(1, s // 40), CHIP_LIGHT)
        canvas.fill(left + line, body_bottom - line - max(1, s // 40), right - line, body_bottom - line, CHIP_DARK)
    if s >= 30:
        # The pin-1 mark.
        dot = max(1, s // 32)
        cx = left + line + 2 * dot
        cy = body_bottom - line - 3 * dot
        canvas.fill(cx, cy, cx + dot, cy + dot, CHIP_DARK)
    if s >= 40:
        draw_id(canvas, left + line, body_top + line, right - line, body_bottom - line)


# 3x5 glyphs of "ID", one string per row.
GLYPHS = {"I": ("###", ".#.", ".#.", ".#.", "###"), "D": ("##.", "#.#", "#.#", "#.#", "##.")}


def draw_id(canvas, left, top, right, bottom):
    """Prints "ID" on the chip when there is room for it."""
    cell = max(1, min((right - left) // 9, (bottom - top) // 7))
    width = 7 * cell
    x0 = left + (right - left - width) // 2
    y0 = top + (bottom - top - 5 * cell) // 2
    for n, letter in enumerate("ID"):
        for row, bits in enumerate(GLYPHS[letter]):
            for col, bit in enumerate(bits):
                if bit == "#":
                    x = x0 + (n * 4 + col) * cell
                    y = y0 + row * cell
                    canvas.fill(x, y, x + cell, y + cell, WHITE)


def draw(size):
    canvas = Canvas(size)
    draw_monitor(canvas)
    draw_chip(canvas)
    return canvas


def bmp_entry(canvas):
    """A 4-bit DIB with its AND mask, bottom-up, as an ICO image."""
    s = canvas.size
    xor_stride = (s * 4 + 31) // 32 * 4
    and_stride = (s + 31) // 32 * 4
    header = struct.pack("<IiiHHIIiiII", 40, s, 2 * s, 1, 4, 0, (xor_stride + and_stride) * s, 0, 0, 16, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    xor_rows, and_rows = [], []
    for row in reversed(canvas.pixels):
        nibbles = [0 if p is TRANSPARENT else p for p in row] + [0]
        xor = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, s - 1, 2))
        if s % 2:
            xor += bytes([nibbles[s - 1] << 4])
        xor_rows.append(xor.ljust(xor_stride, b"\0"))
        bits = 0
        mask = bytearray(and_stride)
        for x, p in enumerate(row):
            if p is TRANSPARENT:
                mask[x // 8] |= 0x80 >> (x % 8)
        del bits
        and_rows.append(bytes(mask))
    return header + palette + b"".join(xor_rows) + b"".join(and_rows)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png_entry(canvas):
    """A 4-bit palette PNG; palette entry 0 is fully transparent."""
    s = canvas.size
    raw = bytearray()
    for row in canvas.pixels:
        nibbles = [0 if p is TRANSPARENT else p for p in row]
        raw.append(0)  # no filter
        raw.extend((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, s, 2))
    # Black is used nowhere visible in the artwork, so index 0 can be transparency.
    assert all(p != 0 for row in canvas.pixels for p in row)
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", s, s, 4, 3, 0, 0, 0))
            + png_chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
            + png_chunk(b"tRNS", b"\x00")
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + png_chunk(b"IEND", b""))


def icon_file():
    images = [(s, png_entry(draw(s)) if s == 256 else bmp_entry(draw(s))) for s in SIZES]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for s, data in images:
        # Width and height 0 stand for 256.
        entries += struct.pack("<BBBBHHII", s % 256, s % 256, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return directory + entries + b"".join(data for _, data in images)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icon.py OUTPUT.ico")
    with open(sys.argv[1], "wb") as out:
        out.write(icon_file())


if __name__ == "__main__":
    main()
