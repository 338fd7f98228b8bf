// cavedraw.cpp -- the ground and ceiling lines of the view.
#include <allegro.h>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "maps/cavedata.h"

#define STROKE_REACH 5 // each terrain stroke spans five columns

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

// the editor may look past the level end, as far as the tables hold
// columns: the last screen of the longest map ends on the last one
void Draw_Ground_editor(BITMAP *page)
{
    if (CAMERA_POSITION < 0)
        CAMERA_POSITION = 0;
    if (CAMERA_POSITION > EDITOR_VIEW_LAST)
        CAMERA_POSITION = EDITOR_VIEW_LAST;

    if (CAMERA_POSITION < LEVEL_ENDING && LEVEL_ENDING < CAMERA_POSITION + SCREEN_W_PX)
        drelk_lines(page, LEVEL_ENDING - CAMERA_POSITION, 0, LEVEL_ENDING - CAMERA_POSITION,
                    SCREEN_H_PX, 2);

    draw_profile(page, GROUND);
}

void Draw_CEIL(BITMAP *page)
{
    draw_profile(page, CEIL);
}

