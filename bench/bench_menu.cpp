// Cost of two pages composed while nothing is being flown: one frame of the
// menu over the default map, and one pass of a briefing page.  Each is
// compared with a floor of the library calls it comes down to, recorded from
// the routine itself and replayed bare.
//
// The menu frame: the default map (data/map.zkm, its real enemy types),
// the camera at map x 20850, where a howitzer, two flak batteries and a radar
// stand under a ceiling, with the text event "Last radar, then make for the
// goal" in view; the title, the credit line, the radio label, the
// single-mission list (five names and "Back"); the mouse off the buttons.
// The shipped stroke settings: grey step 64, jitter 5, text jitter 2.
//
// The briefing: 14 rows of mission text from the Sketchbook campaign, two
// empty rows under the prompt, and the prompt.
//
// Every iteration starts from the same state, put back outside the timing:
// the page white (as the menu loop clears it before each frame), the
// enemies, the shells, the camera and its pan, and the random generator
// seeded with one of FRAMES seeds in turn, so that the iterations cycle
// through FRAMES different jitters.  The pencil scribble one menu frame in
// twenty has (one spline) would be recorded and replayed like the rest; the
// seeds used here happen to give none.
//
// ---------------------------------------------------------------------------
// The floor and how it is recorded
//
// Every stroke the game draws reaches the page through its vtable: line(),
// rect(), spline(), clear_to_color() call bmp->vtable->...  For the
// recording the page's vtable is swapped for a copy whose entries append
// their arguments to a list and then call the original entries.  Calls made
// from inside a listed call (the hlines and vlines of a rect, the pixels of
// a line or a spline) are not listed: the outer call replays them.
//
// Text does not go through the vtable: on an 8-bit memory page the text
// layer copies the cached runs of ink of each glyph into bmp->line[] with
// memset; on any other page it draws the same runs, clipped the same way,
// with hline.  For the recording the page is therefore also flagged as a
// system bitmap (BMP_ID_SYSTEM), and every run of ink reaches the logging
// hline.  Nothing else on these pages calls hline at the top level (the
// game's own drawing calls line, rect and spline), so a top-level hline is
// a run of text ink.
//
// The floor replays the list in its order: line(), rect(), spline(),
// clear_to_color() with the recorded end points and colours, and one memset
// per run of ink into bmp->line[], as the text layer writes it on a memory
// page.  Calls of one kind that follow each other are replayed in one tight
// loop: the replay's own work is one step of that loop per call.
//
// So the floor is exactly the pixels written, by the same library routines
// with the same arguments, and the text ink by the same memsets.  What it
// leaves out is all the routine does besides: the random draws and the
// jitter, the grey look-ups, the enemies' update (routes, aim, sight), the
// text layer's walk over each string (decoding, glyph look-up, kerning,
// clipping tests), the widths measured for centring, for the buttons and for
// the visibility of every text event, and the camera pan.
//
// Before timing, each recorded frame is replayed on the page as restored and
// compared with the page the real routine draws from the same state; the
// benchmark stops with an error if a single pixel differs.
//
// The *Ratio benchmarks time the routine and its floor alternately in one
// loop (thread time, restore outside the timing), so that load and clock
// changes on a busy machine hit both alike; their counter "ratio" is the
// routine's time over the floor's.
//
// Two more benchmarks split the briefing's time beyond its floor (they are
// not floors): the text layer's alfont_textout_ex called at the very
// positions the routine reaches (no random draws, no centring), and the
// widths the centring measures, alone.
#include <benchmark/benchmark.h>

#include <allegro.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "benchutil.h"
#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/bullets.h"
#include "game/camp.h"
#include "game/dksfx.h"
#include "game/GameMenu.h"
#include "game/nmeupdate.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "radio/radio.h"
#include "testutil.h"
#include "tevent.h"

