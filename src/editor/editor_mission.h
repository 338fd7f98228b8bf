// editor_mission.h -- F6: the map saved as a new single mission of the
// user's own, which the game's mission list shows: a folder named by the
// map maker under $XDG_DATA_HOME/davovaz/Maps/ with the map (map.zkm) and
// a short briefing and debriefing (mission.bri, mission.dbri) to edit.
// The editor goes on editing its own map file.
#ifndef EDITOR_MISSION_H
#define EDITOR_MISSION_H

#include <string>

struct BITMAP;

// the bytes a mission's name may hold: the game lists no longer one
#define MISSION_NAME_BYTES 15

// Why name cannot name a mission folder the game lists: a sentence, or ""
// when it can.  A name holds 1 to 15 bytes of printable UTF-8, without
// "/", "\" or ":", does not begin with "." (the list leaves such folders
// out) and neither begins nor ends with a space.
std::string mission_name_refusal(const std::string &name);

// The folder of the user's own mission name, or "" when the user has no
// mission of that name (a shipped one is none of the user's)
std::string user_mission_folder(const std::string &name);

// Writes the map over the map file of the user's own mission name; its
// texts stay as they are.  0 with the folder in where, or -1 with the
// reason in why (the old map stays then).
int update_mission(const std::string &name, std::string *where, std::string *why);

// The mission F6 offers to update: the user's own mission whose map file
// map_path is, else the one last made or updated in this run, else ""
std::string mission_offered(const std::string &map_path);

// Makes the mission folder name under the user's Maps folder (made when
// missing) and writes the map and the two texts into it.  A name that is
// a mission already, the user's or a shipped one (Maps/ of the data
// folder, the working folder), is refused.  0 with the folder in where, or
// -1 with the reason in why and nothing left behind.
int save_as_mission(const std::string &name, std::string *where, std::string *why);

/*
Typing the name: F6 opens a box over the map in which the name is typed
(the keyboard buffer's characters, Backspace), starting from the name
given (the mission offered for update); Enter makes the mission, or says
in the box why the name is refused, Escape closes the box.  The name of a
mission of the user's own is no refusal: the box offers to update it, and
a second Enter (the name unchanged) writes the map over that mission's.
*/
bool mission_naming();
void mission_begin(const std::string &name = "");
// one key: its character code (Unicode) and its scancode; TYPING_GOES_ON,
// TYPING_ENDED (the mission made) or TYPING_CANCELLED
int mission_key(int ch, int scancode);
// the keys waiting in the keyboard buffer, while the name is typed
void mission_read_keys();
// the box, while the name is typed
void mission_draw(BITMAP *bmp);

#endif
