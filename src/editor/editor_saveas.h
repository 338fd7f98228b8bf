// editor_saveas.h -- S on a map file its owner made read-only: nothing is
// written over it.  The status line says so and a box over the map takes
// a new path for the map (typed as a mission's name is, editor_mission.h),
// begun with the map's own path and "-copy" before its ending.  Enter saves
// there and the editor goes on with that file; a path where something
// stands already, or one that cannot be written, is refused in the box with
// the reason.  Escape closes the box and leaves the map unsaved.
#ifndef EDITOR_SAVEAS_H
#define EDITOR_SAVEAS_H

#include <string>

struct BITMAP;

// the path the box begins with for the map at path
std::string save_as_first_path(const std::string &path);

bool save_as_open();
// opens the box for the map at path
void save_as_begin(const std::string &path);
// one key: its character code (Unicode) and its scancode; TYPING_GOES_ON,
// TYPING_ENDED (the map saved) or TYPING_CANCELLED
int save_as_key(int ch, int scancode);
// the keys waiting in the keyboard buffer, while the box is open
void save_as_read_keys();
// the box, while it is open
void save_as_draw(BITMAP *bmp);

#endif
