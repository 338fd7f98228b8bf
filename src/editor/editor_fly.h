// editor_fly.h -- F5: the map flown in the game at once.  The map as it is
// now is written to a scratch file (never the map's own file, never the
// data folder), and the game program beside the editor is started on it
// with --fly; the editor waits, its map, page and unsaved changes as they
// were, until the game ends.
#ifndef EDITOR_FLY_H
#define EDITOR_FLY_H

#include <string>

// the game program F5 starts: set at start-up to the one beside the
// editor (davovaz beside davovaz-editor when installed, game beside editor
// in the build folder); "" when there is none
extern std::string EDITOR_GAME;
std::string game_beside_editor();

// Writes the scratch map and starts the game on it; the status line says
// why when it cannot.  True when the game runs.
bool fly_start();
// the game started by F5 is running
bool flying();
// asks whether the game has ended; true in the pass it is found ended,
// with the scratch file removed and the status line saying so
bool fly_poll();
// the scratch map of the flight under way or the last one: map.zkm in a
// folder of its own made for the flight in $TMPDIR (or /tmp); "" before
// the first
const std::string &fly_scratch_path();

#endif
