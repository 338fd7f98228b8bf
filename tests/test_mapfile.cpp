// The map image, the compressed map file, refusing damaged maps, and the
// stream compression routines.
#include <gtest/gtest.h>

#include <zlib.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "allocfail.h"
#include "drawing/camera.h"
#include "game/camp.h"
#include "game/player.h"
#include "maps/cavedata.h"
#include "maps/zpipe.h"
#include "nmes.h"
#include "testutil.h"
#include "tevent.h"

namespace fs = std::filesystem;

namespace {

typedef std::vector<unsigned char> Bytes;

// Reads the whole file in 64 KiB pieces. A file that cannot be opened gives an empty buffer, the
// same as an empty file, so a comparison against an earlier read also fails when the map is gone.
Bytes read_bytes(const std::string &path)
{
    Bytes b;
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f)
        return b;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        b.insert(b.end(), buf, buf + n);
    std::fclose(f);
    return b;
}

// The ASSERT returns only from this helper, not from the calling test. An empty buffer skips the
// write, so the result is a zero-length file, which the "empty file" case relies on.
void write_bytes(const std::string &path, const Bytes &b)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!b.empty())
        std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

// One-shot zlib compression at the default level. The buffer starts at compressBound and is cut to
// the length actually written. This is both the way hand-built images become map files and the
// reference stream that def must match byte for byte.
Bytes zlib_compress(const Bytes &image)
{
    uLongf n = compressBound(image.size());
    Bytes out(n);
    compress2(out.data(), &n, image.data(), image.size(), Z_DEFAULT_COMPRESSION);
    out.resize(n);
    return out;
}

// the image inside a map file
Bytes image_of_file(const std::string &path)
{
    Bytes packed = read_bytes(path), image;
    // The cap is the same MAP_IMAGE_MAX the loader uses. On failure the test goes on and compares
    // whatever image came back.
    EXPECT_EQ(inf(packed.data(), packed.size(), image, MAP_IMAGE_MAX), 0);
    return image;
}

int32_t i32_at(const Bytes &b, size_t off)
{
    // Assembles four bytes little-endian. The top byte is widened to uint32_t before the shift by
    // 24, so a byte of 0x80 or more never shifts into int's sign bit. Example: bytes 00 FC 03 00
    // give 0x0003FC00 = 261120, the default level end.
    return (int32_t)(b[off] | b[off + 1] << 8 | b[off + 2] << 16 | (uint32_t)b[off + 3] << 24);
}

void set_i32(Bytes &b, size_t off, int32_t v)
{
    // Shifting the unsigned form writes negatives as two's complement, so -1 becomes FF FF FF FF
    // and INT_MIN becomes 00 00 00 80.
    for (int i = 0; i < 4; i++)
        b[off + i] = (unsigned char)((uint32_t)v >> (8 * i));
}

double f64_at(const Bytes &b, size_t off)
{
    // Builds the 64-bit pattern from little-endian bytes and copies it into a double, so any
    // offset can be read whatever its alignment.
    uint64_t u = 0;
    for (int i = 0; i < 8; i++)
        u |= (uint64_t)b[off + i] << (8 * i);
    double d;
    memcpy(&d, &u, 8);
    return d;
}

void set_f64(Bytes &b, size_t off, double d)
{
    uint64_t u;
    memcpy(&u, &d, 8);
    for (int i = 0; i < 8; i++)
        b[off + i] = (unsigned char)(u >> (8 * i));
}

// an image of level end le whose every record is sound, slots counting up
// and wrapping past 99: only the counts can be wrong
Bytes image_with(int le, int nmes, int tevents)
{
    // The buffer is zero-filled, so each field not set below reads as 0. That covers the goal, the
    // terrain heights, the names' trailing NULs, the waypoints and the text events' positions and
    // texts.
    Bytes b(map_image_size(le, nmes, tevents), 0);
    set_i32(b, 0, le);
    // The level end takes 4 bytes, then 4 bytes per column (a ground short and a ceiling short)
    // over le + 1024 columns. For le = 0 the enemy count sits at 4 + 4096 = 4100.
    size_t p = 4 + 4 * ((size_t)le + 1024);
    set_i32(b, p, nmes);
    p += 4;
    for (int i = 0; i < nmes; i++, p += MAP_NME_RECORD)
    {
        // The slot i % 100 keeps each slot in range, so a 101st record goes back to slot 0. With
        // position 100 and type "tnk", only the count can make the loader refuse.
        set_i32(b, p, i % 100);
        set_f64(b, p + 4, 100.0);
        memcpy(&b[p + 12], "tnk", 3);
    }
    // The start and goal take 32 bytes: four doubles, start x and row, then goal x and row. The
    // goal stays at (0, 0).
    set_f64(b, p, 100); // start
    set_f64(b, p + 8, 300);
    p += 32;
    set_i32(b, p, tevents);
    p += 4;
    // Each text event record has only its slot set, so its position, row and text are all zero.
    for (int i = 0; i < tevents; i++, p += MAP_TEVENT_RECORD)
        set_i32(b, p, i % 100);
    return b;
}

