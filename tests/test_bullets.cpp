// Projectiles: firing, the slot search, flight, hit tests, streaks and the
// ends of the map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "combatutil.h"
#include "drawing/camera.h"

namespace {

const double kPi = 3.14159265358979323846;

// the aircraft in open air, well inside the map
void open_air_world()
{
    dk_combat_world(600, 0, 5000, 300);
}

/*
==============================================================================
Slot search
==============================================================================
*/

TEST(BulletSlots, FullTableDropsTheShotWithoutAnything)
{
    // Every slot is filled with a still shot at x 1000 + i, so any slot that a dropped shot
    // wrongly overwrote would show up as a changed px or vx below.
    open_air_world();
    for (int i = 0; i < MAX_BULLETS; i++)
        dk_place_bullet(BULLETS, i, 1000 + i, 200, 0, 0, 2, &player);
    // Thrust set before firing shows that a dropped gun shot also skips the recoil, which would
    // otherwise replace tx.
    player.tx = 5; // forward thrust requested earlier in the frame
    player.ty = 0;
    int cpnb = player.cpnb;

    struct Case { const char *name; void (*fire)(Ship &); int cursor; };
    // Cursors 17 and 49 show that a full table drops the shot whatever slot the search starts
    // from.
    const Case cases[] = {{"gun", shoot_bullet_MGUN, 17}, {"bomb", shoot_bullet_BOMB, 49}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        CBULLET = c.cursor;
        // no rand() at all: no recoil particle, no shot factors
        EXPECT_EQ(dk_rand_used(11, [&] { c.fire(player); }), 0);
        // A dropped shot leaves the cursor at 0, not where it started.
        EXPECT_EQ(CBULLET, 0);
        EXPECT_EQ(player.tx, 5.0);
        EXPECT_EQ(player.cpnb, cpnb);
        for (int i = 0; i < MAX_BULLETS; i++)
        {
            EXPECT_TRUE(BULLETS[i].alive);
            EXPECT_EQ(BULLETS[i].px, 1000 + i);
            EXPECT_EQ(BULLETS[i].vx, 0.0);
        }
    }
}

// Slots 48 and 49 are busy and the cursor is at 48, so the gun's search tries 48 and 49, wraps to
// 0 and takes it. The bomb's search then starts at the busy slot 0 and moves on to 1.
TEST(BulletSlots, SearchWrapsAndCursorStaysOnTheUsedSlot)
{
    open_air_world();
    BULLETS[48].alive = BULLETS[49].alive = true;
    CBULLET = 48;
    shoot_bullet_MGUN(player);
    EXPECT_TRUE(BULLETS[0].alive);
    EXPECT_EQ(CBULLET, 0);
    shoot_bullet_BOMB(player);
    EXPECT_TRUE(BULLETS[1].alive);
    EXPECT_EQ(BULLETS[1].damtype, 1);
    EXPECT_EQ(CBULLET, 1);

    CBULLET = 7; // a free slot at the cursor is used at once
    shoot_bullet_MGUN(player);
    EXPECT_TRUE(BULLETS[7].alive);
    EXPECT_EQ(CBULLET, 7);
    EXPECT_FALSE(BULLETS[2].alive);

    // From -3 the search starts at 0, passes the busy slots 0 and 1 and takes 2. From 50 it passes
    // 0, 1 and 2 and takes 3.
    CBULLET = -3; // a cursor set out of range from outside starts over at 0
    shoot_bullet_MGUN(player);
    EXPECT_TRUE(BULLETS[2].alive);
    EXPECT_EQ(CBULLET, 2);
    CBULLET = 50;
    shoot_bullet_MGUN(player);
    EXPECT_TRUE(BULLETS[3].alive);
    EXPECT_EQ(CBULLET, 3);
}

// Fifty shots fill the table and leave the cursor on slot 49. Slots 10 and 30 are then freed by
// spending their life, and the search from the busy 49 wraps, reaching 10 before 30.
TEST(BulletSlots, FirstFreedSlotIsReusedWhenReached)
{
    open_air_world();
    for (int i = 0; i < MAX_BULLETS; i++)
        shoot_bullet_MGUN(player);
    EXPECT_EQ(CBULLET, 49);
    for (int i = 0; i < MAX_BULLETS; i++)
        ASSERT_TRUE(BULLETS[i].alive);

    BULLETS[30].life = 0;
    BULLETS[10].life = 0;
    // A life of 0 ends the projectile in this update with no explosion, which frees its slot.
    manage_bullets(BULLETS, 0);
    EXPECT_FALSE(BULLETS[10].alive);
    EXPECT_FALSE(BULLETS[30].alive);
    EXPECT_EQ(dk_live_explosions(), 0);

    shoot_bullet_MGUN(player);
    EXPECT_EQ(CBULLET, 10);
    EXPECT_TRUE(BULLETS[10].alive);
    EXPECT_EQ(BULLETS[10].px, player.px);
    shoot_bullet_MGUN(player);
    EXPECT_EQ(CBULLET, 30);
    shoot_bullet_MGUN(player);
    // With 10 and 30 taken again, every slot is busy and the third shot is dropped.
    EXPECT_EQ(CBULLET, 0); // full again: dropped
}

/*
==============================================================================
Firing
==============================================================================
*/

TEST(BulletFire, GunShotFromRestLeavesAlongTheHeading)
{
    // Seed 1 gives vx 14.25, which is 15 × 95 / 100, so its x factor is 95 %. With angle 0 the y
    // component is 0 whatever the y factor.
    open_air_world();
    // the recoil's particle takes three draws, then the x factor, the y
    // factor and the growth: vx = 15 x (70 + rx % 30) / 100, the blast
    // grows by 4 + rs % 3 (worked out from glibc's rand() by hand)
    const struct { unsigned seed; double vx, ex_speed; } shots[] = {
        {1, 14.25, 5}, {2, 11.25, 4}, {3, 10.5, 5}, {30, 10.65, 4}, {60, 12.75, 4},
    };
    for (const auto &shot : shots)
    {
        SCOPED_TRACE(shot.seed);
        // Each seed starts from empty tables and a fresh player, so the shot always lands in slot
        // 0 and no earlier draws shift the sequence.
        dk_clear_combat_tables();
        dk_reset_player(5000, 300);
        srand(shot.seed);
        shoot_bullet_MGUN(player);
        const Bullet &b = BULLETS[0];

        ASSERT_TRUE(b.alive);
        EXPECT_EQ(b.px, 5000.0);
        EXPECT_EQ(b.py, 300.0);
        EXPECT_DOUBLE_EQ(b.vx, shot.vx);
        EXPECT_EQ(b.vy, 0.0);
        EXPECT_EQ(b.ex_speed, shot.ex_speed);
        EXPECT_EQ(b.owner, &player);
        EXPECT_EQ(b.gtype, 0);
        EXPECT_EQ(b.damtype, 2);
        EXPECT_FALSE(b.gravity);
        EXPECT_FALSE(b.wind);
        EXPECT_EQ(b.blast_radius, 2.0);
        EXPECT_EQ(b.life, 100);
        // The 20 added to the product is the whole damage when MGUN_PERCENTAGE is 0, as the next
        // test shows.
        EXPECT_EQ(b.damage, 40); // trunc(100 * 2 * 0.1) + 20
    }
}

// With angle pi/4 each axis gets 15 × 0.7071 = 10.607. x gives 10.607 × 0.92 + 2 = 11.758 and y
// gives 10.607 × 0.83 − 1 = 7.803. The aircraft's velocity is added after the factor and is not
// scaled by it.
TEST(BulletFire, GunShotAddsTheAircraftVelocityWithOneFactorPerAxis)
{
    open_air_world();
    player.angle = kPi / 4;
    player.vx = 2;
    player.vy = -1;
    srand(77); // factors 92 % across, 83 % down (worked out by hand)
    shoot_bullet_MGUN(player);
    const Bullet &b = BULLETS[0];
    EXPECT_DOUBLE_EQ(b.vx, 11.758073580374356);
    EXPECT_DOUBLE_EQ(b.vy, 7.8034794257725153);
}

TEST(BulletFire, GunDamageFollowsThePriceOfAShot)
{
    struct Case { double menergy, pct; short damage; };
    // 0.037 gives trunc(7.4) + 20 = 27, and 150 × 2 × 0.25 = 75 gives 95.
    const Case cases[] = {{100, 0.1, 40}, {100, 0.037, 27}, {100, 0.0, 20}, {150, 0.25, 95}};
    for (const Case &c : cases)
    {
        open_air_world();
        player.menergy = c.menergy;
        player.MGUN_PERCENTAGE = c.pct;
        shoot_bullet_MGUN(player);
        EXPECT_EQ(BULLETS[0].damage, c.damage) << c.menergy << " " << c.pct;
    }
}

TEST(BulletFire, RecoilReplacesTheFrameThrust)
{
    open_air_world();
    player.tx = 5; // forward thrust of this frame
    player.ty = 0;
    shoot_bullet_MGUN(player);
    // The result is −1 rather than 5 − 1 = 4, so the recoil overwrites the frame's thrust instead
    // of adding to it.
    EXPECT_DOUBLE_EQ(player.tx, -1.0); // cos(0) * 5 * -0.2
    EXPECT_DOUBLE_EQ(player.ty, 0.0);
    EXPECT_EQ(player.cpnb, 1);
    // The recoil adds one particle, in slot 1 of tparticles, with a life of 10 to 14.
    EXPECT_GE(player.tparticles[1].life, 10);
    EXPECT_LE(player.tparticles[1].life, 14);
}

TEST(BulletFire, BombFieldsAndFlight)
{
    struct Case { double menergy, pct; short damage; double radius; };
    // Damage and blast radius both grow with menergy × BOMB_PERCENTAGE, shown here at three
    // points.
    const Case cases[] = {{100, 0.25, 150, 20}, {100, 0.33, 166, 21}, {80, 0.1, 116, 16}};
    for (const Case &c : cases)
    {
        open_air_world();
        player.menergy = c.menergy;
        player.BOMB_PERCENTAGE = c.pct;
        player.vx = 3;
        player.vy = 1;
        player.tx = 5;
        // Re-seeding with the same value after the shot replays the draw the bomb used for its
        // growth. A bomb takes no other draw before it.
        srand(9);
        shoot_bullet_BOMB(player);
        srand(9);
        int rs = rand();
        const Bullet &b = BULLETS[0];
        EXPECT_EQ(b.damage, c.damage);
        EXPECT_EQ(b.blast_radius, c.radius);
        EXPECT_EQ(b.life, 300);
        EXPECT_EQ(b.ex_speed, rs % 3 + 2);
        EXPECT_EQ(b.damtype, 1);
        EXPECT_TRUE(b.gravity);
        EXPECT_TRUE(b.wind);
        // A bomb leaves with exactly the aircraft's velocity, with no heading speed and no random
        // factor.
        EXPECT_EQ(b.vx, 3.0);
        EXPECT_EQ(b.vy, 1.0);
        EXPECT_EQ(player.tx, 5.0); // no recoil
        EXPECT_EQ(player.cpnb, 0);
    }

    // falls by 0.06 per update, horizontal speed decays by 5 %
    manage_bullets(BULLETS, 0);
    const Bullet &b = BULLETS[0];
    EXPECT_DOUBLE_EQ(b.px, 5003);
    EXPECT_DOUBLE_EQ(b.py, 301);
    EXPECT_DOUBLE_EQ(b.vx, 2.85);
    EXPECT_DOUBLE_EQ(b.vy, 1.06);
    manage_bullets(BULLETS, 0);
    EXPECT_DOUBLE_EQ(b.px, 5005.85);
    EXPECT_DOUBLE_EQ(b.py, 302.06);
    // opx and opy hold the position before the latest move.
    EXPECT_DOUBLE_EQ(b.opx, 5003);
    EXPECT_DOUBLE_EQ(b.opy, 301);
    EXPECT_DOUBLE_EQ(b.vx, 2.7075);
    EXPECT_DOUBLE_EQ(b.vy, 1.12);
}

/*
==============================================================================
Flight, expiry and hits
==============================================================================
*/

TEST(BulletFlight, SpentProjectilesVanishWithoutExplosion)
{
    // The update counts are the fired life plus one: after 300 or 100 updates life reaches 0 and
    // the projectile is still alive, and the next update ends it.
    struct Case { const char *name; void (*fire)(Ship &); int updates; };
    const Case cases[] = {{"bomb", shoot_bullet_BOMB, 301}, {"gun", shoot_bullet_MGUN, 101}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // At 0.06 per update a bomb falls about 0.06 × 300 × 301 / 2 ≈ 2709 in its life, well
        // short of a floor at 30000.
        dk_combat_world(30000, 0, 5000, 100); // deep cave: the bomb never lands
        c.fire(player);
        for (int u = 1; u < c.updates; u++)
            manage_bullets(BULLETS, 0);
        EXPECT_TRUE(BULLETS[0].alive);
        EXPECT_EQ(BULLETS[0].life, 0);
        manage_bullets(BULLETS, 0);
        EXPECT_FALSE(BULLETS[0].alive);
        EXPECT_EQ(BULLETS[0].life, -1);
        EXPECT_EQ(dk_live_explosions(), 0);
        EXPECT_EQ(CEXPLOSION, 0);
    }
}

// A floor at 600 and a ceiling at 100 give 1 strictly below the floor and 2 strictly above the
// ceiling. Both lines themselves and the space between give 0.
TEST(BulletFlight, TerrainLineTest)
{
    dk_combat_world(600, 100);
    struct Case { double px, py; int expect; };
    const Case cases[] = {
        {5000, 600, 0}, {5000, 600.01, 1}, {5000, 100, 0}, {5000, 99.99, 2}, {5000, 300, 0},
        {5000.99, 601, 1}, {-0.5, 601, 1}, // column 0
        {-1.0, 601, 0}, {-50, 5000, 0}, {TERRAIN_COLUMNS, 5000, 0}, {1e12, -5, 0}, // off the map
    };
    for (const Case &c : cases)
    {
        Bullet b = Bullet();
        b.px = c.px;
        b.py = c.py;
        EXPECT_EQ(check_bullet_collision(b), c.expect) << c.px << " " << c.py;
    }
}

// a gun shot entering the floor: the first draw decides
TEST(BulletFlight, GunShotRicochetsOnEvenDrawAndBurstsOnOdd)
{
    int ricochets = 0, bursts = 0;
    for (unsigned seed = 1; seed <= 40; seed++)
    {
        SCOPED_TRACE(seed);
        dk_combat_world(600, 0);
        // The shot moves from 595 to 605, past the floor at 600, in its first update.
        Bullet &b = dk_place_bullet(BULLETS, 0, 5000, 595, 4, 10, 2, &player);
        b.ex_speed = 5;
        srand(seed);
        manage_bullets(BULLETS, 0);

        srand(seed);
        int draw = rand();
        // An even draw bounces the shot: life becomes 2 to 4 and each velocity component is
        // multiplied by a draw from −15 to 14, then divided by 10.
        if (draw % 2 == 0)
        {
            int life = rand() % 3 + 2;
            int fx = rand() % 30 - 15;
            int fy = rand() % 30 - 15;
            ricochets++;
            EXPECT_TRUE(b.alive);
            EXPECT_EQ(b.life, life);
            EXPECT_DOUBLE_EQ(b.vx, fx * 4.0 / 10);
            EXPECT_DOUBLE_EQ(b.vy, fy * 10.0 / 10);
            EXPECT_EQ(b.py, 605.0); // not pushed out of the rock
            EXPECT_EQ(dk_live_explosions(), 0);
        }
        else
        {
            bursts++;
            EXPECT_FALSE(b.alive);
            ASSERT_EQ(dk_live_explosions(), 1);
            const Explosion &e = EXPLOSIONS[0];
            // An odd draw bursts the shot at its position before the move, 595, not 605, with the
            // explosion's speed taken from ex_speed.
            EXPECT_EQ(e.px, 5000.0);
            EXPECT_EQ(e.py, 595.0);
            EXPECT_EQ(e.radius, 10.0);
            EXPECT_EQ(e.speed, 5.0);
            EXPECT_EQ(e.damage, 50);
            EXPECT_EQ(e.damtype, 2);
            EXPECT_EQ(e.cradius, 1.0);
        }
    }
    EXPECT_GT(ricochets, 0);
    EXPECT_GT(bursts, 0);
}

TEST(BulletFlight, EveryOtherProjectileAlwaysBurstsOnTerrain)
{
    for (short damtype : {0, 1, 3, 5})
        for (unsigned seed = 1; seed <= 12; seed++)
        {
            dk_combat_world(600, 100);
            // into the ceiling this time
            Bullet &b = dk_place_bullet(ENMBULLETS, 3, 5000, 105, 0, -10, damtype, nullptr);
            // The flak fuse is set far out of reach so that only the ceiling hit can end damtype
            // 3.
            b.target_height = -1000; // flak fuse out of reach
            srand(seed);
            manage_bullets(ENMBULLETS, 1);
            EXPECT_FALSE(b.alive) << damtype << " " << seed;
            EXPECT_EQ(dk_live_explosions(), 1);
        }
}

TEST(BulletFlight, FlakBurstsOnceAboveItsFuseHeight)
{
    dk_combat_world(600, 0);
    Bullet &b = dk_place_bullet(ENMBULLETS, 0, 5000, 260, 0, -10, 3, nullptr);
    b.target_height = 200;
    // From 260 at −10 per update, six updates reach exactly 200. The fuse needs py strictly less
    // than target_height.
    for (int u = 1; u <= 6; u++) // reaches 200 exactly: not yet above it
        manage_bullets(ENMBULLETS, 1);
    EXPECT_TRUE(b.alive);
    EXPECT_EQ(b.py, 200.0);
    manage_bullets(ENMBULLETS, 1);
    EXPECT_FALSE(b.alive);
    ASSERT_EQ(dk_live_explosions(), 1);
    // The burst is placed at 200, the position before the seventh move, not at 190.
    EXPECT_EQ(EXPLOSIONS[0].py, 200.0);
    EXPECT_EQ(EXPLOSIONS[0].damtype, 3);
}

// player at (1000, 405), floor at 400: the shell ends inside the hit circle
// and inside the ground in the same update
TEST(BulletFlight, OneProjectileRaisesAnExplosionPerTestThatHolds)
{
    struct Case { short damtype; int explosions; };
    // One update puts the shell at 403, inside the player's hit circle and below the floor at 400.
    // The plain shell raises one explosion for each of these two tests, and flak raises a third
    // because 395 is already above its fuse at 500.
    const Case cases[] = {{0, 2}, {3, 3}};
    for (const Case &c : cases)
    {
        dk_combat_world(400, 0, 1000, 405);
        Bullet &b = dk_place_bullet(ENMBULLETS, 0, 1000, 395, 0, 8, c.damtype, nullptr);
        b.target_height = 500; // flak already above its fuse
        manage_bullets(ENMBULLETS, 1);
        EXPECT_FALSE(b.alive);
        ASSERT_EQ(dk_live_explosions(), c.explosions) << c.damtype;
        for (int i = 0; i < c.explosions; i++)
        {
            EXPECT_EQ(EXPLOSIONS[i].px, 1000.0);
            EXPECT_EQ(EXPLOSIONS[i].py, 395.0);
            EXPECT_EQ(EXPLOSIONS[i].damtype, c.damtype);
        }
    }
}

// enemy box 1990..2010 x 580..600 on a floor at 600
TEST(BulletFlight, OnlyThePlayerTableHitsGroundEnemies)
{
    struct Case { Bullet *table; int flag; bool alive_enemy; int explosions; };
    // The shell moves from 1985 to 1995, inside the enemy's box and still above the floor, so only
    // the enemy test can end it. Flag 1 tables skip that test, and a dead enemy is never hit.
    const Case cases[] = {{ENMBULLETS, 1, true, 0}, {BULLETS, 0, true, 1}, {BULLETS, 0, false, 0}};
    for (const Case &c : cases)
    {
        dk_combat_world(600, 0);
        dk_place_enemy(4, 2000, 100, -10, 10, 0, 20).alive = c.alive_enemy;
        Bullet &b = dk_place_bullet(c.table, 0, 1985, 590, 10, 0, 0, nullptr);
        manage_bullets(c.table, c.flag);
        // After the move, the lookup returns the enemy's index, 4, or −1 when it is dead.
        EXPECT_EQ(check_bullet_gnme_collision(b), c.alive_enemy ? 4 : -1);
        EXPECT_EQ(b.alive, c.explosions == 0);
        EXPECT_EQ(dk_live_explosions(), c.explosions);
        if (c.explosions)
        {
            EXPECT_EQ(EXPLOSIONS[0].px, 1985.0); // placed before the move
        }
    }
}

// Enemies off either end take the floor of the nearest edge column, 300 at the left and 500 at the
// right. That floor, not the 600 elsewhere, places their box.
TEST(BulletFlight, EnemyLookupFindsTheFirstLiveEnemyAndClampsItsColumn)
{
    dk_combat_world(600, 0);
    GROUND[0] = 300;
    GROUND[TERRAIN_COLUMNS - 1] = 500;
    dk_place_enemy(2, -50, 100, -10, 10, 0, 20);
    dk_place_enemy(5, 300000, 100, -10, 10, 0, 20);
    dk_place_enemy(6, 300000, 100, -10, 10, 0, 20);
    Bullet b = Bullet();
    b.px = -50;
    b.py = 290; // above the edge column's floor
    EXPECT_EQ(check_bullet_gnme_collision(b), 2);
    b.py = 590;
    EXPECT_EQ(check_bullet_gnme_collision(b), -1);
    b.px = 300000;
    b.py = 490;
    // Enemies 5 and 6 share a spot, and the first live one in index order is returned.
    EXPECT_EQ(check_bullet_gnme_collision(b), 5);
    GROUND_NMES[5].alive = false; // wrecks are never hit
    EXPECT_EQ(check_bullet_gnme_collision(b), 6);
}

TEST(BulletFlight, OwnShotsPassThroughThePlayer)
{
    struct Case { bool own; bool player_alive; int explosions; };
    // A shot owned by the player passes through it. A shot with no owner bursts near the player
    // even when the player is not alive.
    const Case cases[] = {{true, true, 0}, {false, true, 1}, {false, false, 1}};
    for (const Case &c : cases)
    {
        dk_combat_world(600, 0, 3000, 300);
        player.alive = c.player_alive;
        Bullet &b =
            dk_place_bullet(BULLETS, 0, 2990, 300, 8, 0, 2, c.own ? &player : nullptr);
        manage_bullets(BULLETS, 0);
        EXPECT_EQ(dk_live_explosions(), c.explosions) << c.own << c.player_alive;
        EXPECT_EQ(b.alive, c.explosions == 0);
    }
}

// camera at 50: a shot from x 100 to 110 on row 300 is the streak 50..60
TEST(BulletFlight, StreakOfAnEndedProjectileIsDrawnOnce)
{
    dk_combat_world(600, 0);
    CAMERA_POSITION = 50;
    Bullet &b = dk_place_bullet(BULLETS, 0, 100, 300, 10, 0, 2, &player);
    // A life of 0 ends the shot in this update, yet it still moves from 100 to 110 and its streak
    // is drawn. With the camera at 50 that is columns 50 to 60, 11 pixels.
    b.life = 0;
    manage_bullets(BULLETS, 0);
    EXPECT_FALSE(b.alive);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white()), 11);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 50, 300, 60, 300), 11);
    ASSERT_NE(drelk_grey(0), drelk_grey(64));
    // A single stroke leaves grey 0. The check that grey 0 and grey 64 differ ensures that a pixel
    // drawn differently would be told apart.
    EXPECT_EQ(getpixel(BACKBUFFER, 55, 300), drelk_grey(0)); // one stroke: black

    clear_to_color(BACKBUFFER, dk_white());
    // The ended shot is not drawn again on later updates.
    manage_bullets(BULLETS, 0);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white()), 0);

    // nothing but shape 0 is drawn
    dk_place_bullet(BULLETS, 0, 100, 300, 10, 0, 2, &player).gtype = 1;
    manage_bullets(BULLETS, 0);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white()), 0);
}

