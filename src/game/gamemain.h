// gamemain.h -- the game program: configuration, start-up and shutdown, and
// the loop of play.  The frame itself is gameframe.h's, the pages and fonts
// are the drawing side's (drawing/pages.h), the pacing the clock's
// (platform/sysclock.h).
#ifndef GAMEMAIN_H
#define GAMEMAIN_H

#include <cstdio>

// reads config.ini values in order; returns the screen mode
int read_config(FILE *f);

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
