// Explosions: slots, growth, the left edge, sounds, damage and craters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "combatutil.h"
#include "drawing/camera.h"

namespace {

// the explosion in slot 0, raised and then set to a given radius
Explosion &blast_at(double x, double y, double cradius, double radius, int damtype, int damage = 50)
{
    explode(x, y, radius, 2.0, damage, damtype);
    Explosion &e = EXPLOSIONS[0];
    e.cradius = cradius;
    return e;
}

/*
==============================================================================
Slots
==============================================================================
*/

TEST(ExplosionSlots, RaiseFillsTheSlotAndAFullTableDropsTheNext)
{
    dk_combat_world();
    explode(4000.5, 300.25, 18, 2.5, 70000, 3);
    const Explosion &e = EXPLOSIONS[0];
    EXPECT_TRUE(e.alive);
    EXPECT_EQ(e.px, 4000.5);
    EXPECT_EQ(e.py, 300.25);
    EXPECT_EQ(e.radius, 18.0);
    EXPECT_EQ(e.cradius, 1.0);
    EXPECT_EQ(e.speed, 2.5);
    EXPECT_EQ(e.damage, (short)70000); // stored as a short
    EXPECT_EQ(e.damtype, 3);
    EXPECT_EQ(CEXPLOSION, 0);

    for (int i = 1; i < MAX_EXPLOSIONS; i++)
        explode(1000 + i, 300, 10, 1, 5, 0);
    EXPECT_EQ(CEXPLOSION, 999);
    EXPECT_EQ(dk_live_explosions(), 1000);

    explode(7, 7, 7, 7, 7, 7); // dropped
    EXPECT_EQ(CEXPLOSION, 0);
    EXPECT_EQ(EXPLOSIONS[0].px, 4000.5);
    for (int i = 1; i < MAX_EXPLOSIONS; i++)
        ASSERT_EQ(EXPLOSIONS[i].px, 1000 + i);

    EXPLOSIONS[500].alive = false;
    explode(7, 7, 7, 7, 7, 7);
    EXPECT_EQ(CEXPLOSION, 500);
    EXPECT_EQ(EXPLOSIONS[500].px, 7.0);
}

/*
==============================================================================
Growth, drawing and sound
==============================================================================
*/

// radius 18, speed 2: ten frames with cradius 1, 3, ..., 19; the first frame
// draws the sound's random numbers on top of the circles'
TEST(ExplosionLife, GrowsUntilItsRadiusAndSoundsInTheFirstFrameOnly)
{
    struct Case { int damtype; int sound_draws; };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 0}, {3, 2}, {7, 0}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.damtype);
        dk_combat_world();
        explode(5000, 300, 18, 2, 10, c.damtype);
        const Explosion &e = EXPLOSIONS[0];
        std::vector<double> radii;
        std::vector<int> draws;
        for (int f = 0; f < 20 && e.alive; f++)
        {
            radii.push_back(e.cradius);
            draws.push_back(dk_rand_used(100 + f, [] { manage_explosions(); }));
        }
        ASSERT_EQ(radii.size(), 10u);
        for (int f = 0; f < 10; f++)
            EXPECT_EQ(radii[f], 1.0 + 2 * f);
        EXPECT_FALSE(e.alive);
        for (int f = 2; f < 10; f++)
            EXPECT_EQ(draws[f], draws[1]);
        EXPECT_EQ(draws[0] - draws[1], c.sound_draws);
    }
}

TEST(ExplosionLife, RadiusOfOneOrLessLivesOneFrame)
{
    for (double radius : {1.0, 0.5, 0.0, -3.0})
    {
        dk_combat_world();
        CAMERA_POSITION = 4500;
        explode(5000, 300, radius, 2, 10, 0);
        manage_explosions();
        EXPECT_FALSE(EXPLOSIONS[0].alive) << radius;
        EXPECT_GT(dk_count_not(BACKBUFFER, dk_white()), 0) << radius; // drawn once
    }
}

