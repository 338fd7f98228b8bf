// cavedata.cpp -- terrain profiles, the camera, and the editor's line tool.
#include "maps/cavedata.h"

#include <allegro.h>

#include "drawing/pages.h"

short GROUND[TERRAIN_COLUMNS];
short CEIL[TERRAIN_COLUMNS];
int LEVEL_ENDING;
int CAMERA_POSITION;
int CAMERA_TARGET;
int CAMERA_RATE;
double PLAYER_START[2];
double PLAYER_FINISH[2];
int MISSION_COMPLETE;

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

// the camera closes in on its target by whole pixels
void camera_follow()
{
    if (CAMERA_TARGET < CAMERA_POSITION)
        CAMERA_POSITION -= CAMERA_RATE;
    if (CAMERA_TARGET > CAMERA_POSITION)
        CAMERA_POSITION += CAMERA_RATE;
}

bool position_on_screen_error(double x, double error)
{
    return CAMERA_POSITION - error <= x && x <= CAMERA_POSITION + SCREEN_W_PX + error;
}

bool position_on_screen(double x)
{
    return CAMERA_POSITION <= x && x <= CAMERA_POSITION + SCREEN_W_PX;
}
