// The flight model: thrust, gravity, turning, terrain contact, damage and
// destruction of the player's aircraft.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/explosions.h"
#include "game/flight.h"
#include "game/gamemain.h"
#include "maps/cavedata.h"
#include "testutil.h"
#include "wiredata/wiredata.h"

namespace {

const double NOSE_UP = -1.5707963267946619;

// the vertical speed before a frame that makes it v after gravity, or the
// nearest value above v when v cannot be reached exactly (so that the
// truncated speed of a contact is that of v)
double vy_before(double v)
{
    // Floating addition rounds, so v - 0.06 plus 0.06 need not give v back; the two loops search
    // neighbouring doubles instead.
    double b = v - 0.06;
    // Steps up until adding gravity reaches at least v.
    while (b + 0.06 < v)
        b = std::nextafter(b, 1e9);
    // Then steps down while the next lower double still reaches v, leaving the smallest b with b +
    // 0.06 >= v.
    while (std::nextafter(b, -1e9) + 0.06 >= v)
        b = std::nextafter(b, -1e9);
    return b;
}

struct Flight : ::testing::Test
{
    // One record shared by every test; SetUp clears it with memset and rebuilds it, so a test may
    // call SetUp again between its own cases.
    static Ship ship;
    int white = 0;

    void SetUp() override
    {
        dk_test_allegro();
        white = dk_white();
        clear_to_color(BACKBUFFER, white);
        drelk_error = 1;
        drelk_grafitti = 0;
        // The loop below also covers the columns past MAX_LEVEL_ENDING, so every column of the
        // table reads floor 600 and ceiling 0; TerrainLookupsStayInsideTheTables relies on this.
        Set_Ground_Level(600);
        for (int x = MAX_LEVEL_ENDING; x < TERRAIN_COLUMNS; x++)
        {
            GROUND[x] = 600;
            CEIL[x] = 0;
        }
        CAMERA_POSITION = 0;
        // Cleared so that FiveHardContactsDestroyTheFrameAfter can count exactly the explosions
        // update_ship starts.
        std::memset(&EXPLOSIONS, 0, sizeof(EXPLOSIONS));
        CEXPLOSION = 0;

        std::memset(&ship, 0, sizeof(ship));
        ship.alive = true;
        ship.px = 100;
        ship.py = 200;
        ship.mass = 10;
        ship.life = 1000;
        ship.energy = 100;
        ship.menergy = 100;
        // Size of the trail ring: thrust_ship cycles cpnb through slots 0..49, and update_ship
        // leaves slots from 50 upward alone.
        ship.mpnb = 50;
        // A four-vertex outline with the nose at (10, 0); X[4] below repeats the first x, and
        // OutlineFollowsPositionAndHeading expects CX[4], CY[4] to match point 0.
        const double pts[4][2] = {{10, 0}, {-5, -5}, {-3, 0}, {-5, 5}};
        ship.graph.vertnb = 4;
        for (int i = 0; i < 4; i++)
        {
            ship.graph.X[i] = pts[i][0];
            ship.graph.Y[i] = pts[i][1];
        }
        ship.graph.X[4] = 10;
    }
    void TearDown() override { CAMERA_POSITION = 0; }

