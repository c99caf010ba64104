#!/usr/bin/env python3
"""Reads what the zel-rpg window shows, from an `xwd -id WINDOW` dump, cell by cell.

The window is 80 x 25 cells of 8 x 16 pixels. Every glyph it draws comes from GNU
Unifont, so a cell can be read back by matching its pixels against the font's 8 x 16
glyphs. Commands:

  screen_tool.py read SHOT.xwd FONT.hex
      prints the 25 rows as text (UTF-8), one line each
  screen_tool.py expect SHOT.xwd FONT.hex SCREEN.txt
      checks the dump pixel for pixel against the 25 rows in SCREEN.txt drawn black
      (0,0,0) on white (255,255,255); exit 0 on a match, 1 with the differing cells
  screen_tool.py blink FONT.hex SCREEN.txt SHOT.xwd...
      checks that of a burst of dumps some show SCREEN.txt exactly and some show it with
      one and the same cell in swapped colours (the blinking line-entry cursor)
  screen_tool.py find SHOT.xwd FONT.hex TEXT...
      prints "row column" (from 1) of the first place each TEXT shows; exit 1 when one
      of them does not show
  screen_tool.py png SHOT.xwd OUT.png
      writes the dump as a PNG (for looking at a failure)
  screen_tool.py close WINDOW_ID
      asks the window to close the way a window manager does (WM_DELETE_WINDOW)
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib

COLUMNS, ROWS, CELL_W, CELL_H = 80, 25, 8, 16
BLACK, WHITE = (0, 0, 0), (255, 255, 255)


def read_xwd(path):
    """Returns (width, height, pixels) with pixels a list of rows of (r, g, b)."""
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    (header_size, version, _fmt, _depth, width, height, _xoff, byte_order, _unit, _bit_order,
     _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_rgb,
     _cmap_entries, ncolors) = fields[:20]
    if version != 7:
        raise SystemExit("not an XWD version 7 dump: %s" % path)
    if bits_per_pixel not in (24, 32):
        raise SystemExit("unsupported XWD pixel size %d" % bits_per_pixel)
    offset = header_size + ncolors * 12
    step = bits_per_pixel // 8
    endian = "<" if byte_order == 0 else ">"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        top = mask >> shift
        return ((value & mask) >> shift) * 255 // top

    rows = []
    fast = (step == 4 and endian == "<" and
            (red_mask, green_mask, blue_mask) == (0xFF0000, 0xFF00, 0xFF))
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        if fast:
            rows.append(list(zip(line[2::4], line[1::4], line[0::4])))
            continue
        row = []
        for x in range(width):
            raw = line[x * step:(x + 1) * step]
            if step == 3:
                raw = raw + b"\0" if endian == "<" else b"\0" + raw
            value = struct.unpack(endian + "I", raw)[0]
            row.append((channel(value, red_mask), channel(value, green_mask),
                        channel(value, blue_mask)))
        rows.append(row)
    return width, height, rows


def read_font(path):
    """Code point -> 16 row bytes, for Unifont's 8 x 16 glyphs."""
    glyphs = {}
    with open(path) as f:
        for line in f:
            key, _, bits = line.strip().partition(":")
            if len(bits) == 32:
                glyphs[int(key, 16)] = bytes.fromhex(bits)
    return glyphs


def cell_pixels(pixels, row, column):
    y0, x0 = (row - 1) * CELL_H, (column - 1) * CELL_W
    return [pixels[y0 + y][x0:x0 + CELL_W] for y in range(CELL_H)]


def cell_bitmap(cell, ink):
    return bytes(sum(0x80 >> x for x in range(CELL_W) if cell[y][x] == ink)
                 for y in range(CELL_H))


def check_size(width, height):
    if width < COLUMNS * CELL_W or height < ROWS * CELL_H:
        raise SystemExit("the window is %dx%d, not 640x400" % (width, height))


