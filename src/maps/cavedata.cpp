// cavedata.cpp -- terrain profiles, camera and terrain drawing.
#include "maps/cavedata.h"

#include <allegro.h>

#include "drawing/drelkdraw.h"
#include "gamemain.h"

short GROUND[TERRAIN_COLUMNS];
short CEIL[TERRAIN_COLUMNS];
int LEVEL_ENDING;
int CAMERA_POSITION;

#define STROKE_REACH 5 // each terrain stroke spans five columns

int terrain_col(double x) { return !(x >= 0) ? 0 : x >= TERRAIN_COLUMNS ? TERRAIN_COLUMNS - 1 : (int)x; }

// a flat cave: floor at level, no ceiling, camera at the start
void Set_Ground_Level(short level)
{
    for (int x = 0; x < MAX_LEVEL_ENDING; x++)
    {
        GROUND[x] = level;
        CEIL[x] = 0;
    }
    CAMERA_POSITION = 0;
    LEVEL_ENDING = DEFAULT_LEVEL_ENDING;
}

/*
==============================================================================

PROFILE DRAWING

1024 overlapping single strokes, each from a column to the column five
further on, redrawn with fresh jitter every frame.

==============================================================================
*/

static void draw_profile(BITMAP *page, const short *p)
{
    long cam = CAMERA_POSITION;

    if (cam >= 0 && cam + SCREEN_W_PX + STROKE_REACH <= TERRAIN_COLUMNS)
    {
        // the whole view lies inside the table
        drelk_profile(page, p + cam, SCREEN_W_PX, STROKE_REACH);
        return;
    }

    // near a table end: columns past it read as the edge column
    short v[SCREEN_W_PX + STROKE_REACH];
    for (int s = 0; s < SCREEN_W_PX + STROKE_REACH; s++)
        v[s] = p[terrain_col((double)cam + s)];
    drelk_profile(page, v, SCREEN_W_PX, STROKE_REACH);
}

void Draw_Ground(BITMAP *page)
{
    if (CAMERA_POSITION < 0)
        CAMERA_POSITION = 0;
    if (CAMERA_POSITION >= LEVEL_ENDING)
        CAMERA_POSITION = LEVEL_ENDING;
    draw_profile(page, GROUND);
}

// the editor may look past the level end, up to the longest default level
void Draw_Ground_editor(BITMAP *page)
{
    if (CAMERA_POSITION < 0)
        CAMERA_POSITION = 0;
    if (CAMERA_POSITION > DEFAULT_LEVEL_ENDING - 1)
        CAMERA_POSITION = DEFAULT_LEVEL_ENDING;

    if (CAMERA_POSITION < LEVEL_ENDING && LEVEL_ENDING < CAMERA_POSITION + SCREEN_W_PX)
        drelk_lines(page, LEVEL_ENDING - CAMERA_POSITION, 0, LEVEL_ENDING - CAMERA_POSITION,
                    SCREEN_H_PX, 2);

    draw_profile(page, GROUND);
}

void Draw_CEIL(BITMAP *page)
{
    draw_profile(page, CEIL);
}

/*
==============================================================================

EDITING AND CAMERA

==============================================================================
*/

// do_line callbacks of the editor's line tool; columns outside the tables
// are ignored
void GROUND_LINE(BITMAP *, int x, int y, int)
{
    long col = (long)CAMERA_POSITION + x;
    if (col >= 0 && col < TERRAIN_COLUMNS)
        GROUND[col] = (short)y;
}

void CEIL_LINE(BITMAP *, int x, int y, int)
{
    long col = (long)CAMERA_POSITION + x;
    if (col >= 0 && col < TERRAIN_COLUMNS)
        CEIL[col] = (short)y;
}

void camera_control()
{
    if (key[KEY_6_PAD])
        CAMERA_POSITION += 20;
    if (key[KEY_4_PAD])
        CAMERA_POSITION -= 20;
}

bool position_on_screen_error(double x, double error)
{
    return CAMERA_POSITION - error <= x && x <= CAMERA_POSITION + SCREEN_W_PX + error;
}

bool position_on_screen(double x)
{
    return CAMERA_POSITION <= x && x <= CAMERA_POSITION + SCREEN_W_PX;
}
