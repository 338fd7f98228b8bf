// Ground enemies: type files, spawning, turrets, routes, destruction,
// wrecks and drawing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/bullets.h"
#include "game/camp.h"
#include "game/explosions.h"
#include "game/nmeupdate.h"
#include "game/player.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "testutil.h"
#include "wiredata/wiredata.h"

namespace {

const double PI = 3.14159265358979323846;

// every table and flag the enemy code reads, back to a quiet flat cave
void reset_world()
{
    dk_test_allegro();
    for (int i = 0; i < MAX_GNMES; i++)
        GROUND_NMES[i] = ground_nme{};
    kill_all_GNMEs();
    for (int i = 0; i < MAX_BULLETS; i++)
        ENMBULLETS[i] = Bullet{};
    ECBULLET = 0;
    for (int i = 0; i < MAX_EXPLOSIONS; i++)
        EXPLOSIONS[i] = Explosion{};
    CEXPLOSION = 0;
    Set_Ground_Level(600);
    for (int x = MAX_LEVEL_ENDING; x < TERRAIN_COLUMNS; x++)
    {
        GROUND[x] = 600;
        CEIL[x] = 0;
    }
    CAMERA_POSITION = 0;
    player = Ship{};
    player.px = 100000; // far from everything unless a test moves it
    player.py = 300;
    MISSION_COMPLETE = 0;
    key[KEY_END] = 0;
    GNME_DEBUG_BOX = false;
    drelk_error = 1;
    drelk_grafitti = 10;
    gfx_driver = nullptr;
    clear_to_color(BACKBUFFER, dk_white());
}

int live_shells()
{
    int n = 0;
    for (int i = 0; i < MAX_BULLETS; i++)
        n += ENMBULLETS[i].alive;
    return n;
}

void clear_shells()
{
    for (int i = 0; i < MAX_BULLETS; i++)
        ENMBULLETS[i].alive = false;
}

// a working folder of its own for type files; the old one comes back after
class GnmeFiles : public ::testing::Test
{
protected:
    DkScratch scratch;

