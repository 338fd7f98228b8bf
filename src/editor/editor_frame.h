// editor_frame.h -- one pass of the editor: the header, the mode keys,
// saving and loading the map, undo and redo, the camera, the terrain, the
// current mode, the placed enemies and text events, the status line and
// the question asked before changes would be lost.
#ifndef EDITOR_FRAME_H
#define EDITOR_FRAME_H

#include <string>

struct BITMAP;

// Why path cannot be edited as a map file, or "" when it can: a regular
// file, or nothing yet (a new map).  A loop of symbolic links gives the
// system's reason; a named pipe, a folder or a device is no map file (a
// pipe would hold the editor reading it).
std::string editor_map_refusal(const std::string &path);

// the map file the editor works on, and the name it is shown by
void editor_open(const std::string &path, const std::string &shown);
const std::string &editor_map_path();

// saves the map; 0 on success, -1 with the reason on the status line.  A
// map file its owner made read-only is not written: the status line says
// so and the Save as box opens (editor_saveas.h).
int editor_save();
// Saves the map to a new file at path ("~/" at its start is the home
// folder), which the editor goes on with; a path where something stands
// already is refused.  0, or -1 with the reason in why.
int editor_save_as(const std::string &path, std::string *why);

// One key in the Save as box (editor/editor_saveas.h): Enter saves the map
// at the path typed (editor_save_as), the box staying open with the reason
// when it cannot; Escape leaves the map unsaved and says so.
// TYPING_GOES_ON, TYPING_ENDED (saved) or TYPING_CANCELLED.
int save_as_key(int ch, int scancode);
// the keys waiting in the keyboard buffer, while the box is open
void save_as_read_keys();
// loads the map file again: the file is read and checked whole first; only
// then are the enemy slots retired and the map replaced.  A file that
// cannot be read leaves the map and its history as they were.
void editor_load();
// the map differs from the one last saved or loaded
bool editor_unsaved();

// the map file could not be read when it was last loaded: S asks before it
// writes over it, until a save or a load succeeds
bool editor_file_unreadable();
// the notice saying so, shown under the map until Enter hides it ("" then)
const std::string &editor_notice();

// what the editor is asking, if anything
enum
{
    ASK_NONE,
    ASK_LEAVE, // Escape or the window's close button with unsaved changes
    ASK_LOAD,  // L with unsaved changes
    ASK_OVERWRITE, // S over a map file that could not be read
    ASK_PROBLEMS,  // a save found problems: save anyway, or go back
    ASK_CHECKED,   // F7: the problems listed until Escape or Enter
    ASK_MISSION,   // F6 found problems: go on to name the mission, or go back
};
extern int EDITOR_ASKING;

// the view's scroll keys: keypad 6 and 4 move it 20 pixels a pass (the
// drawing keeps it on the map)
void camera_control();

// one pass composed on page; false when the editor is to end
bool editor_frame(BITMAP *page);

#endif
