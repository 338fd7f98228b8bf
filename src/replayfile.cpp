// replayfile.cpp -- the replay file image, and the reader that refuses
// anything damaged.
#include "replayfile.h"

#include <zlib.h>

#include <cstring>

#include "maps/cavedata.h"
#include "platform/dkfile.h"
#include "wiredata/wiredata.h"

// The file's first four bytes; replay_decode compares them before reading anything else.
static const unsigned char MAGIC[4] = {'D', 'K', 'R', 'P'};
// One run is a u16 of keys and a u32 frame count. replay_decode uses this size to demand that the
// runs exactly fill what follows the header.
#define RUN_BYTES 6

/*
==============================================================================

THE FILE

==============================================================================
*/

static void put32(std::vector<unsigned char> &o, uint32_t v)
{
    // Least significant byte first: 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < 4; i++)
        o.push_back((unsigned char)(v >> (8 * i)));
}

// Low byte first, so Reader::u64 reads it back as a low u32 followed by a high u32.
static void put64(std::vector<unsigned char> &o, uint64_t v)
{
    for (int i = 0; i < 8; i++)
        o.push_back((unsigned char)(v >> (8 * i)));
}

// a price is stored as its exact bits: play must start from the very
// number the recording started from
static uint64_t double_bits(double d)
{
    uint64_t v;
    memcpy(&v, &d, sizeof v);
    return v;
}

// The inverse of double_bits; memcpy moves the bits without any conversion.
static double bits_double(uint64_t v)
{
    double d;
    memcpy(&d, &v, sizeof d);
    return d;
}

static void put16(std::vector<unsigned char> &o, uint16_t v)
{
    o.push_back((unsigned char)v);
    o.push_back((unsigned char)(v >> 8));
}

// Fields are written in the order replay_decode reads them. Equal neighbouring frames always merge
// into one run, so two runs in a row never share keys, which replay_decode requires.
void replay_encode(const Replay &r, std::vector<unsigned char> &out)
{
    out.clear();
    for (unsigned char c : MAGIC)
        out.push_back(c);
    put32(out, REPLAY_VERSION);
    // No terminating zero is written; the length alone bounds the name.
    put16(out, (uint16_t)r.mission.size());
    for (char c : r.mission)
        out.push_back((unsigned char)c);
    put32(out, r.map_crc);
    put32(out, r.seed);
    put32(out, (uint32_t)r.grey_step);
    put32(out, (uint32_t)r.stroke_jitter);
    put32(out, (uint32_t)r.text_jitter);
    put64(out, double_bits(r.gun_price));
    put64(out, double_bits(r.bomb_price));
    put32(out, (uint32_t)r.frames.size());
    // The number of runs is known only after grouping, so four zero bytes hold its place and are
    // patched afterwards.
    size_t runs_at = out.size();
    put32(out, 0);
    uint32_t runs = 0;
    // For example, frames 5,5,5,0 give runs (5,3) and (0,1), so runs is 2.
    for (size_t i = 0; i < r.frames.size();)
    {
        size_t j = i;
        while (j < r.frames.size() && r.frames[j] == r.frames[i])
            j++;
        put16(out, r.frames[i]);
        put32(out, (uint32_t)(j - i));
        runs++;
        i = j;
    }
    for (int i = 0; i < 4; i++)
        out[runs_at + i] = (unsigned char)(runs >> (8 * i));
    // The CRC covers every byte so far, the magic included; replay_decode recomputes it over all
    // but the last four bytes.
    put32(out, (uint32_t)crc32(0L, out.data(), (uInt)out.size()));
}

