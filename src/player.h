// player.h -- the player's aircraft, its controls, the camera follow and
// the gauges.
#ifndef PLAYER_H
#define PLAYER_H

#include "wiredata/wiredata.h"

extern char sbuffer[256]; // gauge text

void player_control(Ship &ship);
void display_info(Ship &ship, int x, int y);

#endif
