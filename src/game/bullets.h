// bullets.h -- projectiles of the player and of the enemies.
#ifndef BULLETS_H
#define BULLETS_H

#include "game/freeslot.h"
#include "wiredata/wiredata.h"

// Length of both BULLETS and ENMBULLETS: valid indexes run from 0 to 49 in each.
#define MAX_BULLETS 50

struct Bullet
{
    bool alive;
    bool gravity;
    bool wind;
    double px, py;
    double opx, opy;
    double vx, vy;
    short life;
    short damage;
    double blast_radius;
    double ex_speed;
    short gtype;
    short damtype;
    double target_height;
    Shape grafico;
    Ship *target;
    Ship *owner;
};

// Two pools of one layout, each paired with its own int: BULLETS with CBULLET here, ENMBULLETS
// with ECBULLET below.
extern Bullet BULLETS[MAX_BULLETS];
extern int CBULLET;
extern Bullet ENMBULLETS[MAX_BULLETS];
extern int ECBULLET;

void shoot_bullet_MGUN(Ship &target);
void shoot_bullet_BOMB(Ship &target);
void manage_bullets(Bullet *bull, int NMEFLAG);
int check_bullet_collision(const Bullet &target);
int check_bullet_gnme_collision(const Bullet &target);

#endif
