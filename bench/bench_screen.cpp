// Cost of showing one page scaled, against a plain blit of it: the page
// (1024 x 768, 8-bit) onto an 8-bit memory bitmap of the size it takes on
// the screen, as show_page builds it before the one blit to the screen.
//
//   PlainBlit            the page as it is: blit to 1024 x 768
//   StretchBlit/1440     Allegro's stretch_blit to 1440 x 1080 (a 1920 x 1080
//                        monitor's full screen)
//   ScalePage/1440       the game's scaler, same size: nearest pixel, each
//                        page row built once, repeated rows copied
//   StretchBlit/2048     stretch_blit to 2048 x 1536 (2x: a window, or the
//                        full screen from 2048 x 1536 up)
//   ScalePage/2048       the scaler at 2x: pixels doubled two bytes at a time
//
// The screen's own part (Allegro's conversion of the 8-bit screen to the X
// server's pixels and the copy to the server) is the same after either
// way of scaling, and is not here: the game's CPU on a real X screen is
// measured by tools/screen_cpu.sh.
#include <benchmark/benchmark.h>

#include "drawing/pageview.h"
#include "testutil.h"

namespace {

BITMAP *bench_page()
{
    static BITMAP *page;
    if (!page)
    {
        dk_test_allegro();
        page = create_bitmap_ex(8, SCREEN_W_PX, SCREEN_H_PX);
        for (int y = 0; y < SCREEN_H_PX; y++)
            for (int x = 0; x < SCREEN_W_PX; x++)
                page->line[y][x] = (unsigned char)((x * 7 + y * 13) & 0xFF);
    }
    return page;
}

PageView view_of_width(int w)
{
    return w == 1440 ? page_view_full(1920, 1080) : page_view_window(w / SCREEN_W_PX);
}

void PlainBlit(benchmark::State &state)
{
    BITMAP *page = bench_page();
    BITMAP *to = create_bitmap_ex(8, SCREEN_W_PX, SCREEN_H_PX);
    for (auto _ : state)
    {
        blit(page, to, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
        benchmark::ClobberMemory();
    }
    destroy_bitmap(to);
}
BENCHMARK(PlainBlit)->Unit(benchmark::kMicrosecond);

void StretchBlit(benchmark::State &state)
{
    BITMAP *page = bench_page();
    PageView v = view_of_width((int)state.range(0));
    BITMAP *to = create_bitmap_ex(8, v.w, v.h);
    for (auto _ : state)
    {
        stretch_blit(page, to, 0, 0, SCREEN_W_PX, SCREEN_H_PX, 0, 0, v.w, v.h);
        benchmark::ClobberMemory();
    }
    destroy_bitmap(to);
}
BENCHMARK(StretchBlit)->Arg(1440)->Arg(2048)->Unit(benchmark::kMicrosecond);

void ScalePage(benchmark::State &state)
{
    BITMAP *page = bench_page();
    PageView v = view_of_width((int)state.range(0));
    BITMAP *to = create_bitmap_ex(8, v.w, v.h);
    for (auto _ : state)
    {
        scale_page(page, to, v);
        benchmark::ClobberMemory();
    }
    destroy_bitmap(to);
}
BENCHMARK(ScalePage)->Arg(1440)->Arg(2048)->Unit(benchmark::kMicrosecond);

} // namespace
