// mapchecks.cpp -- the map checks mapbuild and mapcheck share.
#include "mapchecks.h"

#include <allegro.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "maps/cavedata.h"
#include "platform/alfont.h"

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

static ALFONT_FONT *label_font;

bool open_label_font(std::string *why)
{
    if (label_font)
        return true;
    // memory bitmaps only: no screen, no keyboard
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
    {
        *why = std::string("cannot start Allegro: ") + allegro_error;
        return false;
    }
    if (alfont_init() != 0)
    {
        *why = "cannot start the font layer";
        return false;
    }
    label_font = alfont_load_font(LABEL_FONT);
    if (!label_font || alfont_set_font_size(label_font, LABEL_SIZE) != 0)
    {
        label_font = nullptr;
        *why = "cannot load the font " LABEL_FONT " from the data folder";
        return false;
    }
    return true;
}

// the columns the ink of text covers, relative to the left end of its
// advances, drawn once on a memory bitmap; false when it leaves no ink
static bool ink_columns(const char *text, int width, int height, int *first, int *last)
{
    int pad = 4 * LABEL_SIZE; // room for ink that stands out on either side
    BITMAP *b = create_bitmap_ex(8, width + 2 * pad, height);
    if (!b)
    {
        fprintf(stderr, "out of memory while measuring a text\n");
        exit(1);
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

bool label_clear(const char *text, double x, double y, std::string *why)
{
    int width = alfont_text_length(label_font, text);
    int height = alfont_text_height(label_font);

    // columns of the box relative to the left end of the advances
    int first = 0, last = width - 1;
    int ink_first, ink_last;
    if (!ink_columns(text, width, height, &ink_first, &ink_last))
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
