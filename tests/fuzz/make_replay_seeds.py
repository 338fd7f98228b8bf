#!/usr/bin/env python3
# Writes a few small, well-formed replays into a folder: seeds for the
# replay reader's fuzzer.
import os, struct, sys, zlib

def replay(folder, runs, seed=1):
    f = folder.encode()
    body = b'DKRP' + struct.pack('<IH', 1, len(f)) + f
    body += struct.pack('<IIiiiII', 0x1234abcd, seed, 64, 5, 2, sum(c for _, c in runs), len(runs))
    for keys, count in runs:
        body += struct.pack('<HI', keys, count)
    return body + struct.pack('<I', zlib.crc32(body))

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
seeds = {
    'empty': replay('Maps/Doodle/', []),
    'thrust': replay('Maps/Doodle/', [(1, 120), (0, 30), (1 | 16, 200)]),
    'escape': replay('Campaigns/Sketchbook/0/', [(8, 10), (4096, 1)], 7),
    'keys': replay('Maps/Convoy/', [(1 << i, i + 1) for i in range(12)]),
}
for name, data in seeds.items():
    open(os.path.join(out, name + '.dkr'), 'wb').write(data)
