// cavedata.h -- the cave: ground and ceiling profiles, the camera, terrain
// drawing and the compressed map file.
#ifndef CAVEDATA_H
#define CAVEDATA_H

#include <string>

struct BITMAP;

#define MAX_LEVEL_ENDING 262144
#define TERRAIN_COLUMNS (MAX_LEVEL_ENDING + 1024)
#define DEFAULT_LEVEL_ENDING (MAX_LEVEL_ENDING - 1024)

extern short GROUND[TERRAIN_COLUMNS]; // floor row of each map column
extern short CEIL[TERRAIN_COLUMNS];   // ceiling row of each map column
extern int LEVEL_ENDING;
extern int CAMERA_POSITION;

// a map column clamped into the tables (reads past either end see the edge)
int terrain_col(long x);

void Set_Ground_Level(short level);
void Draw_Ground(BITMAP *page);        // the game's version
void Draw_Ground_editor(BITMAP *page); // the editor's version
void Draw_CEIL(BITMAP *page);
void GROUND_LINE(BITMAP *page, int x, int y, int d);
void CEIL_LINE(BITMAP *page, int x, int y, int d);
void camera_control();
bool position_on_screen_error(double x, double error);
bool position_on_screen(double x);

// map files
void save_map();
void load_map(const std::string &path);
void load_map();

#endif
