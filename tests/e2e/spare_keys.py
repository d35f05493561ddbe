# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts every letter of the text beyond ASCII on a spare key of the X display's keymap, in its
first group, so that xdotool types each with a key press alone. A key is spare when it has no
symbol, or types only ASCII characters that the text does not hold.

Usage: /usr/bin/python3 spare_keys.py TEXT (DISPLAY from the environment)
"""

import ctypes
import sys

x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)

display = ctypes.c_void_p(x11.XOpenDisplay(None))
if not display:
    sys.exit("spare_keys: cannot open the display")
low, high, per_key = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
x11.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
count = high.value - low.value + 1
keysyms = x11.XGetKeyboardMapping(display, ctypes.c_ubyte(low.value), count, ctypes.byref(per_key))
text = sys.argv[1]


def spare_first(k):
    """How good key k (from the lowest) is to take over: 0, it has no symbol; 1, it types only
    ASCII characters that the text does not hold; None, it must stay."""
    row = [keysyms[k * per_key.value + i] for i in range(per_key.value)]
    if not any(row):
        return 0
    if all(0x20 <= s <= 0x7E and chr(s) not in text for s in row if s):
        return 1
    return None


# Keys below 160 alone: Wine typed nothing with higher ones, past a standard keyboard's. The
# lowest key code is left out, as X clients often ignore it.
candidates = [(spare_first(k), low.value + k) for k in range(1, min(count, 160 - low.value))]
spare = [keycode for rank, keycode in sorted(c for c in candidates if c[0] is not None)]
letters = sorted({c for c in text if ord(c) > 0x7E})
if len(letters) > len(spare):
    sys.exit(f"spare_keys: {len(letters)} letters, but only {len(spare)} spare keys")
for letter, keycode in zip(letters, spare):
    keysym = 0x1000000 + ord(letter)  # X's keysym for a Unicode code point
    row = (ctypes.c_ulong * per_key.value)(keysym, keysym)
    x11.XChangeKeyboardMapping(display, keycode, per_key.value, row, 1)
x11.XSync(display, 0)
