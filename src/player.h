// player.h -- the player's aircraft, its controls, the camera follow and
// the gauges.
#ifndef PLAYER_H
#define PLAYER_H

#include "wiredata/wiredata.h"

extern char sbuffer[256]; // gauge text

// The key table the controls read: Allegro's key[] unless play points it
// at its own copy taken once a frame (the game does, so that a recorded
// frame reads exactly the keys recorded for it).
extern const volatile char *play_keys;

void player_control(Ship &ship);
void display_info(Ship &ship, int x, int y);

#endif
