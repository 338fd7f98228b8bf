// mapchecks.h -- what a map maker must know about the map in the world
// tables (GROUND, CEIL, LEVEL_ENDING, the start, the goal, the enemies and
// the text events): the checks mapbuild and mapcheck share.
#ifndef MAPCHECKS_H
#define MAPCHECKS_H

#include <string>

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

// Loads the label font from the data folder (the working folder), starting
// headless Allegro and the font layer when needed.  False with the reason.
bool open_label_font(std::string *why);

// true when the text event's box as the game draws it, in every column
// that can come into view, keeps clear of ceiling and ground; otherwise
// false with the box and the column it touches in why.  The label font
// must be open.
bool label_clear(const char *text, double x, double y, std::string *why);

// the least room between ceiling and ground over the whole map, and the
// first column that has it
int narrowest_gap(int *at);

#endif