    void SetUp() override
    {
        reset_world();
        ASSERT_EQ(scratch.enter("dk_gnme_"), "");
    }
    void TearDown() override
    {
        scratch.leave();
        reset_world();
    }
};

// the 25 values of a complete armed type, one a line
const std::vector<std::string> FULL_TYPE = {
    "tst", "150", "1", "0.5", "700", "1", "2.5", "16", "20", "-1.5708", "0.08", "1.2", "3",
    "100", "5", "350", "16", "8", "20", "4", "0.2", "0.5", "25", "25", "2"};

std::string lines(const std::vector<std::string> &v)
{
    std::string s;
    for (const std::string &l : v)
        s += l + "\n";
    return s;
}

// a square outline of n points (n >= 4 for a closed box), 20 high, x -10..10
std::string box_mesh(int n)
{
    std::string s = "// test outline\n" + std::to_string(n) + "\n";
    for (int i = 0; i < n; i++)
    {
        int x = (i % 4 == 0 || i % 4 == 3) ? -10 : 10;
        int y = (i % 4 < 2) ? 0 : 20;
        s += std::to_string(x) + "\n" + std::to_string(y) + "\n";
    }
    return s;
}

void write_type(const std::string &folder, const std::string &data, const std::string &mesh)
{
    dk_write_file(folder + "/data.nme", data);
    if (!mesh.empty())
        dk_write_file(folder + "/mesh.2d", mesh);
}

void expect_full_type(const ground_nme &e, const std::string &name)
{
    const TURRET &t = e.turret;
    EXPECT_EQ(std::string(e.name), name);
    EXPECT_EQ(e.life, 150);
    EXPECT_TRUE(e.mobile);
    EXPECT_DOUBLE_EQ(e.speed, 0.5);
    EXPECT_DOUBLE_EQ(e.range, 700);
    EXPECT_TRUE(e.armed);
    EXPECT_DOUBLE_EQ(t.turret_position_x, 2.5);
    EXPECT_DOUBLE_EQ(t.turret_position_y, 16);
    EXPECT_DOUBLE_EQ(t.turret_size, 20);
    EXPECT_DOUBLE_EQ(t.turret_middle_angle, -1.5708);
    EXPECT_DOUBLE_EQ(t.turret_speed, 0.08);
    EXPECT_DOUBLE_EQ(t.turret_freedom, 1.2);
    EXPECT_EQ(t.bdamtype, 3);
    EXPECT_EQ(t.blife, 100);
    EXPECT_EQ(t.bdamage, 5);
    EXPECT_DOUBLE_EQ(t.bmax_height, 350);
    EXPECT_DOUBLE_EQ(t.bblast_radius, 16);
    EXPECT_DOUBLE_EQ(t.bspeed, 8);
    EXPECT_EQ(t.firing_rate, 20);
    EXPECT_DOUBLE_EQ(t.bex_speed, 4);
    EXPECT_DOUBLE_EQ(t.angle_error, 0.2);
    EXPECT_DOUBLE_EQ(t.speed_error, 0.5);
    EXPECT_DOUBLE_EQ(t.height_error, 25);
    EXPECT_DOUBLE_EQ(e.blowupradius, 25);
    EXPECT_DOUBLE_EQ(e.blowupspeed, 2);
}

// a record with every value field set to something the loader must replace
ground_nme dirty_record()
{
    ground_nme e{};
    copy_text(e.name, sizeof e.name, "old");
    e.life = 9;
    e.mobile = e.armed = true;
    e.speed = e.range = e.blowupradius = e.blowupspeed = 9;
    TURRET &t = e.turret;
    t.turret_position_x = t.turret_position_y = t.turret_size = 9;
    t.turret_middle_angle = t.turret_speed = t.turret_freedom = 9;
    t.bdamtype = t.blife = t.bdamage = 9;
    t.bmax_height = t.bblast_radius = t.bspeed = t.bex_speed = 9;
    t.firing_rate = 9;
    t.angle_error = t.speed_error = t.height_error = 9;
    return e;
}

/*
==============================================================================

TYPE FILES

==============================================================================
*/

TEST_F(GnmeFiles, TypeFileCommentsAndRemarksLeaveTheValuesAlone)
{
    write_type("plain", lines(FULL_TYPE), "");

    // a comment before every value and a remark after every number
    std::vector<std::string> commented;
    for (size_t i = 0; i < FULL_TYPE.size(); i++)
    {
        commented.push_back("// value " + std::to_string(i + 1));
        commented.push_back(i == 0 ? FULL_TYPE[i] : FULL_TYPE[i] + " // remark");
    }
    write_type("commented", "// head\n//\n" + lines(commented) + "// tail\n", "");

    ground_nme a = dirty_record(), b = dirty_record();
    load_gnme_type(a, "plain\\");
    load_gnme_type(b, "commented/");
    expect_full_type(a, "tst");
    expect_full_type(b, "tst");

    // the name line is taken whole
    std::vector<std::string> named = FULL_TYPE;
    named[0] = "tst // a remark";
    write_type("named", lines(named), "");
    ground_nme c{};
    load_gnme_type(c, "named\\");
    EXPECT_EQ(std::string(c.name), "tst // a remark");
    EXPECT_EQ(c.life, 150);
}

TEST_F(GnmeFiles, ShortOrMissingTypeFileReadsZeros)
{
    write_type("short", "// a truck\ntruck\n80\n1\n", "");
    ground_nme e = dirty_record();
    load_gnme_type(e, "short\\");
    EXPECT_EQ(std::string(e.name), "truck");
    EXPECT_EQ(e.life, 80);
    EXPECT_TRUE(e.mobile);
    EXPECT_EQ(e.speed, 0);
    EXPECT_EQ(e.range, 0);
    EXPECT_FALSE(e.armed);
    const TURRET &t = e.turret;
    for (double v : {t.turret_position_x, t.turret_position_y, t.turret_size, t.turret_middle_angle,
                     t.turret_speed, t.turret_freedom, t.bmax_height, t.bblast_radius, t.bspeed,
                     t.bex_speed, t.angle_error, t.speed_error, t.height_error, e.blowupradius,
                     e.blowupspeed})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(t.bdamtype, 0);
    EXPECT_EQ(t.blife, 0);
    EXPECT_EQ(t.bdamage, 0);
    EXPECT_EQ(t.firing_rate, 0);

    ground_nme m = dirty_record();
    load_gnme_type(m, "nowhere\\");
    EXPECT_EQ(std::string(m.name), "");
    EXPECT_EQ(m.life, 0);
    EXPECT_FALSE(m.armed);
    EXPECT_EQ(m.blowupspeed, 0);
}

TEST_F(GnmeFiles, SixteenBitFieldsAndWholeFuseHeight)
{
    std::vector<std::string> v = FULL_TYPE;
    v[1] = "70000";   // life: low 16 bits, 4464
    v[12] = "65539";  // damage type: 3
    v[13] = "-2";     // shell life
    v[14] = "  42abc"; // damage: leading blanks, trailing text
    v[15] = "300.7";  // fuse height: a whole number
    v[18] = "65536";  // firing rate: 0, a shot every frame
    v[4] = "x12";     // no leading number: 0
    write_type("wide", lines(v), "");

    ground_nme e{};
    load_gnme_type(e, "wide\\");
    EXPECT_EQ(e.life, 4464);
    EXPECT_EQ(e.turret.bdamtype, 3);
    EXPECT_EQ(e.turret.blife, -2);
    EXPECT_EQ(e.turret.bdamage, 42);
    EXPECT_EQ(e.turret.bmax_height, 300.0);
    EXPECT_EQ(e.turret.firing_rate, 0);
    EXPECT_EQ(e.range, 0);

    v[18] = "65537";
    write_type("wide", lines(v), "");
    load_gnme_type(e, "wide\\");
    EXPECT_EQ(e.turret.firing_rate, 1);
}

// the shipped types: sound, playable values and outlines
TEST(GnmeContent, ShippedTypesAreCompleteAndFair)
{
    reset_world();
    std::filesystem::path old_dir = std::filesystem::current_path();
    std::filesystem::current_path(DK_SOURCE_DIR "/data");

    const char *names[] = {"flak", "bunker", "tank", "truck", "radar", "depot", "howitzer"};
    int slot = 0;
    for (const char *n : names)
    {
        SCOPED_TRACE(n);
        // exactly 25 value lines
        std::string folder = std::string("wiredata/gnmes/") + n + "/";
        FILE *f = std::fopen((folder + "data.nme").c_str(), "rb");
        ASSERT_TRUE(f);
        int values = 0;
        while (true)
        {
            std::string l = read_uncommented(f);
            if (std::feof(f) && l.empty())
                break;
            values++;
        }
        std::fclose(f);
        EXPECT_EQ(values, 25);

        create_genemy_game(n, 1000, 1, slot);
        const ground_nme &e = GROUND_NMES[slot++];
        EXPECT_STREQ(e.name, n);
        EXPECT_LE(strlen(e.name), 8u);
        EXPECT_GE(e.life, 60);
        EXPECT_LE(e.life, 400);
        EXPECT_GT(e.blowupradius, 0);
        EXPECT_GT(e.blowupspeed, 0);

        const Shape &g = e.graph;
        EXPECT_GE(g.vertnb, 3);
        EXPECT_LE(g.vertnb, 49);
        EXPECT_GE(g.bbymax, 10);
        EXPECT_LE(g.bbymax, 40);
        EXPECT_EQ(g.bbymin, 0); // the foot stands on the ground line
        EXPECT_GE(g.bbxmin, -25);
        EXPECT_LE(g.bbxmax, 25);

        if (e.armed)
        {
            const TURRET &t = e.turret;
            EXPECT_GE(t.angle_error, 0.01);
            EXPECT_GE(t.speed_error, 0.01);
            EXPECT_GE(t.height_error, 0.01);
            EXPECT_GE(e.range, 400);
            EXPECT_LE(e.range, 900);
            EXPECT_GE(t.firing_rate, 20);
            EXPECT_LE(t.firing_rate, 120);
            EXPECT_GE(t.bspeed, 4);
            EXPECT_LE(t.bspeed, 9);
            EXPECT_GE(t.blife * t.bspeed, e.range); // shells reach the range
            EXPECT_GT(t.turret_speed, 0);
            EXPECT_GT(t.bdamage, 0);
            // a direct hit costs the 1000-point aircraft at most a fifth
            double frames = std::ceil((t.bblast_radius - 1) / t.bex_speed) + 1;
            EXPECT_LE(t.bdamage * frames, 200);
        }
    }
    EXPECT_EQ(GROUND_NMES[0].turret.bdamtype, 3); // flak
    EXPECT_EQ(GROUND_NMES[1].turret.bdamtype, 0); // bunker
    EXPECT_TRUE(GROUND_NMES[2].mobile && GROUND_NMES[2].armed);
    EXPECT_TRUE(GROUND_NMES[3].mobile && !GROUND_NMES[3].armed);
    EXPECT_FALSE(GROUND_NMES[4].armed);
    EXPECT_FALSE(GROUND_NMES[5].armed);
    EXPECT_GT(GROUND_NMES[5].blowupradius, GROUND_NMES[1].blowupradius); // the depot goes up big
    EXPECT_EQ(GROUND_NMES[6].turret.bdamtype, 0);
    EXPECT_EQ(GROUND_NMES[6].range, 900);

    std::filesystem::current_path(old_dir);
    reset_world();
}

/*
==============================================================================

SPAWNING AND TABLE SERVICES

==============================================================================
*/

TEST_F(GnmeFiles, SpawnFillsTheSlotWithWreckSpeedsForEveryPoint)
{
    write_type("wiredata/gnmes/tst", lines(FULL_TYPE), box_mesh(10));

    ground_nme &e = GROUND_NMES[7];
    e.turret.turret_angle = 0.7; // left alone by the spawn
    e.waitcounter = 4;
    e.waypoints[0].px = 555;
    e.current_waypoint = 3;

    srand(5);
    create_genemy_game("tst", 1234.5, 1, 7);
    srand(5);
    expect_full_type(e, "tst");
    EXPECT_TRUE(e.alive);
    EXPECT_FALSE(e.dead);
    EXPECT_EQ(e.position, 1234.5);
    EXPECT_EQ(e.current_waypoint, 0);
    EXPECT_EQ(e.turret.turret_angle, 0.7);
    EXPECT_EQ(e.waitcounter, 4);
    EXPECT_EQ(e.waypoints[0].px, 555);

    ASSERT_EQ(e.graph.vertnb, 10);
    EXPECT_EQ(e.graph.X[10], e.graph.X[0]);
    EXPECT_EQ(e.graph.Y[10], e.graph.Y[0]);
    EXPECT_EQ(e.graph.bbymax, 20);
    EXPECT_EQ(e.graph.bbxmin, -10);
    EXPECT_FALSE(e.graph.mirror);
    // one draw per point, the closing copy included
    for (int v = 0; v <= 10; v++)
    {
        EXPECT_EQ(e.graph.CX[v], 0);
        EXPECT_DOUBLE_EQ(e.graph.CY[v], 3 + (double)(rand() % 2) / 10) << v;
    }

    // both speeds occur, and only those
    std::set<double> seen;
    for (int k = 0; k < 20; k++)
    {
        create_genemy_game("tst", 0, 1, 7);
        for (int v = 0; v <= 10; v++)
            seen.insert(e.graph.CY[v]);
    }
    EXPECT_EQ(seen, (std::set<double>{3.0, 3.1}));

    // a folder given as a path
    create_genemy_game("wiredata\\gnmes\\tst", 77, 0, 8);
    EXPECT_EQ(std::string(GROUND_NMES[8].name), "tst");
    EXPECT_EQ(GROUND_NMES[8].graph.vertnb, 10);
    EXPECT_EQ(GROUND_NMES[8].position, 77);
}

TEST_F(GnmeFiles, SpawnTakesTheFirstFreeSlotAWreckIncluded)
{
    write_type("wiredata/gnmes/tst", lines(FULL_TYPE), box_mesh(8));
    for (int i = 0; i < 5; i++)
    {
        GROUND_NMES[i].alive = true;
        GROUND_NMES[i].dead = false;
        copy_text(GROUND_NMES[i].name, sizeof GROUND_NMES[i].name, "busy");
    }
    GROUND_NMES[5].alive = false; // a wreck still falling apart
    GROUND_NMES[5].dead = false;
    copy_text(GROUND_NMES[5].name, sizeof GROUND_NMES[5].name, "wreck");

    create_genemy_game("tst", 300, 1, -1);
    EXPECT_EQ(std::string(GROUND_NMES[5].name), "tst");
    EXPECT_TRUE(GROUND_NMES[5].alive);
    EXPECT_FALSE(GROUND_NMES[5].dead);
    EXPECT_EQ(GROUND_NMES[5].position, 300);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(std::string(GROUND_NMES[i].name), "busy");
    EXPECT_EQ(std::string(GROUND_NMES[6].name), "");
}

TEST_F(GnmeFiles, FullTableOrSlotOutsideTheTableWritesNothing)
{
    write_type("wiredata/gnmes/tst", lines(FULL_TYPE), box_mesh(8));
    for (int i = 0; i < MAX_GNMES; i++)
    {
        GROUND_NMES[i].alive = true;
        GROUND_NMES[i].dead = false;
        copy_text(GROUND_NMES[i].name, sizeof GROUND_NMES[i].name, "n" + std::to_string(i));
        GROUND_NMES[i].position = i;
    }
    EXPECT_EQ(free_gnme(), -1);

    testing::internal::CaptureStdout();
    create_genemy_game("tst", 5000, 1, -1);
    std::fflush(stdout);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Enemie overload error"), std::string::npos);

    // a slot past the table writes nothing anywhere: not the slots, not the
    // text events or any other global beside the table
    std::vector<unsigned char> world = dk_world_bytes_except({});
    for (int index : {100, 101, 1000, INT_MAX})
        create_genemy_game("tst", 5000, 1, index);
    EXPECT_TRUE(dk_world_bytes_except({}) == world);

    for (int i = 0; i < MAX_GNMES; i++)
    {
        EXPECT_EQ(std::string(GROUND_NMES[i].name), "n" + std::to_string(i));
        EXPECT_EQ(GROUND_NMES[i].position, i);
    }

    create_genemy_game("tst", 5000, 1, 99); // the last slot is a slot
    EXPECT_EQ(std::string(GROUND_NMES[99].name), "tst");
}

TEST_F(GnmeFiles, RefusedOutlineIsEmptyMissingOneKeepsTheOld)
{
    write_type("wiredata/gnmes/tst", lines(FULL_TYPE), box_mesh(10));
    create_genemy_game("tst", 100, 1, 3);
    ground_nme &e = GROUND_NMES[3];
    ASSERT_EQ(e.graph.vertnb, 10);

    for (const char *count : {"60", "50", "-3"})
    {
        SCOPED_TRACE(count);
        for (int v = 0; v < SHAPE_POINTS; v++)
            e.graph.CX[v] = e.graph.CY[v] = 99;
        std::string mesh = std::string(count) + "\n";
        for (int i = 0; i < 60; i++)
            mesh += "1\n2\n";
        dk_write_file("wiredata/gnmes/big/mesh.2d", mesh);
        dk_write_file("wiredata/gnmes/big/data.nme", lines(FULL_TYPE));

        testing::internal::CaptureStdout();
        create_genemy_game("big", 100, 1, 3);
        std::fflush(stdout);
        EXPECT_NE(testing::internal::GetCapturedStdout().find(
                      "Can't Load Enemy mesh.2d,You should try getting one =P"),
                  std::string::npos);
        EXPECT_TRUE(e.alive);
        EXPECT_EQ(e.graph.vertnb, 0);
        EXPECT_TRUE(e.graph.CY[0] == 3.0 || e.graph.CY[0] == 3.1);
        for (int v = 1; v < SHAPE_POINTS; v++)
            EXPECT_EQ(e.graph.CY[v], 99) << v;
    }

    // no outline file at all: the slot keeps the outline it held
    create_genemy_game("tst", 100, 1, 3);
    dk_write_file("wiredata/gnmes/bare/data.nme", lines(FULL_TYPE));
    testing::internal::CaptureStdout();
    create_genemy_game("bare", 100, 1, 3);
    std::fflush(stdout);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Can't Load Enemy mesh.2d"), std::string::npos);
    EXPECT_TRUE(e.alive);
    EXPECT_EQ(e.graph.vertnb, 10);

    // an empty outline plays on without drawing or crashing
    create_genemy_game("big", 100, 1, 3);
    e.life = -1;
    manage_GNMEs(BACKBUFFER);
    for (int f = 0; f < 3; f++)
        manage_GNMEs(BACKBUFFER);
}

TEST(GnmeTable, KillAllFreeSlotClearAndCopy)
{
    reset_world();
    for (int i = 0; i < 3; i++)
    {
        GROUND_NMES[i].alive = true;
        GROUND_NMES[i].dead = false;
        GROUND_NMES[i].istarget = true;
    }
    EXPECT_EQ(free_gnme(), 3);
    GROUND_NMES[3].alive = true;
    EXPECT_EQ(free_gnme(), 4);

    kill_all_GNMEs();
    for (int i = 0; i < MAX_GNMES; i++)
    {
        EXPECT_FALSE(GROUND_NMES[i].alive);
        EXPECT_TRUE(GROUND_NMES[i].dead);
        EXPECT_FALSE(GROUND_NMES[i].istarget);
    }
    EXPECT_EQ(free_gnme(), 0);

    ground_nme a{};
    a.waypoints[10].px = 0;
    for (int i = 0; i < 10; i++)
        a.waypoints[i] = {100.0 + i, i};
    clear_waypoints(a.waypoints);
    for (int i = 0; i < 10; i++)
    {
        EXPECT_EQ(a.waypoints[i].px, -1.0);
        EXPECT_EQ(a.waypoints[i].wait, 0);
    }
    EXPECT_EQ(a.waypoints[10].px, 0);

    copy_text(a.name, sizeof a.name, "depot");
    a.life = 77;
    a.turret.turret_angle = -0.5;
    a.graph.vertnb = 3;
    a.graph.X[2] = 12;
    a.waypoints[4] = {640, 9};
    a.istarget = true;
    ground_nme b{};
    copy_ground_nme(a, b);
    EXPECT_EQ(std::string(b.name), "depot");
    EXPECT_EQ(b.life, 77);
    EXPECT_EQ(b.turret.turret_angle, -0.5);
    EXPECT_EQ(b.graph.vertnb, 3);
    EXPECT_EQ(b.graph.X[2], 12);
    EXPECT_EQ(b.waypoints[4].px, 640);
    EXPECT_EQ(b.waypoints[4].wait, 9);
    EXPECT_TRUE(b.istarget);
    copy_text(a.name, sizeof a.name, "other");
    EXPECT_EQ(std::string(b.name), "depot"); // a copy of the text, not a share
}

/*
==============================================================================

TURRETS

==============================================================================
*/

TURRET arc_turret(double angle)
{
    TURRET t{};
    t.turret_angle = angle;
    t.turret_speed = 0.1;
    t.turret_middle_angle = -PI / 2;
    t.turret_freedom = PI / 3;
    return t;
}

TEST(GnmeTurret, SnapsWhenCloseStepsOtherwise)
{
    TURRET t = arc_turret(-1.0);
    EXPECT_EQ(rotate_turret2(t, -1.05), 1);
    EXPECT_DOUBLE_EQ(t.turret_angle, -1.05);

    t = arc_turret(-1.0);
    EXPECT_EQ(rotate_turret2(t, -1.5), 0);
    EXPECT_DOUBLE_EQ(t.turret_angle, -1.1);

    t = arc_turret(-1.0);
    EXPECT_EQ(rotate_turret2(t, -0.5), 0);
    EXPECT_DOUBLE_EQ(t.turret_angle, -0.9);

    t = arc_turret(-1.0);
    EXPECT_EQ(rotate_turret(t, 0.5), 0);
    EXPECT_DOUBLE_EQ(t.turret_angle, -0.95);
}

TEST(GnmeTurret, ArcLimitsWithTheSnapOvershoot)
{
    // clockwise on screen (growing angle) it stops at -pi/6
    TURRET t = arc_turret(-1.0);
    for (int i = 0; i < 30; i++)
        rotate_turret2(t, 0.5);
    EXPECT_DOUBLE_EQ(t.turret_angle, -PI / 6);
    EXPECT_EQ(rotate_turret(t, 1.0), 1);
    EXPECT_DOUBLE_EQ(t.turret_angle, -PI / 6);
    // a destination just beyond the arc is snapped onto
    EXPECT_EQ(rotate_turret2(t, -PI / 6 + 0.05), 1);
    EXPECT_DOUBLE_EQ(t.turret_angle, -PI / 6 + 0.05);

    // the other way it stops at -5pi/6
    t = arc_turret(-2.0);
    for (int i = 0; i < 30; i++)
        rotate_turret2(t, -3.0);
    EXPECT_DOUBLE_EQ(t.turret_angle, -5 * PI / 6);
    EXPECT_EQ(rotate_turret(t, -1.0), -1);
    EXPECT_EQ(rotate_turret2(t, -5 * PI / 6 - 0.08), 1);
    EXPECT_DOUBLE_EQ(t.turret_angle, -5 * PI / 6 - 0.08);
    // a step from beyond the arc is pulled back onto its edge
    EXPECT_EQ(rotate_turret2(t, -1.0), 0);
    EXPECT_DOUBLE_EQ(t.turret_angle, -5 * PI / 6 + 0.02);
}

// the snap takes only a destination strictly nearer than one step: one a
// whole step away is stepped toward, and the arc holds the barrel
TEST(GnmeTurret, ADestinationAWholeStepAwayIsSteppedTowardWithinTheArc)
{
    TURRET t{};
    t.turret_middle_angle = 0;
    t.turret_freedom = 1.0;
    t.turret_speed = 0.25;
    t.turret_angle = 1.0; // on the arc's upper edge
    EXPECT_EQ(rotate_turret2(t, 1.25), 0);
    EXPECT_EQ(t.turret_angle, 1.0);
    t.turret_angle = 0.5;
    EXPECT_EQ(rotate_turret2(t, 0.25), 0);
    EXPECT_EQ(t.turret_angle, 0.25);
    EXPECT_EQ(rotate_turret2(t, 0.125), 1); // nearer than a step: snapped
    EXPECT_EQ(t.turret_angle, 0.125);
}

TURRET gun(double angle, double bspeed, double se, double ae, double he)
{
    TURRET t{};
    t.turret_position_x = 4;
    t.turret_position_y = 16;
    t.turret_angle = angle;
    t.bspeed = bspeed;
    t.speed_error = se;
    t.angle_error = ae;
    t.height_error = he;
    t.bdamtype = 0;
    t.blife = 120;
    t.bdamage = 15;
    t.bmax_height = 350;
    t.bblast_radius = 8;
    t.bex_speed = 3;
    t.firing_rate = 0;
    return t;
}

// fires one shell and returns a copy of it, freeing its slot
Bullet fire_once(TURRET &t, double x, double y, double target_y)
{
    int before = live_shells();
    turret_shoot(t, x, y, target_y);
    EXPECT_EQ(live_shells(), before + 1);
    for (int i = 0; i < MAX_BULLETS; i++)
        if (ENMBULLETS[i].alive)
        {
            Bullet b = ENMBULLETS[i];
            ENMBULLETS[i].alive = false;
            return b;
        }
    return Bullet{};
}

// The errors come in the order speed, angle, fuse height, each the
// difference of two draws modulo its spread x 100, over 100 and truncated:
// a whole number.  Seeds picked so that each error is seen at work; the
// expected shells were worked out from glibc's rand() by hand, apart from
// the code.
TEST(GnmeTurret, ErrorDrawsComeSpeedAngleHeightInOrder)
{
    reset_world();
    struct Case
    {
        double se, ae, he;
        unsigned seed;
        double vx, vy, target_height;
        int draws;
    } cases[] = {
        {3.0, 2.0, 50, 3, 1.8724918003721114, 6.744907297920351, 265, 6},      // se 1, ae 1, he -35
        {3.0, 2.0, 50, 5, 6.6873554238792421, 2.068641446629377, 336, 6},      // se 1, ae 0, he 36
        {2.5, 1.5, 25, 2, 4.7766824456280297, 1.4776010333066978, 291, 6},     // se -1, ae 0, he -9
        {0, 1.5, 0, 14, 1.604992971747524, 5.7813491125031575, 300, 2},        // se 0, ae 1, he 0
        {0.005, 3.0, 0.009, 12, -3.9976561276789448, 4.4742312730603215, 300, 2}, // se 0, ae 2, he 0
        {-1.0, 0, 40, 4, 5.7320189347536363, 1.7731212399680372, 322, 2},      // se 0, ae 0, he 22
        {0.01, 0.01, 0.01, 1, 5.7320189347536363, 1.7731212399680372, 300, 6}, // se 0, ae 0, he 0
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.se << " " << c.ae << " " << c.he << " seed " << c.seed);
        srand(c.seed);
        for (int k = 0; k < c.draws; k++)
            rand();
        int next = rand();

        srand(c.seed);
        TURRET t = gun(0.3, 6, c.se, c.ae, c.he);
        Bullet b = fire_once(t, 1000, 500, 300); // muzzle at y 484, aim 184 above
        EXPECT_DOUBLE_EQ(b.vx, c.vx);
        EXPECT_DOUBLE_EQ(b.vy, c.vy);
        EXPECT_DOUBLE_EQ(b.target_height, c.target_height);
        EXPECT_EQ(rand(), next); // no draw more, none less
    }