// a throwaway enemy type in the test's folder
void make_type(const std::string &name, int life)
{
    std::string nme = name + "\n" + std::to_string(life) + "\n";
    for (int i = 3; i <= 25; i++)
        nme += "0\n";
    dk_write_file("wiredata/gnmes/" + name + "/data.nme", nme);
    dk_write_file("wiredata/gnmes/" + name + "/mesh.2d", "3\n0\n0\n10\n0\n0\n10\n");
}

void reset_world()
{
    // Gives the flat cave at ground row 600 that the checks below expect past the stored columns
    // and after a refused map.
    Set_Ground_Level(600);
    for (int i = 0; i < MAX_GNMES; i++)
    {
        GROUND_NMES[i] = ground_nme();
        // Every enemy slot is made dead and not alive, so a slot alive after a load can only come
        // from the file.
        GROUND_NMES[i].dead = true;
    }
    for (int i = 0; i < MAX_TEVENTS; i++)
        TEVENTS[i] = Tevent();
    PLAYER_START[0] = PLAYER_START[1] = 0;
    PLAYER_FINISH[0] = PLAYER_FINISH[1] = 0;
    player.px = player.py = player.angle = 0;
    MISSION_COMPLETE = 0;
}

// Every waypoint is cleared to px -1, the value stored for an empty stop, so later checks see the
// map's stops and nothing left over.
void put_nme(int slot, const std::string &name, double position, bool target)
{
    ground_nme &e = GROUND_NMES[slot];
    e.alive = true;
    e.dead = false;
    copy_text(e.name, sizeof e.name, name);
    e.position = position;
    e.istarget = target;
    for (int w = 0; w < NME_WAYPOINTS; w++)
    {
        e.waypoints[w].px = -1.0;
        e.waypoints[w].wait = 0;
    }
}

void put_tevent(int slot, double x, double y, const char *text)
{
    TEVENTS[slot].active = true;
    TEVENTS[slot].position = x;
    TEVENTS[slot].py = y;
    // Clears the whole text field before the copy. Bytes after the NUL are saved and compared too,
    // so they must start out zero. The text must fit in TEVENT_TEXT with its NUL.
    memset(TEVENTS[slot].string, 0, TEVENT_TEXT);
    strcpy(TEVENTS[slot].string, text);
}

// Each test runs in a fresh scratch folder. make_type writes its types there, and save_map and
// load_map use map.zkm in the working folder. enter returns an empty string on success.
struct MapFile : ::testing::Test
{
    DkScratch scratch;
    void SetUp() override
    {
        dk_test_allegro();
        ASSERT_EQ(scratch.enter("dkmap"), "");
        reset_world();
    }
    void TearDown() override
    {
        scratch.leave();
        reset_world();
    }

    // a short level with enemies in slots 3 and 7 and two text events
    void small_world()
    {
        make_type("tnk", 40);
        make_type("flk", 70);
        // The saved terrain covers LEVEL_ENDING + 1024 columns, here 3024. Ground runs 500..699
        // and the ceiling 0..96, so a column shifted or swapped on the way through shows up.
        LEVEL_ENDING = 2000;
        for (int x = 0; x < LEVEL_ENDING + 1024; x++)
        {
            GROUND[x] = (short)(500 + x % 200);
            CEIL[x] = (short)(x % 97);
        }
        // The fractional position 1200.5 and the goal row 420.25 check that doubles travel
        // exactly. Slot 7 stands at 2500, past the level end but inside the stored columns.
        put_nme(3, "tnk", 1200.5, false);
        put_nme(7, "flk", 2500.0, true);
        GROUND_NMES[3].waypoints[0] = {1500.0, 60};
        GROUND_NMES[3].waypoints[1] = {1100.0, 30};
        PLAYER_START[0] = 150;
        PLAYER_START[1] = 350;
        PLAYER_FINISH[0] = 2800;
        PLAYER_FINISH[1] = 420.25;
        put_tevent(1, 400, 100, "Hold W to climb");
        put_tevent(5, 1900, 200, "Destroy the radar");
    }

    // where the sections of an image of this shape begin
    static size_t nme_count_at(int le) { return 4 + 4 * ((size_t)le + 1024); }
};

/*
==============================================================================

LAYOUT

==============================================================================
*/