// camera at 4900: a circle of radius 5 around screen (100, 300); with no
// jitter both strokes coincide
TEST(ExplosionLife, DrawnAsACircleOnThePage)
{
    dk_combat_world();
    CAMERA_POSITION = 4900;
    explode(5000.9, 300.9, 10, 2, 10, 0);
    EXPLOSIONS[0].cradius = 5;
    manage_explosions();
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 95, 295, 105, 305), 0);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 98, 298, 102, 302), 0); // hollow
    ASSERT_NE(drelk_grey(0), drelk_grey(64));
    EXPECT_EQ(getpixel(BACKBUFFER, 105, 300), drelk_grey(64)); // the second stroke on top
    EXPECT_NE(getpixel(BACKBUFFER, 100, 295), dk_white());
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 0, 0, 1023, 290), 0);
}

TEST(ExplosionLife, CircleReachingTheLeftEdgeEndsBeforeAnything)
{
    // at x 0.5 the very first circle reaches the edge
    dk_combat_world(305, 295, 0.5, 300);
    explode(0.5, 300, 10, 2, 50, 1);
    EXPECT_EQ(dk_rand_used(3, [] { manage_explosions(); }), 0); // no circle, no sound
    EXPECT_FALSE(EXPLOSIONS[0].alive);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white()), 0);
    EXPECT_EQ(player.life, 1000.0);
    EXPECT_EQ(GROUND[0], 305);
    EXPECT_EQ(CEIL[0], 295);

    // at x 11 it lives with cradius 1 .. 9 and ends when cradius is 11
    dk_combat_world(305, 295);
    explode(11, 300, 30, 2, 50, 1);
    for (int f = 0; f < 5; f++)
    {
        manage_explosions();
        ASSERT_TRUE(EXPLOSIONS[0].alive);
    }
    EXPECT_EQ(EXPLOSIONS[0].cradius, 11.0);
    clear_to_color(BACKBUFFER, dk_white());
    EXPECT_EQ(dk_rand_used(4, [] { manage_explosions(); }), 0);
    EXPECT_FALSE(EXPLOSIONS[0].alive);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white()), 0);

    // negative x never lives
    dk_combat_world();
    explode(-20, 300, 30, 2, 50, 1);
    manage_explosions();
    EXPECT_FALSE(EXPLOSIONS[0].alive);
}

/*
==============================================================================
Damage
==============================================================================
*/

// enemy at 5000 on a floor at 600, box half-width 10 and height 20
TEST(ExplosionDamage, EnemyInsideForEightFramesLoses1040)
{
    dk_combat_world();
    ground_nme &n = dk_place_enemy(3, 5000, 1000, -10, 10, 0, 20);
    explode(5000, 590, 15, 2, 130, 2); // cradius 1, 3, ..., 15: eight frames
    int frames = 0;
    while (EXPLOSIONS[0].alive)
    {
        manage_explosions();
        frames++;
    }
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(n.life, 1000 - 1040);
}

TEST(ExplosionDamage, EnemyBandTest)
{
    struct Case { double px, py; bool alive; bool hit; };
    const Case cases[] = {
        {5000, 590, true, true},   {5014.9, 590, true, true}, {5015, 590, true, false},
        {4985.1, 590, true, true}, {4985, 590, true, false},  // bbxmax both sides
        {5000, 575.5, true, true}, {5000, 575, true, false},  {5000, 900, true, true},
        {5000, 590, false, false}, // wreck
    };
    for (const Case &c : cases)
    {
        dk_combat_world();
        ground_nme &n = dk_place_enemy(9, 5000, 500, -3, 10, 0, 20);
        n.alive = c.alive;
        blast_at(c.px, c.py, 5, 100, 0, 7);
        manage_explosions();
        EXPECT_EQ(n.life, c.hit ? 493 : 500) << c.px << " " << c.py;
    }
}