    TURRET t = gun(0.3, 6, 0.5, 0.5, 0.5);
    t.bdamtype = 3;
    t.turret_position_x = -7;
    Bullet b = fire_once(t, 1000, 500, 300);
    EXPECT_TRUE(b.alive);
    EXPECT_EQ(b.px, 993);
    EXPECT_EQ(b.py, 484);
    EXPECT_FALSE(b.gravity);
    EXPECT_FALSE(b.wind);
    EXPECT_EQ(b.damtype, 3);
    EXPECT_EQ(b.damage, 15);
    EXPECT_EQ(b.life, 120);
    EXPECT_EQ(b.blast_radius, 8);
    EXPECT_EQ(b.ex_speed, 3);
    EXPECT_EQ(b.gtype, 0);
    EXPECT_EQ(b.owner, nullptr);
    reset_world();
}

TEST(GnmeTurret, ErrorsAreWholeNumbers)
{
    reset_world();
    srand(3);
    // a spread below 1 radian never deflects
    TURRET t = gun(0, 5, 0.01, 0.5, 0.01);
    for (int i = 0; i < 500; i++)
    {
        Bullet b = fire_once(t, 1000, 500, 300);
        ASSERT_EQ(b.vy, 0);
        ASSERT_EQ(b.vx, 5);
    }

    // 1.5 deflects by -1, 0 or +1 radian
    std::set<int> turns;
    t = gun(0, 5, 0.01, 1.5, 0.01);
    for (int i = 0; i < 3000; i++)
    {
        Bullet b = fire_once(t, 1000, 500, 300);
        double a = std::atan2(b.vy, b.vx);
        ASSERT_NEAR(a, std::round(a), 1e-9);
        turns.insert((int)std::round(a));
    }
    EXPECT_EQ(turns, (std::set<int>{-1, 0, 1}));

    // speed spread 2.5: -2 .. +2
    std::set<int> speeds;
    t = gun(0, 5, 2.5, 0.01, 0.01);
    for (int i = 0; i < 3000; i++)
    {
        Bullet b = fire_once(t, 1000, 500, 300);
        ASSERT_EQ(b.vy, 0);
        speeds.insert((int)(b.vx - 5));
        ASSERT_EQ(b.vx, std::round(b.vx));
    }
    EXPECT_EQ(speeds, (std::set<int>{-2, -1, 0, 1, 2}));
    reset_world();
}

