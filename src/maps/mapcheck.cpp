// mapcheck.cpp -- the map checks the editor, mapcheck and mapbuild share.
#include "maps/mapcheck.h"

#include <allegro.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/dkfile.h"
#include "tevent.h"
#include "wiredata/wiredata.h"

int map_columns()
{
    return LEVEL_ENDING + 1024;
}

bool inside_cave(double x, double y)
{
    if (!(x >= 0 && x < map_columns()))
        return false;
    int c = (int)x;
    return y > CEIL[c] && y < GROUND[c];
}

int narrowest_gap(int *at)
{
    int least = INT32_MAX, where = 0;
    for (int x = 0; x < map_columns(); x++)
        if (GROUND[x] - CEIL[x] < least)
        {
            least = GROUND[x] - CEIL[x];
            where = x;
        }
    if (at)
        *at = where;
    return least;
}

/*
A text event is drawn by center_drelk_text at screen column
(int)(x - CAMERA_POSITION) - width / 2 and row (int)row, and the terrain at
map column CAMERA_POSITION + s is drawn at screen column s.  For x >= 0 the
truncation gives floor(x) while the label's centre is right of the camera's
left edge and ceil(x) once it is left of it, so a fractional x may land on
either column; both are checked.

Rows: the font layer keeps every glyph inside its line box, the
alfont_text_height rows from the top.  Columns: the advances give
alfont_text_length columns from the left end, but a glyph's ink may stand
out past its advance, so the box also takes in the ink as drawn.  Then the
jitter: LABEL_JITTER_RANGE - 1 more columns right and rows down.
*/

ALFONT_FONT *map_label_font(std::string *why)
{
    static ALFONT_FONT *font;
    if (font)
        return font;
    // a tool has no screen: memory bitmaps only, no keyboard
    if (!system_driver && install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
    {
        *why = std::string("cannot start Allegro: ") + allegro_error;
        return nullptr;
    }
    if (alfont_init() != 0)
    {
        *why = "cannot start the font layer";
        return nullptr;
    }
    font = alfont_load_font(LABEL_FONT);
    if (!font || alfont_set_font_size(font, LABEL_SIZE) != 0)
    {
        font = nullptr;
        *why = "cannot load the font " LABEL_FONT " from the data folder";
    }
    return font;
}

// the columns the ink of text covers, relative to the left end of its
// advances, drawn once on a memory bitmap; false when it leaves no ink
static bool ink_columns(ALFONT_FONT *label_font, const char *text, int width, int height, int *first, int *last)
{
    int pad = 4 * LABEL_SIZE; // room for ink that stands out on either side
    BITMAP *b = create_bitmap_ex(8, width + 2 * pad, height);
    if (!b)
    {
        // out of memory: the advances alone
        *first = 0;
        *last = width - 1;
        return true;
    }
    clear_to_color(b, 0);
    alfont_textout_ex(b, label_font, text, pad, 0, 1, -1);
    *first = INT32_MAX;
    *last = INT32_MIN;
    for (int y = 0; y < b->h; y++)
        for (int x = 0; x < b->w; x++)
            if (b->line[y][x])
            {
                if (x - pad < *first)
                    *first = x - pad;
                if (x - pad > *last)
                    *last = x - pad;
            }
    destroy_bitmap(b);
    return *first <= *last;
}

bool label_clear(ALFONT_FONT *label_font, const char *text, double x, double y, std::string *why)
{
    int width = alfont_text_length(label_font, text);
    int height = alfont_text_height(label_font);

    // columns of the box relative to the left end of the advances
    int first = 0, last = width - 1;
    int ink_first, ink_last;
    if (!ink_columns(label_font, text, width, height, &ink_first, &ink_last))
        return true; // nothing drawn, nothing to hit
    if (ink_first < first)
        first = ink_first;
    if (ink_last > last)
        last = ink_last;
    last += LABEL_JITTER_RANGE - 1;

    int top = (int)y;
    int bottom = top + height - 1 + LABEL_JITTER_RANGE - 1;
    char text_why[200];
    for (double anchor = floor(x); anchor <= ceil(x); anchor++)
    {
        int left = (int)anchor - width / 2;
        int b_left = left + first, b_right = left + last;
        int from = b_left < 0 ? 0 : b_left;
        int to = b_right > map_columns() - 1 ? map_columns() - 1 : b_right;
        for (int c = from; c <= to; c++)
        {
            const char *into = CEIL[c] >= top ? "ceiling" : GROUND[c] <= bottom ? "ground" : nullptr;
            if (!into)
                continue;
            snprintf(text_why, sizeof text_why,
                     "text box (x %d..%d, rows %d..%d) runs into the %s at x %d (%s row %d)", b_left, b_right,
                     top, bottom, into, c, into, CEIL[c] >= top ? CEIL[c] : GROUND[c]);
            *why = text_why;
            return false;
        }
    }
    return true;
}

bool enemy_type_there(const char *name, std::string *why)
{
    if (!name[0])
    {
        *why = "it has no type name";
        return false;
    }
    std::string folder = std::string("wiredata/gnmes/") + name + "/";
    for (const char *file : {"data.nme", "mesh.2d"})
        if (!dk_is_file(folder + file))
        {
            *why = "no " + folder + file + " in the data folder";
            return false;
        }
    return true;
}

double aircraft_size()
{
    Ship ship;
    std::memset(&ship, 0, sizeof ship);
    Load_Ship(ship, "capsule");
    calculate_shape_collision_data(ship.graph);
    return 2 * ship.graph.minradius;
}

/*
==============================================================================

THE CHECKS

==============================================================================
*/

static void problem(std::vector<MapProblem> &out, int kind, int slot, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));
static void problem(std::vector<MapProblem> &out, int kind, int slot, const char *fmt, ...)
{
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    out.push_back(MapProblem{kind, slot, text});
}

