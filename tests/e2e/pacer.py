# Copies standard input to a file no faster than 44100 stereo 16-bit frames
# a second: the sound device of the radio's tests plays at its true pace.
#   pacer.py OUT
import sys
import time

BYTES_PER_SECOND = 44100 * 4

out = open(sys.argv[1], "wb")
source = sys.stdin.buffer
start = time.monotonic()
written = 0
while True:
    ahead = written / BYTES_PER_SECOND - (time.monotonic() - start)
    if ahead > 0:
        time.sleep(ahead)
    block = source.read1(4096)
    if not block:
        break
    out.write(block)
    out.flush()
    written += len(block)