TEST(GnmeTurret, FlakFuseLimits)
{
    reset_world();
    struct Case
    {
        double aim_above; // aim height above the muzzle
        double he;        // fuse height spread
        double fuse_above;
    } cases[] = {
        {400, 0.01, 300}, {400, 50, 300}, {10, 0.01, 16}, {10, 50, 16}, {-50, 0.01, 16},
        {16, 0.01, 16},   {100, 0.01, 100}, {300, 0.01, 300},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.aim_above);
        TURRET t = gun(-1.0, 8, 0.01, 0.01, c.he);
        t.bdamtype = 3;
        t.bmax_height = 300;
        t.bblast_radius = 8;
        Bullet b = fire_once(t, 2000, 600, 584 - c.aim_above); // muzzle at 584
        EXPECT_DOUBLE_EQ(b.py - b.target_height, c.fuse_above);
    }
    reset_world();
}

TEST(GnmeTurret, FiringPaceAndFullTable)
{
    reset_world();
    TURRET t = gun(0, 5, 0.01, 0.01, 0.01);
    t.firing_rate = 6;
    std::vector<int> shots;
    for (int call = 1; call <= 30; call++)
    {
        turret_shoot(t, 1000, 600, 300);
        if (live_shells())
            shots.push_back(call);
        clear_shells();
    }
    EXPECT_EQ(shots, (std::vector<int>{6, 12, 18, 24, 30}));

    for (unsigned short rate : {0, 1})
    {
        t.firing_rate = rate;
        for (int call = 0; call < 5; call++)
        {
            turret_shoot(t, 1000, 600, 300);
            EXPECT_EQ(live_shells(), 1);
            clear_shells();
        }
    }

    // a full table loses the shot; the count has restarted all the same
    for (int i = 0; i < MAX_BULLETS; i++)
        ENMBULLETS[i].alive = true;
    ECBULLET = 17;
    t.firing_rate = 2;
    t.firing_counter = 1;
    turret_shoot(t, 1000, 600, 300);
    EXPECT_EQ(t.firing_counter, 0);
    EXPECT_GE(ECBULLET, 0);
    EXPECT_LT(ECBULLET, MAX_BULLETS);
    ENMBULLETS[30].alive = false;
    turret_shoot(t, 1000, 600, 300);
    turret_shoot(t, 1000, 600, 300);
    EXPECT_EQ(live_shells(), MAX_BULLETS);
    EXPECT_EQ(ECBULLET, 30);
    reset_world();
}