namespace {

#define FRAMES 8          // seeds cycled through, one recorded frame each
#define MENU_CAMERA 20850 // map x of the view's left edge

/*
==============================================================================
Recording the library calls
==============================================================================
*/

enum Kind
{
    K_LINE,
    K_FASTLINE,
    K_RECT,
    K_RECTFILL,
    K_SPLINE,
    K_CLEAR,
    K_SPAN, // a run of text ink: x, y, length
    K_VLINE,
    K_PUTPIXEL,
    K_CIRCLE,
    K_COUNT
};

const char *const KIND_NAME[K_COUNT] = {"lines",  "fastlines", "rects",  "rectfills", "splines",
                                        "clears", "text_runs", "vlines", "pixels",    "circles"};

struct Call
{
    int a, b, c, d, col; // end points, or x y length for a run; a spline's index in a
};

struct Batch
{
    Kind kind;
    int first, count;
};

struct Frame
{
    std::vector<Call> calls;
    std::vector<Batch> batches;
    std::vector<std::array<int, 8>> splines;
    long counts[K_COUNT] = {};
    long ink = 0; // pixels of text ink written
};

GFX_VTABLE *g_orig;   // the page's own vtable during a recording
GFX_VTABLE g_logging; // the copy that lists the calls
int g_depth;          // calls in progress: only the outermost is listed
Frame *g_frame;

void record(Kind k, int a, int b, int c, int d, int col)
{
    Frame &f = *g_frame;
    if (f.batches.empty() || f.batches.back().kind != k)
        f.batches.push_back({k, (int)f.calls.size(), 0});
    f.batches.back().count++;
    f.calls.push_back({a, b, c, d, col});
    f.counts[k]++;
}

// listed when outermost, then passed on to the library's own entry
#define LOGGED(kind, ...)                                                                  \
    if (g_depth == 0)                                                                          \
        record(kind, __VA_ARGS__);                                                             \
    g_depth++;

void log_line(BITMAP *b, int x1, int y1, int x2, int y2, int c)
{
    LOGGED(K_LINE, x1, y1, x2, y2, c);
    g_orig->line(b, x1, y1, x2, y2, c);
    g_depth--;
}

void log_fastline(BITMAP *b, int x1, int y1, int x2, int y2, int c)
{
    LOGGED(K_FASTLINE, x1, y1, x2, y2, c);
    g_orig->fastline(b, x1, y1, x2, y2, c);
    g_depth--;
}

void log_rect(BITMAP *b, int x1, int y1, int x2, int y2, int c)
{
    LOGGED(K_RECT, x1, y1, x2, y2, c);
    g_orig->rect(b, x1, y1, x2, y2, c);
    g_depth--;
}

void log_rectfill(BITMAP *b, int x1, int y1, int x2, int y2, int c)
{
    LOGGED(K_RECTFILL, x1, y1, x2, y2, c);
    g_orig->rectfill(b, x1, y1, x2, y2, c);
    g_depth--;
}

void log_spline(BITMAP *b, const int p[8], int c)
{
    if (g_depth == 0)
    {
        std::array<int, 8> pts;
        std::memcpy(pts.data(), p, sizeof(int) * 8);
        g_frame->splines.push_back(pts);
        record(K_SPLINE, (int)g_frame->splines.size() - 1, 0, 0, 0, c);
    }
    g_depth++;
    g_orig->spline(b, p, c);
    g_depth--;
}

void log_clear(BITMAP *b, int c)
{
    LOGGED(K_CLEAR, 0, 0, 0, 0, c);
    g_orig->clear_to_color(b, c);
    g_depth--;
}

// at the top level only the text layer calls hline (see the head comment);
// it passes runs already clipped to the page, x1 <= x2
void log_hline(BITMAP *b, int x1, int y, int x2, int c)
{
    if (g_depth == 0)
    {
        record(K_SPAN, x1, y, x2 - x1 + 1, 0, c);
        g_frame->ink += x2 - x1 + 1;
    }
    g_depth++;
    g_orig->hline(b, x1, y, x2, c);
    g_depth--;
}

void log_vline(BITMAP *b, int x, int y1, int y2, int c)
{
    LOGGED(K_VLINE, x, y1, y2, 0, c);
    g_orig->vline(b, x, y1, y2, c);
    g_depth--;
}

void log_putpixel(BITMAP *b, int x, int y, int c)
{
    LOGGED(K_PUTPIXEL, x, y, 0, 0, c);
    g_orig->putpixel(b, x, y, c);
    g_depth--;
}

void log_circle(BITMAP *b, int x, int y, int r, int c)
{
    LOGGED(K_CIRCLE, x, y, r, 0, c);
    g_orig->circle(b, x, y, r, c);
    g_depth--;
}

// runs draw() with bmp's calls listed into a new frame
template <typename F>
Frame record_frame(BITMAP *bmp, F draw)
{
    Frame f;
    g_frame = &f;
    g_depth = 0;
    g_orig = bmp->vtable;
    g_logging = *g_orig;
    g_logging.line = log_line;
    g_logging.fastline = log_fastline;
    g_logging.rect = log_rect;
    g_logging.rectfill = log_rectfill;
    g_logging.spline = log_spline;
    g_logging.clear_to_color = log_clear;
    g_logging.hline = log_hline;
    g_logging.vline = log_vline;
    g_logging.putpixel = log_putpixel;
    g_logging.circle = log_circle;
    int id = bmp->id;
    bmp->vtable = &g_logging;
    bmp->id |= BMP_ID_SYSTEM; // text runs through hline, see the head comment
    draw();
    bmp->id = id;
    bmp->vtable = g_orig;
    g_frame = nullptr;
    return f;
}

/*
==============================================================================
The floor: the listed calls replayed bare
==============================================================================
*/

void replay(BITMAP *bmp, const Frame &f)
{
    const Call *calls = f.calls.data();
    for (const Batch &bt : f.batches)
    {
        const Call *k = calls + bt.first, *end = k + bt.count;
        switch (bt.kind)
        {
        case K_LINE:
            for (; k < end; k++)
                line(bmp, k->a, k->b, k->c, k->d, k->col);
            break;
        case K_FASTLINE:
            for (; k < end; k++)
                fastline(bmp, k->a, k->b, k->c, k->d, k->col);
            break;
        case K_RECT:
            for (; k < end; k++)
                rect(bmp, k->a, k->b, k->c, k->d, k->col);
            break;
        case K_RECTFILL:
            for (; k < end; k++)
                rectfill(bmp, k->a, k->b, k->c, k->d, k->col);
            break;
        case K_SPLINE:
            for (; k < end; k++)
                spline(bmp, f.splines[k->a].data(), k->col);
            break;
        case K_CLEAR:
            for (; k < end; k++)
                clear_to_color(bmp, k->col);
            break;
        case K_SPAN: // what the text layer does with a run on a memory page
            for (; k < end; k++)
                std::memset(bmp->line[k->b] + k->a, k->col, k->c);
            break;
        case K_VLINE:
            for (; k < end; k++)
                vline(bmp, k->a, k->b, k->c, k->col);
            break;
        case K_PUTPIXEL:
            for (; k < end; k++)
                putpixel(bmp, k->a, k->b, k->col);
            break;
        case K_CIRCLE:
            for (; k < end; k++)
                circle(bmp, k->a, k->b, k->c, k->col);
            break;
        case K_COUNT:
            break;
        }
    }
}

bool same_page(BITMAP *a, BITMAP *b)
{
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], a->w) != 0)
            return false;
    return true;
}

