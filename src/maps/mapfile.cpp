// mapfile.cpp -- the map image and the compressed map file "map.zkm".
//
// The image is built and read in memory, byte by byte in little-endian
// order, so the file is the same on every machine.  A loaded image is
// checked from end to end before the first byte of it reaches the world:
// a damaged map gives the flat cave and a message, never a write outside
// a table.
#include "maps/cavedata.h"

#include <allegro.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "drawing/camera.h"
#include "maps/zpipe.h"
#include "nmes.h"
#include "platform/dkfile.h"
#include "platform/sys.h"
#include "platform/sysfolders.h"
#include "tevent.h"
#include "wiredata/wiredata.h"
#include "world.h"

#define MAP_WAYPOINTS 10  // route stops stored per enemy
#define MAP_WAYPOINT_BYTES 16
#define MAP_START_ANGLE -1.5707963267946619 // nose up
#define MAP_COORD_LIMIT 1.0e7 // coordinates beyond this are damage, not maps

/*
==============================================================================

LITTLE-ENDIAN FIELDS

==============================================================================
*/

static unsigned char *put_i32(unsigned char *p, int32_t v)
{
    uint32_t u = (uint32_t)v;
    p[0] = (unsigned char)u;
    p[1] = (unsigned char)(u >> 8);
    p[2] = (unsigned char)(u >> 16);
    p[3] = (unsigned char)(u >> 24);
    return p + 4;
}

static unsigned char *put_i16(unsigned char *p, int16_t v)
{
    uint16_t u = (uint16_t)v;
    p[0] = (unsigned char)u;
    p[1] = (unsigned char)(u >> 8);
    return p + 2;
}

static unsigned char *put_f64(unsigned char *p, double v)
{
    uint64_t u;
    memcpy(&u, &v, 8);
    for (int i = 0; i < 8; i++)
        p[i] = (unsigned char)(u >> (8 * i));
    return p + 8;
}

static int32_t get_i32(const unsigned char *p)
{
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                     (uint32_t)p[3] << 24);
}

static int16_t get_i16(const unsigned char *p)
{
    return (int16_t)(uint16_t)(p[0] | p[1] << 8);
}

static double get_f64(const unsigned char *p)
{
    uint64_t u = 0;
    for (int i = 0; i < 8; i++)
        u |= (uint64_t)p[i] << (8 * i);
    double v;
    memcpy(&v, &u, 8);
    return v;
}

size_t map_image_size(int level_ending, int nmes, int tevents)
{
    return 4 + 4 * ((size_t)level_ending + 1024) + 4 + (size_t)MAP_NME_RECORD * nmes + 32 + 4 +
           (size_t)MAP_TEVENT_RECORD * tevents;
}

/*
==============================================================================

WRITING

==============================================================================
*/

void build_map_image(std::vector<unsigned char> &image)
{
    // the editor keeps the level end inside the tables; never trust it
    int le = LEVEL_ENDING;
    if (le < 0)
        le = 0;
    if (le > MAX_LEVEL_ENDING)
        le = MAX_LEVEL_ENDING;

    int nmenb = 0, teventnb = 0;
    for (int i = 0; i < MAX_GNMES; i++)
        if (GROUND_NMES[i].alive)
            nmenb++;
    for (int i = 0; i < MAX_TEVENTS; i++)
        if (TEVENTS[i].active)
            teventnb++;

    image.resize(map_image_size(le, nmenb, teventnb));
    unsigned char *p = image.data();

    p = put_i32(p, le);
    for (int x = 0; x < le + 1024; x++)
    {
        p = put_i16(p, GROUND[x]);
        p = put_i16(p, CEIL[x]);
    }

    p = put_i32(p, nmenb);
    for (int i = 0; i < MAX_GNMES; i++)
    {
        const ground_nme &e = GROUND_NMES[i];
        if (!e.alive)
            continue;
        p = put_i32(p, i);
        p = put_f64(p, e.position);
        // a shorter name ends with a NUL; an 8-letter one fills the field
        memset(p, 0, MAP_NAME_FIELD);
        memcpy(p, e.name, strnlen(e.name, MAP_NAME_FIELD));
        p += MAP_NAME_FIELD;
        for (int w = 0; w < MAP_WAYPOINTS; w++)
        {
            p = put_f64(p, e.waypoints[w].px);
            p = put_i32(p, e.waypoints[w].wait);
            p = put_i32(p, 0); // padding
        }
        *p++ = e.istarget ? 1 : 0;
    }

    p = put_f64(p, PLAYER_START[0]);
    p = put_f64(p, PLAYER_START[1]);
    p = put_f64(p, PLAYER_FINISH[0]);
    p = put_f64(p, PLAYER_FINISH[1]);

    p = put_i32(p, teventnb);
    for (int i = 0; i < MAX_TEVENTS; i++)
    {
        const Tevent &t = TEVENTS[i];
        if (!t.active)
            continue;
        p = put_i32(p, i);
        p = put_f64(p, t.position);
        p = put_f64(p, t.py);
        memcpy(p, t.string, TEVENT_TEXT);
        p += TEVENT_TEXT;
    }
}