TEST_F(MapFile, EmptyDefaultLevelImageIs1048620Bytes)
{
    Bytes image;
    build_map_image(image);
    ASSERT_EQ(image.size(), 1048620u);
    EXPECT_EQ(map_image_size(DEFAULT_LEVEL_ENDING, 0, 0), 1048620u);
    // The default level end. The image size follows from it: 4 + 4 × (261120 + 1024) = 1048580 is
    // where the enemy count sits, then 4 + 32 bytes put the text event count at 1048616, and 4
    // more make 1048620.
    EXPECT_EQ(i32_at(image, 0), 261120);
    // ground then ceiling, interleaved, little-endian: 600 = 0x0258
    EXPECT_EQ(image[4], 0x58);
    EXPECT_EQ(image[5], 0x02);
    // The ceiling of column 0 comes next, as 0.
    EXPECT_EQ(image[6], 0);
    EXPECT_EQ(image[7], 0);
    EXPECT_EQ(i32_at(image, 1048580), 0); // enemy count
    EXPECT_EQ(i32_at(image, 1048616), 0); // text event count

    // the file holds exactly that image as one zlib stream
    save_map();
    Bytes packed = read_bytes("map.zkm");
    ASSERT_GT(packed.size(), 2u);
    // 0x78 is the zlib header byte for deflate with a 32 KiB window.
    EXPECT_EQ(packed[0], 0x78); // zlib header, default window
    EXPECT_LT(packed.size(), 20000u); // a flat cave packs to almost nothing
    // The file inflates to exactly the built image, with no header or extra data around it.
    EXPECT_EQ(image_of_file("map.zkm"), image);
}

TEST_F(MapFile, EnemyRecordLayoutAndSlotOrder)
{
    LEVEL_ENDING = 0;
    // Slot 7 is filled before slot 3, yet the records must come out in slot order.
    put_nme(7, "flk", 900.0, true);
    put_nme(3, "tnk", 512.25, false);
    GROUND_NMES[3].waypoints[0] = {700.0, 12};
    GROUND_NMES[3].waypoints[10] = {777.0, 77}; // never stored
    Bytes image;
    build_map_image(image);
    ASSERT_EQ(image.size(), map_image_size(0, 2, 0));

    size_t r = nme_count_at(0);
    EXPECT_EQ(i32_at(image, r), 2);
    r += 4;
    // Record layout: slot at +0, position double at +4, 8 name bytes at +12, ten stops of 16 bytes
    // from +20 (px double, then wait int at +8), and the objective byte at +180.
    EXPECT_EQ(i32_at(image, r), 3); // slot 3 first
    EXPECT_EQ(f64_at(image, r + 4), 512.25);
    EXPECT_EQ(memcmp(&image[r + 12], "tnk\0", 4), 0);
    EXPECT_EQ(f64_at(image, r + 20), 700.0);
    EXPECT_EQ(i32_at(image, r + 28), 12);
    // Stop 9 keeps the -1 put_nme wrote, so unused stops are stored as they are.
    EXPECT_EQ(f64_at(image, r + 20 + 16 * 9), -1.0); // last stored stop
    EXPECT_EQ(image[r + 180], 0);
    r += MAP_NME_RECORD;
    EXPECT_EQ(i32_at(image, r), 7);
    EXPECT_EQ(image[r + 180], 1);
    // Every 8-byte window of the image is scanned, so stop 10's value cannot hide at any offset.
    for (size_t i = 0; i + 8 <= image.size(); i++)
        ASSERT_NE(f64_at(image, i), 777.0) << "waypoint 10 was stored at " << i;
}

TEST_F(MapFile, NameFieldKeepsEightBytes)
{
    // Shows the three cases of the fixed 8-byte field: a shorter name padded with NULs, exactly 8
    // with no NUL, and a longer one cut to 8. The cut name loads because a type "howitzr8" exists.
    struct
    {
        const char *name;
        const char *field; // the 8 bytes stored
        const char *back;  // the type loaded again
    } cases[] = {
        {"radar", "radar\0\0\0", "radar"},
        {"howitzr8", "howitzr8", "howitzr8"},
        {"howitzr8long", "howitzr8", "howitzr8"},
    };
    make_type("radar", 5);
    make_type("howitzr8", 8);
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        reset_world();
        LEVEL_ENDING = 100;
        put_nme(0, c.name, 300, false);
        Bytes image;
        build_map_image(image);
        EXPECT_EQ(memcmp(&image[nme_count_at(100) + 4 + 12], c.field, 8), 0);

        // A null reason pointer is allowed. The return is 0 on success and -1 on failure.
        ASSERT_EQ(save_map_file("map.zkm", nullptr), 0);
        reset_world();
        std::string why;
        ASSERT_EQ(load_map_file("map.zkm", &why), 0) << why;
        EXPECT_TRUE(GROUND_NMES[0].alive);
        EXPECT_EQ(std::string(GROUND_NMES[0].name), c.back);
    }
}

/*
==============================================================================

ROUND TRIP

==============================================================================
*/

TEST_F(MapFile, SlotsThreeAndSevenFillOnlyThoseSlots)
{
    small_world();
    save_map();
    reset_world();
    load_map();
    for (int i = 0; i < MAX_GNMES; i++)
        EXPECT_EQ(GROUND_NMES[i].alive, i == 3 || i == 7) << "slot " << i;
    EXPECT_EQ(std::string(GROUND_NMES[3].name), "tnk");
    // The life comes from the type file make_type wrote (40 and 70), not from the map.
    EXPECT_EQ(GROUND_NMES[3].life, 40); // the type file was read for the slot
    EXPECT_EQ(std::string(GROUND_NMES[7].name), "flk");
    EXPECT_EQ(GROUND_NMES[7].life, 70);
}

