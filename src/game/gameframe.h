// gameframe.h -- one frame of play, and the start of play on a new map.
// The loop that paces and shows the frames is the program's (gamemain.h);
// a replay feeds the same frame its recorded commands (replay.h).
#ifndef GAMEFRAME_H
#define GAMEFRAME_H

#include "playcmd.h"

// frames the aircraft has been gone, for the hint that play goes on
extern int dead_frames;

// every per-play part of the world begun again (world.h): the aircraft
// alive, no shot or blast, the camera at the map's start, no key held
void initmap();

// the stages of one frame of play on the frame's command, drawn into
// BACKBUFFER; false when the goal test ended play (the page is then not
// shown)
bool game_frame(PlayCmd cmd);

#endif
