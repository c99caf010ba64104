#!/usr/bin/env python3
"""Measures how long the zel-rpg window takes to show the screen that a key changes.

  key_latency.py WINDOW_ID ROUNDS

At the main menu, sends "1" (the generation submenu shows) and then "0" (the program
restarts and the main menu shows again), ROUNDS times, each key as the X event a keyboard
gives the window. After each key the window's top row (whose title differs between the two
menus; reading all of the window would take longer than the wait measured) is read back
until it differs from the row before the key; the time from sending the key to the first differing read is
one sample. Prints, for each key, the median and the largest sample in milliseconds.
"""
import ctypes
import ctypes.util
import statistics
import sys
import time


class XKeyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("root", ctypes.c_ulong),
                ("subwindow", ctypes.c_ulong), ("time", ctypes.c_ulong),
                ("x", ctypes.c_int), ("y", ctypes.c_int), ("x_root", ctypes.c_int),
                ("y_root", ctypes.c_int), ("state", ctypes.c_uint), ("keycode", ctypes.c_uint),
                ("same_screen", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("xkey", XKeyEvent), ("pad", ctypes.c_long * 24)]


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int)]


KEY_PRESS, KEY_RELEASE, Z_PIXMAP, ALL_PLANES = 2, 3, 2, 0xFFFFFFFF
WIDTH, ROW_HEIGHT = 640, 16
TIMEOUT_S = 2.0


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    window, rounds = int(argv[1], 0), int(argv[2])
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("cannot open the X display")

    def pixels():
        image = x11.XGetImage(display, window, 0, 0, WIDTH, ROW_HEIGHT, ALL_PLANES, Z_PIXMAP)
        if not image:
            raise SystemExit("the window cannot be read")
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * ROW_HEIGHT)
        x11.XDestroyImage(image)
        return data

    def send(name):
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(name.encode()))
        for kind in (KEY_PRESS, KEY_RELEASE):
            event = XEvent()
            event.xkey.type = kind
            event.xkey.window = window
            event.xkey.keycode = code
            event.xkey.same_screen = 1
            x11.XSendEvent(display, window, 1, 0, ctypes.byref(event))
        x11.XFlush(display)

    start = time.monotonic()
    for _ in range(20):
        pixels()
    print(f"one read of the top row: {(time.monotonic() - start) * 50:.2f} ms")
    samples = {"1": [], "0": []}
    for _ in range(rounds):
        for key in samples:
            time.sleep(0.15)  # the screen before the key is complete
            before = pixels()
            start = time.monotonic()
            send(key)
            while pixels() == before:
                if time.monotonic() - start > TIMEOUT_S:
                    raise SystemExit(f"key {key}: the window did not change within {TIMEOUT_S} s")
            samples[key].append((time.monotonic() - start) * 1000)
    for key, what in (("1", "submenu"), ("0", "restart to the main menu")):
        print(f"key {key} ({what}): median {statistics.median(samples[key]):.1f} ms, "
              f"largest {max(samples[key]):.1f} ms over {rounds} keys")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