// enemies beyond either end stand on the edge column's floor
TEST(ExplosionDamage, EnemyGroundLookupClampsItsColumn)
{
    struct Case { double position, bbxmax, px, py; bool hit; };
    const Case cases[] = {
        {-50, 100, 30, 290, true},        // floor 300 at column 0: 10 < 20 + 25
        {-50, 100, 30, 250, false},       // 50 is not below 45
        {300000, 10, 299990, 480, true},  // floor 500 at the last column
        {300000, 10, 299990, 470, false},
    };
    for (const Case &c : cases)
    {
        dk_combat_world();
        GROUND[0] = 300;
        GROUND[TERRAIN_COLUMNS - 1] = 500;
        ground_nme &n = dk_place_enemy(0, c.position, 500, -10, c.bbxmax, 0, 20);
        blast_at(c.px, c.py, c.px < 100 ? 25 : 5, 100, 0, 7);
        manage_explosions();
        EXPECT_EQ(n.life, c.hit ? 493 : 500) << c.position << " " << c.py;
    }
}

TEST(ExplosionDamage, AircraftLosesTheDamageEveryFrameDirectly)
{
    dk_combat_world(600, 0, 5000, 300);
    player.life = 100;
    explode(5000, 300, 5, 2, 60, 3); // cradius 1, 3, 5: three frames
    for (int f = 0; f < 3; f++)
        manage_explosions();
    EXPECT_EQ(player.life, 100 - 180.0); // no floor at 0

    // reach is cradius + minradius, strictly
    dk_combat_world(600, 0, 5000, 300);
    blast_at(5000, 289.01, 1, 100, 0, 9);
    manage_explosions();
    EXPECT_EQ(player.life, 991.0);
    dk_combat_world(600, 0, 5000, 300);
    blast_at(5000, 289, 1, 100, 0, 9);
    manage_explosions();
    EXPECT_EQ(player.life, 1000.0);
}

// the bomb leaves the aircraft with its velocity, lands next update
TEST(ExplosionDamage, PlayersOwnBombHurtsThePlayer)
{
    dk_combat_world(600, 0, 3000, 590);
    player.vy = 15;
    shoot_bullet_BOMB(player);
    manage_bullets(BULLETS, 0);
    ASSERT_EQ(dk_live_explosions(), 1);
    EXPECT_EQ(EXPLOSIONS[0].px, 3000.0);
    EXPECT_EQ(EXPLOSIONS[0].py, 590.0);
    manage_explosions();
    EXPECT_EQ(player.life, 850.0);
    manage_explosions();
    EXPECT_EQ(player.life, 700.0);
}

/*
==============================================================================
Craters
==============================================================================
*/

// blast at y 395 over a flat floor at 400, cradius 10
TEST(ExplosionCrater, FloorTakesTheCircleProfile)
{
    dk_combat_world(400, 0);
    const int col = 5000;
    blast_at(col + 0.75, 395, 10, 50, 1);
    manage_explosions();
    for (int x = col - 30; x <= col + 30; x++)
    {
        int j = x - col;
        int expect = (j >= -8 && j <= 8) ? (int)(395 + std::sqrt(100.0 - j * j)) : 400;
        EXPECT_EQ(GROUND[x], expect) << j;
        EXPECT_EQ(CEIL[x], 0);
    }
    EXPECT_EQ(GROUND[col], 405);
    EXPECT_EQ(GROUND[col - 8], 401);
    EXPECT_EQ(GROUND[col + 8], 401);

    std::vector<short> before(GROUND + col - 30, GROUND + col + 31);
    EXPLOSIONS[0].cradius = 10; // the same frame again
    manage_explosions();
    EXPECT_EQ(std::vector<short>(GROUND + col - 30, GROUND + col + 31), before);
}

TEST(ExplosionCrater, CeilingIsPushedUp)
{
    dk_combat_world(600, 100);
    const int col = 7000;
    blast_at(col, 105, 10, 50, 1);
    manage_explosions();
    for (int x = col - 20; x <= col + 20; x++)
    {
        int j = x - col;
        int expect = (j >= -8 && j <= 8) ? (int)(105 - std::sqrt(100.0 - j * j)) : 100;
        EXPECT_EQ(CEIL[x], expect) << j;
        EXPECT_EQ(GROUND[x], 600);
    }
    EXPECT_EQ(CEIL[col], 95);
}

