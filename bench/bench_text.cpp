// Cost of the text layer: a screenful of small text drawn twice per line, as
// the hand-drawn text does, against copying the same runs of ink with every
// position worked out beforehand.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/alfont.h"
#include "testutil.h"

namespace {

// The last of the 16 lines starts at y = 30 + 15 × 44 = 690, its shifted pass at 692, so every
// line fits on the 768-row page.
#define TEXT_LINES 16
#define TEXT_CHARS 40
#define TEXT_SIZE 20
#define LINE_X 40
#define LINE_Y0 30
#define LINE_STEP 44

const char *SOURCE =
    "Fly through the cave, bomb the turrets and reach the goal circle before "
    "your energy runs out. Watch the flak: 1234567890 ground enemies left! ";

// One drawing of every line: its offset from the line's position and its colour.
struct Pass
{
    int dx, dy, col;
};

struct Bench
{
    ALFONT_FONT *font = nullptr;
    BITMAP *page = nullptr;
    std::string lines[TEXT_LINES];
    Pass passes[2];
};

Bench &bench()
{
    // Setup runs while font is null: a failed load leaves it null, so each benchmark skips on its
    // font check.
    static Bench b;
    if (b.font)
        return b;
    dk_test_allegro();
    alfont_init();
    b.font = alfont_load_font(DK_SOURCE_DIR "/data/fonts/test.ttf");
    alfont_set_font_size(b.font, TEXT_SIZE);
    b.page = create_bitmap_ex(8, 1024, 768);
    std::string src = SOURCE;
    for (int i = 0; i < TEXT_LINES; i++)
        b.lines[i] = src.substr((i * 7) % (src.size() - TEXT_CHARS), TEXT_CHARS);
    b.passes[0] = {0, 0, makecol(0, 0, 0)};
    // The grey pass, one pixel right and two down, is drawn after the black one, so grey wins
    // wherever both ink a pixel.
    b.passes[1] = {1, 2, makecol(64, 64, 64)};
    return b;
}

void draw_lines(Bench &b)
{
    for (int i = 0; i < TEXT_LINES; i++)
        for (const Pass &p : b.passes)
            alfont_textout_ex(b.page, b.font, b.lines[i].c_str(), LINE_X + p.dx,
                              LINE_Y0 + i * LINE_STEP + p.dy, p.col, -1);
}

void BM_TextLines(benchmark::State &state)
{
    Bench &b = bench();
    if (!b.font) {
        state.SkipWithError("font not found");
        return;
    }
    clear_to_color(b.page, dk_white());
    draw_lines(b); // glyphs rendered and cached here
    for (auto _ : state) {
        draw_lines(b);
        benchmark::ClobberMemory();
    }
    // 16 lines × 40 characters × 2 passes = 1280 characters per iteration.
    state.SetItemsProcessed(state.iterations() * TEXT_LINES * TEXT_CHARS * 2);
}
BENCHMARK(BM_TextLines)->Unit(benchmark::kMicrosecond);

// A horizontal span of len pixels from (x, y) on the page, all set to col.
struct Run
{
    int x, y, len, col;
};

// the runs draw_lines writes, in its order: each character is drawn alone on
// a scratch page, its ink read back and placed at its pen position
std::vector<Run> floor_runs(Bench &b)
{
    std::vector<Run> runs;
    BITMAP *scratch = create_bitmap_ex(8, 200, 200);
    // ink must differ from the white the scratch is cleared to; the 60-pixel margin keeps ink left
    // of or above the pen on the scratch.
    const int ink = 9, ox = 60, oy = 60;
    for (int i = 0; i < TEXT_LINES; i++)
        for (const Pass &p : b.passes) {
            const std::string &line = b.lines[i];
            for (size_t k = 0; k < line.size(); k++) {
                // A character's pen position is the width of the text before it: the third
                // character sits at the width of the first two.
                int pen = alfont_text_length(b.font, line.substr(0, k).c_str());
                char ch[2] = {line[k], 0};
                clear_to_color(scratch, dk_white());
                alfont_textout_ex(scratch, b.font, ch, ox, oy, ink, -1);
                for (int y = 0; y < scratch->h; y++)
                    for (int x = 0; x < scratch->w;) {
                        // Each row is scanned for maximal spans of ink, and each span becomes one
                        // Run.
                        if (scratch->line[y][x] != ink) {
                            x++;
                            continue;
                        }
                        int start = x;
                        while (x < scratch->w && scratch->line[y][x] == ink)
                            x++;
                        // The margin is taken back off: a span at scratch x 62, pen 0, in the
                        // second pass lands at 40 + 1 + 0 + 62 − 60 = 43.
                        runs.push_back({LINE_X + p.dx + pen + start - ox,
                                        LINE_Y0 + i * LINE_STEP + p.dy + y - oy, x - start, p.col});
                    }
            }
        }
    destroy_bitmap(scratch);
    return runs;
}

void BM_TextLinesFloor(benchmark::State &state)
{
    Bench &b = bench();
    if (!b.font) {
        state.SkipWithError("font not found");
        return;
    }
    std::vector<Run> runs = floor_runs(b);
    // the runs must give exactly the page the text routine gives
    BITMAP *ref = create_bitmap_ex(8, 1024, 768);
    clear_to_color(b.page, dk_white());
    draw_lines(b);
    blit(b.page, ref, 0, 0, 0, 0, 1024, 768);
    clear_to_color(b.page, dk_white());
    for (const Run &r : runs)
        std::memset(b.page->line[r.y] + r.x, r.col, r.len);
    bool same = true;
    for (int y = 0; y < 768; y++)
        same = same && std::memcmp(b.page->line[y], ref->line[y], 1024) == 0;
    destroy_bitmap(ref);
    if (!same) {
        state.SkipWithError("floor runs differ from the drawn text");
        return;
    }
    // The page is not cleared between iterations: each one rewrites the same pixels, so only the
    // stores are timed.
    for (auto _ : state) {
        for (const Run &r : runs)
            std::memset(b.page->line[r.y] + r.x, r.col, r.len);
        benchmark::ClobberMemory();
    }
    state.counters["runs"] = (double)runs.size();
    state.SetItemsProcessed(state.iterations() * TEXT_LINES * TEXT_CHARS * 2);
}
BENCHMARK(BM_TextLinesFloor)->Unit(benchmark::kMicrosecond);

// the widths the text events measure every frame for their visibility test
void BM_TextLength(benchmark::State &state)
{
    Bench &b = bench();
    if (!b.font) {
        state.SkipWithError("font not found");
        return;
    }
    for (auto _ : state) {
        int sum = 0;
        for (int i = 0; i < TEXT_LINES; i++)
            sum += alfont_text_length(b.font, b.lines[i].c_str());
        // The sum keeps the sixteen width calls from being dropped as unused.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_TextLength)->Unit(benchmark::kMicrosecond);

}
