// flight.cpp -- the flight model of the player's aircraft: turning, thrust,
// gravity, terrain contact and destruction, counted per frame.
#include <cmath>
#include <cstdlib>

#include "game/flight.h"

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/explosions.h"
#include "maps/cavedata.h"
#include "platform/dkmath.h"

#define TURN_STEP 0.1
#define THRUST_FORCE 5.0
#define GRAVITY 0.06
#define BOUNCE 1.5     // reflection factor of a terrain contact
#define DEEP_CONTACT 5 // deeper than this the aircraft is pushed back instead

// the ring never leaves the particle array, whatever mpnb says
void np_ship(Ship &ship)
{
    ship.cpnb++;
    if (ship.cpnb >= ship.mpnb || ship.cpnb >= SHIP_PARTICLES || ship.cpnb < 0)
        ship.cpnb = 0;
}

void turn_ship(Ship &ship, int dir)
{
    ship.angle += dir * TURN_STEP;
}

// the thrust is replaced, not added: within a frame the last call wins
void thrust_ship(Ship &ship, double dir)
{
    ship.tx = std::cos(ship.angle) * THRUST_FORCE * dir;
    ship.ty = std::sin(ship.angle) * THRUST_FORCE * dir;
    np_ship(ship);
    spaw_particle(ship.tparticles[ship.cpnb], ship.px + ship.vx, ship.py + ship.vy, -ship.tx,
                  -ship.ty, rand() % 5 + 10);
}

void damage_ship(Ship &ship, double dam)
{
    if (ship.life > 0)
    {
        ship.life -= dam;
        if (ship.life < 0)
            ship.life = 0;
    }
    else
        ship.life = 0;
}


/*
==============================================================================

EXHAUST TRAIL

The trail is drawn where it moves: each particle splashes off the ground,
rises as smoke and leaves a short stroke behind it.

==============================================================================
*/
void draw_particles(Particle *part, int pnb)
{
    for (int i = 0; i < pnb; i++)
    {
        Particle &p = part[i];
        if (p.life <= 0)
            continue;

        // splash off the ground; a particle blown past either end of the
        // map has no ground under it
        if (p.px > -1.0 && p.px < (double)TERRAIN_COLUMNS && p.py > GROUND[(int)p.px])
        {
            p.vy = p.vy * -0.75;
            p.vx = p.vx * (rand() % 3 - 6) / 2;
        }

        p.life -= 1;
        p.px += p.vx;
        p.py += p.vy;
        p.vy -= 0.06; // smoke rises

        if (p.px > CAMERA_POSITION && p.px < CAMERA_POSITION + SCREEN_W_PX)
            drelk_lines(BACKBUFFER, dk_pixel(p.px) - CAMERA_POSITION, dk_pixel(p.py),
                        dk_pixel(p.px - p.vx - CAMERA_POSITION), dk_pixel(p.py - p.vy), 2);
    }
}

// bounce off a profile line at row h; depth is how far the centre is inside
static void terrain_contact(Ship &ship, const short *p, int i, double h, double depth)
{
    double nx = 4.0;
    double ny = -((double)p[terrain_col((long)i - 2)] + p[terrain_col((long)i + 2)]);
    double len = std::sqrt(nx * nx + ny * ny);
    nx /= len;
    ny /= len;

    double d = ship.vx * nx + ship.vy * ny;
    damage_ship(ship, std::fabs(std::trunc(ship.vy)) * 100);

    if (depth > DEEP_CONTACT)
    {
        ship.vx *= -0.5;
        return;
    }
    ship.vx -= BOUNCE * d * nx;
    ship.vy -= BOUNCE * d * ny;
    ship.py = h;
}

void update_ship(Ship &ship)
{
    // the trail keeps fading after the aircraft is gone
    draw_particles(ship.tparticles, ship.mpnb < SHIP_PARTICLES ? ship.mpnb : SHIP_PARTICLES);
    if (!ship.alive)
        return;

    if (ship.px < 0)
        ship.px = 0;

    if (ship.life <= 0)
    {
        explode(ship.px, ship.py, ship.energy, 2.0, 5, 1);
        ship.alive = false;
    }

    ship.ax = ship.tx / ship.mass;
    ship.ay = ship.ty / ship.mass;
    ship.tx = ship.ty = 0;
    ship.ay += GRAVITY;
    ship.vx += ship.ax;
    ship.vy += ship.ay;
    ship.px += ship.vx;
    ship.py += ship.vy;

    // the outline loader keeps vertnb within 0..49
    Shape &g = ship.graph;
    int n = g.vertnb;
    double ca = std::cos(ship.angle);
    double sa = std::sin(ship.angle);
    for (int k = 0; k < n; k++)
    {
        g.CX[k] = ca * g.X[k] - sa * g.Y[k] + ship.px;
        g.CY[k] = sa * g.X[k] + ca * g.Y[k] + ship.py;
    }
    g.CX[n] = g.CX[0];
    g.CY[n] = g.CY[0];

    int i = terrain_col(ship.px);

    double h = GROUND[i];
    if (ship.py > h)
        terrain_contact(ship, GROUND, i, h, ship.py - h);

    // sees the py the floor test may have just set
    double t = CEIL[i];
    if (t > ship.py)
        terrain_contact(ship, CEIL, i, t, t - ship.py);
}