/*
==============================================================================
The two pages and their scenes
==============================================================================
*/

const char *const LIST_NAMES[] = {"ChainReaction", "Convoy", "Doodle", "Letterbox", "Staircase", "Chimney"};

// rows 0 .. 13: the last page of the Sketchbook campaign, then the one before
const char *const BRIEF_ROWS[14] = {
    "SKETCHBOOK - THE LAST PAGE",
    "Everything you have met, in one long cave:",
    "flak round a radar, a winding tunnel, a fuel cavern with bunkers,",
    "tanks minding a convoy truck, sharp ridges, and a last radar.",
    "Targets: two radars, three bunkers and one truck.",
    "The hull does not mend on the way. Neither does the pencil.",
    "Good luck. Keep the nose up.",
    "SKETCHBOOK - PAGE FIVE: LONG RANGE",
    "Howitzers. Long barrel, heavy shells, slow to turn.",
    "A howitzer only covers the sky ahead of it, towards the goal.",
    "Come at it from behind and it cannot answer.",
    "Once you are past it, you are exactly what it is looking at.",
    "Targets: three howitzers. One alone,",
    "one between two fuel depots,",
};

struct Scene
{
    ground_nme nmes[MAX_GNMES];
    Bullet enmbullets[MAX_BULLETS];
    int ecbullet;
    int camera, target, rate, dir;
};

Scene g_scene;
int g_menu_mode = -1; // the menu page the world is set up for, -1 none
std::string g_error;

