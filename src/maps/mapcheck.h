// mapcheck.h -- what a map maker must know about the map in the world
// tables (GROUND, CEIL, LEVEL_ENDING, the start, the goal, the enemies and
// the text events): the one list of checks that the editor (before it
// saves), mapcheck and mapbuild all run.
#ifndef MAPCHECK_H
#define MAPCHECK_H

#include <string>
#include <vector>

struct ALFONT_FONT;

// the game draws text events in this face and size (DKFONTSM)
#define LABEL_FONT "fonts/test.ttf"
#define LABEL_SIZE 20

// The game draws every text twice, each pass moved right and down by
// rand() % range pixels, range being the text jitter of config.ini (its
// fourth value, 2 as shipped: 0 or 1 pixel).  Labels are checked for that
// range: the box grows by range - 1 columns to the right and rows below.
// A player who raises the jitter may see a label touch the rock by the
// difference; maps are not made for every setting.
#define LABEL_JITTER_RANGE 2

// the columns of the map, level end plus the screen width that follows it
int map_columns();

// strictly between ceiling and ground of a column inside the map
bool inside_cave(double x, double y);

// The label font loaded from the data folder (the working folder), once;
// a program without Allegro running gets headless Allegro and the font
// layer first.  Null with the reason.
ALFONT_FONT *map_label_font(std::string *why);

// true when the text event's box as the game draws it (in font, the label
// font), in every column that can come into view, keeps clear of ceiling
// and ground; otherwise false with the box and the column it touches in
// why
bool label_clear(ALFONT_FONT *font, const char *text, double x, double y, std::string *why);

// the least room between ceiling and ground over the whole map, and the
// first column that has it
int narrowest_gap(int *at);

// An enemy type is a folder of the data folder (the working folder),
// "wiredata/gnmes/NAME/", holding data.nme and mesh.2d: true when both are
// there; otherwise false with what is missing in why
bool enemy_type_there(const char *name, std::string *why);

// the width the aircraft ("capsule" of the data folder) needs to turn:
// twice its outline's radius; 0 when its outline cannot be read
double aircraft_size();

/*
The checks, in the order they run: start and goal in open cave, strictly
between the ceiling row and the ground row of their column; every enemy of
a type the data folder holds, inside the map, standing on the ground line
with room above it, its route inside the map; every text event inside the
map, its text typed (not the placeholder a new label starts with,
TEVENT_PLACEHOLDER) and, with a label font given, clear of the rock as the
game draws it; the narrowest room between ceiling and ground against the
aircraft's size (when above 0).
Each problem found is one entry, its text one line without the word
"problem".
*/
enum
{
    PROBLEM_START,
    PROBLEM_GOAL,
    PROBLEM_ENEMY, // an enemy or its route; slot is its slot
    PROBLEM_TEXT,  // slot is the text event's slot
    PROBLEM_GAP,
};

struct MapProblem
{
    int kind;
    int slot; // of the enemy or the text event, else -1
    std::string text;
};

// what the checks counted on the way
struct MapSummary
{
    int enemies, objectives, labels;
    int gap, gap_at; // the narrowest room and its first column
};

// runs every check on the world as it is; the problems in the order found
std::vector<MapProblem> map_check(ALFONT_FONT *label_font, double aircraft, MapSummary *summary);

#endif
