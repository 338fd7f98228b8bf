// combatutil.h -- a small known world for the projectile and explosion tests
// and benchmarks: a flat cave, an aircraft with a round hit circle, empty
// projectile, explosion and enemy tables.
#ifndef COMBATUTIL_H
#define COMBATUTIL_H

#include <cstdlib>

#include "drawing/camera.h"
#include "game/bullets.h"
#include "game/explosions.h"
#include "game/player.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "testutil.h"

// floor and ceiling over every column of the tables
inline void dk_flat_cave(short floor_y, short ceil_y)
{
    for (int x = 0; x < TERRAIN_COLUMNS; x++)
    {
        GROUND[x] = floor_y;
        CEIL[x] = ceil_y;
    }
}

// the aircraft at rest, heading 0, with a hit circle of radius 10
inline void dk_reset_player(double x, double y)
{
    player.alive = true;
    player.graph.vertnb = 0;
    player.graph.bbxmin = player.graph.bbymin = -10;
    player.graph.bbxmax = player.graph.bbymax = 10;
    player.graph.minradius = 10;
    player.graph.minradius2 = 100;
    player.graph.mirror = false;
    player.angle = 0;
    player.px = x;
    player.py = y;
    player.vx = player.vy = 0;
    player.ax = player.ay = 0;
    player.tx = player.ty = 0;
    player.mass = 10;
    player.cpnb = 0;
    player.mpnb = 50;
    for (int i = 0; i < SHIP_PARTICLES; i++)
        player.tparticles[i].life = 0;
    player.life = 1000;
    player.energy = 100;
    player.menergy = 100;
    player.recoverate = 0.001;
    player.MGUN_PERCENTAGE = 0.1;
    player.BOMB_PERCENTAGE = 0.25;
}

inline void dk_clear_combat_tables()
{
    for (int i = 0; i < MAX_BULLETS; i++)
    {
        BULLETS[i] = Bullet();
        ENMBULLETS[i] = Bullet();
    }
    CBULLET = 0;
    ECBULLET = 0;
    for (int i = 0; i < MAX_EXPLOSIONS; i++)
        EXPLOSIONS[i] = Explosion();
    CEXPLOSION = 0;
    for (int j = 0; j < MAX_GNMES; j++)
    {
        GROUND_NMES[j].alive = false;
        GROUND_NMES[j].dead = false;
    }
}

// the whole combat world: cave floor/ceiling, the aircraft far from the
// action at (x, y), exact strokes on a white page
inline void dk_combat_world(short floor_y = 600, short ceil_y = 0, double px = 50000,
                            double py = 300)
{
    dk_test_allegro();
    dk_flat_cave(floor_y, ceil_y);
    CAMERA_POSITION = 0;
    drelk_error = 1;
    drelk_grafitti = 64;
    clear_to_color(BACKBUFFER, dk_white());
    dk_clear_combat_tables();
    dk_reset_player(px, py);
}

// a live ground enemy with a box of its own
inline ground_nme &dk_place_enemy(int j, double position, short life, double bbxmin,
                                  double bbxmax, double bbymin, double bbymax)
{
    ground_nme &n = GROUND_NMES[j];
    n.alive = true;
    n.dead = false;
    n.life = life;
    n.position = position;
    n.graph.vertnb = 0;
    n.graph.bbxmin = bbxmin;
    n.graph.bbxmax = bbxmax;
    n.graph.bbymin = bbymin;
    n.graph.bbymax = bbymax;
    n.graph.minradius = 0;
    n.graph.minradius2 = 0;
    n.graph.mirror = false;
    return n;
}

// a projectile in a slot of a table, flying as given
inline Bullet &dk_place_bullet(Bullet *table, int i, double x, double y, double vx, double vy,
                               short damtype, Ship *owner)
{
    Bullet &b = table[i];
    b = Bullet();
    b.alive = true;
    b.px = x;
    b.py = y;
    b.vx = vx;
    b.vy = vy;
    b.life = 100;
    b.damage = 50;
    b.blast_radius = 10;
    b.ex_speed = 3;
    b.gtype = 0;
    b.damtype = damtype;
    b.owner = owner;
    return b;
}

inline int dk_live_explosions()
{
    int n = 0;
    for (int i = 0; i < MAX_EXPLOSIONS; i++)
        if (EXPLOSIONS[i].alive)
            n++;
    return n;
}

// how many rand() draws f makes after srand(seed); -1 if more than 255
template <typename F>
int dk_rand_used(unsigned seed, F f)
{
    int ref[256];
    srand(seed);
    for (int k = 0; k < 256; k++)
        ref[k] = rand();
    srand(seed);
    f();
    int next = rand();
    for (int k = 0; k < 256; k++)
        if (ref[k] == next)
            return k;
    return -1;
}

#endif
