// nmetypedef.h -- the records of ground enemies: route stops, the gun and
// the enemy itself.
#ifndef NMETYPEDEF_H
#define NMETYPEDEF_H

#include <cstdint>

#include "wiredata/wiredata.h"

struct Waypoint
{
    double px; // map x to drive to; 0 or less ends the route
    int wait;  // frames to stand here
};

struct TURRET
{
    double turret_position_x;
    double turret_position_y;
    double turret_angle;
    double turret_size;
    double turret_middle_angle;
    double turret_speed;
    double turret_freedom;
    short bdamtype;
    short blife;
    short bdamage;
    double bmax_height;
    double bblast_radius;
    double bspeed;
    unsigned short firing_rate;
    unsigned short firing_counter;
    double bex_speed;
    double angle_error;
    double speed_error;
    double height_error;
};

#define NME_WAYPOINTS 11 // entry 10 is never written: a route always ends
#define GNME_NAME 1024   // a type name is one line of its type file

struct ground_nme
{
    Waypoint waypoints[NME_WAYPOINTS];
    Shape graph;
    char name[GNME_NAME]; // the type name, ended by a NUL
    bool dead;
    bool alive;
    short life;
    double position;
    bool mobile;
    double speed;
    bool loop_waypoints;
    int8_t current_waypoint;
    int8_t last_waypoint;
    int waitcounter;
    bool armed;
    TURRET turret;
    double range;
    double blowupradius;
    double blowupspeed;
    bool istarget;
};

#endif