/*
==============================================================================

SIGHT

==============================================================================
*/

TEST(GnmeSight, SampledEveryFifthColumnUpToSixShort)
{
    reset_world();
    TURRET t{};
    t.turret_position_x = 0;
    t.turret_position_y = 10; // pivot (1000, 590)

    struct Case
    {
        int rock_from, rock_to; // columns raised to y 500
        double tx;              // target on the pivot's row
        int seen;
    } cases[] = {
        {0, -1, 1100, 1},       // open ground
        {1001, 1004, 1100, 1},  // narrower than the sampling step
        {1005, 1005, 1100, 0},  // on a sampled column
        {1000, 1000, 1100, 0},  // the pivot's own column is sampled
        {1091, 1099, 1100, 1},  // within 6 of the target after the last sample
        {1090, 1090, 1100, 0},  // the last sample
        {1000, 1006, 1006, 1},  // target within 6 columns: always seen
        {1000, 1000, 1007, 0},  // 7 columns: the pivot column is looked at
        {995, 995, 900, 0},     // to the left, every fifth column downwards
        {996, 999, 900, 1},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rock_from << ".." << c.rock_to << " -> " << c.tx);
        Set_Ground_Level(600);
        for (int x = c.rock_from; x <= c.rock_to; x++)
            GROUND[x] = 500;
        EXPECT_EQ(check_turret_los(t, 1000, 600, c.tx, 590), c.seen);
    }

    // the ceiling hides as well
    Set_Ground_Level(600);
    CEIL[1050] = 595;
    EXPECT_EQ(check_turret_los(t, 1000, 600, 1100, 590), 0);
    CEIL[1050] = 585;
    EXPECT_EQ(check_turret_los(t, 1000, 600, 1100, 590), 1);

    // a sloped line passes above a rock that a level one would hit
    Set_Ground_Level(600);
    GROUND[1050] = 560;
    EXPECT_EQ(check_turret_los(t, 1000, 600, 1100, 490), 1); // y 540 at column 1050
    EXPECT_EQ(check_turret_los(t, 1000, 600, 1100, 570), 0); // y 580 at column 1050

    // straight above the pivot, whatever lies around
    for (int x = 990; x <= 1010; x++)
        GROUND[x] = 100;
    EXPECT_EQ(check_turret_los(t, 1000, 600, 1000, -5000), 1);
    reset_world();
}

