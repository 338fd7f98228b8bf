// gamemain.h -- the game program: configuration, start-up and shutdown, and
// the loop of play.  The frame itself is gameframe.h's, the pages and fonts
// are the drawing side's (drawing/pages.h), the pacing the clock's
// (platform/sysclock.h).
#ifndef GAMEMAIN_H
#define GAMEMAIN_H

#include <cstdio>
#include <filesystem>
#include <string>

// reads config.ini values in order (game/config.h), the settings after the
// stations included; returns the screen mode.  The values brought within
// their ranges are listed in clamped (config_value), empty when none was.
int read_config(FILE *f, std::string *clamped = nullptr);

// The settings file to read: the user's own ($XDG_CONFIG_HOME/davovaz/
// config.ini, in the same format) when there is one, else the shipped
// config.ini of the data folder.  A user's file that is there but cannot be
// read, or is no settings file (config_file_usable: empty, binary), gives
// the shipped one, with what to tell the user in fault (empty otherwise).
std::string config_path(std::string *fault);

// the settings of the file at path, opened for reading only (read_config;
// a missing file reads as zeros); returns the screen mode.  What was
// brought within its range is said in clamped, a sentence naming the file
// (empty when nothing was).
int load_config(const std::string &path, std::string *clamped = nullptr);

// The name a replay gives a mission folder given on the command line: a
// name relative to the lists ("Maps/Doodle", found as the lists find it,
// the user's folder first), or a path from the folder the game was started
// in that leads into the data folder or the user's folder.  The name is
// relative to the folder it lies in ("Maps/Doodle/") and leads back to the
// same folder through content_folder (game/camp.h).  Empty, with the reason
// in why, when there is no such name.
std::string mission_name(const std::string &given, const std::filesystem::path &started, std::string *why);

// Allegro graphics driver of a screen mode 0..4; -1 for any other value
int screen_mode_driver(int screen_mode);

// whether a screen mode opens the full screen (0, 3 and 4) or a window (1
// and 2).  The X server no longer changes its size for a program: every
// full screen is the monitor's own, with the page scaled to fill it
// (drawing/pageview.h), whatever driver the mode names.
bool screen_mode_full(int screen_mode);

void init();
void deinit();

// the exit sound, and the 2.5 s it takes to play
void farewell();

// the whole program: start-up, play, shutdown; returns the exit status.
//   game                                 the title screens and the menu
//   game --record FILE MISSION_FOLDER    one mission, its keys recorded
//   game --replay FILE                   a recorded mission played again
int game_main(int argc, char **argv);

#endif
