// gameworld.cpp -- the game's rows of the world table.
#include "game/gameworld.h"

#include "game/bullets.h"
#include "game/camp.h"
#include "game/config.h"
#include "game/dksfx.h"
#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/GameMenu.h"
#include "game/nmeupdate.h"
#include "game/pause.h"
#include "game/player.h"
#include "game/progress.h"
#include "game/settings.h"

// A projectile points at the aircraft that fired it and at its target;
// those addresses differ from one run of the program to the next, so the
// checksum reads which aircraft they name (none, or the player's) instead.
static void sum_bullets(WorldSum &s, const WorldPart &p)
{
    const Bullet *b = (const Bullet *)p.at;
    for (size_t i = 0; i < p.size / sizeof(Bullet); i++)
    {
        Bullet copy = b[i];
        uint64_t named = (uint64_t)(copy.owner ? copy.owner == &player ? 1 : 2 : 0) << 2 |
                         (copy.target ? copy.target == &player ? 1 : 2 : 0);
        copy.owner = copy.target = nullptr;
        s.bytes(&copy, sizeof copy);
        s.u64(named);
    }
}

#define CORE_PART(life, global, start, sum)
#define GAME_PART(life, global, start, sum) \
    {#global, (void *)&(global), sizeof(global), WORLD_##life, start, sum, nullptr, nullptr},
#define CORE_HIDDEN(life, name, bytes, take, give)

static const WorldPart game_parts[] = {
#include "worldparts.h"
};

const WorldTable WORLD = {game_parts, (int)(sizeof game_parts / sizeof game_parts[0]), &WORLD_CORE};