TEST_F(MapFile, SaveThenLoadGivesBackEveryField)
{
    small_world();
    // A negative wait in the last stored stop must travel unchanged.
    GROUND_NMES[7].waypoints[9] = {2900.0, -3};
    // bytes after the NUL of a text travel with it
    TEVENTS[5].string[40] = 'Q';
    Tevent saved[MAX_TEVENTS];
    memcpy(saved, TEVENTS, sizeof saved);
    ground_nme nmes[MAX_GNMES];
    for (int i = 0; i < MAX_GNMES; i++)
        nmes[i] = GROUND_NMES[i];
    std::vector<short> ground(GROUND, GROUND + 3024), ceil(CEIL, CEIL + 3024);
    ASSERT_EQ(save_map_file("map.zkm", nullptr), 0);

    reset_world();
    // Stop 10 is not in the file, so load must leave this value alone.
    GROUND_NMES[3].waypoints[10] = {0.0, 0}; // entry 10 is not the map's
    // Load resets the camera to 0.
    CAMERA_POSITION = 999;
    std::string why;
    ASSERT_EQ(load_map_file("map.zkm", &why), 0) << why;

    EXPECT_EQ(LEVEL_ENDING, 2000);
    EXPECT_EQ(CAMERA_POSITION, 0);
    EXPECT_TRUE(std::equal(ground.begin(), ground.end(), GROUND));
    EXPECT_TRUE(std::equal(ceil.begin(), ceil.end(), CEIL));
    // Column 3024 is one past the stored columns and keeps what reset_world left.
    EXPECT_EQ(GROUND[3024], 600); // past the stored columns: the flat cave
    EXPECT_EQ(CEIL[3024], 0);
    for (int s : {3, 7})
    {
        SCOPED_TRACE(s);
        EXPECT_TRUE(GROUND_NMES[s].alive);
        EXPECT_EQ(GROUND_NMES[s].position, nmes[s].position);
        EXPECT_EQ(GROUND_NMES[s].istarget, nmes[s].istarget);
        for (int w = 0; w < 10; w++)
        {
            EXPECT_EQ(GROUND_NMES[s].waypoints[w].px, nmes[s].waypoints[w].px) << w;
            EXPECT_EQ(GROUND_NMES[s].waypoints[w].wait, nmes[s].waypoints[w].wait) << w;
        }
    }
    EXPECT_EQ(GROUND_NMES[3].waypoints[2].px, -1.0); // an empty stop survives
    EXPECT_EQ(GROUND_NMES[3].waypoints[10].px, 0.0);
    EXPECT_EQ(PLAYER_START[0], 150);
    EXPECT_EQ(PLAYER_START[1], 350);
    EXPECT_EQ(PLAYER_FINISH[0], 2800);
    EXPECT_EQ(PLAYER_FINISH[1], 420.25);
    for (int t = 0; t < MAX_TEVENTS; t++)
    {
        SCOPED_TRACE(t);
        EXPECT_EQ(TEVENTS[t].active, saved[t].active);
        if (!saved[t].active)
            continue;
        EXPECT_EQ(TEVENTS[t].position, saved[t].position);
        EXPECT_EQ(TEVENTS[t].py, saved[t].py);
        EXPECT_EQ(memcmp(TEVENTS[t].string, saved[t].string, TEVENT_TEXT), 0);
    }

    // and the image of the loaded world is the saved one, byte for byte
    Bytes again;
    build_map_image(again);
    // Rebuilding the image from the loaded world gives the file's image, so nothing was lost or
    // changed on load.
    EXPECT_EQ(again, image_of_file("map.zkm"));
}

TEST_F(MapFile, LoadPutsTheAircraftAtTheStartNoseUp)
{
    small_world();
    save_map();
    reset_world();
    player.px = 5;
    player.vx = 3.5;
    MISSION_COMPLETE = 4;
    load_map();
    EXPECT_EQ(player.px, 150);
    EXPECT_EQ(player.py, 350);
    // Compared exactly with the angle the loader sets.
    EXPECT_EQ(player.angle, -1.5707963267946619);
    EXPECT_EQ(player.vx, 3.5); // velocity is the ship loader's business
    // 999 stands for objectives not yet counted. game_frame counts them on the first frame after
    // loading.
    EXPECT_EQ(MISSION_COMPLETE, 999);
}

TEST_F(MapFile, TextEventSlotsNotInTheFileAreInactiveWithTest)
{
    small_world();
    save_map();
    // Slot 9 is filled after the save, so load must clear text event slots that are not in the
    // file.
    put_tevent(9, 10, 10, "left over");
    load_map();
    EXPECT_TRUE(TEVENTS[1].active);
    EXPECT_STREQ(TEVENTS[1].string, "Hold W to climb");
    for (int t : {0, 2, 9, 99})
    {
        EXPECT_FALSE(TEVENTS[t].active) << t;
        EXPECT_STREQ(TEVENTS[t].string, "TEST") << t;
    }
}