void shipped_strokes()
{
    drelk_grafitti = 64;
    drelk_error = 5;
    drelk_text_error = 2;
    drelk_curv = -0.05;
}

// the default map loaded as the game loads it, the camera over the end of
// the cave, the list of single missions or the main page
bool build_menu(int mode)
{
    if (g_menu_mode == mode)
        return true;
    dk_reset_world();
    shipped_strokes();
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(DK_SOURCE_DIR "/data"); // the enemy types under wiredata/
    std::string why;
    int r = load_map_file("map.zkm", &why);
    std::filesystem::current_path(old);
    if (r != 0)
    {
        g_error = "map.zkm: " + why;
        return false;
    }
    CAMERA_POSITION = CAMERA_TARGET = MENU_CAMERA;
    CAMERA_RATE = 0;
    tdir = 1;
    mouse_b = 0;
    MENUMODE = mode;
    MENU_PAGE = 0;
    MAPSNB = 0;
    for (const char *n : LIST_NAMES)
        snprintf(MAPS[MAPSNB++], MAP_NAME, "%s", n);
    snprintf(RADIO_NAME, sizeof RADIO_NAME, "%s", "Pencil Radio");

    std::memcpy(g_scene.nmes, GROUND_NMES, sizeof GROUND_NMES);
    std::memcpy(g_scene.enmbullets, ENMBULLETS, sizeof ENMBULLETS);
    g_scene.ecbullet = ECBULLET;
    g_scene.camera = CAMERA_POSITION;
    g_scene.target = CAMERA_TARGET;
    g_scene.rate = CAMERA_RATE;
    g_scene.dir = tdir;
    g_menu_mode = mode;
    return true;
}

// the state before frame `seed`, and a white page
void restore_menu(int seed)
{
    std::memcpy(GROUND_NMES, g_scene.nmes, sizeof GROUND_NMES);
    std::memcpy(ENMBULLETS, g_scene.enmbullets, sizeof ENMBULLETS);
    ECBULLET = g_scene.ecbullet;
    CAMERA_POSITION = g_scene.camera;
    CAMERA_TARGET = g_scene.target;
    CAMERA_RATE = g_scene.rate;
    tdir = g_scene.dir;
    MENUMODE = g_menu_mode;
    MENU_PAGE = 0;
    mouse_b = 0;
    clear_to_color(BACKBUFFER2, dk_white());
    srand(1000 + seed);
}

void menu_frame() { draw_menu(BACKBUFFER2); }

bool build_briefing()
{
    g_menu_mode = -1; // the world is left as the briefing found it
    dk_reset_world();
    shipped_strokes();
    for (int i = 0; i < BRIEFING_LINES; i++)
        snprintf(BRIEFING[i], BRIEFING_CHARS, "%s", i < 14 ? BRIEF_ROWS[i] : "");
    return true;
}

// draw_briefing clears the page itself; it is filled with colour 0 (black)
// here so that the check of the recording sees the clear
void restore_briefing(int seed)
{
    clear_to_color(BACKBUFFER, 0);
    srand(2000 + seed);
}

void briefing_frame() { draw_briefing(BACKBUFFER); }

/*
==============================================================================
Recorded frames, checked against the routine
==============================================================================
*/

struct Recorded
{
    Frame frames[FRAMES];
    BITMAP *page;
    void (*restore)(int);
};

// records FRAMES frames and checks that each replays to the routine's page
bool record_all(Recorded &r, BITMAP *page, void (*restore)(int), void (*draw)(), std::string &err)
{
    r.page = page;
    r.restore = restore;
    BITMAP *ref = create_bitmap(page->w, page->h);
    bool ok = true;
    for (int s = 0; s < FRAMES && ok; s++)
    {
        restore(s);
        draw(); // glyphs rendered and cached, not listed
        blit(page, ref, 0, 0, 0, 0, page->w, page->h);
        restore(s);
        r.frames[s] = record_frame(page, draw);
        if (!same_page(page, ref))
        {
            err = "the recording changed the page drawn";
            ok = false;
            break;
        }
        restore(s);
        replay(page, r.frames[s]);
        if (!same_page(page, ref))
        {
            err = "the replayed calls differ from the page drawn, frame " + std::to_string(s);
            ok = false;
        }
    }
    destroy_bitmap(ref);
    return ok;
}

