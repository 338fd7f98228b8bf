// Cost of the ground enemies in a busy frame of play: 20 armed enemies with
// 49-point outlines on the first screen of a flat cave, every one of them in
// range and in sight of the aircraft, turning, testing its sight, firing and
// drawing itself.  Compared with the bare library lines the frame draws.
//
// Each iteration starts from the same scene (restored outside the timed
// part): the same turret angles and counts, the same shells in the air.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "benchutil.h"
#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/bullets.h"
#include "game/explosions.h"
#include "game/nmeupdate.h"
#include "game/player.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "testutil.h"

namespace {

#define BENCH_NMES 20
#define BENCH_POINTS 49
#define BENCH_STROKES 10 // strokes of an enemy's outline edge

struct Scene
{
    TURRET turrets[BENCH_NMES];
    Bullet enmbullets[MAX_BULLETS];
};

Scene g_scene;

// a 49-point dome with a saw edge, 50 wide and 30 high, standing on its foot
void dome_outline(Shape &s)
{
    s.vertnb = BENCH_POINTS;
    for (int i = 0; i < BENCH_POINTS; i++)
    {
        double a = M_PI * i / (BENCH_POINTS - 1);
        double r = (i % 2) ? 22 : 25;
        s.X[i] = -std::cos(a) * r;
        s.Y[i] = std::sin(a) * r * 1.2;
    }
    s.X[BENCH_POINTS] = s.X[0];
    s.Y[BENCH_POINTS] = s.Y[0];
    calculate_shape_collision_data(s);
}

void save_scene()
{
    for (int i = 0; i < BENCH_NMES; i++)
        g_scene.turrets[i] = GROUND_NMES[i].turret;
    std::memcpy(g_scene.enmbullets, ENMBULLETS, sizeof(ENMBULLETS));
}

void restore_scene()
{
    for (int i = 0; i < BENCH_NMES; i++)
        GROUND_NMES[i].turret = g_scene.turrets[i];
    std::memcpy(ENMBULLETS, g_scene.enmbullets, sizeof(ENMBULLETS));
    ECBULLET = 0;
    for (int i = 0; i < MAX_EXPLOSIONS; i++)
        EXPLOSIONS[i].alive = false;
    CEXPLOSION = 0;
    player.life = 1000;
    clear_to_color(BACKBUFFER, dk_white());
}

// the aircraft in the middle of the screen at y 200, 20 gun emplacements
// spread over the screen; run a second of play so shells are in the air
void build_scene()
{
    dk_test_allegro();
    drelk_grafitti = 64; // the shipped settings
    drelk_error = 5;
    Set_Ground_Level(600);
    CAMERA_POSITION = 0;
    kill_all_GNMEs();
    player = Ship{};
    player.px = 512;
    player.py = 200;
    player.vx = 1.5;
    player.life = 1000;
    player.alive = true;
    srand(1234);

    for (int i = 0; i < BENCH_NMES; i++)
    {
        ground_nme &e = GROUND_NMES[i];
        e = ground_nme{};
        e.alive = true;
        e.dead = false;
        e.life = 30000;
        e.armed = true;
        e.range = 2000;
        e.position = 30 + 48 * i;
        dome_outline(e.graph);
        clear_waypoints(e.waypoints);
        TURRET &t = e.turret;
        t.turret_position_x = 0;
        t.turret_position_y = 28;
        t.turret_size = 20;
        t.turret_middle_angle = -M_PI / 2;
        t.turret_freedom = 1.5;
        t.turret_speed = 0.05;
        t.turret_angle = -M_PI / 2;
        t.bdamtype = (i % 2) ? 3 : 0;
        t.blife = 90;
        t.bdamage = 10;
        t.bmax_height = 350;
        t.bblast_radius = 10;
        t.bspeed = 6;
        t.firing_rate = 40;
        t.firing_counter = 2 * i; // a shot every other frame over the battery
        t.bex_speed = 3;
        t.angle_error = 1.5;
        t.speed_error = 1.5;
        t.height_error = 25;
    }
    for (int i = 0; i < MAX_BULLETS; i++)
        ENMBULLETS[i].alive = false;
    for (int f = 0; f < 60; f++)
    {
        manage_GNMEs(BACKBUFFER);
        manage_bullets(ENMBULLETS, 1);
    }
    for (int i = 0; i < MAX_EXPLOSIONS; i++)
        EXPLOSIONS[i].alive = false;
    save_scene();
}

int live_shells()
{
    int n = 0;
    for (int i = 0; i < MAX_BULLETS; i++)
        n += ENMBULLETS[i].alive;
    return n;
}

void BM_GnmeFrame20Armed(benchmark::State &state)
{
    build_scene();
    run_timed(state, restore_scene, [] { manage_GNMEs(BACKBUFFER); });
    state.counters["shells_in_air"] = live_shells();
}
BENCHMARK(BM_GnmeFrame20Armed)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// the enemies and the shells they have in the air
void BM_GnmeFrame20ArmedWithShells(benchmark::State &state)
{
    build_scene();
    run_timed(state, restore_scene, [] {
        manage_bullets(ENMBULLETS, 1);
        manage_GNMEs(BACKBUFFER);
    });
    state.counters["shells_in_air"] = live_shells();
}
BENCHMARK(BM_GnmeFrame20ArmedWithShells)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

/*
==============================================================================
The library floor: the same lines, colours and jitter taken before timing
==============================================================================
*/

struct Stroke
{
    int x, y, x2, y2, col;
};

Stroke g_strokes[BENCH_NMES * (BENCH_POINTS * BENCH_STROKES + 1)];
int g_nstrokes;

void precompute_floor()
{
    int jit = drelk_error;
    g_nstrokes = 0;
    for (int i = 0; i < BENCH_NMES; i++)
    {
        const ground_nme &e = GROUND_NMES[i];
        const Shape &s = e.graph;
        int sx = (int)(e.position - CAMERA_POSITION);
        int g = GROUND[(int)e.position];
        for (int v = 0; v < s.vertnb; v++)
            for (int t = 0; t < BENCH_STROKES; t++)
            {
                Stroke &k = g_strokes[g_nstrokes++];
                k.x = sx + (int)s.X[v] + rand() % jit;
                k.y = g + (int)-s.Y[v] + rand() % jit;
                k.x2 = sx + (int)s.X[v + 1] + rand() % jit;
                k.y2 = g + (int)-s.Y[v + 1] + rand() % jit;
                k.col = drelk_grey(drelk_grafitti * t);
            }
        const TURRET &t = e.turret;
        Stroke &k = g_strokes[g_nstrokes++];
        k.x = sx + (int)t.turret_position_x + rand() % jit;
        k.y = g - (int)t.turret_position_y + rand() % jit;
        k.x2 = k.x + (int)(std::cos(t.turret_angle) * t.turret_size);
        k.y2 = k.y + (int)(std::sin(t.turret_angle) * t.turret_size);
        k.col = drelk_grey(0);
    }
}

void floor_frame()
{
    for (int i = 0; i < g_nstrokes; i++)
    {
        const Stroke &k = g_strokes[i];
        line(BACKBUFFER, k.x, k.y, k.x2, k.y2, k.col);
    }
}

void BM_GnmeFrame20ArmedLibraryFloor(benchmark::State &state)
{
    build_scene();
    precompute_floor();
    run_timed(state, restore_scene, floor_frame);
    state.counters["lines"] = g_nstrokes;
}
BENCHMARK(BM_GnmeFrame20ArmedLibraryFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
