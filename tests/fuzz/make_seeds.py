#!/usr/bin/env python3
"""Writes the fuzzing seeds that sit at the limits of the map image.

    tests/fuzz/make_seeds.py [corpus folder=tests/fuzz/corpus]

Each seed is written twice: <name>.img, the raw image, and <name>.zkm, the
image as one zlib stream (what map.zkm holds).

  full100   100 enemy records and 100 text events, slots 0..99, in the
            order the game saves them; one enemy with all ten route stops
  slot99    one enemy and one text event, both in slot 99; an 8-letter
            type name (no NUL) and a text of 256 bytes without a NUL
  maxend    level end 262144, the largest: enemies, stops and a text
            event out at the last columns of the tables

The image: level end (i32), (level end + 1024) terrain columns (ground i16,
ceiling i16), enemy count (i32) and records of 181 bytes (slot i32,
position f64, name 8 bytes, 10 stops of px f64 / wait i32 / padding i32,
objective byte), start x, start row, goal x, goal row (f64), text event
count (i32) and records of 276 bytes (slot i32, x f64, row f64, text 256
bytes); little-endian, no padding.
"""
import os
import struct
import sys
import zlib

MAX_LEVEL_ENDING = 262144
TERRAIN_COLUMNS = MAX_LEVEL_ENDING + 1024
TYPES = ["flak", "bunker", "tank", "truck", "radar", "depot", "howitzer"]
MOBILE = {"tank", "truck"}
NO_STOP = (-1.0, 0)


def wave(x, period, amplitude):
    """A triangle wave of whole rows; it repeats exactly, so even the
    longest terrain compresses to little."""
    t = x % period
    return amplitude * min(t, period - t) * 2 // period


def terrain(level_ending, ground=600, ceiling=100):
    out = bytearray()
    for x in range(level_ending + 1024):
        out += struct.pack("<hh", ground + wave(x, 200, 40), ceiling + wave(x + 60, 120, 30))
    return bytes(out)


def enemy(slot, position, name, stops=(), objective=False):
    name = name.encode() if isinstance(name, str) else name
    assert len(name) <= 8 and len(stops) <= 10
    rec = struct.pack("<id", slot, position) + name.ljust(8, b"\0")
    stops = list(stops) + [NO_STOP] * (10 - len(stops))
    for px, wait in stops:
        rec += struct.pack("<dii", px, wait, 0)
    rec += bytes([1 if objective else 0])
    assert len(rec) == 181
    return rec


def tevent(slot, x, row, text):
    text = text.encode() if isinstance(text, str) else text
    assert len(text) <= 256
    rec = struct.pack("<idd", slot, x, row) + text.ljust(256, b"\0")
    assert len(rec) == 276
    return rec


def image(level_ending, enemies, start, goal, tevents, ground=600, ceiling=100):
    out = struct.pack("<i", level_ending) + terrain(level_ending, ground, ceiling)
    out += struct.pack("<i", len(enemies)) + b"".join(enemies)
    out += struct.pack("<dddd", start[0], start[1], goal[0], goal[1])
    out += struct.pack("<i", len(tevents)) + b"".join(tevents)
    return out


def full100():
    le = 1400
    enemies = []
    for slot in range(100):
        kind = TYPES[slot % len(TYPES)]
        pos = 20.0 + 14 * slot
        stops = []
        if kind in MOBILE:
            stops = [(pos + 60, 30), (pos, 30)]
        if slot == 50:
            stops = [(100.0 + 40 * i, i) for i in range(10)]
        enemies.append(enemy(slot, pos, kind, stops, objective=slot % 5 == 0))
    texts = []
    for slot in range(100):
        text = "label %d: " % slot + "abc " * (slot % 12)
        if slot == 99:
            text = "y" * 255  # the longest text with its NUL
        texts.append(tevent(slot, 30.0 + 14 * slot, 150 + slot, text.rstrip()))
    return image(le, enemies, (100.0, 350.0), (1300.0, 350.0), texts)


def slot99():
    enemies = [enemy(99, 300.5, "howitzer", [(450.0, 20), (200.0, 20)], objective=True)]
    texts = [tevent(99, 512.0, 120.0, b"z" * 256)]  # no NUL: the game cuts it
    return image(64, enemies, (80.0, 300.0), (900.0, 300.0), texts)


def maxend():
    le = MAX_LEVEL_ENDING
    last = TERRAIN_COLUMNS - 1
    enemies = [
        enemy(0, 150.0, "flak"),
        enemy(1, 262100.0, "truck", [(float(last), 40), (262144.0, 40)]),
        enemy(2, last + 0.5, "radar", objective=True),
    ]
    texts = [tevent(0, 400.0, 200.0, "Far to go"), tevent(1, 263000.0, 200.0, "The last columns")]
    return image(le, enemies, (100.0, 350.0), (263000.0, 350.0), texts)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "corpus")
    for name, make in (("full100", full100), ("slot99", slot99), ("maxend", maxend)):
        img = make()
        with open(os.path.join(folder, name + ".img"), "wb") as f:
            f.write(img)
        with open(os.path.join(folder, name + ".zkm"), "wb") as f:
            f.write(zlib.compress(img, 6))
        print("%s: image %d bytes" % (name, len(img)))


if __name__ == "__main__":
    main()
