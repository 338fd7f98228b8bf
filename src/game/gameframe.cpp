// gameframe.cpp -- one frame of play: the aircraft, the goal test, shots,
// blasts, enemies, terrain and text events, drawn into BACKBUFFER; and the
// start of play's state when a map starts.
#include "game/gameframe.h"

#include <allegro.h>

#include "drawing/drelkdraw.h"
#include "drawing/pages.h"
#include "game/bullets.h"
#include "game/camp.h"
#include "game/explosions.h"
#include "game/flight.h"
#include "game/gameworld.h"
#include "game/nmeupdate.h"
#include "game/player.h"
#include "maps/cavedata.h"
#include "tevent.h"
#include "wiredata/wiredata.h"

#define DEAD_HINT_FRAMES 125 // two seconds of play

int dead_frames;

void initmap()
{
    world_start(WORLD, WORLD_PLAY);
}

bool game_frame(PlayCmd cmd)
{
    clear_to_color(BACKBUFFER, makecol(255, 255, 255));
    player_control(player, cmd);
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
