// fuzz_replay.cpp -- libFuzzer target for the replay reader.  Whatever the
// input, the reader either refuses it with a reason and leaves the replay
// it was given alone, or takes it; a replay it takes writes back to the
// very same bytes (the file has one way of saying each replay), and a file
// of the first version to a current one that reads back the same.  Each input
// is tried as it is and once more sealed with its own CRC-32, so that the
// fuzzer reaches past the checksum into the fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "replayfile.h"
#include "wiredata/wiredata.h"

static void try_one(const uint8_t *data, size_t size)
{
    Replay r;
    r.mission = "before/";
    std::string why;
    if (replay_decode(data, size, r, &why) != 0)
    {
        if (why.empty() || r.mission != "before/" || !r.frames.empty())
            abort();
        return;
    }
    if (!replay_folder_ok(r.mission) || r.frames.size() > REPLAY_MAX_FRAMES)
        abort();
    if (r.gun_price < 0 || r.gun_price > MGUN_SHARE_MAX || r.bomb_price < 0 ||
        r.bomb_price > BOMB_SHARE_MAX)
        abort();
    std::vector<unsigned char> again;
    replay_encode(r, again);
    if (data[4] == REPLAY_VERSION_NO_PRICES)
    {
        // a file of the first version is written back in the current one:
        // the same replay, at the prices of a program's first mission
        Replay back;
        std::vector<unsigned char> third;
        if (r.gun_price != 0 || r.bomb_price != 0 || replay_decode(again.data(), again.size(), back, &why) != 0)
            abort();
        replay_encode(back, third);
        if (third != again)
            abort();
        return;
    }
    if (again.size() != size || memcmp(again.data(), data, size) != 0)
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try_one(data, size);
    std::vector<uint8_t> sealed(data, data + size);
    uint32_t crc = (uint32_t)crc32(0L, data, (uInt)size);
    for (int i = 0; i < 4; i++)
        sealed.push_back((uint8_t)(crc >> (8 * i)));
    try_one(sealed.data(), sealed.size());
    return 0;
}
