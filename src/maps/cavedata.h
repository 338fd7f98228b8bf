// cavedata.h -- the cave: ground and ceiling profiles, terrain drawing,
// where a map starts and ends, and the compressed map file.  The view onto
// it is the camera's (drawing/camera.h).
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

// where the aircraft starts, the centre of the goal circle, and the
// objectives still standing (999 after every map load, until the enemies
// are counted)
extern double PLAYER_START[2];
extern double PLAYER_FINISH[2];
extern int MISSION_COMPLETE;

// the flat cave a map starts from (and a refused map leaves): its floor row,
// the aircraft's start and its goal, which lies this far before the level end
#define FLAT_GROUND_ROW 600
#define FALLBACK_START_X 100.0
#define FALLBACK_ROW 300.0
#define FALLBACK_GOAL_BACK 512.0
#define OBJECTIVES_UNCOUNTED 999

// a map column (x truncated toward zero) clamped into the tables: reads
// past either end see the edge column; defined for every double
int terrain_col(double x);

void Set_Ground_Level(short level);
void Draw_Ground(BITMAP *page);        // the game's version
void Draw_Ground_editor(BITMAP *page); // the editor's version
// the editor's view reaches the last column the tables hold
#define EDITOR_VIEW_LAST (TERRAIN_COLUMNS - SCREEN_W_PX)
void Draw_CEIL(BITMAP *page);
void GROUND_LINE(BITMAP *page, int x, int y, int d);
void CEIL_LINE(BITMAP *page, int x, int y, int d);

// map files
void save_map();
void load_map(const std::string &path);
void load_map(); // the default map (default_map_path)

// The default map, the cave behind the menu and key 2's flight: "map.zkm"
// of the data folder, which the editor edits in a source tree.  An
// installed data folder is never written, so there the editor edits the
// user's own copy ($XDG_DATA_HOME/davovaz/map.zkm) and the game flies that
// one when it is there.
#define DEFAULT_MAP "map.zkm"
std::string default_map_path();

// The map the editor works on when it is given none: the data folder's
// "map.zkm", or for an installed data folder the user's copy, made from
// the shipped map the first time (its folder made as needed).  A copy that
// cannot be made is said in why (empty otherwise); the user's path is
// still given, so that a save tries there and never in the data folder.
std::string editor_default_map(std::string *why);

// The map image: level end, terrain, enemy records, start and goal, text
// event records, little-endian, no padding.  "map.zkm" is the image as one
// zlib stream.
#define MAP_NME_RECORD 181
#define MAP_NAME_FIELD 8 // bytes of an enemy record's type name: longer ones are cut
#define MAP_TEVENT_RECORD 276
#define MAP_MAX_RECORDS 100
#define MAP_IMAGE_MAX                                                        \
    (4 + 4 * (MAX_LEVEL_ENDING + 1024) + 4 + MAP_NME_RECORD * MAP_MAX_RECORDS + \
     32 + 4 + MAP_TEVENT_RECORD * MAP_MAX_RECORDS)
#define MAP_FILE_MAX (8 * 1024 * 1024) // no compressed map comes near this

// bytes of an image with the given level end and record counts
size_t map_image_size(int level_ending, int nmes, int tevents);

// the current world as a map image (what save_map compresses)
void build_map_image(std::vector<unsigned char> &image);

// How a map's enemy comes into its slot: the game reads its type folder
// (create_genemy_game); the editor copies it from its palette.
typedef void (*map_spawn_fn)(const char *name, double position, int slot);

// Loads a map image into the world.  The whole image is checked first;
// anything damaged or out of range is refused: the world is then the flat
// cave with no enemies from the map and no text events, the result is -1
// and why (when given) tells the reason.  0 when loaded.  Each enemy is
// spawned with spawn (create_genemy_game when null), then given the file's
// route and objective flag.
int load_map_image(const unsigned char *data, size_t size, std::string *why, map_spawn_fn spawn = nullptr);

// Reads, inflates and checks the whole map file at path without touching
// the world: 0 with its image in image (for load_map_image), or -1 with
// the reason in why.  Out of memory is such a reason, never an exception.
int read_map_file(const std::string &path, std::vector<unsigned char> &image, std::string *why);

// save_map and load_map on a given path without the message box: 0 on
// success, -1 with the reason in why.  Saving writes a temporary file
// beside path (path + ".tmp" + process id) and renames it over path, so
// path is either the old map or the whole new one.
int save_map_file(const std::string &path, std::string *why);
int load_map_file(const std::string &path, std::string *why);

#endif
