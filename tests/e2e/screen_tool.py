#!/usr/bin/env python3
"""Reads what the zel-rpg window shows, from `xwd -id WINDOW` dumps, cell by cell.

The window is 80 x 25 cells of 8 x 16 pixels. Every glyph it draws comes from GNU
Unifont, so a cell can be read back by matching its pixels against the font's 8 x 16
glyphs. Commands:

  screen_tool.py wait WINDOW FONT.hex DEADLINE PID SHOT.xwd STATE...
      dumps the window again and again until it shows STATE, and keeps the last dump in
      SHOT.xwd. DEADLINE is a time in seconds since the epoch; PID is the program, whose
      end also ends the wait. STATE is one of
        screen SCREEN.txt   the 25 rows of SCREEN.txt drawn black (0,0,0) on white
                            (255,255,255), pixel for pixel
        blink SCREEN.txt    the same, seen as it is and with one and the same cell in
                            swapped colours (the blinking line-entry cursor) in turn,
                            on, off and on again or off, on and off; prints
                            "cursor ROW COLUMN"
        text TEXT...        every TEXT somewhere; prints "ROW COLUMN" (from 1) of the
                            first place each shows
      Exit 0 when the window shows it, 1 when DEADLINE passed first (with what the last
      dump shows), 3 when the program ended first, 4 when the window showed something
      that rules STATE out (the cursor in a second cell).
  screen_tool.py read SHOT.xwd FONT.hex
      prints the 25 rows as text (UTF-8), one line each
  screen_tool.py png SHOT.xwd OUT.png
      writes the dump as a PNG (for looking at a failure)
  screen_tool.py close WINDOW_ID
      asks the window to close the way a window manager does (WM_DELETE_WINDOW)
"""
import ctypes
import ctypes.util
import random
import struct
import subprocess
import sys
import time
import zlib

COLUMNS, ROWS, CELL_W, CELL_H = 80, 25, 8, 16
WIDTH, HEIGHT = COLUMNS * CELL_W, ROWS * CELL_H
BLACK, WHITE = b"\0\0\0", b"\xff\xff\xff"
# Black and white swapped: the line-entry cursor's cell.
INVERT = bytes.maketrans(b"\0\xff", b"\xff\0")
# Between two dumps. The blinking cursor holds each phase for half a second; a little
# jitter keeps the dumps from falling into step with it on a machine that slows them.
POLL_SECONDS = 0.1
BLINK_POLL_SECONDS = (0.05, 0.15)

# Exit statuses of `wait`.
REACHED, DEADLINE_PASSED, PROGRAM_ENDED, RULED_OUT = 0, 1, 3, 4