TEST_F(MapFile, LoadDoesNotRetireOtherSlots)
{
    small_world();
    save_map();
    // Unlike text events, enemy slots absent from the file are kept as they were.
    put_nme(50, "tnk", 100, true);
    load_map();
    EXPECT_TRUE(GROUND_NMES[50].alive);
    EXPECT_TRUE(GROUND_NMES[50].istarget);
}

/*
==============================================================================

DAMAGED MAPS

==============================================================================
*/

// the world after a refused map: the flat cave and nothing of the file
void expect_flat_cave()
{
    // A refused map falls back to the default level end, the flat cave up to MAX_LEVEL_ENDING,
    // cleared text events with the placeholder text, uncounted objectives, and the aircraft at the
    // start.
    EXPECT_EQ(LEVEL_ENDING, 261120);
    EXPECT_EQ(CAMERA_POSITION, 0);
    bool flat = true;
    // Stops at the first column that is not flat.
    for (int x = 0; x < MAX_LEVEL_ENDING && flat; x++)
        flat = GROUND[x] == 600 && CEIL[x] == 0;
    EXPECT_TRUE(flat);
    for (int i = 0; i < MAX_GNMES; i++)
        EXPECT_FALSE(GROUND_NMES[i].alive) << "slot " << i;
    for (int t = 0; t < MAX_TEVENTS; t++)
    {
        EXPECT_FALSE(TEVENTS[t].active) << t;
        EXPECT_STREQ(TEVENTS[t].string, "TEST") << t;
    }
    EXPECT_EQ(MISSION_COMPLETE, 999);
    EXPECT_EQ(player.px, PLAYER_START[0]);
    EXPECT_EQ(player.py, PLAYER_START[1]);
    EXPECT_EQ(player.angle, -1.5707963267946619);
    // start and goal lie inside the flat cave
    EXPECT_GT(PLAYER_START[1], 0);
    EXPECT_LT(PLAYER_START[1], 600);
    EXPECT_GE(PLAYER_START[0], 0);
    EXPECT_GT(PLAYER_FINISH[0], PLAYER_START[0]);
    EXPECT_LE(PLAYER_FINISH[0], LEVEL_ENDING);
}

TEST_F(MapFile, DamagedMapsLoadSafelyOntoTheFlatCave)
{
    small_world();
    Bytes good;
    build_map_image(good);
    const size_t nc = nme_count_at(2000);      // enemy count
    const size_t n0 = nc + 4;                  // first enemy record
    const size_t st = n0 + 2 * MAP_NME_RECORD; // start and goal
    const size_t tc = st + 32;                 // text event count
    const size_t t0 = tc + 4;                  // first text event record
    // Confirms small_world gives exactly two records of each kind, so the offsets above locate
    // every section.
    ASSERT_EQ(good.size(), t0 + 2 * MAP_TEVENT_RECORD);

    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + n); };
    auto with_i32 = [&](size_t off, int32_t v) { Bytes b = good; set_i32(b, off, v); return b; };
    auto with_f64 = [&](size_t off, double v) { Bytes b = good; set_f64(b, off, v); return b; };
    // Overwrites all 8 name bytes of the first enemy record (slot 3). Both literals are at least 8
    // bytes long.
    auto with_name = [&](const char *name) {
        Bytes b = good;
        memcpy(&b[n0 + 12], name, 8);
        return b;
    };
    // Mostly zeros with level end 0. It inflates past MAP_IMAGE_MAX, and bytes after the last
    // record are otherwise ignored, so only the size limit can refuse it.
    Bytes huge(MAP_IMAGE_MAX + 4096, 0); // a zlib bomb: more than any map
    set_i32(huge, 0, 0);
    Bytes garbage(5000);
    for (size_t i = 0; i < garbage.size(); i++)
        garbage[i] = (unsigned char)(i * 7919 >> 3);

    // The cases cut the image at each section boundary, push each count, slot and number out of
    // range, and build whole images that are refused for their counts alone.
    struct Case
    {
        const char *what;
        Bytes image;
    } cases[] = {
        {"empty image", Bytes()},
        {"level end only", cut(4)},
        {"truncated terrain", cut(nc - 1)},
        {"no enemy count", cut(nc)},
        {"truncated enemy", cut(n0 + 100)},
        {"truncated second enemy", cut(n0 + MAP_NME_RECORD + 180)},
        {"truncated start", cut(st + 8)},
        {"truncated goal", cut(st + 31)},
        {"no text event count", cut(tc)},
        {"truncated text event", cut(t0 + 275)},
        {"truncated second text event", cut(t0 + MAP_TEVENT_RECORD + 1)},
        {"level end above the table", with_i32(0, 262145)},
        {"level end INT_MAX", with_i32(0, INT_MAX)},
        {"negative level end", with_i32(0, -1)},
        {"level end INT_MIN", with_i32(0, INT_MIN)},
        {"enemy count 101", with_i32(nc, 101)},
        {"enemy count -1", with_i32(nc, -1)},
        {"enemy slot 100", with_i32(n0, 100)},
        {"enemy slot -1", with_i32(n0, -1)},
        {"second enemy slot 1000000", with_i32(n0 + MAP_NME_RECORD, 1000000)},
        {"enemy position NaN", with_f64(n0 + 4, NAN)},
        {"enemy position far right", with_f64(n0 + 4, 1e12)},
        {"enemy position negative", with_f64(n0 + 4, -5)},
        {"waypoint infinite", with_f64(n0 + 20 + 16 * 4, INFINITY)},
        {"waypoint past the tables", with_f64(n0 + 20, 263168.0)},
        {"type name leading out", with_name("../../x")},
        {"type name with backslash", with_name("a\\b\0\0\0\0\0")},
        {"start NaN", with_f64(st, NAN)},
        {"goal row huge", with_f64(st + 24, 1e300)},
        {"text event count 101", with_i32(tc, 101)},
        {"text event count -7", with_i32(tc, -7)},
        {"text event count 3 of 2", with_i32(tc, 3)},
        {"text event slot 100", with_i32(t0, 100)},
        {"text event slot INT_MIN", with_i32(t0 + MAP_TEVENT_RECORD, INT_MIN)},
        {"text event position NaN", with_f64(t0 + 4, NAN)},
        {"text event row infinite", with_f64(t0 + 12, -INFINITY)},
        // whole images where only the range checks stand in the way
        {"level end 262145, terrain complete", image_with(MAX_LEVEL_ENDING + 1, 0, 0)},
        {"101 sound enemy records", image_with(0, 101, 0)},
        {"101 sound text event records", image_with(0, 0, 101)},
        {"garbage", garbage},
        {"larger than any map", huge},
    };

    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        reset_world();
        // The terrain and a text event are dirtied first, so expect_flat_cave shows the refused
        // load replaced them rather than leaving them.
        for (int x = 0; x < 5000; x++)
            GROUND[x] = 123;
        put_tevent(5, 1, 1, "stale");
        write_bytes("map.zkm", zlib_compress(c.image));
        std::string why;
        EXPECT_EQ(load_map_file("map.zkm", &why), -1);
        EXPECT_FALSE(why.empty());
        expect_flat_cave();
        // the same image handed over in memory is refused the same way
        if (c.image.size() <= MAP_IMAGE_MAX)
        {
            // Images within MAP_IMAGE_MAX also go through load_map_image. Both ways must be
            // refused with the same reason text and leave the same flat cave.
            reset_world();
            std::string why2;
            EXPECT_EQ(load_map_image(c.image.data(), c.image.size(), &why2), -1);
            EXPECT_EQ(why2, why);
            expect_flat_cave();
        }
    }
}