TEST(GnmeSight, LinesPastTheMapEndsStayInTheTables)
{
    reset_world();
    TURRET t{};
    t.turret_position_y = 10;
    // samples left of column 0 and right of the last column read the edge
    EXPECT_EQ(check_turret_los(t, 20, 600, -3000, 590), 1);
    EXPECT_EQ(check_turret_los(t, TERRAIN_COLUMNS - 20, 600, TERRAIN_COLUMNS + 3000, 590), 1);
    GROUND[0] = 100;
    EXPECT_EQ(check_turret_los(t, 20, 600, -3000, 590), 0);
    // a broken position still ends its walk
    EXPECT_EQ(check_turret_los(t, std::nan(""), 600, 5000, 300), 1);
    EXPECT_EQ(check_turret_los(t, 5000, 600, std::nan(""), 300), 1);
    reset_world();
}

/*
==============================================================================

ROUTES

==============================================================================
*/

ground_nme &place(int slot, double position)
{
    ground_nme &e = GROUND_NMES[slot];
    e = ground_nme{};
    e.alive = true;
    e.dead = false;
    e.life = 100;
    e.position = position;
    e.graph.vertnb = 4;
    double xs[] = {-10, 10, 10, -10, -10}, ys[] = {0, 0, 20, 20, 0};
    for (int v = 0; v < 5; v++)
    {
        e.graph.X[v] = xs[v];
        e.graph.Y[v] = ys[v];
        e.graph.CY[v] = 3.0;
    }
    calculate_shape_collision_data(e.graph);
    clear_waypoints(e.waypoints);
    return e;
}

TEST(GnmeRoute, ArrivesWithinAStepAndStandsWaitPlusTwoFrames)
{
    reset_world();
    ground_nme &e = place(0, 100);
    e.mobile = true;
    e.speed = 2;
    e.waypoints[0] = {110, 3};
    e.waypoints[1] = {50, 0};

    std::vector<double> pos;
    for (int f = 0; f < 10; f++)
    {
        manage_GNMEs(BACKBUFFER);
        pos.push_back(e.position);
    }
    EXPECT_EQ(pos, (std::vector<double>{102, 104, 106, 108, 108, 108, 108, 108, 108, 106}));
    EXPECT_EQ(e.current_waypoint, 1);
    EXPECT_TRUE(e.graph.mirror);
    reset_world();
}

