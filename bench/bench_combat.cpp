// Cost of the combat stages of a frame: both projectile tables and the
// explosions, against the bare library lines and circles they draw.
//
// Every iteration starts from the same scene (restored outside the timed
// part), so the populations stay steady however many frames are run.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "benchutil.h"
#include "combatutil.h"
#include "drawing/camera.h"

namespace {

#define SCENE_COLUMNS 1200 // the columns the scene can carve

struct Scene
{
    Bullet bullets[MAX_BULLETS];
    Bullet enmbullets[MAX_BULLETS];
    Explosion explosions[MAX_EXPLOSIONS];
    short ground[SCENE_COLUMNS];
    short ceil[SCENE_COLUMNS];
    short nme_life[MAX_GNMES];
    double player_life;
};

Scene g_scene;

double frand(double lo, double hi)
{
    return lo + (hi - lo) * (rand() / (double)RAND_MAX);
}

void save_scene()
{
    std::memcpy(g_scene.bullets, BULLETS, sizeof(BULLETS));
    std::memcpy(g_scene.enmbullets, ENMBULLETS, sizeof(ENMBULLETS));
    std::memcpy(g_scene.explosions, EXPLOSIONS, sizeof(EXPLOSIONS));
    std::memcpy(g_scene.ground, GROUND, sizeof(g_scene.ground));
    std::memcpy(g_scene.ceil, CEIL, sizeof(g_scene.ceil));
    for (int j = 0; j < MAX_GNMES; j++)
        g_scene.nme_life[j] = GROUND_NMES[j].life;
    g_scene.player_life = player.life;
}

void restore_scene()
{
    std::memcpy(BULLETS, g_scene.bullets, sizeof(BULLETS));
    std::memcpy(ENMBULLETS, g_scene.enmbullets, sizeof(ENMBULLETS));
    std::memcpy(EXPLOSIONS, g_scene.explosions, sizeof(EXPLOSIONS));
    std::memcpy(GROUND, g_scene.ground, sizeof(g_scene.ground));
    std::memcpy(CEIL, g_scene.ceil, sizeof(g_scene.ceil));
    for (int j = 0; j < MAX_GNMES; j++)
        GROUND_NMES[j].life = g_scene.nme_life[j];
    player.life = g_scene.player_life;
    CBULLET = ECBULLET = CEXPLOSION = 0;
    clear_to_color(BACKBUFFER, dk_white());
}

// the first screen of a flat cave (floor 600), the aircraft in its middle,
// nme enemies spread over the screen
void base_scene(int nmes)
{
    dk_combat_world(600, 0, 512, 300);
    drelk_grafitti = 64;
    drelk_error = 5;
    srand(1234);
    for (int j = 0; j < nmes; j++)
        dk_place_enemy(j, 40 + j * (940.0 / nmes), 30000, -15, 15, 0, 25);
}

// 50 player projectiles (shots and bombs) and 50 enemy shells crossing the
// open air of the screen; lives long enough not to run out
void fill_projectiles()
{
    for (int i = 0; i < MAX_BULLETS; i++)
    {
        bool bomb = i % 5 == 0;
        Bullet &b = dk_place_bullet(BULLETS, i, frand(100, 900), frand(100, 450),
                                    bomb ? frand(-3, 3) : frand(-14, 14), bomb ? 1 : frand(-3, 3),
                                    bomb ? 1 : 2, &player);
        b.gravity = b.wind = bomb;
        b.life = 300;

        Bullet &e = dk_place_bullet(ENMBULLETS, i, frand(100, 900), frand(150, 500),
                                    frand(-6, 6), frand(-9, -4), i % 2 ? 3 : 0, nullptr);
        e.target_height = -1000;
        e.life = 300;
    }
}

// count explosions in the open air of types 0, 2 and 3, then blasts
// digging into the floor at 600
void fill_explosions(int count, int blasts)
{
    for (int i = 0; i < count; i++)
    {
        bool blast = i >= count - blasts;
        double x = frand(60, 960);
        double y = blast ? frand(585, 600) : frand(80, 480);
        explode(x, y, 200, 2, 10, blast ? 1 : (i % 3 == 1 ? 2 : i % 3 == 2 ? 3 : 0));
        EXPLOSIONS[CEXPLOSION].cradius = (double)(1 + 2 * (rand() % 25)); // 1 .. 49
    }
}

void combat_frame()
{
    manage_bullets(BULLETS, 0);
    manage_bullets(ENMBULLETS, 1);
    manage_explosions();
}

/*
==============================================================================
The library floor: the same lines and circles, colours and offsets taken
before timing
==============================================================================
*/

struct Figure
{
    int x, y, x2, y2, col; // a line, or a circle with radius x2
};

Figure g_lines[2 * MAX_BULLETS];
Figure g_circles[2 * MAX_EXPLOSIONS];
int g_nlines, g_ncircles;

void precompute_floor()
{
    int jit = drelk_error;
    g_nlines = g_ncircles = 0;
    for (const Bullet *table : {g_scene.bullets, g_scene.enmbullets})
        for (int i = 0; i < MAX_BULLETS; i++)
        {
            const Bullet &b = table[i];
            if (!b.alive)
                continue;
            double px = b.px + b.vx, py = b.py + b.vy;
            Figure &f = g_lines[g_nlines++];
            f.x = (int)px - CAMERA_POSITION + rand() % jit;
            f.y = (int)py + rand() % jit;
            f.x2 = (int)(px - b.vx - CAMERA_POSITION) + rand() % jit;
            f.y2 = (int)(py - b.vy) + rand() % jit;
            f.col = makecol(0, 0, 0);
        }
    for (int i = 0; i < MAX_EXPLOSIONS; i++)
    {
        const Explosion &e = g_scene.explosions[i];
        if (!e.alive)
            continue;
        for (int t = 0; t < 2; t++)
        {
            Figure &f = g_circles[g_ncircles++];
            int v = drelk_grafitti * t;
            f.x = (int)e.px - CAMERA_POSITION + rand() % jit;
            f.y = (int)e.py + rand() % jit;
            f.x2 = (int)e.cradius + rand() % jit;
            f.col = makecol(v, v, v);
        }
    }
}

void floor_frame()
{
    for (int i = 0; i < g_nlines; i++)
    {
        const Figure &f = g_lines[i];
        line(BACKBUFFER, f.x, f.y, f.x2, f.y2, f.col);
    }
    for (int i = 0; i < g_ncircles; i++)
    {
        const Figure &f = g_circles[i];
        circle(BACKBUFFER, f.x, f.y, f.x2, f.col);
    }
}

/*
==============================================================================
(a) a busy combat frame: 50 + 50 projectiles, 200 explosions of which 20
blasts carve the floor, 20 ground enemies
==============================================================================
*/

void busy_scene()
{
    base_scene(20);
    fill_projectiles();
    fill_explosions(200, 20);
    save_scene();
}

void BM_CombatFrameBusy(benchmark::State &state)
{
    busy_scene();
    run_timed(state, restore_scene, combat_frame);
    state.counters["explosions"] = dk_live_explosions();
}
BENCHMARK(BM_CombatFrameBusy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CombatFrameBusyLibraryFloor(benchmark::State &state)
{
    busy_scene();
    precompute_floor();
    run_timed(state, restore_scene, floor_frame);
    state.counters["lines"] = g_nlines;
    state.counters["circles"] = g_ncircles;
}
BENCHMARK(BM_CombatFrameBusyLibraryFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

/*
==============================================================================
(b) the worst case: every explosion slot alive, all of them blasts digging
into the floor, 100 ground enemies, both projectile tables full
==============================================================================
*/

void worst_scene()
{
    base_scene(MAX_GNMES);
    fill_projectiles();
    fill_explosions(MAX_EXPLOSIONS, MAX_EXPLOSIONS);
    save_scene();
}

void BM_CombatFrameAllExplosions(benchmark::State &state)
{
    worst_scene();
    run_timed(state, restore_scene, combat_frame);
    state.counters["explosions"] = dk_live_explosions();
}
BENCHMARK(BM_CombatFrameAllExplosions)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CombatFrameAllExplosionsLibraryFloor(benchmark::State &state)
{
    worst_scene();
    precompute_floor();
    run_timed(state, restore_scene, floor_frame);
    state.counters["circles"] = g_ncircles;
}
BENCHMARK(BM_CombatFrameAllExplosionsLibraryFloor)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

} // namespace