TEST_F(MapFile, DamagedFilesLoadSafelyOntoTheFlatCave)
{
    small_world();
    Bytes good;
    build_map_image(good);
    Bytes packed = zlib_compress(good);
    Bytes half(packed.begin(), packed.begin() + packed.size() / 2);
    Bytes flipped = packed;
    // This case's expected reason is empty. find("") always matches, so any non-empty reason
    // passes.
    flipped[packed.size() / 3] ^= 0x55;
    Bytes text = {'h', 'e', 'l', 'l', 'o', '\n'};
    Bytes empty;
    // The last 4 bytes of a zlib stream are its Adler-32 trailer. Here the data is whole and only
    // the check is missing.
    Bytes nosum(packed.begin(), packed.end() - 4); // the image whole, the checksum gone
    Bytes badsum = packed;
    badsum.back() ^= 1;

    // a zlib stream that needs a preset dictionary
    Bytes dict;
    {
        // A stream that sets the preset-dictionary flag. The loader has no dictionary to give, so
        // it must refuse the stream.
        z_stream s = {};
        deflateInit(&s, Z_DEFAULT_COMPRESSION);
        deflateSetDictionary(&s, (const Bytef *)"dictionary", 10);
        dict.resize(deflateBound(&s, good.size()));
        s.next_in = good.data();
        s.avail_in = (uInt)good.size();
        s.next_out = dict.data();
        s.avail_out = (uInt)dict.size();
        deflate(&s, Z_FINISH);
        dict.resize(s.total_out);
        deflateEnd(&s);
    }

    // One byte over the file size cap, meant to be refused for its size alone, as "far too large".
    Bytes huge(MAP_FILE_MAX + 1, 'x');
    struct Case
    {
        const char *what;
        const Bytes *file; // null: no file at all
        const char *reason;
    } cases[] = {
        {"missing file", nullptr, "cannot open it"},
        {"empty file", &empty, "not a compressed map"},
        {"not zlib", &text, "not a compressed map"},
        {"half a stream", &half, "damaged compressed data"},
        {"a flipped byte", &flipped, ""},
        {"no checksum", &nosum, "damaged compressed data"},
        {"wrong checksum", &badsum, "damaged compressed data"},
        {"preset dictionary", &dict, "not a compressed map"},
        {"over 8 MiB", &huge, "far too large"},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        reset_world();
        put_tevent(5, 1, 1, "stale");
        // Cleared so that the null case really has no file.
        remove("map.zkm");
        if (c.file)
            write_bytes("map.zkm", *c.file);
        std::string why;
        EXPECT_EQ(load_map_file("map.zkm", &why), -1);
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        expect_flat_cave();
    }

    // a folder where the map should be says so, rather than "too large"
    reset_world();
    // A folder with the map's name must give its own reason.
    std::filesystem::create_directories("a_folder.zkm");
    std::string why;
    EXPECT_EQ(load_map_file("a_folder.zkm", &why), -1);
    EXPECT_EQ(why, "it is a folder, not a file");
    expect_flat_cave();

    // the message box version goes on the same way
    reset_world();
    // The message-box wrapper returns nothing, so only the resulting world is checked.
    load_map("no-such-folder/map.zkm");
    expect_flat_cave();
}

