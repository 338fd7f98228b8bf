// explosions.cpp -- growing blast circles.  They do all the damage in the
// game: to the ground enemies, to the aircraft, and for blasts to the rock.
#include "game/explosions.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/dksfx.h"
#include "game/freeslot.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/dkmath.h"

Explosion EXPLOSIONS[MAX_EXPLOSIONS];
int CEXPLOSION;


// a terrain height from a double, truncated and kept inside a short so that
// a far-off value cannot wrap around and move the line the wrong way
static inline short height_sat(double v)
{
    int t = dk_trunc(v);
    return (short)(t > SHRT_MAX ? SHRT_MAX : t < SHRT_MIN ? SHRT_MIN : t);
}

void explode(double x, double y, double radius, double speed, int damage, int damtype)
{
    int s = find_free_slot(EXPLOSIONS, MAX_EXPLOSIONS, CEXPLOSION);
    if (s < 0)
        return; // table full: dropped

    Explosion &e = EXPLOSIONS[s];
    e.alive = true;
    e.px = x;
    e.py = y;
    e.radius = radius;
    e.cradius = 1.0;
    e.speed = speed;
    e.damage = (short)damage;
    e.damtype = (short)damtype;
}

// the first frame of an explosion is the one with cradius still at 1
static void explosion_sound(const Explosion &e)
{
    switch (e.damtype)
    {
    case 0:
    case 2:
        dksfx_play(EXPLOSION[3], 128, 128, 1000, 0);
        break;
    case 1:
        dksfx_play(EXPLOSION[rand() % 3], 128, 128, 1000, 0);
        break;
    case 3:
    {
        int pan = rand() % 256; // flak bursts sound from a random side
        dksfx_play(FLAKEXSFX[rand() % 2], 128, pan, 1000, 0);
        break;
    }
    default:
        break;
    }
}

// every live enemy and the aircraft inside the circle lose the damage again
// in every frame they are inside
static void explosion_damage(const Explosion &e)
{
    for (int j = 0; j < MAX_GNMES; j++)
    {
        ground_nme &n = GROUND_NMES[j];
        if (!n.alive)
            continue;
        // a band around the enemy's foot; any depth below reaches it
        if (!(std::fabs(n.position - e.px) < e.cradius + n.graph.bbxmax))
            continue;
        double g = GROUND[terrain_col(dk_trunc(n.position))]; // under the enemy
        if (g - e.py < n.graph.bbymax + e.cradius)
            n.life = (short)(n.life - e.damage);
    }

    double reach = e.cradius + player.graph.minradius;
    double dx = player.px - e.px;
    double dy = player.py - e.py;
    if (reach * reach > dx * dx + dy * dy)
        player.life -= e.damage; // directly, no floor at 0
}

// blasts push the floor down and the ceiling up to the circle's edge;
// columns past either end of the tables are skipped
static void explosion_crater(const Explosion &e)
{
    long long col = dk_trunc(e.px);
    long long r = dk_trunc(e.cradius);
    long long lo = -r > -col ? -r : -col;
    long long hi = r < TERRAIN_COLUMNS - 1 - col ? r : TERRAIN_COLUMNS - 1 - col;
    double c2 = e.cradius * e.cradius;

    for (long long j = lo; j <= hi; j++)
    {
        double h = std::sqrt(c2 - (double)(j * j));
        long long c = col + j;
        if (e.py + h > GROUND[c])
            GROUND[c] = height_sat(e.py + h);
        if (CEIL[c] > e.py - h)
            CEIL[c] = height_sat(e.py - h);
    }
}

void manage_explosions()
{
    for (int i = 0; i < MAX_EXPLOSIONS; i++)
    {
        Explosion &e = EXPLOSIONS[i];

        // a circle touching x = 0 ends at once (NaN counts as touching)
        if (!(e.px - e.cradius > 0))
            e.alive = false;
        if (!e.alive)
            continue;

        drelk_circles(BACKBUFFER, dk_pixel(std::trunc(e.px) - CAMERA_POSITION), dk_pixel(e.py),
                      dk_pixel(e.cradius), 2);

        if (e.cradius == 1.0)
            explosion_sound(e);

        explosion_damage(e);

        if (e.damtype == 1)
            explosion_crater(e);

        if (e.radius > e.cradius)
            e.cradius += e.speed;
        else
            e.alive = false;
    }
}
