// nmes.cpp -- ground enemies (being written).
#include "nmes.h"

ground_nme GROUND_NMES[MAX_GNMES];
bool GNME_DEBUG_BOX;

void create_genemy_game(const std::string &, double, int, int) {} // TODO
int free_gnme() { return -1; } // TODO
void kill_all_GNMEs() {} // TODO
void clear_waypoints(Waypoint *) {} // TODO
void copy_ground_nme(const ground_nme &, ground_nme &) {} // TODO
void load_gnme_type(ground_nme &, const std::string &) {} // TODO
void turret_shoot(TURRET &, double, double, double) {} // TODO
int check_turret_los(const TURRET &, double, double, double, double) { return 0; } // TODO
int rotate_turret(TURRET &, double) { return 0; } // TODO
int rotate_turret2(TURRET &, double) { return 0; } // TODO
void manage_GNMEs(BITMAP *) {} // TODO
int gnme_on_screen(const ground_nme &) { return 0; } // TODO
