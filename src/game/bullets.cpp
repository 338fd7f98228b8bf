// bullets.cpp -- projectiles of the player and of the enemies: firing, the
// per-update flight, hit tests and the streak drawn behind each one.
//
// A projectile never does damage itself: whatever it hits, it ends and
// raises an explosion, and the explosion does the damage.
#include "game/bullets.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/dksfx.h"
#include "game/explosions.h"
#include "game/flight.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/dkmath.h"

Bullet BULLETS[MAX_BULLETS];
int CBULLET;
Bullet ENMBULLETS[MAX_BULLETS];
int ECBULLET;

#define BULLET_GRAVITY 0.06
#define BULLET_WIND 0.95



// the projectile's column trunc(px) lies outside the terrain tables (NaN
// counts as outside)
static inline bool bullet_off_map(const Bullet &b)
{
    return !(b.px > -1.0 && b.px < (double)TERRAIN_COLUMNS);
}

// ends a projectile with an explosion at its position before the update
static void bullet_burst(Bullet &b)
{
    b.alive = false;
    explode(b.opx, b.opy, b.blast_radius, b.ex_speed, b.damage, b.damtype);
}

/*
==============================================================================

FIRING

==============================================================================
*/

void shoot_bullet_MGUN(Ship &target)
{
    int s = find_free_slot(BULLETS, MAX_BULLETS, CBULLET);
    if (s < 0)
        return;

    thrust_ship(target, -0.2); // recoil replaces the frame's thrust

    Bullet &b = BULLETS[s];
    b.alive = true;
    b.px = target.px;
    b.py = target.py;
    // one factor of 0.70 .. 0.99 per axis, x drawn first
    b.vx = target.vx + std::cos(target.angle) * 15 * (rand() % 30 + 70) / 100;
    b.vy = target.vy + std::sin(target.angle) * 15 * (rand() % 30 + 70) / 100;
    b.owner = &target;
    b.gtype = 0;
    b.wind = false;
    b.damtype = 2;
    b.gravity = false;
    b.damage = (short)(dk_trunc(target.menergy * 2 * target.MGUN_PERCENTAGE) + 20);
    b.blast_radius = 2.0;
    b.life = 100;
    b.ex_speed = rand() % 3 + 4;

    dksfx_play(MGUNSFX, 128, 128, 1000, 0);
}

void shoot_bullet_BOMB(Ship &target)
{
    int s = find_free_slot(BULLETS, MAX_BULLETS, CBULLET);
    if (s < 0)
        return;

    Bullet &b = BULLETS[s];
    b.alive = true;
    b.px = target.px;
    b.py = target.py;
    b.vx = target.vx;
    b.vy = target.vy;
    b.owner = &target;
    b.gtype = 0;
    b.gravity = true;
    b.wind = true;
    b.damtype = 1;
    b.damage = (short)(dk_trunc(target.BOMB_PERCENTAGE * target.menergy * 2) + 100);
    b.blast_radius = dk_trunc(target.BOMB_PERCENTAGE * target.menergy / 5) + 15;
    b.life = 300;
    b.ex_speed = rand() % 3 + 2;

    dksfx_play(BOMBDROPSFX, 255, 128, 1000, 0);
}

/*
==============================================================================

HIT TESTS

==============================================================================
*/

int check_bullet_collision(const Bullet &target)
{
    if (bullet_off_map(target))
        return 0; // no terrain beyond the tables
    int col = (int)target.px;
    if (target.py > GROUND[col])
        return 1;
    if (CEIL[col] > target.py)
        return 2;
    return 0;
}

int check_bullet_gnme_collision(const Bullet &target)
{
    for (int j = 0; j < MAX_GNMES; j++)
    {
        const ground_nme &n = GROUND_NMES[j];
        if (!n.alive)
            continue;
        double g = GROUND[terrain_col(dk_trunc(n.position))];
        if (calculate_shape_bbcollision(target.px, target.py, n.position, g, n.graph) == 1)
            return j;
    }
    return -1;
}

/*
==============================================================================

PER-UPDATE FLIGHT

Every test runs even for a projectile an earlier test has just ended, so
one projectile can raise up to three explosions in its last update.

==============================================================================
*/

// ground or ceiling: a machine-gun shot may glance off, anything else bursts
static void bullet_terrain(Bullet &b)
{
    if (bullet_off_map(b))
    {
        // flown past either end of the map: it simply vanishes
        b.alive = false;
        return;
    }

    int r = check_bullet_collision(b);
    if (r != 1 && r != 2)
        return;

    int draw = rand();
    if (draw % 2 == 0 && b.damtype == 2)
    {
        b.life = (short)(rand() % 3 + 2);
        b.vx = (rand() % 30 - 15) * b.vx / 10;
        b.vy = (rand() % 30 - 15) * b.vy / 10;
        dksfx_play(RICOCHETSFX, 64, 128, 1000, 0);
    }
    else
        bullet_burst(b);
}

// a streak one update long, trailing behind the projectile
static void bullet_draw(const Bullet &b)
{
    if (b.gtype != 0)
        return;
    drelk_lines(BACKBUFFER, dk_pixel(std::trunc(b.px) - CAMERA_POSITION), dk_pixel(b.py),
                dk_pixel(b.px - b.vx - CAMERA_POSITION), dk_pixel(b.py - b.vy), 1);
}

void manage_bullets(Bullet *bull, int NMEFLAG)
{
    for (int i = 0; i < MAX_BULLETS; i++)
    {
        Bullet &b = bull[i];
        if (!b.alive)
            continue;

        b.opx = b.px;
        b.opy = b.py;
        b.px += b.vx;
        b.py += b.vy;
        if (b.gravity)
            b.vy += BULLET_GRAVITY;
        if (b.wind)
            b.vx *= BULLET_WIND;

        b.life = (short)(b.life - 1);
        if (b.life < 0)
            b.alive = false; // spent: no explosion

        // flak fuse: y grows downwards, so smaller is higher
        if (b.damtype == 3 && b.target_height > b.py)
            bullet_burst(b);

        if (NMEFLAG == 0 && check_bullet_gnme_collision(b) >= 0)
            bullet_burst(b);

        // the player's own projectiles never hit the player
        if (b.owner != &player)
        {
            double dx = player.px - b.px;
            double dy = player.py - b.py;
            if (dx * dx + dy * dy < player.graph.minradius2)
                bullet_burst(b);
        }

        bullet_terrain(b);
        bullet_draw(b);
    }
}
