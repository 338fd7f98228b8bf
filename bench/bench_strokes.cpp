// Cost of the jittered strokes: one enemy-sized outline drawn inverted, 10
// strokes per edge, against the bare library lines it comes down to.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "benchutil.h"
#include "drawing/drelkdraw.h"
#include "testutil.h"

namespace {

#define OUTLINE_POINTS 49
#define OUTLINE_STROKES (OUTLINE_POINTS * 10)
#define ORIGIN_X 512
#define ORIGIN_Y 384

// a 49-point ring of radius 30, the size of a ground enemy
Shape enemy_outline()
{
    Shape s{};
    s.vertnb = OUTLINE_POINTS;
    for (int i = 0; i <= OUTLINE_POINTS; i++)
    {
        double a = 2.0 * M_PI * (i % OUTLINE_POINTS) / OUTLINE_POINTS;
        s.X[i] = 30.0 * cos(a);
        s.Y[i] = 30.0 * sin(a);
    }
    return s;
}

struct Stroke
{
    int x1, y1, x2, y2, col;
};

// the strokes drelk_shape_inv would draw, offsets and colours taken now
void precompute(const Shape &s, Stroke *out)
{
    int k = 0;
    for (int i = 0; i < s.vertnb; i++)
        for (int t = 0; t < 10; t++)
        {
            Stroke &st = out[k++];
            st.col = makecol(drelk_grafitti * t, drelk_grafitti * t, drelk_grafitti * t);
            st.x1 = ORIGIN_X + (int)s.X[i] + rand() % drelk_error;
            st.y1 = ORIGIN_Y + (int)-s.Y[i] + rand() % drelk_error;
            st.x2 = ORIGIN_X + (int)s.X[i + 1] + rand() % drelk_error;
            st.y2 = ORIGIN_Y + (int)-s.Y[i + 1] + rand() % drelk_error;
        }
}

void bench_setup()
{
    dk_test_allegro();
    drelk_grafitti = 64; // the editor's settings
    drelk_error = 5;
    drelk_colour_reset();
}

BITMAP *bench_page()
{
    bench_setup();
    BITMAP *page = create_bitmap(1024, 768);
    clear_to_color(page, makecol(255, 255, 255));
    return page;
}

void BM_ShapeInv(benchmark::State &state)
{
    BITMAP *page = bench_page();
    Shape s = enemy_outline();
    srand(1);
    for (auto _ : state)
        drelk_shape_inv(page, s, ORIGIN_X, ORIGIN_Y);
    benchmark::DoNotOptimize(page->line[ORIGIN_Y][ORIGIN_X]);
    state.SetItemsProcessed(state.iterations() * OUTLINE_STROKES);
    destroy_bitmap(page);
}
BENCHMARK(BM_ShapeInv);

// Floor: the same library lines with everything else done beforehand.
// FLOOR_FRAMES frames of offsets are generated and cycled, as the real
// outline gets new offsets every frame; one repeated frame (the last
// benchmark) lets the branch predictor learn the walk of every line.
#define FLOOR_FRAMES 32

static Stroke floor_strokes[FLOOR_FRAMES][OUTLINE_STROKES];

void floor_setup(const Shape &s)
{
    srand(1);
    for (int f = 0; f < FLOOR_FRAMES; f++)
        precompute(s, floor_strokes[f]);
}

inline void floor_frame(BITMAP *page, int f)
{
    for (const Stroke &st : floor_strokes[f])
        line(page, st.x1, st.y1, st.x2, st.y2, st.col);
}

void BM_ShapeInvFloor(benchmark::State &state)
{
    BITMAP *page = bench_page();
    floor_setup(enemy_outline());
    int f = 0;
    for (auto _ : state)
    {
        floor_frame(page, f);
        f = (f + 1) % FLOOR_FRAMES;
    }
    benchmark::DoNotOptimize(page->line[ORIGIN_Y][ORIGIN_X]);
    state.SetItemsProcessed(state.iterations() * OUTLINE_STROKES);
    destroy_bitmap(page);
}
BENCHMARK(BM_ShapeInvFloor);

void BM_ShapeInvFloorOneFrame(benchmark::State &state)
{
    BITMAP *page = bench_page();
    floor_setup(enemy_outline());
    for (auto _ : state)
        floor_frame(page, 0);
    benchmark::DoNotOptimize(page->line[ORIGIN_Y][ORIGIN_X]);
    state.SetItemsProcessed(state.iterations() * OUTLINE_STROKES);
    destroy_bitmap(page);
}
BENCHMARK(BM_ShapeInvFloorOneFrame);

// The outline drawn the plain way: rand() for every draw and the colour
// asked for on every stroke, either from makecol or from the grey cache.
// The difference of the two is what makecol costs per stroke.
template <bool MAKECOL>
void BM_ShapeInvPlain(benchmark::State &state)
{
    BITMAP *page = bench_page();
    Shape s = enemy_outline();
    srand(1);
    for (auto _ : state)
        for (int i = 0; i < s.vertnb; i++)
        {
            int x1 = ORIGIN_X + (int)s.X[i], y1 = ORIGIN_Y + (int)-s.Y[i];
            int x2 = ORIGIN_X + (int)s.X[i + 1], y2 = ORIGIN_Y + (int)-s.Y[i + 1];
            for (int t = 0; t < 10; t++)
            {
                int g = drelk_grafitti * t;
                int col = MAKECOL ? makecol(g, g, g) : drelk_grey(g);
                int a = rand() % drelk_error;
                int b = rand() % drelk_error;
                int c = rand() % drelk_error;
                int d = rand() % drelk_error;
                line(page, x1 + a, y1 + b, x2 + c, y2 + d, col);
            }
        }
    benchmark::DoNotOptimize(page->line[ORIGIN_Y][ORIGIN_X]);
    state.SetItemsProcessed(state.iterations() * OUTLINE_STROKES);
    destroy_bitmap(page);
}
BENCHMARK_TEMPLATE(BM_ShapeInvPlain, true)->Name("BM_ShapeInvPlainMakecol");
BENCHMARK_TEMPLATE(BM_ShapeInvPlain, false)->Name("BM_ShapeInvPlainGreyCache");

// thread CPU time in nanoseconds: other processes on the machine do not count
double cpu_ns()
{
    return thread_seconds() * 1e9;
}

// both in one loop, alternating, so that load and clock changes hit them alike
void BM_ShapeInvRatio(benchmark::State &state)
{
    BITMAP *page = bench_page();
    Shape s = enemy_outline();
    floor_setup(s);
    srand(1);
    double floor_ns = 0, drelk_ns = 0;
    long frames = 0;
    for (auto _ : state)
    {
        double t0 = cpu_ns();
        for (int f = 0; f < FLOOR_FRAMES; f++)
            floor_frame(page, f);
        double t1 = cpu_ns();
        for (int f = 0; f < FLOOR_FRAMES; f++)
            drelk_shape_inv(page, s, ORIGIN_X, ORIGIN_Y);
        double t2 = cpu_ns();
        floor_ns += t1 - t0;
        drelk_ns += t2 - t1;
        frames += FLOOR_FRAMES;
    }
    benchmark::DoNotOptimize(page->line[ORIGIN_Y][ORIGIN_X]);
    state.counters["floor_us"] = floor_ns / frames / 1000.0;
    state.counters["drelk_us"] = drelk_ns / frames / 1000.0;
    state.counters["ratio"] = drelk_ns / floor_ns;
    destroy_bitmap(page);
}
BENCHMARK(BM_ShapeInvRatio);

// one colour request per call, over the greys of ten strokes
void BM_Makecol(benchmark::State &state)
{
    bench_setup();
    int t = 0;
    for (auto _ : state)
    {
        int g = 64 * t;
        benchmark::DoNotOptimize(makecol(g, g, g));
        t = t == 9 ? 0 : t + 1;
    }
}
BENCHMARK(BM_Makecol);

void BM_DrelkGrey(benchmark::State &state)
{
    bench_setup();
    int t = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(drelk_grey(64 * t));
        t = t == 9 ? 0 : t + 1;
    }
}
BENCHMARK(BM_DrelkGrey);

void BM_Rand(benchmark::State &state)
{
    srand(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(rand() % 5);
}
BENCHMARK(BM_Rand);

// one library line of an outline edge, for scale
void BM_LibraryLine(benchmark::State &state)
{
    BITMAP *page = bench_page();
    for (auto _ : state)
        line(page, 500, 400, 503, 396, 16);
    destroy_bitmap(page);
}
BENCHMARK(BM_LibraryLine);

} // namespace
