// Cost of the cave in one play frame: the page cleared to white, then the
// floor and the ceiling of a flat cave (2048 single strokes), against the
// same library lines with colours and offsets worked out beforehand.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <chrono>
#include <cstdlib>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/gamemain.h"
#include "maps/cavedata.h"
#include "testutil.h"

namespace {

#define TERRAIN_STROKES (2 * SCREEN_W_PX)
#define TERRAIN_FRAMES 16 // frames of offsets cycled by the floor

struct TerrainStroke
{
    int x1, y1, x2, y2, col;
};

static TerrainStroke floor_strokes[TERRAIN_FRAMES][TERRAIN_STROKES];
int page_white;

void terrain_setup()
{
    dk_test_allegro();
    drelk_grafitti = 64; // the shipped config.ini
    drelk_error = 5;
    drelk_colour_reset();
    page_white = makecol(255, 255, 255);
    Set_Ground_Level(600);
    for (int x = MAX_LEVEL_ENDING; x < TERRAIN_COLUMNS; x++)
        GROUND[x] = 600;
    CAMERA_POSITION = 1000;

    // the strokes Draw_Ground and Draw_CEIL make, offsets drawn now
    srand(1);
    for (int f = 0; f < TERRAIN_FRAMES; f++)
    {
        int k = 0;
        const short *profiles[2] = {GROUND, CEIL};
        for (const short *p : profiles)
            for (int s = 0; s < SCREEN_W_PX; s++)
            {
                TerrainStroke &st = floor_strokes[f][k++];
                st.col = makecol(0, 0, 0);
                st.x1 = s + rand() % drelk_error;
                st.y1 = p[CAMERA_POSITION + s] + rand() % drelk_error;
                st.x2 = s + 5 + rand() % drelk_error;
                st.y2 = p[CAMERA_POSITION + s + 5] + rand() % drelk_error;
            }
    }
}

inline void terrain_frame()
{
    clear_to_color(BACKBUFFER, page_white);
    Draw_Ground(BACKBUFFER);
    Draw_CEIL(BACKBUFFER);
}

inline void floor_frame(int f)
{
    clear_to_color(BACKBUFFER, page_white);
    for (const TerrainStroke &st : floor_strokes[f])
        line(BACKBUFFER, st.x1, st.y1, st.x2, st.y2, st.col);
}

// the floor with the four random offsets of every stroke drawn in the loop
// again: how much of the frame the random generator alone costs
inline void floor_rand_frame(int f)
{
    clear_to_color(BACKBUFFER, page_white);
    int n = drelk_error;
    int sink = 0;
    for (const TerrainStroke &st : floor_strokes[f])
    {
        sink += rand() % n;
        sink += rand() % n;
        sink += rand() % n;
        sink += rand() % n;
        line(BACKBUFFER, st.x1, st.y1, st.x2, st.y2, st.col);
    }
    benchmark::DoNotOptimize(sink);
}

void BM_TerrainFrame(benchmark::State &state)
{
    terrain_setup();
    for (auto _ : state)
        terrain_frame();
    benchmark::DoNotOptimize(BACKBUFFER->line[600][512]);
    state.SetItemsProcessed(state.iterations() * TERRAIN_STROKES);
}
BENCHMARK(BM_TerrainFrame);

void BM_TerrainFrameFloor(benchmark::State &state)
{
    terrain_setup();
    int f = 0;
    for (auto _ : state)
    {
        floor_frame(f);
        f = (f + 1) % TERRAIN_FRAMES;
    }
    benchmark::DoNotOptimize(BACKBUFFER->line[600][512]);
    state.SetItemsProcessed(state.iterations() * TERRAIN_STROKES);
}
BENCHMARK(BM_TerrainFrameFloor);

// both alternating in one loop, so that load from other processes and clock
// changes hit them alike
void BM_TerrainFrameRatio(benchmark::State &state)
{
    using clock = std::chrono::steady_clock;
    terrain_setup();
    double floor_ns = 0, terrain_ns = 0, rand_ns = 0;
    long frames = 0;
    for (auto _ : state)
    {
        clock::time_point t0 = clock::now();
        for (int f = 0; f < TERRAIN_FRAMES; f++)
            floor_frame(f);
        clock::time_point t1 = clock::now();
        for (int f = 0; f < TERRAIN_FRAMES; f++)
            terrain_frame();
        clock::time_point t2 = clock::now();
        for (int f = 0; f < TERRAIN_FRAMES; f++)
            floor_rand_frame(f);
        clock::time_point t3 = clock::now();
        floor_ns += std::chrono::duration<double, std::nano>(t1 - t0).count();
        terrain_ns += std::chrono::duration<double, std::nano>(t2 - t1).count();
        rand_ns += std::chrono::duration<double, std::nano>(t3 - t2).count();
        frames += TERRAIN_FRAMES;
    }
    benchmark::DoNotOptimize(BACKBUFFER->line[600][512]);
    state.counters["floor_us"] = floor_ns / frames / 1000.0;
    state.counters["terrain_us"] = terrain_ns / frames / 1000.0;
    state.counters["ratio"] = terrain_ns / floor_ns;
    state.counters["floor_rand_us"] = rand_ns / frames / 1000.0;
}
BENCHMARK(BM_TerrainFrameRatio);

} // namespace
