// cavedata.h -- the cave: ground and ceiling profiles, the camera, terrain
// drawing and the compressed map file.
#ifndef CAVEDATA_H
#define CAVEDATA_H

#include <cstddef>
#include <string>
#include <vector>

struct BITMAP;

#define MAX_LEVEL_ENDING 262144
#define TERRAIN_COLUMNS (MAX_LEVEL_ENDING + 1024)
#define DEFAULT_LEVEL_ENDING (MAX_LEVEL_ENDING - 1024)

extern short GROUND[TERRAIN_COLUMNS]; // floor row of each map column
extern short CEIL[TERRAIN_COLUMNS];   // ceiling row of each map column
extern int LEVEL_ENDING;
extern int CAMERA_POSITION;

// a map column (x truncated toward zero) clamped into the tables: reads
// past either end see the edge column; defined for every double
int terrain_col(double x);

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

// The map image: level end, terrain, enemy records, start and goal, text
// event records, little-endian, no padding.  "map.zkm" is the image as one
// zlib stream.
#define MAP_NME_RECORD 181
#define MAP_TEVENT_RECORD 276
#define MAP_MAX_RECORDS 100
#define MAP_IMAGE_MAX                                                        \
    (4 + 4 * (MAX_LEVEL_ENDING + 1024) + 4 + MAP_NME_RECORD * MAP_MAX_RECORDS + \
     32 + 4 + MAP_TEVENT_RECORD * MAP_MAX_RECORDS)
#define MAP_FILE_MAX (8 * 1024 * 1024) // no compressed map comes near this
#define MAP_INFLATE_TOO_BIG (-5)

// bytes of an image with the given level end and record counts
size_t map_image_size(int level_ending, int nmes, int tevents);

// the current world as a map image (what save_map compresses)
void build_map_image(std::vector<unsigned char> &image);

// Loads a map image into the world.  The whole image is checked first;
// anything damaged or out of range is refused: the world is then the flat
// cave with no enemies from the map and no text events, the result is -1
// and why (when given) tells the reason.  0 when loaded.
int load_map_image(const unsigned char *data, size_t size, std::string *why);

// Inflates a zlib stream held in memory into out, which never grows past
// limit bytes.  0 when the stream ended cleanly; otherwise -3 damaged or
// incomplete data (out holds what came before the damage), -4 out of
// memory, -5 more than limit bytes, or zlib's start error.
int inflate_map(const unsigned char *data, size_t size, std::vector<unsigned char> &out,
                size_t limit);

// save_map and load_map on a given path without the message box: 0 on
// success, -1 with the reason in why.  Saving writes a temporary file
// beside path (path + ".tmp" + process id) and renames it over path, so
// path is either the old map or the whole new one.
int save_map_file(const std::string &path, std::string *why);
int load_map_file(const std::string &path, std::string *why);

#endif
