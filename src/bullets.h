// bullets.h -- projectiles of the player and of the enemies.
#ifndef BULLETS_H
#define BULLETS_H

#include "wiredata/wiredata.h"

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

extern Bullet BULLETS[MAX_BULLETS];
extern int CBULLET;
extern Bullet ENMBULLETS[MAX_BULLETS];
extern int ECBULLET;

// free-slot search with a wrapping cursor: the index of the slot to use, or
// -1 when every slot is alive.  The template serves bullets and explosions.
template <typename T>
int find_free_slot(T *table, int count, int &cursor)
{
    // the search never moves the cursor out of the table, but the cursor is
    // a plain global: one set from outside must not index past the table
    if (cursor < 0 || cursor >= count)
        cursor = 0;
    bool wrapped = false;
    while (table[cursor].alive)
    {
        cursor++;
        if (cursor > count - 1)
        {
            cursor = 0;
            if (wrapped)
                return -1;
            wrapped = true;
        }
    }
    return cursor;
}

void shoot_bullet_MGUN(Ship &target);
void shoot_bullet_BOMB(Ship &target);
void manage_bullets(Bullet *bull, int NMEFLAG);
int check_bullet_collision(const Bullet &target);
int check_bullet_gnme_collision(const Bullet &target);

#endif