/*
==============================================================================
Ends of the map
==============================================================================
*/

// shells heading into a floor at 600: inside the map they burst, past
// either end they vanish without an explosion but are still drawn
TEST(BulletMapEdge, ProjectilesPastEitherEndVanish)
{
    const double last = TERRAIN_COLUMNS - 1; // 263167
    struct Case { double px, vx; bool burst; };
    // Each landing point is px + vx, for example last − 7 + 7.9 = last + 0.9, which truncates to
    // the last column. −0.7 truncates to column 0, while last + 1 and −1.0 are off the map.
    const Case cases[] = {
        {last - 7, 7.9, true},    // last column
        {last - 7, 8, false},     // one past it
        {last + 0.5, 1e6, false}, {last + 5000, 15, false}, {1e12, 15, false},
        {0.5, -1.2, true},        // column 0 (trunc toward zero)
        {0.5, -1.5, false},       {5, -15, false}, {-1e12, -15, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.px + c.vx);
        dk_combat_world(600, 0);
        // The camera follows the shell, clamped to the last column, so that its streak stays on
        // the page.
        CAMERA_POSITION = c.px > 1000 ? (int)(c.px > last ? last : c.px) - 500 : 0;
        // The shell also falls from 595 to 605, so inside the map it always meets the floor at
        // 600.
        Bullet &b = dk_place_bullet(ENMBULLETS, 0, c.px, 595, c.vx, 10, 0, nullptr);
        manage_bullets(ENMBULLETS, 1);
        EXPECT_FALSE(b.alive);
        EXPECT_EQ(dk_live_explosions(), c.burst ? 1 : 0);
    }

    // the streak of the one that left on the left is still on the page
    dk_combat_world(600, 0);
    // From x 5 at −15 the shell ends at −10, off the map, yet part of its streak falls in columns
    // 0 to 10.
    dk_place_bullet(ENMBULLETS, 0, 5, 595, -15, 10, 0, nullptr);
    manage_bullets(ENMBULLETS, 1);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 0, 590, 10, 610), 0);
}

TEST(BulletMapEdge, GunShotsFiredBeyondTheEndsAreSafe)
{
    // The shots start at x −40 facing left, 3 past the last column, and 5e9, each heading away
    // from the map.
    for (double x : {-40.0, (double)TERRAIN_COLUMNS + 3, 5e9})
    {
        dk_combat_world(600, 0, x, 300);
        player.angle = x < 0 ? kPi : 0;
        shoot_bullet_MGUN(player);
        shoot_bullet_BOMB(player);
        for (int u = 0; u < 3; u++)
            manage_bullets(BULLETS, 0);
        // Both the gun shot and the bomb end within three updates without any explosion.
        EXPECT_FALSE(BULLETS[0].alive);
        EXPECT_FALSE(BULLETS[1].alive);
        EXPECT_EQ(dk_live_explosions(), 0);
    }
}

} // namespace