    // places the aircraft so that after one frame's motion it is at
    // (x, y) moving with (vx, vy)
    void arrive(double x, double y, double vx, double vy)
    {
        // vx is set as it is because, without thrust, only gravity changes speed during a frame.
        ship.vx = vx;
        ship.vy = vy_before(vy);
        double reached = ship.vy + 0.06;
        ASSERT_NEAR(reached, vy, 1e-15);
        ASSERT_GE(reached, vy);
        // Backs the position off by one frame's motion; the assertions check that rounding still
        // lands on (x, y).
        ship.px = x - vx;
        ship.py = y - reached;
        ASSERT_EQ(ship.px + vx, x);
        ASSERT_NEAR(ship.py + reached, y, 1e-12);
    }
};
Ship Flight::ship;

TEST_F(Flight, TerrainContacts)
{
    struct Case
    {
        const char *what;
        short ground, ceil;
        double py, vx, vy;
        // Expected vx, vy, py and life lost. The table shows 100 damage per whole unit of contact
        // speed (0.9 gives 0, 2.5 gives 200, 3 gives 300) and a vertical speed reversed to
        // slightly under half.
        double evx, evy, epy, damage;
    };
    // "floor first, then ceiling" has the ground above the ceiling. Its 400 damage, the ceiling
    // line as final height and a downward vy show both contacts applied in one frame. "on the
    // line" sits exactly at 600 and counts as no contact.
    const Case cases[] = {
        {"worked example", 600, 0, 602, 2, 3, 2.0149665, -1.4899501, 600, 300},
        {"soft touch", 600, 0, 601, 0, 0.9, 0.0044999, -0.4499850, 600, 0},
        {"one pixel per frame", 600, 0, 601, 0, 1.0, 0.0049999, -0.4999833, 600, 100},
        {"exactly 5 deep", 600, 0, 605, 0, 1.0, 0.0049999, -0.4999833, 600, 100},
        {"ceiling", 600, 100, 99, 0, -2.5, -0.0749700, 1.2485006, 100, 200},
        {"floor first, then ceiling", 300, 305, 303, 0, 3, 0.0152452, 0.7500983, 305, 400},
        {"in the air", 600, 0, 300, 1, 2, 1, 2, 300, 0},
        {"on the line", 600, 100, 600, 1, 2, 1, 2, 600, 0},
    };
    for (const Case &c : cases)
    {
        // Resets the ship and globals for each case, because the cases share the fixture's static
        // ship.
        SetUp();
        for (int x = 0; x < 400; x++)
        {
            GROUND[x] = c.ground;
            CEIL[x] = c.ceil;
        }
        arrive(200, c.py, c.vx, c.vy);
        update_ship(ship);
        EXPECT_NEAR(ship.vx, c.evx, 1e-6) << c.what;
        EXPECT_NEAR(ship.vy, c.evy, 1e-6) << c.what;
        EXPECT_NEAR(ship.py, c.epy, 1e-9) << c.what;
        EXPECT_TRUE(ship.alive) << c.what;
        EXPECT_EQ(ship.px, 200) << c.what;
        EXPECT_EQ(1000 - ship.life, c.damage) << c.what;
    }
}

// At 10 below the floor the contact differs from a touch: vx is reversed and halved, vy only gains
// gravity, py is not moved onto the line, and 100 life is lost every frame.
TEST_F(Flight, DeepInsideReversesAndHalvesEveryFrame)
{
    for (int x = 0; x < 400; x++)
        GROUND[x] = 500; // a wall the aircraft has flown into
    ship.px = 200;
    ship.py = 510;
    ship.vx = 4;
    ship.vy = 1.5;
    const double vx_after[] = {-2, 1, -0.5, 0.25};
    for (int f = 0; f < 4; f++)
    {
        double py = ship.py;
        double vy = ship.vy;
        update_ship(ship);
        EXPECT_EQ(ship.vx, vx_after[f]) << f;
        EXPECT_DOUBLE_EQ(ship.vy, vy + 0.06) << f; // not reflected
        EXPECT_DOUBLE_EQ(ship.py, py + vy + 0.06) << f; // not set onto the line
        EXPECT_EQ(ship.life, 1000 - 100 * (f + 1)) << f;
    }
}

TEST_F(Flight, FallsUnderGravity)
{
    for (int n = 1; n <= 20; n++)
    {
        update_ship(ship);
        EXPECT_NEAR(ship.vy, 0.06 * n, 1e-12) << n;
        EXPECT_EQ(ship.ay, 0.06);
    }
    // Speed is added before position moves, so after 20 frames py = 200 + 0.06 × (1 + … + 20) =
    // 212.6.
    EXPECT_NEAR(ship.py, 200 + 0.06 * 20 * 21 / 2, 1e-9);
    EXPECT_EQ(ship.px, 100);
}

TEST_F(Flight, ThrustAndTurn)
{
    ship.angle = NOSE_UP;
    thrust_ship(ship, 1);
    update_ship(ship);
    EXPECT_NEAR(ship.ay, -0.44, 1e-12);
    EXPECT_NEAR(ship.ax, 0, 1e-12);
    EXPECT_NEAR(ship.vy, -0.44, 1e-12);
    EXPECT_EQ(ship.tx, 0); // the thrust is spent by the frame
    EXPECT_EQ(ship.ty, 0);

    // the machine gun's recoil comes last and replaces the thrust
    SetUp();
    thrust_ship(ship, 1);
    // Heading 0: a power of -0.2 gives tx = -1, which replaces the earlier 5 instead of adding to
    // it; ax = -1 / mass 10 = -0.1. Each call also advances the trail ring, hence cpnb 2.
    thrust_ship(ship, -0.2);
    EXPECT_DOUBLE_EQ(ship.tx, -1);
    EXPECT_EQ(ship.cpnb, 2);
    update_ship(ship);
    EXPECT_DOUBLE_EQ(ship.ax, -0.1);
    EXPECT_DOUBLE_EQ(ship.vx, -0.1);

    SetUp();
    turn_ship(ship, 1);
    turn_ship(ship, 1);
    EXPECT_NEAR(ship.angle, 0.2, 1e-12);
    turn_ship(ship, -1);
    EXPECT_NEAR(ship.angle, 0.1, 1e-12);
    // 0.1 per call: 2 - 1 + 100 = 101 net steps give 10.1, with no reduction modulo a full turn.
    for (int i = 0; i < 100; i++)
        turn_ship(ship, 1);
    EXPECT_NEAR(ship.angle, 10.1, 1e-9); // never wrapped
}

TEST_F(Flight, ThrustLeavesATrailParticleOneFrameAhead)
{
    ship.vx = 3;
    ship.vy = -1;
    for (unsigned seed = 1; seed <= 6; seed++)
    {
        // Reseeding lets the test draw the same three rand values thrust_ship will draw: life
        // 10..14 and the two 0/1 choices for the speed offsets.
        srand(seed);
        int life = rand() % 5 + 10;
        int bx = rand() % 2;
        int by = rand() % 2;

        srand(seed);
        ship.cpnb = 7;
        ship.angle = 0;
        thrust_ship(ship, 1);
        ASSERT_EQ(ship.cpnb, 8);
        // cpnb advances from 7 to 8 before the slot is written. The particle sits at (100 + 3, 200
        // - 1), where the ship will be after one frame, and moves opposite the nose.
        const Particle &p = ship.tparticles[8];
        EXPECT_EQ(p.life, life) << seed;
        EXPECT_EQ(p.px, 103);
        EXPECT_EQ(p.py, 199);
        EXPECT_DOUBLE_EQ(p.vx, bx ? -5.5 : -5.0) << seed;
        EXPECT_DOUBLE_EQ(p.vy, by ? -0.5 : 0.0) << seed;
    }

    // the ring: slots 1..49, then 0, then 1 again
    ship.cpnb = 0;
    for (int i = 1; i <= 51; i++)
    {
        thrust_ship(ship, 1);
        EXPECT_EQ(ship.cpnb, i % 50) << i;
    }

    // a broken record never takes the ring outside the particle array
    struct Case { int mpnb, cpnb, next; };
    // The particle array has 100 slots, so cpnb 99 wraps to 0 even with mpnb 500. Zero mpnb or
    // negative cpnb give slot 0.
    const Case broken[] = {{500, 99, 0}, {500, 98, 99}, {0, 0, 0}, {50, -7, 0}};
    for (const Case &c : broken)
    {
        ship.mpnb = c.mpnb;
        ship.cpnb = c.cpnb;
        thrust_ship(ship, 1);
        EXPECT_EQ(ship.cpnb, c.next) << c.mpnb << " " << c.cpnb;
    }
    ship.mpnb = 500;
    update_ship(ship); // moves the 100 slots there are, no more
}

TEST_F(Flight, DamageNeverBelowZero)
{
    struct Case { double life, dam, after; };
    // Life is clamped at 0, and so is a life that was already negative.
    const Case cases[] = {{1000, 300, 700}, {100, 300, 0}, {100, 100, 0}, {0, 5, 0}, {-50, 5, 0}};
    for (const Case &c : cases)
    {
        ship.life = c.life;
        damage_ship(ship, c.dam);
        EXPECT_EQ(ship.life, c.after) << c.life << " " << c.dam;
    }
}

TEST_F(Flight, FiveHardContactsDestroyTheFrameAfter)
{
    // The energy becomes the radius of the explosion.
    ship.energy = 37.5;
    for (int f = 1; f <= 5; f++)
    {
        // Each arrival at speed 2.5 costs 200. The fifth leaves life at 0, yet the aircraft stays
        // alive until the next update.
        arrive(200, 602, 0, 2.5);
        update_ship(ship);
        EXPECT_EQ(ship.life, 1000 - 200 * f) << f;
        EXPECT_TRUE(ship.alive) << f;
    }
    for (const Explosion &e : EXPLOSIONS)
        ASSERT_FALSE(e.alive);

    // the frame after: explosion, then one last motion step
    double px = ship.px;
    double py = ship.py;
    double vy = ship.vy;
    update_ship(ship);
    EXPECT_FALSE(ship.alive);
    EXPECT_DOUBLE_EQ(ship.vy, vy + 0.06);
    int blasts = 0;
    for (const Explosion &e : EXPLOSIONS)
        if (e.alive)
        {
            blasts++;
            EXPECT_EQ(e.px, px);
            EXPECT_EQ(e.py, py);
            EXPECT_EQ(e.radius, 37.5);
        }
    EXPECT_EQ(blasts, 1);

    // a dead aircraft no longer moves
    px = ship.px;
    py = ship.py;
    update_ship(ship);
    EXPECT_EQ(ship.px, px);
    EXPECT_EQ(ship.py, py);
}

TEST_F(Flight, TrailStillDrawnForADeadAircraft)
{
    ship.alive = false;
    // With the aircraft dead, update_ship still ages (5 to 4), moves and draws each trail
    // particle; dk_count_not looks for non-white pixels along its path.
    ship.tparticles[3] = {5, 300, 200, 1, 0};
    update_ship(ship);
    EXPECT_EQ(ship.tparticles[3].life, 4);
    EXPECT_EQ(ship.tparticles[3].px, 301);
    EXPECT_GT(dk_count_not(BACKBUFFER, white, 300, 200, 301, 200), 0);
    EXPECT_EQ(ship.px, 100);
    EXPECT_EQ(ship.py, 200);

    // slots beyond mpnb are not part of the trail
    ship.tparticles[60] = {5, 300, 300, 1, 0};
    update_ship(ship);
    EXPECT_EQ(ship.tparticles[60].life, 5);
}

TEST_F(Flight, OutlineFollowsPositionAndHeading)
{
    ship.angle = 1.5707963267948966; // nose down
    ship.px = 500;
    // Gravity gives vy 0.06, so the frame ends at py exactly 300. Rotating by 90° maps (10, 0) to
    // (0, 10) and (-5, -5) to (5, -5), giving (500, 310) and (505, 295).
    ship.py = 300 - 0.06;
    update_ship(ship);
    const double ex[] = {500, 505, 500, 495, 500};
    const double ey[] = {310, 295, 297, 295, 310};
    for (int k = 0; k <= 4; k++)
    {
        EXPECT_NEAR(ship.graph.CX[k], ex[k], 1e-9) << k;
        EXPECT_NEAR(ship.graph.CY[k], ey[k], 1e-9) << k;
    }
}

TEST_F(Flight, NegativePositionIsPulledBackToZero)
{
    ship.px = -5;
    update_ship(ship);
    EXPECT_EQ(ship.px, 0);

    // px is pulled back to 0 before the frame's motion, so -30 gives 0 - 30 = -30 every frame.
    ship.vx = -30; // leaves the map again in the same frame
    update_ship(ship);
    EXPECT_EQ(ship.px, -30);
    update_ship(ship);
    EXPECT_EQ(ship.px, -30);
}

TEST_F(Flight, TerrainLookupsStayInsideTheTables)
{
    struct Case { double px, vx; };
    // Extreme, out-of-range and NaN positions must still index the tables. At 50 below the floor,
    // vx is reversed and halved, py only gains gravity, and no life is lost.
    const Case cases[] = {
        {-1e300, 0}, {0, -50}, {1, -2}, {2, 0}, {TERRAIN_COLUMNS - 2.0, 0},
        {TERRAIN_COLUMNS - 1.0, 1}, {TERRAIN_COLUMNS + 5000.0, 0}, {1e7, 3}, {1e300, 0},
        {NAN, 0},
    };
    for (const Case &c : cases)
    {
        SetUp();
        ship.px = c.px;
        ship.vx = c.vx;
        ship.py = 650; // below the floor everywhere
        update_ship(ship);
        // the floor found is the flat 600 of the whole table
        EXPECT_DOUBLE_EQ(ship.py, 650.06) << c.px;
        EXPECT_EQ(ship.life, 1000) << c.px;
        EXPECT_EQ(ship.vx, c.vx * -0.5) << c.px;
    }
}

} // namespace