// the outline's extent: columns left and right of the foot, rows above it
static void outline_extent(const Shape &s, double *left, double *right, double *top)
{
    *left = *right = *top = 0;
    for (int v = 0; v < s.vertnb; v++)
    {
        *left = std::fmin(*left, s.X[v]);
        *right = std::fmax(*right, s.X[v]);
        *top = std::fmax(*top, s.Y[v]);
    }
}

static void check_enemy(std::vector<MapProblem> &out, int slot, const ground_nme &n)
{
    const int cols = map_columns();
    std::string why;
    if (!enemy_type_there(n.name, &why))
    {
        // the game would find neither its values nor its outline
        std::string named = n.name[0] ? std::string(" (") + n.name + ")" : "";
        problem(out, PROBLEM_ENEMY, slot, "enemy %d%s%s is of a type that does not exist: %s", slot, named.c_str(),
                n.istarget ? ", an objective," : "", why.c_str());
        return;
    }
    if (n.graph.vertnb <= 0)
    {
        problem(out, PROBLEM_ENEMY, slot, "enemy %d (%s): the outline of its type (mesh.2d) could not be read", slot,
                n.name);
        return;
    }
    if (!(n.position >= 0 && n.position < cols))
    {
        problem(out, PROBLEM_ENEMY, slot, "enemy %d (%s) at x %g is outside the map (0..%d)", slot, n.name,
                n.position, cols - 1);
        return;
    }
    for (int w = 0; w < NME_WAYPOINTS && n.waypoints[w].px > 0; w++)
        if (n.waypoints[w].px >= cols)
            problem(out, PROBLEM_ENEMY, slot, "enemy %d (%s): route stop %d at x %g is outside the map (0..%d)",
                    slot, n.name, w, n.waypoints[w].px, cols - 1);

    // the game stands it with its foot on the ground row of its column
    int foot = (int)n.position;
    int ground = GROUND[foot];
    double left, right, top;
    outline_extent(n.graph, &left, &right, &top);
    if (ground <= CEIL[foot])
    {
        problem(out, PROBLEM_ENEMY, slot, "enemy %d (%s) at x %g stands where ceiling and ground meet", slot,
                n.name, n.position);
        return;
    }
    for (int c = foot + (int)floor(left); c <= foot + (int)ceil(right); c++)
    {
        if (c < 0 || c >= cols)
            continue;
        if (CEIL[c] >= ground - top)
        {
            problem(out, PROBLEM_ENEMY, slot,
                    "enemy %d (%s) at x %g: its outline (%d rows high) reaches into the ceiling at x %d", slot,
                    n.name, n.position, (int)ceil(top), c);
            return;
        }
        // ground rising over its foot by its whole height buries it
        if (GROUND[c] < ground - top)
        {
            problem(out, PROBLEM_ENEMY, slot,
                    "enemy %d (%s) at x %g is not on the ground line: the ground at x %d (row %d) "
                    "buries it (foot row %d)",
                    slot, n.name, n.position, c, GROUND[c], ground);
            return;
        }
    }
}

std::vector<MapProblem> map_check(ALFONT_FONT *label_font, double aircraft, MapSummary *summary)
{
    std::vector<MapProblem> out;
    MapSummary sum = {};
    if (!inside_cave(PLAYER_START[0], PLAYER_START[1]))
        problem(out, PROBLEM_START, -1, "start (%g, %g) is not inside the open cave", PLAYER_START[0],
                PLAYER_START[1]);
    if (!inside_cave(PLAYER_FINISH[0], PLAYER_FINISH[1]))
        problem(out, PROBLEM_GOAL, -1, "goal (%g, %g) is not inside the open cave", PLAYER_FINISH[0],
                PLAYER_FINISH[1]);

    for (int i = 0; i < MAX_GNMES; i++)
        if (GROUND_NMES[i].alive)
        {
            sum.enemies++;
            sum.objectives += GROUND_NMES[i].istarget;
            check_enemy(out, i, GROUND_NMES[i]);
        }

    std::string why;
    for (int i = 0; i < MAX_TEVENTS; i++)
    {
        const Tevent &t = TEVENTS[i];
        if (!t.active)
            continue;
        sum.labels++;
        if (!strcmp(t.string, TEVENT_PLACEHOLDER))
            problem(out, PROBLEM_TEXT, i, "text %d still reads \"%s\", the text a new label starts with", i,
                    t.string);
        if (!(t.position >= 0 && t.position < map_columns()))
            problem(out, PROBLEM_TEXT, i, "text %d \"%s\" at x %g is outside the map", i, t.string, t.position);
        else if (label_font && !label_clear(label_font, t.string, t.position, t.py, &why))
            problem(out, PROBLEM_TEXT, i, "text %d \"%s\": %s", i, t.string, why.c_str());
    }

    // the aircraft turns: it needs room for its outline in every direction
    sum.gap = narrowest_gap(&sum.gap_at);
    if (sum.gap < aircraft)
        problem(out, PROBLEM_GAP, -1, "the cave closes to %d rows at x %d, less than the aircraft's %.0f", sum.gap,
                sum.gap_at, ceil(aircraft));
    if (summary)
        *summary = sum;
    return out;
}
