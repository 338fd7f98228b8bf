// flight.h -- the flight model of the player's aircraft: turning, thrust,
// gravity, terrain contact, damage and the exhaust trail, per frame.
#ifndef FLIGHT_H
#define FLIGHT_H

#include "wiredata/wiredata.h"

void np_ship(Ship &ship);
void turn_ship(Ship &ship, int dir);
void thrust_ship(Ship &ship, double dir);
void damage_ship(Ship &ship, double dam);
void update_ship(Ship &ship);

// moves, bounces and draws the live particles of a trail
void draw_particles(Particle *part, int pnb);

#endif
