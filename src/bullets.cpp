// bullets.cpp -- projectiles (being written).
#include "bullets.h"

Bullet BULLETS[MAX_BULLETS];
int CBULLET;
Bullet ENMBULLETS[MAX_BULLETS];
int ECBULLET;

void shoot_bullet_MGUN(Ship &) {} // TODO
void shoot_bullet_BOMB(Ship &) {} // TODO
void manage_bullets(Bullet *, int) {} // TODO
int check_bullet_collision(const Bullet &) { return 0; } // TODO
int check_bullet_gnme_collision(const Bullet &) { return -1; } // TODO
