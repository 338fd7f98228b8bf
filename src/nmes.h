// nmes.h -- ground enemies: type files, spawning, turrets, the per-frame
// update and drawing.
#ifndef NMES_H
#define NMES_H

#include <string>

#include "nmetypedef.h"

struct BITMAP;

#define MAX_GNMES 100

extern ground_nme GROUND_NMES[MAX_GNMES];

// spawning and table services
void create_genemy_game(const std::string &name, double position, int pathable, int index);
int free_gnme();
void kill_all_GNMEs();
void clear_waypoints(Waypoint *first);
void copy_ground_nme(const ground_nme &from, ground_nme &to);

// reads a type folder ("...\" + "data.nme") into an enemy record
void load_gnme_type(ground_nme &nme, const std::string &folder);

// turrets
void turret_shoot(TURRET &t, double x, double y, double target_y);
int check_turret_los(const TURRET &t, double x, double y, double x1, double y1);
int rotate_turret(TURRET &t, double dir);
int rotate_turret2(TURRET &t, double dest);

// per-frame update
void manage_GNMEs(BITMAP *bmp);
int gnme_on_screen(const ground_nme &nme);

// the End-key debugging box of the wreck step; off unless asked for
extern bool GNME_DEBUG_BOX;

#endif