TEST_F(MapFile, LargestImagesLoad)
{
    // image_with names every enemy "tnk", so the type must exist for the records to load.
    make_type("tnk", 1);
    // 100 of each at the greatest level end: the largest image there is
    Bytes big = image_with(MAX_LEVEL_ENDING, 100, 100);
    // 100 of each at the greatest level end is exactly MAP_IMAGE_MAX, so the size limit must let
    // an image of exactly that size through.
    ASSERT_EQ(big.size(), (size_t)MAP_IMAGE_MAX);
    write_bytes("map.zkm", zlib_compress(big));
    std::string why;
    ASSERT_EQ(load_map_file("map.zkm", &why), 0) << why;
    EXPECT_EQ(LEVEL_ENDING, MAX_LEVEL_ENDING);
    for (int i = 0; i < 100; i++)
    {
        EXPECT_TRUE(GROUND_NMES[i].alive) << i;
        EXPECT_TRUE(TEVENTS[i].active) << i;
    }
    // The zero-filled image gives 0 here, not reset_world's 600.
    EXPECT_EQ(GROUND[TERRAIN_COLUMNS - 1], 0); // the last column came from the map
}

TEST_F(MapFile, HarmlessOdditiesAreAccepted)
{
    small_world();
    Bytes good;
    build_map_image(good);
    const size_t n0 = nme_count_at(2000) + 4;
    // t0 is the first text event record, slot 1. Its text starts at +20, after the slot, the
    // position at +4 and the row at +12.
    const size_t t0 = n0 + 2 * MAP_NME_RECORD + 32 + 4;

    // bytes after the last record are ignored
    Bytes tail = good;
    tail.insert(tail.end(), 1000, 0xAB);
    reset_world();
    EXPECT_EQ(load_map_image(tail.data(), tail.size(), nullptr), 0);
    EXPECT_TRUE(TEVENTS[5].active);

    // a text without its NUL is cut to 255 letters; any non-zero objective
    // byte is an objective
    Bytes odd = good;
    // No NUL anywhere in the field. The loader keeps 255 letters and supplies the end.
    memset(&odd[t0 + 20], 'x', TEVENT_TEXT);
    // n0 is slot 3's record; +180 is its objective byte.
    odd[n0 + 180] = 7;
    reset_world();
    EXPECT_EQ(load_map_image(odd.data(), odd.size(), nullptr), 0);
    EXPECT_EQ(strlen(TEVENTS[1].string), 255u);
    EXPECT_TRUE(GROUND_NMES[3].istarget);

    // bytes after the end of the zlib stream are ignored
    Bytes packed = zlib_compress(good);
    // Bytes after the end of the stream are ignored.
    packed.insert(packed.end(), 300, 0x5A);
    write_bytes("map.zkm", packed);
    reset_world();
    std::string why;
    EXPECT_EQ(load_map_file("map.zkm", &why), 0) << why;
    EXPECT_EQ(LEVEL_ENDING, 2000);
}

/*
==============================================================================

SAVING

==============================================================================
*/

TEST_F(MapFile, SaveLeavesOnlyTheMapBehind)
{
    small_world();
    save_map();
    save_map(); // over an existing map
    std::vector<std::string> names;
    for (auto &e : fs::directory_iterator("."))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    // Two saves leave only the map and the wiredata folder make_type wrote, with no temporary file
    // left behind.
    EXPECT_EQ(names, (std::vector<std::string>{"map.zkm", "wiredata"}));
}