class Frame:
    """The window's top left 640 x 400 pixels as RGB bytes, row after row."""

    def __init__(self, width, height, rgb):
        if width < WIDTH or height < HEIGHT:
            raise SystemExit("the window is %dx%d, not 640x400" % (width, height))
        if width == WIDTH:
            self.rgb = rgb[:WIDTH * HEIGHT * 3]
        else:
            line = width * 3
            self.rgb = b"".join(rgb[y * line:y * line + WIDTH * 3] for y in range(HEIGHT))

    def cell(self, row, column):
        """The 16 pixel rows of a cell (from 1), as one bytes object."""
        x0 = (column - 1) * CELL_W * 3
        first = (row - 1) * CELL_H
        return b"".join(self.rgb[(first + y) * WIDTH * 3 + x0:(first + y) * WIDTH * 3 + x0 + CELL_W * 3]
                        for y in range(CELL_H))

    def differing_cells(self, other):
        """(row, column) of every cell where two frames differ, from 1."""
        bad = set()
        line = WIDTH * 3
        for y in range(HEIGHT):
            a = self.rgb[y * line:(y + 1) * line]
            b = other.rgb[y * line:(y + 1) * line]
            if a == b:
                continue
            for c in range(COLUMNS):
                x = c * CELL_W * 3
                if a[x:x + CELL_W * 3] != b[x:x + CELL_W * 3]:
                    bad.add((y // CELL_H + 1, c + 1))
        return sorted(bad)


def decode_xwd(data, what="dump"):
    """Returns a Frame from the bytes of an XWD version 7 dump."""
    fields = struct.unpack(">25I", data[:100])
    (header_size, version, _fmt, _depth, width, height, _xoff, byte_order, _unit, _bit_order,
     _pad, bits_per_pixel, bytes_per_line, _visual, red_mask, green_mask, blue_mask, _bits_rgb,
     _cmap_entries, ncolors) = fields[:20]
    if version != 7:
        raise SystemExit("not an XWD version 7 dump: %s" % what)
    if bits_per_pixel not in (24, 32):
        raise SystemExit("unsupported XWD pixel size %d" % bits_per_pixel)
    offset = header_size + ncolors * 12
    step = bits_per_pixel // 8
    endian = "<" if byte_order == 0 else ">"
    rgb = bytearray(width * height * 3)
    if (step == 4 and endian == "<" and bytes_per_line == width * 4 and
            (red_mask, green_mask, blue_mask) == (0xFF0000, 0xFF00, 0xFF)):
        # What Xvfb gives: whole rows of BGRX, taken apart by slicing rather than pixel
        # by pixel.
        pixels = data[offset:offset + height * bytes_per_line]
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
        return Frame(width, height, bytes(rgb))

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        top = mask >> shift
        return ((value & mask) >> shift) * 255 // top

    i = 0
    for y in range(height):
        line = data[offset + y * bytes_per_line: offset + y * bytes_per_line + width * step]
        for x in range(width):
            raw = line[x * step:(x + 1) * step]
            if step == 3:
                raw = raw + b"\0" if endian == "<" else b"\0" + raw
            value = struct.unpack(endian + "I", raw)[0]
            rgb[i:i + 3] = bytes((channel(value, red_mask), channel(value, green_mask),
                                  channel(value, blue_mask)))
            i += 3
    return Frame(width, height, bytes(rgb))


def read_xwd(path):
    with open(path, "rb") as f:
        return decode_xwd(f.read(), path)


def read_font(path):
    """Code point -> 16 row bytes, for Unifont's 8 x 16 glyphs."""
    glyphs = {}
    with open(path) as f:
        for line in f:
            key, _, bits = line.strip().partition(":")
            if len(bits) == 32:
                glyphs[int(key, 16)] = bytes.fromhex(bits)
    return glyphs


def read_rows(screen_file):
    with open(screen_file, encoding="utf-8") as f:
        rows = f.read().split("\n")
    return [(rows[r] if r < len(rows) else "").ljust(COLUMNS)[:COLUMNS] for r in range(ROWS)]


def draw(font, rows):
    """The Frame of rows drawn black on white."""
    spans = {}  # one glyph row byte -> its 8 pixels

    def span(bits):
        if bits not in spans:
            spans[bits] = b"".join(BLACK if bits & (0x80 >> x) else WHITE for x in range(CELL_W))
        return spans[bits]

    glyphs = []
    for text in rows:
        line = []
        for ch in text:
            if ord(ch) not in font:
                raise SystemExit("no Unifont glyph for %r" % ch)
            line.append(font[ord(ch)])
        glyphs.append(line)
    rgb = b"".join(b"".join(span(glyph[y]) for glyph in line)
                   for line in glyphs for y in range(CELL_H))
    return Frame(WIDTH, HEIGHT, rgb)


class Reader:
    """Reads cells as characters; a cell's pixels seen once are not matched again."""

    def __init__(self, font):
        # The lowest code point wins where glyphs look alike (a blank before a no-break space).
        self.lookup = {}
        for cp in sorted(font, reverse=True):
            self.lookup[font[cp]] = cp
        self.known = {}

    def char(self, pixels):
        if pixels in self.known:
            return self.known[pixels]
        colours = sorted({pixels[i:i + 3] for i in range(0, len(pixels), 3)}, key=sum)
        ch = "?"
        if len(colours) == 1:
            ch = " "
        elif len(colours) == 2:
            # Dark ink on light paper first, then light ink on dark paper.
            for ink in colours:
                bitmap = bytes(
                    sum(0x80 >> x for x in range(CELL_W)
                        if pixels[(y * CELL_W + x) * 3:(y * CELL_W + x) * 3 + 3] == ink)
                    for y in range(CELL_H))
                cp = self.lookup.get(bitmap)
                if cp is not None:
                    ch = chr(cp)
                    break
        self.known[pixels] = ch
        return ch

    def lines(self, frame):
        return ["".join(self.char(frame.cell(r, c)) for c in range(1, COLUMNS + 1))
                for r in range(1, ROWS + 1)]


def cursor_cell(frame, expected):
    """(row, column) when frame shows expected with exactly one cell in swapped colours."""
    bad = frame.differing_cells(expected)
    if len(bad) != 1:
        return None
    r, c = bad[0]
    return (r, c) if frame.cell(r, c) == expected.cell(r, c).translate(INVERT) else None


def describe_difference(frame, expected, rows):
    for r, c in frame.differing_cells(expected)[:20]:
        print("cell row %d column %d does not show %r black on white" % (r, c, rows[r - 1][c - 1]))


class ScreenState:
    """The window shows SCREEN.txt exactly."""

    def __init__(self, font, screen_file):
        self.rows = read_rows(screen_file)
        self.expected = draw(font, self.rows)

    def seen(self, frame):
        return frame.rgb == self.expected.rgb

    def ruled_out(self):
        return False

    def report_reached(self):
        pass

    def report_missed(self, frame):
        print("--- expected:")
        for row in self.rows:
            print("| " + row.rstrip())
        if frame:
            describe_difference(frame, self.expected, self.rows)


class BlinkState(ScreenState):
    """SCREEN.txt seen plain and with the cursor at one cell, turn about: on, off and on
    again (or off, on and off), whatever else showed between."""

    # Two changes of phase: a cursor that blinks, not one that showed once and stayed.
    CHANGES = 2

    def __init__(self, font, screen_file):
        super().__init__(font, screen_file)
        self.plain = 0
        self.cursors = {}  # (row, column) -> dumps
        self.phase = None  # True: the cursor was on in the last dump of this screen
        self.changes = 0

    def seen(self, frame):
        if frame.rgb == self.expected.rgb:
            self.plain += 1
            on = False
        else:
            where = cursor_cell(frame, self.expected)
            if not where:
                return False
            self.cursors[where] = self.cursors.get(where, 0) + 1
            on = True
        if self.phase is not None and on != self.phase:
            self.changes += 1
        self.phase = on
        return self.changes >= self.CHANGES and len(self.cursors) == 1

    def ruled_out(self):
        # The cursor stands where the next character goes; on one screen that is one cell.
        return len(self.cursors) > 1

    def report_counts(self):
        print("plain %d, cursor at %s, %d changes" % (
            self.plain, " ".join("%d/%d (%d)" % (r, c, n)
                                 for (r, c), n in sorted(self.cursors.items())) or "none",
            self.changes))

    def report_reached(self):
        self.report_counts()
        (r, c), = self.cursors
        print("cursor %d %d" % (r, c))

    def report_missed(self, frame):
        self.report_counts()
        super().report_missed(frame)


class TextState:
    """Every TEXT shows somewhere in the window."""

    def __init__(self, font, texts):
        self.reader = Reader(font)
        self.texts = texts
        self.places = []

    def seen(self, frame):
        lines = self.reader.lines(frame)
        places = []
        for text in self.texts:
            where = [(r, line.find(text) + 1) for r, line in enumerate(lines, start=1)
                     if text in line]
            if not where:
                return False
            places.append(where[0])
        self.places = places
        return True

    def ruled_out(self):
        return False

    def report_reached(self):
        for r, c in self.places:
            print(r, c)

    def report_missed(self, frame):
        print("--- not all of: %s" % " | ".join(self.texts))
        if frame:
            for line in self.reader.lines(frame):
                print("| " + line.rstrip())


def program_running(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rpartition(")")[2].split()[0]
    except (OSError, IndexError):
        return False
    return state not in ("Z", "X")


def wait(window, font_path, deadline, pid, shot_path, state_args):
    font = read_font(font_path)
    kind, rest = state_args[0], state_args[1:]
    if kind == "screen" and len(rest) == 1:
        state = ScreenState(font, rest[0])
    elif kind == "blink" and len(rest) == 1:
        state = BlinkState(font, rest[0])
    elif kind == "text" and rest:
        state = TextState(font, rest)
    else:
        raise SystemExit(__doc__)
    blinking = kind == "blink"
    last_dump, frame, failure = None, None, ""
    while True:
        running = program_running(pid)
        try:
            dump = subprocess.run(["xwd", "-id", window, "-silent"], stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, timeout=max(1.0, deadline - time.time()))
        except subprocess.TimeoutExpired:
            dump = subprocess.CompletedProcess([], 1, b"", b"xwd did not answer")
        if dump.returncode == 0 and dump.stdout:
            failure = ""
            # Only a dump that differs from the one before can show something new.
            if dump.stdout != last_dump:
                last_dump = dump.stdout
                frame = decode_xwd(last_dump)
                if state.seen(frame):
                    with open(shot_path, "wb") as f:
                        f.write(last_dump)
                    state.report_reached()
                    return REACHED
                if state.ruled_out():
                    with open(shot_path, "wb") as f:
                        f.write(last_dump)
                    state.report_missed(frame)
                    return RULED_OUT
        else:
            failure = dump.stderr.decode(errors="replace").strip() or "xwd failed"
        # The program was checked before the dump: one that ended after the check still
        # had its last chance to show what was awaited.
        timed_out = time.time() >= deadline
        if not running or timed_out:
            if last_dump:
                with open(shot_path, "wb") as f:
                    f.write(last_dump)
            if failure:
                print("xwd could not dump the window: %s" % failure)
            state.report_missed(frame)
            if not running:
                print("the program ended")
                return PROGRAM_ENDED
            return DEADLINE_PASSED
        time.sleep(random.uniform(*BLINK_POLL_SECONDS) if blinking else POLL_SECONDS)


def write_png(path, frame):
    line = WIDTH * 3
    raw = b"".join(b"\0" + frame.rgb[y * line:(y + 1) * line] for y in range(HEIGHT))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)))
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
    if command == "wait" and len(argv) >= 9:
        return wait(argv[2], argv[3], float(argv[4]), int(argv[5]), argv[6], argv[7:])
    if command == "png" and len(argv) == 4:
        write_png(argv[3], read_xwd(argv[2]))
        return 0
    if command == "read" and len(argv) == 4:
        for line in Reader(read_font(argv[3])).lines(read_xwd(argv[2])):
            print(line.rstrip())
        return 0
    raise SystemExit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
