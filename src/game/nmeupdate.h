// nmeupdate.h -- ground enemies in play: turrets, the per-frame update and
// drawing.
#ifndef NMEUPDATE_H
#define NMEUPDATE_H

#include "nmetypedef.h"

struct BITMAP;

// turrets
void turret_shoot(TURRET &t, double x, double y, double target_y);
int check_turret_los(const TURRET &t, double x, double y, double x1, double y1);
int rotate_turret(TURRET &t, double dir);
int rotate_turret2(TURRET &t, double dest);

// per-frame update: routes, turrets, destruction, wrecks, drawing, and the
// count of objectives left in MISSION_COMPLETE
void manage_GNMEs(BITMAP *bmp);

// the End-key debugging box of the wreck step; off unless asked for
extern bool GNME_DEBUG_BOX;

#endif
