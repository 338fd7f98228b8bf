// player.cpp -- a frame's command turned into flight and weapon releases,
// energy recovery, the camera follow and the gauges.
#include "game/player.h"

#include <allegro.h>

#include <cmath>
#include <cstdio>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/bullets.h"
#include "game/dksfx.h"
#include "game/flight.h"
#include "maps/cavedata.h"
#include "platform/dkmath.h"

// Shared text buffer for the gauge lines: each snprintf in display_info overwrites it just before
// that line is drawn.
char sbuffer[256];

#define SHARE_STEP 0.01 // a press of a price key

PlayCmd player_last_cmd;

static void control_keys(Ship &ship, PlayCmd cmd)
{
    // The previous frame's command is kept before it is replaced, so cmd_pressed can tell a new
    // press from a key held since last frame: holding the bomb key releases one bomb, not one per
    // frame.
    PlayCmd was = player_last_cmd;
    player_last_cmd = cmd;
    if (cmd_held(cmd, CMD_THRUST))
    {
        thrust_ship(ship, 1);
        dksfx_play(THRUSTSFX, 64, 128, 1000, 0);
    }
    if (cmd_held(cmd, CMD_REVERSE))
        thrust_ship(ship, -1);
    if (cmd_held(cmd, CMD_TURN_LEFT))
        turn_ship(ship, -1);
    if (cmd_held(cmd, CMD_TURN_RIGHT))
        turn_ship(ship, 1);

    // the energy is charged even when the weapon finds no free slot
    if (cmd_held(cmd, CMD_GUN) && ship.energy > ship.menergy * ship.MGUN_PERCENTAGE)
    {
        shoot_bullet_MGUN(ship);
        ship.energy -= ship.menergy * ship.MGUN_PERCENTAGE;
    }
    if (cmd_pressed(cmd, was, CMD_BOMB) && ship.energy > ship.menergy * ship.BOMB_PERCENTAGE)
    {
        shoot_bullet_BOMB(ship);
        ship.energy -= ship.menergy * ship.BOMB_PERCENTAGE;
    }

    // The price keys act on presses only; a share may pass its limits here for the rest of the
    // frame, until clamp_shares pulls it back later in player_control.
    if (cmd_pressed(cmd, was, CMD_BOMB_CHEAPER))
        ship.BOMB_PERCENTAGE -= SHARE_STEP;
    if (cmd_pressed(cmd, was, CMD_BOMB_DEARER))
        ship.BOMB_PERCENTAGE += SHARE_STEP;
    if (cmd_pressed(cmd, was, CMD_GUN_DEARER))
        ship.MGUN_PERCENTAGE += SHARE_STEP;
    if (cmd_pressed(cmd, was, CMD_GUN_CHEAPER))
        ship.MGUN_PERCENTAGE -= SHARE_STEP;

    if (cmd_held(cmd, CMD_CAMERA_RIGHT))
        CAMERA_POSITION += 1;
    if (cmd_held(cmd, CMD_CAMERA_LEFT))
        CAMERA_POSITION -= 1;
}

static void clamp_shares(Ship &ship)
{
    if (ship.MGUN_PERCENTAGE > MGUN_SHARE_MAX)
        ship.MGUN_PERCENTAGE = MGUN_SHARE_MAX;
    if (ship.MGUN_PERCENTAGE < MGUN_SHARE_MIN)
        ship.MGUN_PERCENTAGE = MGUN_SHARE_MIN;
    if (ship.BOMB_PERCENTAGE > BOMB_SHARE_MAX)
        ship.BOMB_PERCENTAGE = BOMB_SHARE_MAX;
    if (ship.BOMB_PERCENTAGE < BOMB_SHARE_MIN)
        ship.BOMB_PERCENTAGE = BOMB_SHARE_MIN;
}

// the next frame's camera target: the aircraft centred, kept in the level
static void camera_aim(const Ship &ship)
{
    // The target is the camera's left edge that centres the aircraft. The rate is 5 % of the
    // distance still to go, measured before the clamping and truncated, so a camera fewer than 20
    // pixels away gets a rate of 0.
    CAMERA_TARGET = dk_trunc(ship.px - SCREEN_W_PX / 2);
    CAMERA_RATE = dk_trunc(std::abs((double)CAMERA_TARGET - CAMERA_POSITION) * 0.05);
    if (CAMERA_TARGET < 0)
        CAMERA_TARGET = 0;
    if (CAMERA_TARGET > LEVEL_ENDING - SCREEN_W_PX)
        CAMERA_TARGET = LEVEL_ENDING - SCREEN_W_PX;
}

void player_control(Ship &ship, PlayCmd cmd)
{
    if (!ship.alive)
        return;
    control_keys(ship, cmd);
    camera_follow(); // toward last frame's target, 5 % of the way

    // Energy above the maximum is cut back to it; otherwise one recoverate fraction of the maximum
    // is added, which may carry it past the maximum until the next frame cuts it.
    if (ship.energy > ship.menergy)
        ship.energy = ship.menergy;
    else
        ship.energy += ship.menergy * ship.recoverate;

    // The shares are clamped only after control_keys, and the next target is taken from the
    // aircraft as it is after this frame's controls.
    clamp_shares(ship);
    camera_aim(ship);
    display_info(ship, 50, 0);
}

void display_info(Ship &ship, int x, int y)
{
    // The life bar is one pixel per ten life and the energy bar one pixel per unit, both drawn
    // onto BACKBUFFER.
    drelk_lines(BACKBUFFER, x, y + 50, x + dk_trunc(ship.life / 10), y + 50, 3);
    drelk_lines(BACKBUFFER, x, y + 60, x + dk_trunc(ship.energy), y + 60, 3);
    std::snprintf(sbuffer, sizeof sbuffer, "Mgun Energy %d%%", (int)(ship.MGUN_PERCENTAGE * 100));
    drelk_text(BACKBUFFER, DKFONTSM, sbuffer, x, y + 80);
    std::snprintf(sbuffer, sizeof sbuffer, "Bomb Energy %d%%", (int)(ship.BOMB_PERCENTAGE * 100));
    drelk_text(BACKBUFFER, DKFONTSM, sbuffer, x, y + 100);
}