int save_map_file(const std::string &path, std::string *why)
{
    std::vector<unsigned char> image, packed;
    int ret;
    try
    {
        build_map_image(image);
        ret = def(image.data(), image.size(), packed, Z_DEFAULT_COMPRESSION);
    }
    catch (const std::bad_alloc &)
    {
        ret = Z_MEM_ERROR;
    }
    if (ret != Z_OK)
    {
        if (why)
            *why = "out of memory";
        return -1;
    }
    // the new map is complete on disk before it replaces the old one
    return dk_write_replace(path, packed.data(), packed.size(), why);
}

void save_map()
{
    std::string why;
    if (save_map_file("map.zkm", &why) != 0)
        allegro_message("Cannot save map map.zkm: %s\n", why.c_str());
}

/*
==============================================================================

READING

The parse fills map_image, which only points into the image for the
terrain; nothing of the world changes until the whole image has passed.

==============================================================================
*/

struct map_nme_t
{
    int slot;
    double position;
    char name[MAP_NAME_FIELD + 1];
    Waypoint waypoints[MAP_WAYPOINTS];
    bool istarget;
};

struct map_tevent_t
{
    int slot;
    double position;
    double py;
    char string[TEVENT_TEXT];
};

static struct
{
    int level_ending;
    const unsigned char *terrain;
    int nmenb;
    map_nme_t nmes[MAP_MAX_RECORDS];
    double start[2];
    double finish[2];
    int teventnb;
    map_tevent_t tevents[MAP_MAX_RECORDS];
} map_image;

struct map_cursor_t
{
    const unsigned char *p;
    size_t left;
};

// the next n bytes of the image, or null when it ends before them
static const unsigned char *take(map_cursor_t &c, size_t n)
{
    if (c.left < n)
        return nullptr;
    const unsigned char *p = c.p;
    c.p += n;
    c.left -= n;
    return p;
}

static bool sane_coord(double v)
{
    return std::isfinite(v) && v >= -MAP_COORD_LIMIT && v <= MAP_COORD_LIMIT;
}

// a map x an enemy may stand on or drive to
static bool on_map(double x)
{
    return std::isfinite(x) && x >= 0 && x < TERRAIN_COLUMNS;
}

static bool refuse(std::string *why, const std::string &reason)
{
    if (why)
        *why = reason;
    return false;
}

static bool parse_nme(const unsigned char *r, int index, std::string *why)
{
    map_nme_t &n = map_image.nmes[index];
    n.slot = get_i32(r);
    if (n.slot < 0 || n.slot >= MAX_GNMES)
        return refuse(why, "enemy " + std::to_string(index) + " names slot " +
                               std::to_string(n.slot) + ", outside 0..99");
    std::string which = "enemy in slot " + std::to_string(n.slot);
    n.position = get_f64(r + 4);
    if (!on_map(n.position))
        return refuse(why, which + " stands outside the map");

    // the field keeps up to 8 letters; a NUL after them is added here
    memcpy(n.name, r + 12, MAP_NAME_FIELD);
    n.name[MAP_NAME_FIELD] = 0;
    // the name becomes a folder: it must not lead out of the enemy folder
    if (strchr(n.name, '/') || strchr(n.name, '\\') || !strcmp(n.name, ".") ||
        !strcmp(n.name, ".."))
        return refuse(why, which + " has a bad type name");

    const unsigned char *w = r + 20;
    for (int i = 0; i < MAP_WAYPOINTS; i++, w += MAP_WAYPOINT_BYTES)
    {
        n.waypoints[i].px = get_f64(w);
        n.waypoints[i].wait = get_i32(w + 8);
        // 0 or less ends a route; only a stop past the tables is damage
        if (!std::isfinite(n.waypoints[i].px) || n.waypoints[i].px < -MAP_COORD_LIMIT ||
            n.waypoints[i].px >= TERRAIN_COLUMNS)
            return refuse(why, which + " has a waypoint outside the map");
    }
    n.istarget = r[20 + MAP_WAYPOINTS * MAP_WAYPOINT_BYTES] != 0;
    return true;
}

