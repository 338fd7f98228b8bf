// replay.cpp -- the start of recorded play, the world checksum, and
// playback of a replay's frames.
#include "game/replay.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>

#include "drawing/drelkdraw.h"
#include "drawing/pages.h"
#include "game/camp.h"
#include "game/gameframe.h"
#include "game/gameworld.h"
#include "platform/dkfile.h"

/*
==============================================================================

PLAY

==============================================================================
*/

void play_start(uint32_t seed)
{
    initmap(); // every per-play part of the world
    srand(seed);
}

void replay_take_prices(Replay &r)
{
    r.gun_price = player.MGUN_PERCENTAGE;
    r.bomb_price = player.BOMB_PERCENTAGE;
}

uint64_t world_checksum()
{
    return world_sum(WORLD, WORLD_MAP | WORLD_PLAY);
}

int replay_begin(const Replay &r, std::string *why)
{
    // the mission's name is relative to the lists: the user's folder of
    // that name, when the lists take it, else the data folder's
    std::string folder = content_folder(r.mission);
    std::string map = folder + "map.zkm";
    uint32_t crc;
    std::string reason;
    if (file_crc32(map, &crc, &reason) != 0)
    {
        if (why)
            *why = "the mission's map " + map + " " + reason;
        return -1;
    }
    if (crc != r.map_crc)
    {
        if (why)
        {
            char text[160];
            snprintf(text, sizeof text, " has changed since the replay was recorded (CRC-32 %08x, recorded %08x)",
                     crc, r.map_crc);
            *why = "the mission's map " + map + text;
        }
        return -1;
    }
    drelk_grafitti = r.grey_step;
    drelk_error = r.stroke_jitter;
    drelk_text_error = r.text_jitter;
    drelk_curv = -0.05;
    copy_text(MISSION_PATH, sizeof MISSION_PATH, folder);
    IN_CAMPAIGN = false;
    load_mission_data(MISSION_PATH); // no briefing: play at once
    play_start(r.seed);
    player.MGUN_PERCENTAGE = r.gun_price;
    player.BOMB_PERCENTAGE = r.bomb_price;
    return 0;
}

bool replay_frame(PlayCmd cmd)
{
    if (cmd_held(cmd, CMD_LEAVE))
        return false;
    return game_frame(cmd);
}

ReplayOutcome replay_outcome()
{
    return (ReplayOutcome)mission_outcome();
}

const char *replay_outcome_name(ReplayOutcome o)
{
    switch (o)
    {
    case OUTCOME_SUCCESS: return "success";
    case OUTCOME_FAILED: return "mission failed";
    default: return "left";
    }
}
