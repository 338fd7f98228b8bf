// gameworld.h -- the whole world table: the game's parts after the core's
// (world.h tells what it is for; worldparts.h lists the parts).
#ifndef GAMEWORLD_H
#define GAMEWORLD_H

#include "world.h"

// every part of the world state, the core's first
extern const WorldTable WORLD;

#endif
