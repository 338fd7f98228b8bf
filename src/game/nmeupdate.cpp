// nmeupdate.cpp -- ground enemies in play: turrets that aim and fire, the
// routes, destruction, wrecks and drawing, once per frame.
//
// Armed enemies carry one turret that leads the player's aircraft by 30
// frames and fires into ENMBULLETS.
#include "game/nmeupdate.h"

#include <allegro.h>

#include <climits>
#include <cmath>
#include <cstdlib>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/bullets.h"
#include "game/dksfx.h"
#include "game/explosions.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/dkmath.h"

bool GNME_DEBUG_BOX = false;

#define AIM_LEAD 30.0  // frames the turret leads the aircraft by
#define LOS_STEP 5     // sight is sampled every fifth column
#define LOS_NEAR 6     // columns this close to the target are not sampled
#define DRAW_MARGIN 50 // enemies this far outside the screen are still drawn

// terrain column under a world x, kept inside GROUND / CEIL
static int ground_col(double x)
{
    return terrain_col(dk_trunc(x));
}

/*
==============================================================================

TURRETS

Angles are radians with y downwards, compared as plain numbers (no wrapping).

==============================================================================
*/

int rotate_turret(TURRET &t, double dir)
{
    t.turret_angle += t.turret_speed * dir;
    if (t.turret_angle > t.turret_middle_angle + t.turret_freedom)
    {
        t.turret_angle = t.turret_middle_angle + t.turret_freedom;
        return 1;
    }
    if (t.turret_middle_angle - t.turret_freedom > t.turret_angle)
    {
        t.turret_angle = t.turret_middle_angle - t.turret_freedom;
        return -1;
    }
    return 0;
}

// the snap ignores the arc, so the barrel may rest one step beyond it
int rotate_turret2(TURRET &t, double dest)
{
    if (t.turret_speed > std::fabs(t.turret_angle - dest))
    {
        t.turret_angle = dest;
        return 1;
    }
    if (t.turret_angle > dest)
        rotate_turret(t, -1.0);
    else
        rotate_turret(t, 1.0);
    return 0;
}

// samples every fifth column from the pivot's own, up to 6 columns short of
// the target: thin rock can be missed, a target that close is always seen
int check_turret_los(const TURRET &t, double x, double y, double x1, double y1)
{
    double ox = x + t.turret_position_x;
    double oy = y - t.turret_position_y;
    double dx = x1 - ox;
    double dy = y1 - oy;
    double len = std::sqrt(dx * dx + dy * dy);
    dx /= len;
    dy /= len;

    // stepping by the columns themselves (the same direction as x1 > ox for
    // any real numbers) always walks toward the target, whatever the input
    long start = dk_trunc(ox);
    long end = dk_trunc(x1);
    long step = end > start ? LOS_STEP : -LOS_STEP;
    for (long col = start; std::labs(col - end) > LOS_NEAR; col += step)
    {
        double ly = oy + ((col - ox) / dx) * dy;
        int c = terrain_col(col);
        if (ly > GROUND[c])
            return 0;
        if (CEIL[c] > ly)
            return 0;
    }
    return 1;
}

// one error draw: a whole number from -k to k out of a spread; a spread
// below 0.01 has no modulus and gives no error (and draws nothing)
static int spread_error(double spread)
{
    double m = spread * 100;
    if (!(m >= 1.0))
        return 0;
    int n = m >= (double)INT_MAX ? INT_MAX : (int)m;
    int a = rand() % n;
    int b = rand() % n;
    return (a - b) / 100;
}

void turret_shoot(TURRET &t, double x, double y, double target_y)
{
    t.firing_counter++;
    if (t.firing_counter < t.firing_rate)
        return;
    t.firing_counter = 0;

    int slot = find_free_slot(ENMBULLETS, MAX_BULLETS, ECBULLET);
    if (slot < 0)
        return; // a full table loses the shot

    Bullet &b = ENMBULLETS[slot];
    b.alive = true;
    b.px = x + t.turret_position_x; // from the pivot, not the barrel's tip
    b.py = y - t.turret_position_y;
    b.gravity = false;
    b.wind = false;

    // speed first, then direction
    int se = spread_error(t.speed_error);
    int ae = spread_error(t.angle_error);
    b.vx = std::cos(t.turret_angle + ae) * (t.bspeed + se);
    b.vy = std::sin(t.turret_angle + ae) * (t.bspeed + se);

    b.damtype = t.bdamtype;
    if (t.bdamtype == 0)
        dksfx_play(NTMODSFX, 128, 128, 1000, 0);
    else if (t.bdamtype == 3)
        dksfx_play(FLAKSFX, 128, 128, 1000, 0);

    b.damage = t.bdamage;
    b.life = t.blife;
    b.blast_radius = t.bblast_radius;
    b.ex_speed = t.bex_speed;

    int he = spread_error(t.height_error);
    b.target_height = target_y + he;
    b.owner = nullptr;

    // the fuse stays between two blast radii and bmax_height above the
    // muzzle; the limits look at the aim without its error
    if (b.py - target_y > t.bmax_height)
        b.target_height = b.py - t.bmax_height;
    if (2 * t.bblast_radius > b.py - target_y)
        b.target_height = b.py - 2 * t.bblast_radius;

    b.gtype = 0; // drawn as a streak
}