static bool parse_tevent(const unsigned char *r, int index, std::string *why)
{
    map_tevent_t &t = map_image.tevents[index];
    t.slot = get_i32(r);
    if (t.slot < 0 || t.slot >= MAX_TEVENTS)
        return refuse(why, "text event " + std::to_string(index) + " names slot " +
                               std::to_string(t.slot) + ", outside 0..99");
    t.position = get_f64(r + 4);
    t.py = get_f64(r + 12);
    if (!sane_coord(t.position) || !sane_coord(t.py))
        return refuse(why, "text event in slot " + std::to_string(t.slot) +
                               " stands outside the map");
    memcpy(t.string, r + 20, TEVENT_TEXT);
    t.string[TEVENT_TEXT - 1] = 0; // a text without its NUL is cut to 255 letters
    return true;
}

static bool parse_map_image(const unsigned char *data, size_t size, std::string *why)
{
    map_cursor_t c = {data, data ? size : 0};
    const unsigned char *r;

    if (!(r = take(c, 4)))
        return refuse(why, "the map is empty");
    int le = get_i32(r);
    if (le < 0 || le > MAX_LEVEL_ENDING)
        return refuse(why, "level end " + std::to_string(le) + " outside 0..262144");
    map_image.level_ending = le;
    if (!(map_image.terrain = take(c, 4 * ((size_t)le + 1024))))
        return refuse(why, "truncated in the terrain");

    if (!(r = take(c, 4)))
        return refuse(why, "truncated before the enemy count");
    int n = get_i32(r);
    if (n < 0 || n > MAP_MAX_RECORDS)
        return refuse(why, "enemy count " + std::to_string(n) + " outside 0..100");
    map_image.nmenb = n;
    for (int i = 0; i < n; i++)
    {
        if (!(r = take(c, MAP_NME_RECORD)))
            return refuse(why, "truncated in enemy " + std::to_string(i));
        if (!parse_nme(r, i, why))
            return false;
    }

    if (!(r = take(c, 32)))
        return refuse(why, "truncated in the start and goal");
    map_image.start[0] = get_f64(r);
    map_image.start[1] = get_f64(r + 8);
    map_image.finish[0] = get_f64(r + 16);
    map_image.finish[1] = get_f64(r + 24);
    for (int i = 0; i < 2; i++)
        if (!sane_coord(map_image.start[i]) || !sane_coord(map_image.finish[i]))
            return refuse(why, "start or goal outside the map");

    if (!(r = take(c, 4)))
        return refuse(why, "truncated before the text event count");
    int m = get_i32(r);
    if (m < 0 || m > MAP_MAX_RECORDS)
        return refuse(why, "text event count " + std::to_string(m) + " outside 0..100");
    map_image.teventnb = m;
    for (int i = 0; i < m; i++)
    {
        if (!(r = take(c, MAP_TEVENT_RECORD)))
            return refuse(why, "truncated in text event " + std::to_string(i));
        if (!parse_tevent(r, i, why))
            return false;
    }

    // bytes after the last record carry nothing and are ignored
    return true;
}

static void place_player()
{
    player.px = PLAYER_START[0];
    player.py = PLAYER_START[1];
    player.angle = MAP_START_ANGLE;
}