def read_screen(pixels, font):
    # The lowest code point wins where glyphs look alike (a blank before a no-break space).
    lookup = {}
    for cp in sorted(font, reverse=True):
        lookup[font[cp]] = cp
    lines = []
    for r in range(1, ROWS + 1):
        text = []
        for c in range(1, COLUMNS + 1):
            cell = cell_pixels(pixels, r, c)
            colours = sorted({p for line in cell for p in line}, key=sum)
            ch = "?"
            if len(colours) == 1:
                ch = " "
            elif len(colours) == 2:
                # Dark ink on light paper first, then light ink on dark paper.
                for ink in colours:
                    cp = lookup.get(cell_bitmap(cell, ink))
                    if cp is not None:
                        ch = chr(cp)
                        break
            text.append(ch)
        lines.append("".join(text))
    return lines


def expect(pixels, font, expected_rows):
    bad = []
    for r in range(1, ROWS + 1):
        row_text = expected_rows[r - 1] if r - 1 < len(expected_rows) else ""
        row_text = row_text.ljust(COLUMNS)[:COLUMNS]
        for c in range(1, COLUMNS + 1):
            glyph = font.get(ord(row_text[c - 1]))
            if glyph is None:
                raise SystemExit("no Unifont glyph for %r" % row_text[c - 1])
            cell = cell_pixels(pixels, r, c)
            for y in range(CELL_H):
                want = [BLACK if glyph[y] & (0x80 >> x) else WHITE for x in range(CELL_W)]
                if cell[y] != want:
                    bad.append((r, c, row_text[c - 1]))
                    break
    return bad


def cursor_cell(pixels, font, rows):
    """(row, column) when the dump shows rows with exactly one cell in swapped colours."""
    bad = expect(pixels, font, rows)
    if len(bad) != 1:
        return None
    r, c, ch = bad[0]
    glyph = font[ord(ch)]
    cell = cell_pixels(pixels, r, c)
    for y in range(CELL_H):
        if cell[y] != [WHITE if glyph[y] & (0x80 >> x) else BLACK for x in range(CELL_W)]:
            return None
    return r, c


def blink(font, screen_file, shots):
    """Of a burst of dumps, some must show the screen as it is and some the same screen with
    the cursor cell inverted, always in the same cell."""
    with open(screen_file, encoding="utf-8") as f:
        rows = f.read().split("\n")
    plain, cursors = 0, set()
    for shot in shots:
        width, height, pixels = read_xwd(shot)
        check_size(width, height)
        if not expect(pixels, font, rows):
            plain += 1
            continue
        where = cursor_cell(pixels, font, rows)
        if where:
            cursors.add(where)
    print("plain %d, cursor at %s" % (plain, " ".join("%d/%d" % w for w in sorted(cursors))))
    return 0 if plain and len(cursors) == 1 else 1


def write_png(path, width, height, pixels):
    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in pixels)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw)))
        f.write(chunk(b"IEND", b""))


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def close_window(window):
    """Sends the WM_DELETE_WINDOW client message that a window manager sends."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("cannot open the X display")
    protocols = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    delete = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = protocols
    event.xclient.format = 32
    event.xclient.data[0] = delete
    event.xclient.data[1] = 0  # CurrentTime
    if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
        raise SystemExit("XSendEvent failed")
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    command = argv[1]
    if command == "close":
        close_window(int(argv[2], 0))
        return 0
    if command == "blink":
        return blink(read_font(argv[2]), argv[3], argv[4:])
    width, height, pixels = read_xwd(argv[2])
    if command == "png":
        write_png(argv[3], width, height, pixels)
        return 0
    check_size(width, height)
    font = read_font(argv[3])
    if command == "read":
        for line in read_screen(pixels, font):
            print(line.rstrip())
        return 0
    if command == "expect":
        with open(argv[4], encoding="utf-8") as f:
            rows = f.read().split("\n")
        bad = expect(pixels, font, rows)
        for r, c, ch in bad[:20]:
            print("cell row %d column %d does not show %r black on white" % (r, c, ch))
        return 1 if bad else 0
    if command == "find":
        lines = read_screen(pixels, font)
        missing = 0
        for text in argv[4:]:
            where = [(r, line.find(text) + 1) for r, line in enumerate(lines, start=1)
                     if text in line]
            if where:
                print(*where[0])
            else:
                missing += 1
        return 1 if missing else 0
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