// turn toward where the aircraft will be, fire when it is in sight
static void engage_player(ground_nme &nme, double g)
{
    TURRET &t = nme.turret;
    const Ship &p = player;

    if (!(nme.range > std::fabs(p.px - nme.position)))
        return;

    double ax = p.px + AIM_LEAD * p.vx;
    double ay = p.py + AIM_LEAD * p.vy;
    double dest = std::atan2(ay - (g - t.turret_position_y), ax - (nme.position + t.turret_position_x));
    rotate_turret2(t, dest);

    if (check_turret_los(t, nme.position, g, p.px, p.py))
        turret_shoot(t, nme.position, g, p.py + AIM_LEAD * p.vy);
}

/*
==============================================================================

PER-FRAME UPDATE

==============================================================================
*/

// one step along the route; the end of the route leads back to stop 0
static void drive_route(ground_nme &nme)
{
    if (nme.current_waypoint < 0 || nme.current_waypoint >= NME_WAYPOINTS)
        nme.current_waypoint = 0;
    if (nme.waypoints[nme.current_waypoint].px <= 0)
        nme.current_waypoint = 0;

    const Waypoint &w = nme.waypoints[nme.current_waypoint];
    if (std::fabs(w.px - nme.position) > nme.speed)
    {
        if (w.px > nme.position)
        {
            nme.graph.mirror = false;
            nme.position += nme.speed;
        }
        else
        {
            nme.graph.mirror = true;
            nme.position -= nme.speed;
        }
        // a stop beyond either end of the map: wait at the edge instead of
        // leaving the terrain tables
        if (nme.position < 0)
            nme.position = 0;
        if (nme.position > TERRAIN_COLUMNS - 1)
            nme.position = TERRAIN_COLUMNS - 1;
        return;
    }

    // arrived within one step: stand wait + 2 frames
    if (nme.waitcounter > w.wait)
    {
        nme.current_waypoint++;
        nme.waitcounter = 0;
    }
    else
        nme.waitcounter++;
}

static bool in_draw_window(double position)
{
    return CAMERA_POSITION - DRAW_MARGIN < position && position < CAMERA_POSITION + SCREEN_W_PX + DRAW_MARGIN;
}

// the body, whole or broken, then the barrel as one stroke
static void draw_gnme(BITMAP *bmp, const ground_nme &nme, int g, bool broken)
{
    const TURRET &t = nme.turret;
    int sx = dk_trunc(nme.position - CAMERA_POSITION);

    if (nme.graph.mirror)
    {
        if (broken)
            drelk_shape_inv_mirrord(bmp, nme.graph, sx, g);
        else
            drelk_shape_inv_mirror(bmp, nme.graph, sx, g);
    }
    else
    {
        if (broken)
            drelk_shape_invd(bmp, nme.graph, sx, g);
        else
            drelk_shape_inv(bmp, nme.graph, sx, g);
    }

    if (!nme.armed)
        return;

    // A left-facing body is drawn mirrored about its foot, so its barrel
    // sits on the mirrored pivot to stay on the turret drawn in the outline.
    // Aiming, sight and shells keep the true pivot position + x on both
    // facings; only the picture moves.
    int bx;
    if (nme.graph.mirror)
        bx = sx - dk_trunc(t.turret_position_x);
    else
        bx = dk_trunc(nme.position - CAMERA_POSITION + t.turret_position_x);
    int by = dk_trunc(g - t.turret_position_y);
    drelk_lines(bmp, bx, by, bx + dk_trunc(std::cos(t.turret_angle) * t.turret_size),
                by + dk_trunc(std::sin(t.turret_angle) * t.turret_size), 1);
}

static void update_live_gnme(BITMAP *bmp, ground_nme &nme)
{
    if (nme.istarget)
        MISSION_COMPLETE++;

    if (nme.mobile)
        drive_route(nme);

    int g = GROUND[ground_col(nme.position)];

    // it blows up, yet still aims, fires and is drawn whole this frame
    if (nme.life < 0)
    {
        explode(nme.position, g, nme.blowupradius, nme.blowupspeed, nme.turret.bdamage, 1);
        nme.alive = false;
    }

    if (nme.armed)
        engage_player(nme, g);

    if (in_draw_window(nme.position))
        draw_gnme(bmp, nme, g, false);
}

// the points fly up, slow down and tumble off the bottom of the screen
static void update_wreck(BITMAP *bmp, ground_nme &nme)
{
    Shape &s = nme.graph;
    int g = GROUND[ground_col(nme.position)];
    double top = s.Y[0];

    for (int v = 0; v <= s.vertnb; v++)
    {
        s.CY[v] -= 0.06;
        s.CX[v] *= 0.95;
        s.X[v] += s.CX[v];
        s.Y[v] += s.CY[v];
        if (s.Y[v] > top)
            top = s.Y[v];
    }

    if (in_draw_window(nme.position))
        draw_gnme(bmp, nme, g, true);

    // End also lowers the machine-gun price in play: the box stays off
    // unless asked for
    if (GNME_DEBUG_BOX && key[KEY_END])
        allegro_message("%f", top);

    if (g - top >= SCREEN_H_PX)
        nme.dead = true;
}

void manage_GNMEs(BITMAP *bmp)
{
    MISSION_COMPLETE = 0;
    for (int i = 0; i < MAX_GNMES; i++)
    {
        ground_nme &nme = GROUND_NMES[i];
        if (nme.alive)
            update_live_gnme(bmp, nme);
        else if (!nme.dead)
            update_wreck(bmp, nme);
    }
}