static void apply_map_image(map_spawn_fn spawn)
{
    LEVEL_ENDING = map_image.level_ending;
    const unsigned char *t = map_image.terrain;
    for (int x = 0; x < LEVEL_ENDING + 1024; x++, t += 4)
    {
        GROUND[x] = get_i16(t);
        CEIL[x] = get_i16(t + 2);
    }

    // the file's route and objective flag replace those of the type
    for (int i = 0; i < map_image.nmenb; i++)
    {
        const map_nme_t &n = map_image.nmes[i];
        if (spawn)
            spawn(n.name, n.position, n.slot);
        else
            create_genemy_game(n.name, n.position, 1, n.slot);
        ground_nme &e = GROUND_NMES[n.slot];
        e.alive = true;
        for (int w = 0; w < MAP_WAYPOINTS; w++)
            e.waypoints[w] = n.waypoints[w];
        e.istarget = n.istarget;
    }

    PLAYER_START[0] = map_image.start[0];
    PLAYER_START[1] = map_image.start[1];
    PLAYER_FINISH[0] = map_image.finish[0];
    PLAYER_FINISH[1] = map_image.finish[1];
    place_player();

    for (int i = 0; i < map_image.teventnb; i++)
    {
        const map_tevent_t &s = map_image.tevents[i];
        Tevent &t = TEVENTS[s.slot];
        t.active = true;
        t.position = s.position;
        t.py = s.py;
        memcpy(t.string, s.string, TEVENT_TEXT);
    }
}

// every per-map part of the world begins again (the flat cave with no
// enemies and no labels), and the new map is seen from its start
static void begin_load()
{
    world_start(WORLD_CORE, WORLD_MAP);
    CAMERA_POSITION = 0;
}

// a refused map: the flat cave as the load began it, nothing from the file
static int fall_back(std::string *why, const std::string &reason)
{
    place_player();
    if (why)
        *why = reason;
    return -1;
}

int load_map_image(const unsigned char *data, size_t size, std::string *why, map_spawn_fn spawn)
{
    std::string reason;
    begin_load();
    if (!parse_map_image(data, size, &reason))
        return fall_back(why, reason);
    apply_map_image(spawn);
    return 0;
}

int read_map_file(const std::string &path, std::vector<unsigned char> &image, std::string *why)
{
    std::vector<unsigned char> packed;
    std::string reason;
    int ret;
    try
    {
        if (dk_read_file(path, packed, MAP_FILE_MAX, &reason) != 0)
        {
            refuse(why, reason);
            return -1;
        }
        ret = inf(packed.data(), packed.size(), image, MAP_IMAGE_MAX);
    }
    catch (const std::bad_alloc &)
    {
        ret = Z_MEM_ERROR;
    }
    if (ret != Z_OK)
    {
        // a stream that does not end cleanly is not trusted, even when the
        // bytes before the damage would make a map
        refuse(why, ret == ZPIPE_TOO_BIG  ? "the map image is larger than any map"
                    : ret == Z_MEM_ERROR  ? "out of memory"
                    : image.empty()       ? "not a compressed map"
                                          : "damaged compressed data");
        return -1;
    }
    return parse_map_image(image.data(), image.size(), why) ? 0 : -1;
}

int load_map_file(const std::string &path, std::string *why)
{
    static std::vector<unsigned char> image;
    std::string reason;
    if (read_map_file(path, image, &reason) != 0)
    {
        begin_load();
        return fall_back(why, reason);
    }
    return load_map_image(image.data(), image.size(), why);
}

void load_map(const std::string &path)
{
    std::string why;
    if (load_map_file(path, &why) != 0)
        allegro_message("Cannot load map %s: %s\n", path.c_str(), why.c_str());
}

void load_map()
{
    load_map(default_map_path());
}

static std::string user_default_map()
{
    std::string folder = sys_data_folder();
    return folder.empty() ? "" : folder + "/" DEFAULT_MAP;
}

std::string default_map_path()
{
    if (!DATA_INSTALLED)
        return DEFAULT_MAP;
    std::string mine = user_default_map();
    return !mine.empty() && dk_is_file(mine) ? mine : DEFAULT_MAP;
}

std::string editor_default_map(std::string *why)
{
    why->clear();
    if (!DATA_INSTALLED)
        return DEFAULT_MAP;
    std::string mine = user_default_map();
    if (mine.empty())
    {
        *why = "no home folder is known, so there is no folder of your own to keep the map in";
        return DEFAULT_MAP; // a save there is refused: the data folder is installed
    }
    if (dk_is_file(mine))
        return mine;
    std::vector<unsigned char> shipped;
    std::string reason;
    if (dk_read_file(std::string(DATA_FOLDER) + "/" DEFAULT_MAP, shipped, MAP_FILE_MAX, &reason) != 0 ||
        sys_make_folders(sys_data_folder(), &reason) != 0 ||
        dk_write_replace(mine, shipped.data(), shipped.size(), &reason) != 0)
        *why = "cannot copy the shipped map to " + sys_home_short(mine) + ": " + reason;
    return mine;
}
