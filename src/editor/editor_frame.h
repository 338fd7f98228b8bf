// editor_frame.h -- one pass of the editor: the header, the mode keys,
// saving and loading the map, undo and redo, the camera, the terrain, the
// current mode, the placed enemies and text events, the status line and
// the question asked before changes would be lost.
#ifndef EDITOR_FRAME_H
#define EDITOR_FRAME_H

#include <string>

struct BITMAP;

// the map file the editor works on, and the name it is shown by
void editor_open(const std::string &path, const std::string &shown);
const std::string &editor_map_path();

// saves the map; 0 on success, -1 with the reason on the status line
int editor_save();
// loads the map file again (every enemy slot is retired first)
void editor_load();
// the map differs from the one last saved or loaded
bool editor_unsaved();

// what the editor is asking, if anything
enum
{
    ASK_NONE,
    ASK_LEAVE, // Escape or the window's close button with unsaved changes
    ASK_LOAD,  // L with unsaved changes
};
extern int EDITOR_ASKING;

// the view's scroll keys: keypad 6 and 4 move it 20 pixels a pass (the
// drawing keeps it on the map)
void camera_control();

// one pass composed on page; false when the editor is to end
bool editor_frame(BITMAP *page);

#endif