TEST(GnmeRoute, BackAndForthWithoutEnd)
{
    reset_world();
    ground_nme &e = place(0, 100);
    e.mobile = true;
    e.speed = 10;
    e.waypoints[0] = {100, 0};
    e.waypoints[1] = {300, 0};

    int turns_at_300 = 0, turns_at_100 = 0;
    double last = e.position;
    bool facing_left = false;
    for (int f = 0; f < 500; f++)
    {
        manage_GNMEs(BACKBUFFER);
        ASSERT_GE(e.position, 100);
        ASSERT_LE(e.position, 300);
        if (e.position > last)
        {
            ASSERT_FALSE(e.graph.mirror);
            if (facing_left)
                turns_at_100++;
            facing_left = false;
        }
        else if (e.position < last)
        {
            ASSERT_TRUE(e.graph.mirror);
            if (!facing_left)
                turns_at_300++;
            facing_left = true;
        }
        else
            ASSERT_EQ(e.graph.mirror, facing_left); // keeps its facing while it stands
        last = e.position;
    }
    EXPECT_GE(turns_at_300, 10);
    EXPECT_GE(turns_at_100, 10);
    reset_world();
}

TEST(GnmeRoute, RoutesPastTheMapEndsStayInTheTables)
{
    reset_world();
    // a first stop at 0 or less is driven toward, and the edge holds it
    ground_nme &a = place(0, 7);
    a.mobile = true;
    a.speed = 3;
    a.armed = true;
    a.range = 1e9;
    a.turret.turret_speed = 0.1;
    a.waypoints[0] = {-50, 0};
    std::vector<double> pos;
    for (int f = 0; f < 6; f++)
    {
        manage_GNMEs(BACKBUFFER);
        pos.push_back(a.position);
    }
    EXPECT_EQ(pos, (std::vector<double>{4, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(a.graph.mirror);

    // beyond the last column, with the aircraft farther still
    ground_nme &b = place(1, TERRAIN_COLUMNS - 5);
    b.mobile = true;
    b.speed = 3;
    b.armed = true;
    b.range = 1e9;
    b.turret.turret_position_x = 40;
    b.waypoints[0] = {TERRAIN_COLUMNS + 500.0, 0};
    player.px = TERRAIN_COLUMNS + 400.0;
    player.py = 300;
    for (int f = 0; f < 6; f++)
    {
        manage_GNMEs(BACKBUFFER);
        ASSERT_GE(b.position, 0);
        ASSERT_LE(b.position, TERRAIN_COLUMNS - 1);
        ASSERT_GE(a.position, 0);
    }
    EXPECT_EQ(b.position, TERRAIN_COLUMNS - 1);
    reset_world();
}

/*
==============================================================================

DESTRUCTION, WRECKS, DRAWING

==============================================================================
*/

TEST(GnmeUpdate, DestroyedBelowZeroStillCountedAimedAndDrawnThatFrame)
{
    reset_world();
    ground_nme &e = place(0, 500);
    e.istarget = true;
    e.armed = true;
    e.range = 800;
    e.blowupradius = 30;
    e.blowupspeed = 2;
    e.turret.bdamage = 12;
    e.turret.turret_speed = 0.05;
    e.turret.bspeed = 5;
    e.turret.firing_rate = 0;
    player.px = 700;
    player.py = 300;

    e.life = 0;
    manage_GNMEs(BACKBUFFER);
    EXPECT_TRUE(e.alive);
    EXPECT_EQ(MISSION_COMPLETE, 1);
    clear_shells();

    e.life = -1;
    clear_to_color(BACKBUFFER, dk_white());
    manage_GNMEs(BACKBUFFER);
    EXPECT_FALSE(e.alive);
    EXPECT_FALSE(e.dead); // a wreck from the next frame on
    EXPECT_EQ(MISSION_COMPLETE, 1);
    EXPECT_EQ(live_shells(), 1);                                       // still fired
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 488, 578, 512, 602), 20); // drawn whole

    // the blow-up: a blast at the foot with the turret's damage
    int blasts = 0;
    for (int i = 0; i < MAX_EXPLOSIONS; i++)
        if (EXPLOSIONS[i].alive)
        {
            blasts++;
            EXPECT_EQ(EXPLOSIONS[i].px, 500);
            EXPECT_EQ(EXPLOSIONS[i].py, 600);
            EXPECT_EQ(EXPLOSIONS[i].radius, 30);
            EXPECT_EQ(EXPLOSIONS[i].speed, 2);
            EXPECT_EQ(EXPLOSIONS[i].damage, 12);
            EXPECT_EQ(EXPLOSIONS[i].damtype, 1);
        }
    EXPECT_EQ(blasts, 1);

    manage_GNMEs(BACKBUFFER);
    EXPECT_EQ(MISSION_COMPLETE, 0);
    reset_world();
}

TEST(GnmeUpdate, ChainReactionOneFramePerLink)
{
    reset_world();
    // 8 apart: each blast's first circle (radius 1 + half-width 10) reaches
    // the next enemy only
    for (int i = 0; i < 4; i++)
    {
        ground_nme &e = place(i, 2000 + 8 * i);
        e.life = 10;
        e.blowupradius = 6;
        e.blowupspeed = 1;
        e.turret.bdamage = 50;
    }
    GROUND_NMES[0].life = -1;

    int destroyed_in[4] = {0, 0, 0, 0};
    for (int frame = 1; frame <= 8; frame++)
    {
        manage_explosions();
        manage_GNMEs(BACKBUFFER);
        for (int i = 0; i < 4; i++)
            if (!GROUND_NMES[i].alive && !destroyed_in[i])
                destroyed_in[i] = frame;
    }
    EXPECT_EQ(destroyed_in[0], 1);
    EXPECT_EQ(destroyed_in[1], 2);
    EXPECT_EQ(destroyed_in[2], 3);
    EXPECT_EQ(destroyed_in[3], 4);
    reset_world();
}

// highest point of a wreck as its frame sees it: the first point before the
// move, then every point after it
double wreck_top(const Shape &s, double y0_before)
{
    double top = y0_before;
    for (int v = 0; v <= s.vertnb; v++)
        top = std::max(top, s.Y[v]);
    return top;
}

TEST(GnmeUpdate, WreckFallsApartAndRetiresBelowTheScreen)
{
    reset_world();
    ground_nme &e = place(0, 500);
    e.alive = false; // a wreck of a 20 high outline on ground at y 600
    e.graph.CX[1] = 2;
    e.graph.CY[2] = 3.1;

    // the screen is 768 high whether or not a graphics mode is set (the
    // test has none)
    manage_GNMEs(BACKBUFFER);
    EXPECT_DOUBLE_EQ(e.graph.Y[0], 2.94);
    EXPECT_DOUBLE_EQ(e.graph.Y[2], 20 + 3.04);
    EXPECT_DOUBLE_EQ(e.graph.CX[1], 1.9);
    EXPECT_DOUBLE_EQ(e.graph.X[1], 11.9);
    EXPECT_DOUBLE_EQ(e.graph.Y[4], e.graph.Y[0]); // the closing copy moves too

    int frame = 1;
    double top = 0;
    while (!e.dead && frame < 1000)
    {
        double y0 = e.graph.Y[0];
        manage_GNMEs(BACKBUFFER);
        frame++;
        double t = wreck_top(e.graph, y0);
        if (!e.dead)
        {
            ASSERT_GT(t, -168.0) << frame;
        }
        top = t;
    }
    EXPECT_TRUE(e.dead);
    EXPECT_LE(top, -168.0);
    EXPECT_GE(frame, 140);
    EXPECT_LE(frame, 150);

    // retired slots are left alone
    double x = e.graph.X[1];
    manage_GNMEs(BACKBUFFER);
    EXPECT_EQ(e.graph.X[1], x);
    reset_world();
}

TEST(GnmeUpdate, EndKeyOpensTheBoxOnlyWhenAskedFor)
{
    reset_world();
    key[KEY_END] = 1;

    place(0, 500).alive = false;
    testing::internal::CaptureStdout();
    manage_GNMEs(BACKBUFFER);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    GNME_DEBUG_BOX = true;
    place(0, 500).alive = false;
    testing::internal::CaptureStdout();
    manage_GNMEs(BACKBUFFER);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "22.940000"); // the top as "%f"

    key[KEY_END] = 0;
    place(0, 500).alive = false;
    testing::internal::CaptureStdout();
    manage_GNMEs(BACKBUFFER);
    std::fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    reset_world();
}

