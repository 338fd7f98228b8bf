// cavedata.cpp -- terrain profiles, camera and terrain drawing (being written).
#include "maps/cavedata.h"

short GROUND[TERRAIN_COLUMNS];
short CEIL[TERRAIN_COLUMNS];
int LEVEL_ENDING;
int CAMERA_POSITION;

int terrain_col(long x) { return x < 0 ? 0 : x >= TERRAIN_COLUMNS ? TERRAIN_COLUMNS - 1 : (int)x; }
void Set_Ground_Level(short) {} // TODO
void Draw_Ground(BITMAP *) {} // TODO
void Draw_Ground_editor(BITMAP *) {} // TODO
void Draw_CEIL(BITMAP *) {} // TODO
void GROUND_LINE(BITMAP *, int, int, int) {} // TODO
void CEIL_LINE(BITMAP *, int, int, int) {} // TODO
void camera_control() {} // TODO
bool position_on_screen_error(double, double) { return false; } // TODO
bool position_on_screen(double) { return false; } // TODO
