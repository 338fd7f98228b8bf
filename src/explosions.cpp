// explosions.cpp -- blast circles (being written).
#include "explosions.h"

Explosion EXPLOSIONS[MAX_EXPLOSIONS];
int CEXPLOSION;

void explode(double, double, double, double, int, int) {} // TODO
void manage_explosions() {} // TODO