namespace {
// A cursor over a byte range. A read that asks for more bytes than are left fails and leaves the
// cursor where it was.
struct Reader
{
    const unsigned char *p;
    size_t left;
    bool get(void *to, size_t n)
    {
        if (n > left)
            return false;
        memcpy(to, p, n);
        p += n;
        left -= n;
        return true;
    }
    bool u32(uint32_t &v)
    {
        unsigned char b[4];
        if (!get(b, 4))
            return false;
        v = (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
        return true;
    }
    bool u64(uint64_t &v)
    {
        uint32_t lo, hi;
        if (!u32(lo) || !u32(hi))
            return false;
        v = (uint64_t)hi << 32 | lo;
        return true;
    }
    bool u16(uint16_t &v)
    {
        unsigned char b[2];
        if (!get(b, 2))
            return false;
        v = (uint16_t)(b[0] | b[1] << 8);
        return true;
    }
};
} // namespace

static int refuse(std::string *why, const char *reason)
{
    if (why)
        *why = reason;
    return -1;
}

// Parts are split at each '/'. Because the name must end in '/', find always succeeds, and an
// empty part can only come from "//". Control characters, DEL, '\' and ':' are refused. For
// example, "missions/one/" passes, while "a/../" does not.
bool replay_folder_ok(const std::string &f)
{
    if (f.empty() || f.size() > REPLAY_MAX_FOLDER || f.back() != '/' || f[0] == '/')
        return false;
    size_t b = 0;
    while (b < f.size())
    {
        size_t e = f.find('/', b);
        std::string part = f.substr(b, e - b);
        if (part.empty() || part == "." || part == "..")
            return false;
        for (unsigned char c : part)
            if (c < 32 || c == 127 || c == '\\' || c == ':')
                return false;
        b = e + 1;
    }
    return true;
}

int replay_decode(const unsigned char *data, size_t size, Replay &out, std::string *why)
{
    if (!data || size < 4 + 4 + 4)
        return refuse(why, "too short to be a replay");
    if (memcmp(data, MAGIC, 4) != 0)
        return refuse(why, "not a replay file");
    if (size > REPLAY_FILE_MAX)
        return refuse(why, "too large to be a replay");
    // The stored CRC is the last four bytes, read little-endian.
    uint32_t stored = (uint32_t)data[size - 4] | (uint32_t)data[size - 3] << 8 |
                      (uint32_t)data[size - 2] << 16 | (uint32_t)data[size - 1] << 24;
    // The reader skips the magic and stops short of the CRC, so once the header is read, left
    // counts exactly the run bytes.
    Reader rd{data + 4, size - 8};
    uint32_t version;
    // This cannot fail, because the size is at least twelve. The version is checked before the
    // CRC, so a file from another version is reported as that and not as damaged.
    rd.u32(version);
    if (version != REPLAY_VERSION && version != REPLAY_VERSION_NO_PRICES)
        return refuse(why, "made by another version of the game (format version differs)");
    if ((uint32_t)crc32(0L, data, (uInt)(size - 4)) != stored)
        return refuse(why, "damaged (its checksum does not match)");

    // Everything is built in a local Replay, so out changes only once every check has passed.
    Replay r;
    uint16_t folder_len;
    if (!rd.u16(folder_len) || folder_len > REPLAY_MAX_FOLDER)
        return refuse(why, "damaged (mission folder name)");
    r.mission.resize(folder_len);
    if (!rd.get(&r.mission[0], folder_len) || !replay_folder_ok(r.mission))
        return refuse(why, "damaged (mission folder name)");
    uint32_t grey, stroke, text, frames, runs;
    uint64_t gun = 0, bomb = 0; // version 1: the first mission's prices, 0
    if (!rd.u32(r.map_crc) || !rd.u32(r.seed) || !rd.u32(grey) || !rd.u32(stroke) || !rd.u32(text) ||
        (version == REPLAY_VERSION && (!rd.u64(gun) || !rd.u64(bomb))) || !rd.u32(frames) || !rd.u32(runs))
        return refuse(why, "damaged (header cut short)");
    r.gun_price = bits_double(gun);
    r.bomb_price = bits_double(bomb);
    // the prices the player can reach (the comparisons refuse a NaN too)
    if (!(r.gun_price >= 0 && r.gun_price <= MGUN_SHARE_MAX) ||
        !(r.bomb_price >= 0 && r.bomb_price <= BOMB_SHARE_MAX))
        return refuse(why, "damaged (weapon prices out of range)");
    r.grey_step = (int32_t)grey;
    r.stroke_jitter = (int32_t)stroke;
    r.text_jitter = (int32_t)text;
    // the game's own limits on the drawing settings (config.ini)
    if (r.grey_step < 0 || r.grey_step > 255 || r.stroke_jitter < 1 || r.stroke_jitter > 1000 ||
        r.text_jitter < 1 || r.text_jitter > 1000)
        return refuse(why, "damaged (drawing settings out of range)");
    if (frames > REPLAY_MAX_FRAMES)
        return refuse(why, "damaged (too many frames)");
    // Each run covers at least one frame, so there can be no more runs than frames. For example,
    // three runs must leave exactly 18 bytes.
    if (runs > frames || (uint64_t)runs * RUN_BYTES != rd.left)
        return refuse(why, "damaged (frame runs do not fill the file)");
    r.frames.reserve(frames);
    for (uint32_t i = 0; i < runs; i++)
    {
        uint16_t keys;
        uint32_t count;
        // These reads cannot fail, because the byte count was matched above.
        rd.u16(keys);
        rd.u32(count);
        // Any bit above Escape, that is bit 13 or higher, is a key the game does not know.
        if (keys >> REPLAY_KEYS)
            return refuse(why, "damaged (unknown keys)");
        // r.frames never holds more than frames, so the subtraction cannot wrap. For example, with
        // 10 frames and a first run of 7, a second run of 4 is refused.
        if (count == 0 || count > frames - r.frames.size())
            return refuse(why, "damaged (frame runs do not add up)");
        // runs of equal keys are written as one: the file has one way of
        // saying each replay
        if (i > 0 && keys == r.frames.back())
            return refuse(why, "damaged (two runs of the same keys)");
        r.frames.insert(r.frames.end(), count, keys);
    }
    if (r.frames.size() != frames)
        return refuse(why, "damaged (frame runs do not add up)");
    // Escape ends play: only the last frame may hold it
    for (size_t i = 0; i + 1 < r.frames.size(); i++)
        if (r.frames[i] >> REPLAY_ESCAPE_BIT & 1)
            return refuse(why, "damaged (frames after Escape)");
    out = std::move(r);
    return 0;
}

int replay_save(const std::string &path, const Replay &r, std::string *why)
{
    std::vector<unsigned char> image;
    replay_encode(r, image);
    // The result is whatever dk_write_replace returns.
    return dk_write_replace(path, image.data(), image.size(), why);
}

int replay_load(const std::string &path, Replay &r, std::string *why)
{
    std::vector<unsigned char> data;
    // The read is capped at REPLAY_FILE_MAX, the same limit replay_decode enforces.
    if (dk_read_file(path, data, REPLAY_FILE_MAX, why) != 0)
        return -1;
    return replay_decode(data.data(), data.size(), r, why);
}

int file_crc32(const std::string &path, uint32_t *crc, std::string *why)
{
    std::vector<unsigned char> data;
    // Maps are capped at MAP_FILE_MAX; a larger or unreadable file returns -1 with dk_read_file's
    // reason.
    if (dk_read_file(path, data, MAP_FILE_MAX, why) != 0)
        return -1;
    *crc = (uint32_t)crc32(0L, data.data(), (uInt)data.size());
    return 0;
}

