// player.h -- the player's aircraft, its controls, the camera follow and
// the gauges.
#ifndef PLAYER_H
#define PLAYER_H

#include "playcmd.h"
#include "wiredata/wiredata.h"

extern char sbuffer[256]; // gauge text

// The command of the last frame whose controls ran: a key held in it and
// still held is no new press.  Per play (world.h).
extern PlayCmd player_last_cmd;

// the frame's command turned into flight and weapons, the energy store,
// the camera and the gauges; nothing while the aircraft is gone
void player_control(Ship &ship, PlayCmd cmd);
void display_info(Ship &ship, int x, int y);

#endif
