// cavedata.cpp -- terrain profiles, and the editor's line tool.
#include "maps/cavedata.h"

#include <allegro.h>

#include "drawing/camera.h"

short GROUND[TERRAIN_COLUMNS];
short CEIL[TERRAIN_COLUMNS];
int LEVEL_ENDING;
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

EDITING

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
