// Cost of the level editor: one editor frame with 100 placed armed enemies
// and 100 text events in view, against the library calls that frame makes
// (lines, text runs, the page fill) with their offsets worked out
// beforehand; the same frame with the overview strip shown, against its
// floor; the strip's own drawing; the passes it takes to go from the start
// to the end of a full-length map with End and with Right held; the frame
// in which S checks and saves a full-length map, and the checks alone; and
// the history: one step recorded, undone, and the map-image reload an undo
// built on map images would cost instead.
#include <benchmark/benchmark.h>

#include <allegro.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "benchutil.h"
#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "editor/editor_check.h"
#include "editor/editor_frame.h"
#include "editor/editor_modes.h"
#include "editor/editor_palette.h"
#include "editor/editor_undo.h"
#include "editor/editor_view.h"
#include "editorutil.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "testutil.h"
#include "tevent.h"

namespace {

#define EDIT_NMES 100
#define EDIT_LABELS 100
#define OUTLINE_STROKES 10

// the editor as its start-up leaves it, with the shipped enemy types, a
// cave of varied rock over the whole length, 100 armed enemies and 100
// labels spread over the first screen
void build_editor_scene(bool full_length)
{
    dk_test_allegro();
    editor_quiet_input();
    drelk_grafitti = 64; // the editor's fixed settings
    drelk_error = 5;
    drelk_text_error = 2;
    drelk_colour_reset();
    testfont = DKFONT;
    static bool palette_loaded = false;
    if (!palette_loaded)
    {
        std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(DK_SOURCE_DIR "/data");
        ENNB = 0;
        load_all_gnmes();
        std::filesystem::current_path(here);
        palette_loaded = true;
    }

    Set_Ground_Level(600);
    for (int x = 0; x < TERRAIN_COLUMNS; x++)
    {
        GROUND[x] = (short)(560 + 40 * std::sin(x / 97.0));
        CEIL[x] = (short)(90 + 30 * std::sin(x / 131.0));
    }
    LEVEL_ENDING = full_length ? MAX_LEVEL_ENDING : 20000;
    CAMERA_POSITION = 0;
    kill_all_GNMEs();
    int armed = 0;
    for (int i = 0; i < EDIT_NMES; i++)
    {
        // the armed types of the palette in turn
        const ground_nme *entry = nullptr;
        for (int k = 0; !entry; k = (k + 1) % ENNB)
            if (GROUND_NMES_DATABASE[(armed + k) % ENNB].armed)
                entry = &GROUND_NMES_DATABASE[(armed + k) % ENNB];
        armed++;
        copy_ground_nme(*entry, GROUND_NMES[i]);
        GROUND_NMES[i].position = 5 + 10.1 * i;
        GROUND_NMES[i].turret.turret_angle = -1.2;
    }
    deactivate_tevents();
    for (int i = 0; i < EDIT_LABELS; i++)
    {
        Tevent &t = TEVENTS[i];
        t.active = true;
        t.position = 40 + 9.5 * i;
        t.py = 150 + (i % 20) * 18;
        std::snprintf(t.string, sizeof t.string, "Label %d: the cave turns", i);
    }
    SELECTED_MODE = MODE_LINE;
    EDITOR_ASKING = ASK_NONE;
    editor_say("");
    undo_reset();
    view_reset();
}

/*
==============================================================================
The frame
==============================================================================
*/

void BM_EditorFrame100Nmes100Labels(benchmark::State &state)
{
    build_editor_scene(false);
    run_timed(state, [] {}, [] { editor_frame(BACKBUFFER); });
    state.counters["nmes"] = EDIT_NMES;
    state.counters["labels"] = EDIT_LABELS;
}
BENCHMARK(BM_EditorFrame100Nmes100Labels)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

/*
==============================================================================
The library floor of that frame: the page fill, the same lines with their
jitter and greys drawn beforehand, and the same text calls at the same
places
==============================================================================
*/

struct Stroke
{
    int x, y, x2, y2, col;
};

struct TextCall
{
    ALFONT_FONT *font;
    std::string text;
    int x, y, col;
    bool centred;
};

std::vector<Stroke> g_lines;
std::vector<TextCall> g_texts;
std::vector<std::pair<ALFONT_FONT *, const char *>> g_measured; // widths the frame asks
std::vector<std::string> g_view_texts;                           // the view's own lines
BITMAP *g_strip;                                                 // a strip's picture, when shown

void add_stroke(int x1, int y1, int x2, int y2, int t)
{
    int j = drelk_error;
    Stroke k;
    k.x = x1 + rand() % j;
    k.y = y1 + rand() % j;
    k.x2 = x2 + rand() % j;
    k.y2 = y2 + rand() % j;
    k.col = drelk_grey(drelk_grafitti * t);
    g_lines.push_back(k);
}

void add_text(ALFONT_FONT *f, const char *s, int x, int y, bool centred)
{
    for (int t = 0; t < 2; t++)
        g_texts.push_back({f, s, x + rand() % drelk_text_error, y + rand() % drelk_text_error,
                           drelk_grey(drelk_grafitti * t), centred});
}

void precompute_editor_floor()
{
    g_lines.clear();
    g_texts.clear();
    g_measured.clear();
    add_text(testfont, "Drelk Editor 1.0 by Tesmar:", 5, 10, false);
    add_text(testfont, "Mode:", 5, 50, false);
    g_measured.push_back({testfont, "Drelk Editor 1.0 by Tesmar:"});
    add_text(DKFONTSM, "map.zkm", 20 + alfont_text_length(testfont, "Drelk Editor 1.0 by Tesmar:"), 22, false);
    g_measured.push_back({testfont, "Mode:"});
    add_text(testfont, " Line ", 5 + alfont_text_length(testfont, "Mode:"), 50, false);

    const short *profiles[2] = {GROUND, CEIL};
    for (const short *p : profiles)
        for (int s = 0; s < SCREEN_W_PX; s++)
            add_stroke(s, p[s], s + 5, p[s + 5], 0);

    for (int i = 0; i < EDIT_NMES; i++)
    {
        const ground_nme &e = GROUND_NMES[i];
        const Shape &s = e.graph;
        int x = (int)e.position, g = GROUND[(int)e.position];
        for (int v = 0; v < s.vertnb; v++)
            for (int t = 0; t < OUTLINE_STROKES; t++)
                add_stroke(x + (int)s.X[v], g - (int)s.Y[v], x + (int)s.X[v + 1], g - (int)s.Y[v + 1], t);
        const TURRET &tu = e.turret;
        int x0 = (int)(e.position + tu.turret_position_x), y0 = (int)(g - tu.turret_position_y);
        add_stroke(x0, y0, x0 + (int)(std::cos(tu.turret_angle) * tu.turret_size),
                   y0 + (int)(std::sin(tu.turret_angle) * tu.turret_size), 0);
    }
    for (int i = 0; i < EDIT_LABELS; i++)
    {
        const Tevent &t = TEVENTS[i];
        g_measured.push_back({DKFONTSM, t.string});
        add_text(DKFONTSM, t.string, (int)t.position, (int)t.py, true);
    }
}

// the view's calls in the frame: "F1: keys", the pointer's line (measured
// as it is cut to fit), and with the strip its picture and the outline of
// the view in two strokes
void precompute_view_floor(bool strip)
{
    g_view_texts = {"F1: keys", view_pointer_line()};
    g_measured.push_back({DKFONTSM, g_view_texts[0].c_str()});
    add_text(DKFONTSM, g_view_texts[0].c_str(), SCREEN_W_PX - 12 - alfont_text_length(DKFONTSM, "F1: keys"), 22,
             false);
    g_measured.push_back({DKFONTSM, g_view_texts[1].c_str()});
    add_text(DKFONTSM, g_view_texts[1].c_str(), 5, 96, false);
    if (!strip)
        return;
    if (!g_strip)
        g_strip = create_bitmap_ex(8, SCREEN_W_PX, MINIMAP_H);
    clear_to_color(g_strip, makecol(200, 200, 200));
    int y0 = MINIMAP_Y0 + 1, y1 = SCREEN_H_PX - 2, x1 = 4;
    for (int t = 0; t < 2; t++)
    {
        add_stroke(0, y0, x1, y0, t);
        add_stroke(x1, y0, x1, y1, t);
        add_stroke(x1, y1, 0, y1, t);
        add_stroke(0, y1, 0, y0, t);
    }
}

void editor_floor_frame()
{
    clear_to_color(BACKBUFFER, makecol(255, 255, 255));
    if (g_strip)
        blit(g_strip, BACKBUFFER, 0, 0, 0, MINIMAP_Y0, SCREEN_W_PX, MINIMAP_H);
    int sink = 0;
    for (const auto &m : g_measured)
        sink += alfont_text_length(m.first, m.second);
    benchmark::DoNotOptimize(sink);
    for (const Stroke &k : g_lines)
        line(BACKBUFFER, k.x, k.y, k.x2, k.y2, k.col);
    for (const TextCall &c : g_texts)
        (c.centred ? alfont_textout_centre_ex : alfont_textout_ex)(BACKBUFFER, c.font, c.text.c_str(), c.x, c.y,
                                                                   c.col, -1);
}

void BM_EditorFrame100Nmes100LabelsFloor(benchmark::State &state)
{
    build_editor_scene(false);
    precompute_editor_floor();
    precompute_view_floor(false);
    run_timed(state, [] {}, editor_floor_frame);
    state.counters["lines"] = (double)g_lines.size();
    state.counters["texts"] = (double)g_texts.size();
}
BENCHMARK(BM_EditorFrame100Nmes100LabelsFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

/*
==============================================================================
The same frame with the overview strip of a full-length map shown, and its
floor: the calls above, the view's lines, the strip's picture copied and
the outline of the view
==============================================================================
*/

void BM_EditorFrameWithStrip100Nmes100Labels(benchmark::State &state)
{
    build_editor_scene(true);
    VIEW.minimap = true;
    editor_frame(BACKBUFFER); // the strip's picture, made once
    long drawn = MINIMAP_REDRAWS;
    run_timed(state, [] {}, [] { editor_frame(BACKBUFFER); });
    state.counters["strip_redraws"] = (double)(MINIMAP_REDRAWS - drawn);
    VIEW.minimap = false;
}
BENCHMARK(BM_EditorFrameWithStrip100Nmes100Labels)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EditorFrameWithStrip100Nmes100LabelsFloor(benchmark::State &state)
{
    build_editor_scene(true);
    precompute_editor_floor();
    precompute_view_floor(true);
    run_timed(state, [] {}, editor_floor_frame);
    destroy_bitmap(g_strip);
    g_strip = nullptr;
}
BENCHMARK(BM_EditorFrameWithStrip100Nmes100LabelsFloor)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// the strip's part of a frame over a full-length map that has not changed:
// the map compared with the picture, the picture copied, the view outlined
void BM_StripDrawUnchangedFullMap(benchmark::State &state)
{
    build_editor_scene(true);
    minimap_draw(BACKBUFFER);
    run_timed(state, [] {}, [] { minimap_draw(BACKBUFFER); });
}
BENCHMARK(BM_StripDrawUnchangedFullMap)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// ... and after one column changed: the picture drawn again
void BM_StripRedrawFullMap(benchmark::State &state)
{
    build_editor_scene(true);
    minimap_draw(BACKBUFFER);
    int n = 0;
    run_timed(
        state, [&n] { GROUND[(n++ * 997) % 260000] ^= 1; }, [] { minimap_draw(BACKBUFFER); });
}
BENCHMARK(BM_StripRedrawFullMap)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

/*
==============================================================================
From the start to the end of a full-length map: the passes End and Right
held take (62.5 passes a second when paced: passes x 16 ms is the time a
user waits), and the work of those passes
==============================================================================
*/

void pan_to_end(benchmark::State &state, int k)
{
    build_editor_scene(true);
    int passes = 0;
    run_timed(
        state,
        [] {
            editor_quiet_input();
            view_reset();
            CAMERA_POSITION = 0;
        },
        [&passes, k] {
            key[k] = 1;
            passes = 0;
            while (CAMERA_POSITION < DEFAULT_LEVEL_ENDING && passes < 10000)
            {
                editor_frame(BACKBUFFER);
                passes++;
            }
            key[k] = 0;
        });
    state.counters["passes"] = passes;
    state.counters["paced_s"] = passes * 0.016;
}

void BM_PanToEndWithEnd(benchmark::State &state)
{
    pan_to_end(state, KEY_END);
}
BENCHMARK(BM_PanToEndWithEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_PanToEndWithRightHeld(benchmark::State &state)
{
    pan_to_end(state, KEY_RIGHT);
}
BENCHMARK(BM_PanToEndWithRightHeld)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

/*
==============================================================================
S held over a full-length map: the frame that saves (the file is replaced
and flushed to the disk), then the frames that follow while S stays down
==============================================================================
*/

struct ScratchFolder
{
    std::filesystem::path old_dir, dir;
    ScratchFolder()
    {
        old_dir = std::filesystem::current_path();
        char tmpl[] = "/tmp/dkbenchedXXXXXX";
        dir = mkdtemp(tmpl);
        std::filesystem::current_path(dir);
    }
    ~ScratchFolder()
    {
        std::filesystem::current_path(old_dir);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_EditorFrameSavingFullMap(benchmark::State &state)
{
    ScratchFolder folder;
    build_editor_scene(true);
    editor_open("map.zkm", "map.zkm");
    build_editor_scene(true);
    run_timed(
        state, [] { key[KEY_S] = 0; editor_frame(BACKBUFFER); key[KEY_S] = 1; },
        [] { editor_frame(BACKBUFFER); });
    key[KEY_S] = 0;
    state.counters["map_bytes"] = (double)std::filesystem::file_size("map.zkm");
}
BENCHMARK(BM_EditorFrameSavingFullMap)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// the checks S runs before it writes (editor_check.h), alone: the whole
// length for the narrowest gap, 100 enemies, 100 labels measured in ink
void BM_MapChecksFullMap(benchmark::State &state)
{
    build_editor_scene(true);
    int problems = 0;
    run_timed(state, [] {}, [&] { problems = editor_check_map(); });
    state.counters["problems"] = problems;
}
BENCHMARK(BM_MapChecksFullMap)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_EditorFrameSHeldAfterSaving(benchmark::State &state)
{
    ScratchFolder folder;
    build_editor_scene(true);
    editor_open("map.zkm", "map.zkm");
    build_editor_scene(true);
    key[KEY_S] = 1;
    editor_frame(BACKBUFFER); // the save
    run_timed(state, [] {}, [] { editor_frame(BACKBUFFER); });
    key[KEY_S] = 0;
}
BENCHMARK(BM_EditorFrameSHeldAfterSaving)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

/*
==============================================================================
History over a full-length map with 100 enemies and 100 labels
==============================================================================
*/

// one finished edit of 200 columns recorded as a step
void BM_UndoCommitFullMap(benchmark::State &state)
{
    build_editor_scene(true);
    int n = 0;
    run_timed(
        state,
        [&n] {
            undo_reset();
            for (int x = 0; x < 200; x++)
                GROUND[(n * 997) % 260000 + x] = (short)(300 + n % 50);
            n++;
        },
        [] { undo_commit(); });
}
BENCHMARK(BM_UndoCommitFullMap)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// one step undone (an enemy placed with a drag)
void BM_UndoStepFullMap(benchmark::State &state)
{
    build_editor_scene(true);
    run_timed(
        state,
        [] {
            undo_reset();
            GROUND_NMES[50].position += 33;
            for (int x = 0; x < 200; x++)
                GROUND[5000 + x] = 300;
            undo_commit();
        },
        [] { undo_step(); });
    state.counters["step_bytes"] = (double)undo_bytes();
}
BENCHMARK(BM_UndoStepFullMap)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// what an undo built on map images would cost: the image of the map
// loaded back, which reads the type files of all 100 enemies again
void BM_MapImageReload100Nmes(benchmark::State &state)
{
    build_editor_scene(true);
    std::vector<unsigned char> image;
    build_map_image(image);
    std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(DK_SOURCE_DIR "/data");
    run_timed(state, [] {}, [&image] { load_map_image(image.data(), image.size(), nullptr); });
    std::filesystem::current_path(here);
    state.counters["image_bytes"] = (double)image.size();
}
BENCHMARK(BM_MapImageReload100Nmes)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
