// player.cpp -- controls, camera follow and gauges (being written).
#include "player.h"

Ship player;
int CAMERA_TARGET;
int CAMERA_RATE;
char sbuffer[256];

void player_control(Ship &) {} // TODO
void display_info(Ship &, int, int) {} // TODO