void count_calls(benchmark::State &state, const Recorded &r)
{
    long n[K_COUNT] = {}, ink = 0;
    for (const Frame &f : r.frames)
    {
        for (int k = 0; k < K_COUNT; k++)
            n[k] += f.counts[k];
        ink += f.ink;
    }
    for (int k = 0; k < K_COUNT; k++)
        if (n[k])
            state.counters[KIND_NAME[k]] = (double)n[k] / FRAMES;
    state.counters["ink_px"] = (double)ink / FRAMES;
}

// the routine, the seeds in turn
void time_routine(benchmark::State &state, void (*restore)(int), void (*draw)())
{
    int s = 0;
    run_timed(state, [&] { restore(s); s = (s + 1) % FRAMES; }, draw);
}

// the floor, the same frames in turn
void time_floor(benchmark::State &state, const Recorded &r)
{
    int s = 0, cur = 0;
    run_timed(
        state, [&] { r.restore(s); cur = s; s = (s + 1) % FRAMES; }, [&] { replay(r.page, r.frames[cur]); });
}

// both alternately in one loop, thread time
void time_ratio(benchmark::State &state, const Recorded &r, void (*draw)())
{
    double ours = 0, bare = 0;
    int s = 0;
    for (auto _ : state)
    {
        r.restore(s);
        double t0 = thread_seconds();
        draw();
        double t1 = thread_seconds();
        r.restore(s);
        double t2 = thread_seconds();
        replay(r.page, r.frames[s]);
        double t3 = thread_seconds();
        benchmark::ClobberMemory();
        ours += t1 - t0;
        bare += t3 - t2;
        state.SetIterationTime((t1 - t0) + (t3 - t2));
        s = (s + 1) % FRAMES;
    }
    state.counters["ours_us"] = ours / state.iterations() * 1e6;
    state.counters["floor_us"] = bare / state.iterations() * 1e6;
    state.counters["ratio"] = ours / bare;
}

/*
==============================================================================
Menu frame
==============================================================================
*/

Recorded g_menu_rec;
int g_menu_rec_mode = -1;

int enemies_in_view()
{
    int n = 0;
    for (int i = 0; i < MAX_GNMES; i++)
        n += GROUND_NMES[i].alive && gnme_on_screen(GROUND_NMES[i]);
    return n;
}

bool menu_ready(benchmark::State &state, int mode, bool recorded)
{
    if (!build_menu(mode))
    {
        state.SkipWithError(g_error.c_str());
        return false;
    }
    if (recorded && g_menu_rec_mode != mode)
    {
        std::string err;
        if (!record_all(g_menu_rec, BACKBUFFER2, restore_menu, menu_frame, err))
        {
            state.SkipWithError(err.c_str());
            return false;
        }
        g_menu_rec_mode = mode;
    }
    restore_menu(0);
    state.counters["enemies_in_view"] = enemies_in_view();
    return true;
}

void BM_MenuFrame(benchmark::State &state)
{
    if (!menu_ready(state, (int)state.range(0), true))
        return;
    time_routine(state, restore_menu, menu_frame);
}

void BM_MenuFrameFloor(benchmark::State &state)
{
    if (!menu_ready(state, (int)state.range(0), true))
        return;
    time_floor(state, g_menu_rec);
    count_calls(state, g_menu_rec);
}

void BM_MenuFrameRatio(benchmark::State &state)
{
    if (!menu_ready(state, (int)state.range(0), true))
        return;
    time_ratio(state, g_menu_rec, menu_frame);
}

// argument: the menu page, 1 the single-mission list, 0 the main page
BENCHMARK(BM_MenuFrame)->Arg(MENU_MAPS)->Arg(MENU_MAIN)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_MenuFrameFloor)->Arg(MENU_MAPS)->Arg(MENU_MAIN)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_MenuFrameRatio)->Arg(MENU_MAPS)->Arg(MENU_MAIN)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

/*
==============================================================================
Briefing page
==============================================================================
*/

Recorded g_brief_rec;
bool g_brief_recorded;

bool briefing_ready(benchmark::State &state)
{
    build_briefing();
    if (!g_brief_recorded)
    {
        std::string err;
        if (!record_all(g_brief_rec, BACKBUFFER, restore_briefing, briefing_frame, err))
        {
            state.SkipWithError(err.c_str());
            return false;
        }
        g_brief_recorded = true;
    }
    return true;
}

