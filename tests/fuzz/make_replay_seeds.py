#!/usr/bin/env python3
# Writes a few small, well-formed replays into a folder: seeds for the
# replay reader's fuzzer.
import os, struct, sys, zlib

# prices None: a file of the first version, which holds none
def replay(folder, runs, seed=1, prices=(0.01, 0.15)):
    f = folder.encode()
    body = b'DKRP' + struct.pack('<IH', 1 if prices is None else 2, len(f)) + f
    body += struct.pack('<IIiii', 0x1234abcd, seed, 64, 5, 2)
    if prices is not None:
        body += struct.pack('<dd', *prices)
    body += struct.pack('<II', sum(c for _, c in runs), len(runs))
    for keys, count in runs:
        body += struct.pack('<HI', keys, count)
    return body + struct.pack('<I', zlib.crc32(body))

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
seeds = {
    'empty': replay('Maps/Doodle/', []),
    'thrust': replay('Maps/Doodle/', [(1, 120), (0, 30), (1 | 16, 200)]),
    'escape': replay('Campaigns/Sketchbook/0/', [(8, 10), (4096, 1)], 7),
    'keys': replay('Maps/Convoy/', [(1 << i, i + 1) for i in range(12)], prices=(0.1, 0.35)),
    'first': replay('Maps/Doodle/', [(1, 50), (17, 20)], prices=None),
    'fresh': replay('Maps/Doodle/', [(1, 5)], prices=(0.0, 0.0)),
}
for name, data in seeds.items():
    open(os.path.join(out, name + '.dkr'), 'wb').write(data)
