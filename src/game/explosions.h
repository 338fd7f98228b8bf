// explosions.h -- growing blast circles; they do all the damage.
#ifndef EXPLOSIONS_H
#define EXPLOSIONS_H

#define MAX_EXPLOSIONS 1000

struct Explosion
{
    bool alive;
    double px, py;
    double cradius;
    double radius;
    double speed;
    short damage;
    short damtype;
};

extern Explosion EXPLOSIONS[MAX_EXPLOSIONS];
extern int CEXPLOSION;

void explode(double x, double y, double radius, double speed, int damage, int damtype);
void manage_explosions();

#endif
