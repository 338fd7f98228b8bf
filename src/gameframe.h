// gameframe.h -- one frame of play, and the start of play on a new map.
// The loop that paces and shows the frames is the program's (gamemain.h);
// a replay feeds the same frame its recorded keys (replay.h).
#ifndef GAMEFRAME_H
#define GAMEFRAME_H

// frames the aircraft has been gone, for the hint that play goes on
extern int dead_frames;

// the aircraft alive again and every shot gone, for a map that starts
void initmap();

// the stages of one frame of play, drawn into BACKBUFFER; false when the
// goal test ended play (the page is then not shown)
bool game_frame();

#endif
