#!/usr/bin/env python3
# keymap.py CHARACTERS -- gives each character that no key of the X server's
# keyboard types a key of its own, before the program under test starts.
#
# xdotool types such a character by lending it a spare key for a moment;
# a busy program may read that key press after the key has been given back
# and lose the character.  With a key of its own it is typed like any other.
import ctypes
import sys

x = ctypes.cdll.LoadLibrary('libX11.so.6')
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.POINTER(ctypes.c_int)]
x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(ctypes.c_ulong),
                                     ctypes.c_int]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]

display = x.XOpenDisplay(None)
if not display:
    sys.exit('keymap.py: no X display')
low, high = ctypes.c_int(), ctypes.c_int()
x.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
per = ctypes.c_int()
count = high.value - low.value + 1
syms = x.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per))
rows = [[syms[i * per.value + j] for j in range(per.value)] for i in range(count)]
spare = [low.value + i for i in range(count) if not any(rows[i])]

for ch in sys.argv[1]:
    cp = ord(ch)
    # Latin-1 keysyms are the code points; the others are 0x1000000 + code point
    sym = cp if 0x20 <= cp <= 0x7e or 0xa0 <= cp <= 0xff else 0x1000000 + cp
    if any(sym in row for row in rows):
        continue
    if not spare:
        sys.exit('keymap.py: no spare key for %r' % ch)
    # the same character with and without Shift
    row = (ctypes.c_ulong * per.value)(*([sym, sym] + [0] * (per.value - 2)))
    x.XChangeKeyboardMapping(display, spare.pop(), per.value, row, 1)
    rows.append(list(row))
x.XSync(display, 0)
x.XCloseDisplay(display)
