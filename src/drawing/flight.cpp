// flight.cpp -- the flight model of the player's aircraft (being written).
#include "drawing/drelkdraw.h"

void np_ship(Ship &) {} // TODO
void turn_ship(Ship &, int) {} // TODO
void thrust_ship(Ship &, double) {} // TODO
void damage_ship(Ship &, double) {} // TODO
void update_ship(Ship &) {} // TODO
