// fuzz_map.cpp -- libFuzzer target for the map loader.  Every input is
// tried twice: as a map image and as a compressed map file.
//
// A map that loads:
//   - the world it leaves, saved (image A), loads again, and that world
//     saved (image B) is A byte for byte;
//   - A says what the input said: the same level end, terrain, start and
//     goal; an enemy and a text event in every slot the input names and in
//     no other, the last record of a slot winning; positions, route stops
//     and objective flags as given; texts up to their NUL (cut to 255 bytes
//     when they have none); and for each enemy the name its type folder
//     gives (empty for a name that names no type).  What carries no meaning
//     is not compared: bytes after a NUL, the padding of a route stop, which
//     non-zero value an objective byte holds, the order of the records,
//     bytes after the last record.
// A map that is refused leaves the flat cave, no text event active and
// every enemy slot as it was before the load.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "maps/cavedata.h"
#include "maps/zpipe.h"
#include "nmes.h"
#include "tevent.h"

#define IMG_NAME_FIELD 8
#define IMG_STOPS 10
#define IMG_STOP_BYTES 16

/*
==============================================================================

ENEMY NAMES

The record's name is a std::string today and may become a fixed array;
these read and write it as text either way.

==============================================================================
*/

static std::string name_text(const std::string &s)
{
    return std::string(s.c_str());
}

template <size_t N>
static std::string name_text(const char (&s)[N])
{
    return std::string(s, strnlen(s, N));
}

static void set_name(std::string &to, const char *s)
{
    to = s;
}

template <size_t N>
static void set_name(char (&to)[N], const char *s)
{
    snprintf(to, N, "%s", s);
}

/*
==============================================================================

READING AN IMAGE

Independent of the loader: only the layout, no checks of the values beyond
what is needed to find the next record.

==============================================================================
*/

static int32_t rd_i32(const unsigned char *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                     (uint32_t)p[3] << 24);
}

static double rd_f64(const unsigned char *p)
{
    uint64_t u = 0;
    for (int i = 0; i < 8; i++)
        u |= (uint64_t)p[i] << (8 * i);
    double v;
    memcpy(&v, &u, 8);
    return v;
}

// text of a field up to its first NUL
static std::string field_text(const unsigned char *p, size_t n)
{
    const char *s = (const char *)p;
    return std::string(s, strnlen(s, n));
}

struct img_nme
{
    int slot;
    double position;
    std::string name;
    Waypoint stops[IMG_STOPS];
    bool target;
};

struct img_tevent
{
    int slot;
    double position, py;
    std::string text;
};

struct img_map
{
    int level_ending;
    const unsigned char *terrain;
    std::vector<img_nme> nmes;
    double start_goal[4];
    std::vector<img_tevent> tevents;
};

struct img_cursor
{
    const unsigned char *p;
    size_t left;

    const unsigned char *take(size_t n)
    {
        if (left < n)
            return nullptr;
        const unsigned char *r = p;
        p += n;
        left -= n;
        return r;
    }
};

static bool slot_ok(int s)
{
    return s >= 0 && s < MAP_MAX_RECORDS;
}

// false when the image does not hold together
static bool read_image(const unsigned char *data, size_t size, img_map &m)
{
    img_cursor c = {data, size};
    const unsigned char *r;

    if (!(r = c.take(4)))
        return false;
    m.level_ending = rd_i32(r);
    if (m.level_ending < 0 || m.level_ending > MAX_LEVEL_ENDING)
        return false;
    if (!(m.terrain = c.take(4 * ((size_t)m.level_ending + 1024))))
        return false;

    if (!(r = c.take(4)))
        return false;
    int n = rd_i32(r);
    if (n < 0 || n > MAP_MAX_RECORDS)
        return false;
    m.nmes.resize(n);
    for (img_nme &e : m.nmes)
    {
        if (!(r = c.take(MAP_NME_RECORD)))
            return false;
        e.slot = rd_i32(r);
        if (!slot_ok(e.slot))
            return false;
        e.position = rd_f64(r + 4);
        e.name = field_text(r + 12, IMG_NAME_FIELD);
        const unsigned char *w = r + 12 + IMG_NAME_FIELD;
        for (int i = 0; i < IMG_STOPS; i++, w += IMG_STOP_BYTES)
        {
            e.stops[i].px = rd_f64(w);
            e.stops[i].wait = rd_i32(w + 8);
        }
        e.target = *w != 0;
    }

    if (!(r = c.take(32)))
        return false;
    for (int i = 0; i < 4; i++)
        m.start_goal[i] = rd_f64(r + 8 * i);

    if (!(r = c.take(4)))
        return false;
    int t = rd_i32(r);
    if (t < 0 || t > MAP_MAX_RECORDS)
        return false;
    m.tevents.resize(t);
    for (img_tevent &e : m.tevents)
    {
        if (!(r = c.take(MAP_TEVENT_RECORD)))
            return false;
        e.slot = rd_i32(r);
        if (!slot_ok(e.slot))
            return false;
        e.position = rd_f64(r + 4);
        e.py = rd_f64(r + 12);
        e.text = field_text(r + 20, TEVENT_TEXT - 1);
    }
    return true;
}