void BM_BriefingPage(benchmark::State &state)
{
    if (!briefing_ready(state))
        return;
    time_routine(state, restore_briefing, briefing_frame);
}
BENCHMARK(BM_BriefingPage)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_BriefingPageFloor(benchmark::State &state)
{
    if (!briefing_ready(state))
        return;
    time_floor(state, g_brief_rec);
    count_calls(state, g_brief_rec);
}
BENCHMARK(BM_BriefingPageFloor)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_BriefingPageRatio(benchmark::State &state)
{
    if (!briefing_ready(state))
        return;
    time_ratio(state, g_brief_rec, briefing_frame);
}
BENCHMARK(BM_BriefingPageRatio)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

/*
==============================================================================
Where the briefing's time goes beyond its floor (breakdown, not floors)
==============================================================================
*/

// One text call as the briefing makes it: the string, the top-left corner
// after the jitter and the centring, the grey of the pass.
struct TextCall
{
    const char *s;
    int x, y, col;
};

// the calls of frame `seed`, worked out as text_passes does: per row, then
// the prompt; per pass two random draws (dx, dy), taken even for empty rows
std::vector<TextCall> briefing_calls(int seed)
{
    std::vector<TextCall> calls;
    srand(2000 + seed);
    auto passes = [&](const char *s, int x, int y) {
        for (int t = 0; t < 2; t++)
        {
            int col = drelk_grey(drelk_grafitti * t);
            int dx = rand() % drelk_text_error;
            int dy = rand() % drelk_text_error;
            calls.push_back({s, x + dx - alfont_text_length(DKFONTSM, s) / 2, y + dy, col});
        }
    };
    for (int i = 0; i < BRIEFING_LINES; i++)
        passes(BRIEFING[i], SCREEN_W_PX / 2, (int)(i * (SCREEN_H_PX / 16.0)) + 50);
    passes("Any key to continue", SCREEN_W_PX / 2, SCREEN_H_PX - 50);
    return calls;
}

std::vector<TextCall> g_brief_calls[FRAMES];

// the page clear and the text layer's alfont_textout_ex at the very
// positions the routine reaches: no random draws, no centring widths
void text_layer_page(const std::vector<TextCall> &calls)
{
    clear_to_color(BACKBUFFER, dk_white());
    for (const TextCall &c : calls)
        alfont_textout_ex(BACKBUFFER, DKFONTSM, c.s, c.x, c.y, c.col, -1);
}

bool briefing_calls_ready(benchmark::State &state)
{
    if (!briefing_ready(state))
        return false;
    BITMAP *ref = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    bool same = true;
    for (int s = 0; s < FRAMES && same; s++)
    {
        g_brief_calls[s] = briefing_calls(s);
        restore_briefing(s);
        draw_briefing(BACKBUFFER);
        blit(BACKBUFFER, ref, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
        restore_briefing(s);
        text_layer_page(g_brief_calls[s]);
        same = same_page(BACKBUFFER, ref);
    }
    destroy_bitmap(ref);
    if (!same)
        state.SkipWithError("the text calls worked out differ from the briefing drawn");
    return same;
}

void BM_BriefingPageTextLayer(benchmark::State &state)
{
    if (!briefing_calls_ready(state))
        return;
    int s = 0, cur = 0;
    run_timed(
        state, [&] { restore_briefing(s); cur = s; s = (s + 1) % FRAMES; },
        [&] { text_layer_page(g_brief_calls[cur]); });
    long glyphs = 0;
    for (const TextCall &c : g_brief_calls[0])
        glyphs += (long)std::strlen(c.s);
    state.counters["glyphs"] = (double)glyphs;
}
BENCHMARK(BM_BriefingPageTextLayer)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// the widths the centring measures, alone: one alfont_text_length per call
void BM_BriefingPageWidths(benchmark::State &state)
{
    if (!briefing_calls_ready(state))
        return;
    int s = 0;
    run_timed(
        state, [&] { s = (s + 1) % FRAMES; },
        [&] {
            int sum = 0;
            for (const TextCall &c : g_brief_calls[s])
                sum += alfont_text_length(DKFONTSM, c.s);
            benchmark::DoNotOptimize(sum);
        });
}
BENCHMARK(BM_BriefingPageWidths)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace
