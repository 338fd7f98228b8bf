# Looks for a tone in a capture of raw 16-bit little-endian stereo frames at
# 44100 Hz: the level of FREQ (Goertzel) over the last SECONDS of the file.
# Exit status 0 when the tone is there: loud enough, and stronger than any
# of the other test tones by far.  Prints "FREQ level L (others O)".
#   tone.py FILE FREQ SECONDS
import math
import os
import struct
import sys

RATE = 44100
TEST_TONES = (440, 550, 660, 770, 880)
MIN_LEVEL = 100.0  # a tone of amplitude A reads as about A


def level(samples, freq):
    w = 2 * math.pi * freq / RATE
    c = 2 * math.cos(w)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + c * s1 - s2, s1
    return math.sqrt(max(0.0, s1 * s1 + s2 * s2 - c * s1 * s2)) / len(samples) * 2


path, freq, seconds = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
frames = int(RATE * seconds)
try:
    size = os.path.getsize(path)
except OSError:
    size = 0
if size < frames * 4:
    print("%g level 0 (others 0): only %d frames captured" % (freq, size // 4))
    sys.exit(1)
with open(path, "rb") as f:
    f.seek((size // 4 - frames) * 4)
    data = f.read(frames * 4)
left = struct.unpack("<%dh" % (frames * 2), data)[0::2]
mine = level(left, freq)
others = max(level(left, t) for t in TEST_TONES if abs(t - freq) > 20)
print("%g level %.0f (others %.0f)" % (freq, mine, others))
sys.exit(0 if mine >= MIN_LEVEL and mine > 10 * others else 1)