// an outline reaching 70 pixels right of its foot
ground_nme &place_wide(int slot, double position)
{
    ground_nme &e = place(slot, position);
    double xs[] = {-10, 70, 70, -10, -10};
    for (int v = 0; v < 5; v++)
        e.graph.X[v] = xs[v];
    calculate_shape_collision_data(e.graph);
    return e;
}

TEST(GnmeUpdate, DrawnWithinFiftyPixelsOfTheScreen)
{
    reset_world();
    CAMERA_POSITION = 1000;

    place_wide(0, 960); // 40 left of the screen: its right part shows
    manage_GNMEs(BACKBUFFER);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white()), 0);

    clear_to_color(BACKBUFFER, dk_white());
    ground_nme &e = place_wide(0, 940); // 60 left: not drawn, still fires
    e.armed = true;
    e.range = 800;
    e.turret.bspeed = 5;
    e.turret.turret_speed = 0.1;
    player.px = 1200;
    player.py = 300;
    manage_GNMEs(BACKBUFFER);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white()), 0);
    EXPECT_EQ(live_shells(), 1);

    // the same window, 50 pixels either side of the 1024-wide screen,
    // with no graphics mode set
    ground_nme probe{};
    probe.position = 951;
    EXPECT_EQ(gnme_on_screen(probe), 1);
    probe.position = 950;
    EXPECT_EQ(gnme_on_screen(probe), 0);
    probe.position = 2073;
    EXPECT_EQ(gnme_on_screen(probe), 1);
    probe.position = 2074;
    EXPECT_EQ(gnme_on_screen(probe), 0);
    reset_world();
}

TEST(GnmeUpdate, BarrelOfALeftFacingEnemyOnTheMirroredPivot)
{
    reset_world();
    drelk_error = 1; // no jitter
    ground_nme &e = place(0, 500);
    e.graph.vertnb = 0; // barrel only
    e.armed = true;
    e.turret.turret_position_x = 30;
    e.turret.turret_position_y = 40;
    e.turret.turret_size = 20;
    e.turret.turret_angle = -PI / 2;

    manage_GNMEs(BACKBUFFER);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 530, 540, 530, 560), 15);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 460, 530, 480, 570), 0);

    clear_to_color(BACKBUFFER, dk_white());
    e.graph.mirror = true;
    manage_GNMEs(BACKBUFFER);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 470, 540, 470, 560), 15);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 520, 530, 540, 570), 0);
    reset_world();
}

TEST(GnmeUpdate, EngagementLeadsTheAircraftAndPausesOutOfSight)
{
    reset_world();
    ground_nme &e = place(0, 1000);
    e.armed = true;
    e.range = 500;
    TURRET &t = e.turret;
    t.turret_position_x = 4;
    t.turret_position_y = 10;
    t.turret_speed = 10; // snaps onto its aim at once
    t.turret_middle_angle = -PI / 2;
    t.turret_freedom = PI;
    t.bspeed = 6;
    t.bblast_radius = 8;
    t.bmax_height = 1000;
    t.bdamtype = 3;
    t.firing_rate = 6;

    // aims 30 frames ahead, fuses at the height the aircraft will have
    player.px = 1300;
    player.py = 300;
    player.vx = 2;
    player.vy = -1;
    manage_GNMEs(BACKBUFFER);
    EXPECT_DOUBLE_EQ(t.turret_angle, std::atan2(270.0 - 590, 1360.0 - 1004));
    EXPECT_EQ(t.firing_counter, 1);

    // out of range: no turn, no count
    player.px = 1501;
    t.turret_angle = 0.25;
    manage_GNMEs(BACKBUFFER);
    EXPECT_EQ(t.turret_angle, 0.25);
    EXPECT_EQ(t.firing_counter, 1);

    // the height does not count, only the horizontal distance
    player.px = 1001;
    player.py = -20000;
    player.vx = player.vy = 0;
    t.firing_counter = 5;
    manage_GNMEs(BACKBUFFER);
    ASSERT_EQ(live_shells(), 1);
    clear_shells();

    // one shell every 6 frames; behind rock the count stands still
    player.px = 1300;
    player.py = 300;
    t.firing_counter = 0;
    std::vector<int> shots;
    for (int frame = 1; frame <= 30; frame++)
    {
        bool hidden = frame >= 9 && frame <= 20;
        for (int x = 1100; x <= 1110; x++)
            GROUND[x] = hidden ? 100 : 600;
        manage_GNMEs(BACKBUFFER);
        if (live_shells())
        {
            shots.push_back(frame);
            for (int i = 0; i < MAX_BULLETS; i++)
                if (ENMBULLETS[i].alive)
                {
                    EXPECT_DOUBLE_EQ(ENMBULLETS[i].target_height, 300);
                }
        }
        clear_shells();
    }
    EXPECT_EQ(shots, (std::vector<int>{6, 24, 30}));
    reset_world();
}

} // namespace
