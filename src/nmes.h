// nmes.h -- ground enemies: the table of 100 slots, type files and spawning.
// Both programs place enemies through these; the game's turrets and
// per-frame update are in nmeupdate.h.
#ifndef NMES_H
#define NMES_H

#include <string>

#include "nmetypedef.h"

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
// reads the folder's "mesh.2d" into the record's outline; a missing or
// refused one is reported in a message box
void load_gnme_outline(ground_nme &nme, const std::string &folder);

// 1 when the enemy stands within 50 columns of the view, else 0
int gnme_on_screen(const ground_nme &nme);

#endif
