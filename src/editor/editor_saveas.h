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
// opens the box for the map at path, shown on the page as shown
void save_as_begin(const std::string &path, const std::string &shown);
// One key in the box: its character code (Unicode) and its scancode.
// TYPING_GOES_ON while a path is typed; TYPING_ENDED on Enter, the box
// still open with the path typed (save_as_typed) until the frame saves
// there (save_as_close) or says why it cannot (save_as_refused);
// TYPING_CANCELLED on Escape, the box closed.  The frame's save_as_key
// (editor/editor_frame.h) is the key's whole answer, the save included.
int save_as_edit(int ch, int scancode);
const char *save_as_typed();
void save_as_refused(const std::string &why);
void save_as_close();
// the box, while it is open
void save_as_draw(BITMAP *bmp);

#endif
