// gameframe.cpp -- one frame of play: the aircraft, the goal test, shots,
// blasts, enemies, terrain and text events, drawn into BACKBUFFER; and the
// clearing of play's leftovers when a map starts.
#include "gameframe.h"

#include <allegro.h>

#include "bullets.h"
#include "camp.h"
#include "drawing/drelkdraw.h"
#include "drawing/flight.h"
#include "drawing/pages.h"
#include "explosions.h"
#include "maps/cavedata.h"
#include "nmeupdate.h"
#include "player.h"
#include "tevent.h"
#include "wiredata/wiredata.h"

#define DEAD_HINT_FRAMES 125 // two seconds of play

int dead_frames;

void initmap()
{
    player.alive = true;
    dead_frames = 0;
    ECBULLET = 0;
    for (int i = 0; i < MAX_BULLETS; i++)
    {
        BULLETS[i].alive = false;
        ENMBULLETS[i].alive = false;
    }
}

bool game_frame()
{
    clear_to_color(BACKBUFFER, makecol(255, 255, 255));
    player_control(player);
    update_ship(player);
    if (player.alive)
        drelk_ship(BACKBUFFER, player);
    // the goal reached with every objective down: this frame is not shown
    if (check_finish() && MISSION_COMPLETE == 0)
        return false;
    manage_bullets(BULLETS, 0);
    manage_bullets(ENMBULLETS, 1);
    manage_explosions();
    manage_GNMEs(BACKBUFFER);
    Draw_Ground(BACKBUFFER);
    Draw_CEIL(BACKBUFFER);
    manage_tevents(BACKBUFFER);

    // a new player may not know that the wreck waits for Escape
    dead_frames = player.alive ? 0 : dead_frames + 1;
    if (dead_frames > DEAD_HINT_FRAMES)
        center_drelk_text(BACKBUFFER, DKFONTSM, "Escape to go on", SCREEN_W_PX / 2, SCREEN_H_PX / 2);
    return true;
}