TEST(ExplosionCrater, OnlyBlastsThatReachTheRockCarve)
{
    struct Case { double py; int damtype; };
    const Case cases[] = {{300, 1}, {395, 0}, {395, 2}, {395, 3}, {395, 7}};
    for (const Case &c : cases)
    {
        dk_combat_world(400, 0);
        explode(5000, c.py, 40, 3, 10, c.damtype);
        while (EXPLOSIONS[0].alive)
            manage_explosions();
        for (int x = 4900; x <= 5100; x++)
        {
            ASSERT_EQ(GROUND[x], 400) << c.damtype << " " << x;
            ASSERT_EQ(CEIL[x], 0);
        }
    }
}

/*
==============================================================================
Ends of the map
==============================================================================
*/

TEST(ExplosionMapEdge, CratersStopAtTheEndOfTheTables)
{
    const int last = TERRAIN_COLUMNS - 1; // 263167
    dk_combat_world(600, 0);
    GROUND[0] = 601;
    CEIL[0] = 1;
    std::vector<unsigned char> around = dk_world_bytes_except({"GROUND", "CEIL", "EXPLOSIONS"});
    blast_at(last + 0.5, 595, 30, 100, 1);
    manage_explosions();
    EXPECT_EQ(GROUND[last], 625);
    EXPECT_EQ(CEIL[last], 0);
    // nothing past either table's end was written: not the other table's
    // first column, nor any other global of the world
    EXPECT_EQ(GROUND[0], 601);
    EXPECT_EQ(CEIL[0], 1);
    EXPECT_TRUE(dk_world_bytes_except({"GROUND", "CEIL", "EXPLOSIONS"}) == around);
    EXPECT_EQ(GROUND[last - 29], (short)(595 + std::sqrt(900.0 - 29 * 29)));
    EXPECT_EQ(GROUND[last - 31], 600);

    // centre past the end: only the columns inside are carved
    dk_combat_world(600, 0);
    blast_at(last + 23, 595, 30, 100, 1);
    manage_explosions();
    EXPECT_EQ(GROUND[last], (short)(595 + std::sqrt(900.0 - 23 * 23)));
    EXPECT_EQ(GROUND[last - 6], (short)(595 + std::sqrt(900.0 - 29 * 29)));
    EXPECT_EQ(GROUND[last - 7], 600); // the circle's rim: h = 0
    EXPECT_EQ(GROUND[last - 8], 600);

    for (double x : {(double)last + 31, 400000.0, 1e12})
    {
        dk_combat_world(600, 0);
        blast_at(x, 595, 30, 100, 1);
        manage_explosions();
        EXPECT_EQ(GROUND[last], 600) << x;
        EXPECT_TRUE(EXPLOSIONS[0].alive) << x; // only the left edge ends it
        EXPECT_EQ(EXPLOSIONS[0].cradius, 32.0);
    }

    // a blast wider than the rest of the map
    dk_combat_world(600, 0);
    blast_at(200000, 595, 150000, 300000, 1);
    manage_explosions();
    EXPECT_EQ(GROUND[49999], 600);
    EXPECT_EQ(GROUND[50000], 600); // the rim
    EXPECT_EQ(GROUND[50001], 1142); // 595 + sqrt(150000^2 - 149999^2)
    EXPECT_EQ(GROUND[200000], 32767);
    EXPECT_EQ(GROUND[last], 32767);
}

TEST(ExplosionMapEdge, FarOffValuesStayInsideAShort)
{
    dk_combat_world(30000, -30000);
    blast_at(10000, 30000, 5000, 10000, 1);
    manage_explosions();
    EXPECT_EQ(GROUND[10000], 32767); // pushed down as far as a short goes
    EXPECT_EQ(CEIL[10000], -30000);
    dk_combat_world(30000, -30000);
    blast_at(10000, -30000, 5000, 10000, 1);
    manage_explosions();
    EXPECT_EQ(CEIL[10000], -32768);
    EXPECT_EQ(GROUND[10000], 30000);
}

} // namespace