TEST_F(MapFile, FailedSaveKeepsTheOldMap)
{
    small_world();
    ASSERT_EQ(save_map_file("map.zkm", nullptr), 0);
    Bytes old = read_bytes("map.zkm");
    PLAYER_START[0] = 777; // a different map

    // the temporary file cannot be created
    const std::string tmp = "map.zkm.tmp" + std::to_string(getpid());
    fs::create_directory(tmp);
    std::string why;
    EXPECT_EQ(save_map_file("map.zkm", &why), -1);
    EXPECT_NE(why.find(tmp), std::string::npos) << why;
    EXPECT_EQ(read_bytes("map.zkm"), old);
    fs::remove(tmp);

    // the disk fills up in the middle of writing
    for (int x = 0; x < 3024; x++)
        GROUND[x] = (short)(x * 7919 % 700); // packs badly
    // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with an error instead of ending the
    // process. Both are restored before the checks, so later writes work.
    void (*oldsig)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit oldlim, lim;
    getrlimit(RLIMIT_FSIZE, &oldlim);
    lim = oldlim;
    lim.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &lim);
    int ret = save_map_file("map.zkm", &why);
    setrlimit(RLIMIT_FSIZE, &oldlim);
    signal(SIGXFSZ, oldsig);
    EXPECT_EQ(ret, -1);
    EXPECT_EQ(read_bytes("map.zkm"), old);
    // The half-written temporary file is removed and the old map is untouched.
    EXPECT_FALSE(fs::exists(tmp));

    // a folder that does not exist
    EXPECT_EQ(save_map_file("no/such/folder/map.zkm", &why), -1);

    // no memory for the image: said, no exception, the old map kept
    {
        LargeAllocationsFail full(4096);
        EXPECT_EQ(save_map_file("map.zkm", &why), -1);
    }
    // Checked after the scope, once allocations work again.
    EXPECT_EQ(why, "out of memory");
    EXPECT_EQ(read_bytes("map.zkm"), old);

    // save_map reports and goes on
    fs::create_directory(tmp);
    save_map();
    EXPECT_EQ(read_bytes("map.zkm"), old);
}

/*
==============================================================================

STREAM COMPRESSION

==============================================================================
*/

struct ZPipe : MapFile
{
};

TEST_F(ZPipe, RoundTripAcrossChunkSizes)
{
    // Sizes 0, 1, exactly one chunk, and three chunks plus one byte test the chunk boundaries.
    // 1048620 is the default image size.
    for (size_t size : {(size_t)0, (size_t)1, (size_t)ZPIPE_CHUNK, (size_t)3 * ZPIPE_CHUNK + 1,
                        (size_t)1048620})
    {
        SCOPED_TRACE(size);
        Bytes data(size);
        for (size_t i = 0; i < size; i++)
            data[i] = (unsigned char)((i * 2654435761u) >> 13 & (i % 3 ? 0xFF : 0x0F));
        Bytes z, back;
        EXPECT_EQ(def(data.data(), data.size(), z, -1), 0);
        EXPECT_EQ(inf(z.data(), z.size(), back, MAP_IMAGE_MAX + 0u), 0);
        EXPECT_EQ(back, data);
        // the same stream as zlib's own one-shot compression at that level
        EXPECT_EQ(z, zlib_compress(data));
    }
}

TEST_F(ZPipe, ErrorCodes)
{
    Bytes data(100000, 'a');
    Bytes z = zlib_compress(data);
    Bytes half(z.begin(), z.begin() + z.size() / 2);
    Bytes junk = {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'};
    Bytes dict;
    {
        z_stream s = {};
        deflateInit(&s, Z_DEFAULT_COMPRESSION);
        deflateSetDictionary(&s, (const Bytef *)"aaaa", 4);
        dict.resize(deflateBound(&s, data.size()));
        s.next_in = data.data();
        s.avail_in = (uInt)data.size();
        s.next_out = dict.data();
        s.avail_out = (uInt)dict.size();
        deflate(&s, Z_FINISH);
        dict.resize(s.total_out);
        deflateEnd(&s);
    }

    struct
    {
        const char *what;
        const Bytes *in;
        int ret;
    } cases[] = {
        {"incomplete", &half, Z_DATA_ERROR},
        {"not zlib", &junk, Z_DATA_ERROR},
        {"preset dictionary", &dict, Z_DATA_ERROR},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes out;
        EXPECT_EQ(inf(c.in->data(), c.in->size(), out, MAP_IMAGE_MAX), c.ret);
    }

    // a level zlib refuses
    Bytes out;
    // zlib accepts levels -1 to 9, so 10 fails with Z_STREAM_ERROR.
    EXPECT_EQ(def(data.data(), data.size(), out, 10), Z_STREAM_ERROR);

    // a buffer that cannot grow is zlib's out-of-memory, not an exception
    Bytes noise(100000);
    // Noise does not compress, so the output buffer must grow beyond the allowed allocation size.
    for (size_t i = 0; i < noise.size(); i++)
        noise[i] = (unsigned char)((i * 2654435761u) >> 13);
    {
        LargeAllocationsFail full(1024);
        Bytes packed, unpacked;
        EXPECT_EQ(def(noise.data(), noise.size(), packed, -1), Z_MEM_ERROR);
        EXPECT_EQ(inf(z.data(), z.size(), unpacked, MAP_IMAGE_MAX), Z_MEM_ERROR);
    }

    // inflation stops at the limit
    EXPECT_EQ(inf(z.data(), z.size(), out, 5000), ZPIPE_TOO_BIG);
    // The output holds exactly the limit's worth of bytes.
    EXPECT_EQ(out.size(), 5000u);
    // A limit equal to the full size passes, so the limit is inclusive. The output is replaced,
    // not appended to, since it ends up equal to the data.
    EXPECT_EQ(inf(z.data(), z.size(), out, data.size()), 0);
    EXPECT_EQ(out, data);
}

} // namespace