/*
==============================================================================

WHAT A LOADED MAP MUST KEEP

==============================================================================
*/

#define EXPECT(cond)                                                                               \
    do                                                                                             \
    {                                                                                              \
        if (!(cond))                                                                               \
        {                                                                                          \
            fprintf(stderr, "fuzz_map.cpp:%d: expected %s\n", __LINE__, #cond);                    \
            __builtin_trap();                                                                      \
        }                                                                                          \
    } while (0)

// the name an enemy gets from the type folder a map name points to
static std::string type_name(const std::string &map_name)
{
    static std::map<std::string, std::string> known;
    auto it = known.find(map_name);
    if (it != known.end())
        return it->second;
    if (known.size() > 4096)
        known.clear();
    static ground_nme scratch;
    load_gnme_type(scratch, "wiredata\\gnmes\\" + map_name + "\\");
    // the image keeps 8 bytes of it
    std::string name = name_text(scratch.name).substr(0, IMG_NAME_FIELD);
    known[map_name] = name;
    return name;
}

// the record of each slot, the last one in the image when a slot repeats
template <typename R>
static void by_slot(const std::vector<R> &records, const R **slots, bool once)
{
    for (int i = 0; i < MAP_MAX_RECORDS; i++)
        slots[i] = nullptr;
    for (const R &r : records)
    {
        // a saved world has one record per slot
        EXPECT(!once || !slots[r.slot]);
        slots[r.slot] = &r;
    }
}

// in: the image that loaded; out: the world it left, saved
static void expect_kept(const img_map &in, const img_map &out)
{
    EXPECT(out.level_ending == in.level_ending);
    EXPECT(!memcmp(out.terrain, in.terrain, 4 * ((size_t)in.level_ending + 1024)));
    for (int i = 0; i < 4; i++)
        EXPECT(out.start_goal[i] == in.start_goal[i]);

    const img_nme *want[MAP_MAX_RECORDS], *got[MAP_MAX_RECORDS];
    by_slot(in.nmes, want, false);
    by_slot(out.nmes, got, true);
    for (int s = 0; s < MAP_MAX_RECORDS; s++)
    {
        EXPECT(!want[s] == !got[s]);
        if (!want[s])
            continue;
        const img_nme &w = *want[s], &g = *got[s];
        EXPECT(g.position == w.position);
        EXPECT(g.name == type_name(w.name));
        for (int i = 0; i < IMG_STOPS; i++)
        {
            EXPECT(g.stops[i].px == w.stops[i].px);
            EXPECT(g.stops[i].wait == w.stops[i].wait);
        }
        EXPECT(g.target == w.target);
    }

    const img_tevent *twant[MAP_MAX_RECORDS], *tgot[MAP_MAX_RECORDS];
    by_slot(in.tevents, twant, false);
    by_slot(out.tevents, tgot, true);
    for (int s = 0; s < MAP_MAX_RECORDS; s++)
    {
        EXPECT(!twant[s] == !tgot[s]);
        if (!twant[s])
            continue;
        EXPECT(tgot[s]->position == twant[s]->position);
        EXPECT(tgot[s]->py == twant[s]->py);
        EXPECT(tgot[s]->text == twant[s]->text);
    }
}

// checks what any load promises about the world
static void check_world()
{
    EXPECT(LEVEL_ENDING >= 0 && LEVEL_ENDING <= MAX_LEVEL_ENDING);
    EXPECT(MISSION_COMPLETE == 999);
    for (int i = 0; i < MAX_TEVENTS; i++)
        EXPECT(memchr(TEVENTS[i].string, 0, TEVENT_TEXT) != nullptr);
}

/*
==============================================================================

WHAT A REFUSED MAP MUST LEAVE ALONE

==============================================================================
*/

struct nme_snap
{
    bool alive, dead, istarget;
    double position;
    std::string name;
    Waypoint waypoints[NME_WAYPOINTS];
};

static void snapshot(std::vector<nme_snap> &snap)
{
    snap.resize(MAX_GNMES);
    for (int i = 0; i < MAX_GNMES; i++)
    {
        const ground_nme &e = GROUND_NMES[i];
        nme_snap &s = snap[i];
        s.alive = e.alive;
        s.dead = e.dead;
        s.istarget = e.istarget;
        s.position = e.position;
        s.name = name_text(e.name);
        memcpy(s.waypoints, e.waypoints, sizeof s.waypoints);
    }
}

static bool same_waypoints(const Waypoint *a, const Waypoint *b)
{
    for (int i = 0; i < NME_WAYPOINTS; i++)
        if (memcmp(&a[i].px, &b[i].px, sizeof a[i].px) || a[i].wait != b[i].wait)
            return false;
    return true;
}

static void expect_untouched(const std::vector<nme_snap> &snap)
{
    for (int i = 0; i < MAX_GNMES; i++)
    {
        const ground_nme &e = GROUND_NMES[i];
        const nme_snap &s = snap[i];
        EXPECT(e.alive == s.alive);
        EXPECT(e.dead == s.dead);
        EXPECT(e.istarget == s.istarget);
        EXPECT(!memcmp(&e.position, &s.position, sizeof s.position));
        EXPECT(name_text(e.name) == s.name);
        EXPECT(same_waypoints(e.waypoints, s.waypoints));
    }
}

static const int PLANTED[] = {0, 41, 99}; // slots of the planted enemies

// Fills the world with things a refused load must clear or keep: live and
// dead enemies, active text events, terrain that is not flat.  Earlier
// inputs' enemies are killed first, or they would be saved again with this
// one's map.
static void plant_world()
{
    kill_all_GNMEs();
    for (int s : PLANTED)
    {
        ground_nme &e = GROUND_NMES[s];
        e.alive = true;
        e.dead = false;
        e.istarget = s & 1;
        e.position = 1000.25 + s;
        set_name(e.name, "planted");
        for (int w = 0; w < NME_WAYPOINTS; w++)
        {
            e.waypoints[w].px = 10.0 * s + w;
            e.waypoints[w].wait = w;
        }
    }
    TEVENTS[0].active = true;
    TEVENTS[MAX_TEVENTS - 1].active = true;
    static const int columns[] = {0, 1, 1023, 5000, MAX_LEVEL_ENDING - 1};
    for (int x : columns)
    {
        GROUND[x] = 700;
        CEIL[x] = 50;
    }
}

// a map that loads puts its enemies over the planted ones; those it did
// not replace are no part of it
static void unplant(const img_map &loaded)
{
    bool named[MAX_GNMES] = {};
    for (const img_nme &e : loaded.nmes)
        named[e.slot] = true;
    for (int s : PLANTED)
        if (!named[s])
            GROUND_NMES[s].alive = false;
}

static void expect_refused_world(const std::vector<nme_snap> &snap)
{
    EXPECT(LEVEL_ENDING == DEFAULT_LEVEL_ENDING);
    for (int i = 0; i < MAX_TEVENTS; i++)
        EXPECT(!TEVENTS[i].active);
    expect_untouched(snap);
    // the flat cave: one floor row, no ceiling (a table equals itself moved
    // by one column only when all its entries are the same)
    const size_t rest = (MAX_LEVEL_ENDING - 1) * sizeof(short);
    EXPECT(CEIL[0] == 0);
    EXPECT(!memcmp(GROUND, GROUND + 1, rest) && !memcmp(CEIL, CEIL + 1, rest));
}

/*
==============================================================================

ONE IMAGE

==============================================================================
*/

static void try_image(const unsigned char *data, size_t size)
{
    static std::vector<unsigned char> a, b;
    static std::vector<nme_snap> snap;
    std::string why;

    plant_world();
    snapshot(snap);
    if (load_map_image(data, size, &why) != 0)
    {
        EXPECT(!why.empty());
        check_world();
        expect_refused_world(snap);
        return;
    }
    check_world();

    img_map in, out;
    EXPECT(read_image(data, size, in));
    unplant(in);
    build_map_image(a);
    EXPECT(read_image(a.data(), a.size(), out));
    EXPECT(a.size() == map_image_size(out.level_ending, (int)out.nmes.size(), (int)out.tevents.size()));
    expect_kept(in, out);

    // saved, loaded and saved again: the same bytes
    kill_all_GNMEs();
    EXPECT(load_map_image(a.data(), a.size(), &why) == 0);
    check_world();
    build_map_image(b);
    EXPECT(a == b);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // enemy types that are missing say so on stdout; keep the fuzzer's
    // own report (stderr) readable
    if (!freopen("/dev/null", "w", stdout))
        return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static std::vector<unsigned char> image;

    try_image(data, size);

    int ret = inf(data, size, image, MAP_IMAGE_MAX);
    EXPECT(image.size() <= MAP_IMAGE_MAX);
    if (ret == 0)
        try_image(image.data(), image.size());
    return 0;
}
