// soak.cpp -- plays the game headless and unpaced with random keys, to
// shake out crashes and out-of-table accesses (run it in the sanitizer
// build).  Every stage of a frame runs in the game's order; the aircraft is
// reloaded some time after it dies, and the map now and then.
//
//   soak DATA_DIR FRAMES SEED
#include <allegro.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <unistd.h>

#include "drawing/drelkdraw.h"
#include "game/bullets.h"
#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/player.h"
#include "headless.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "playcmd.h"

static const int SOAK_KEYS[] = {KEY_W,    KEY_S,    KEY_A,    KEY_D,     KEY_SPACE, KEY_B,
                                KEY_PGUP, KEY_PGDN, KEY_HOME, KEY_END,   KEY_6_PAD, KEY_4_PAD};

int main(int argc, char **argv)
{
    if (argc < 4 || chdir(argv[1]) != 0)
    {
        std::fprintf(stderr, "usage: soak DATA_DIR FRAMES SEED\n");
        return 2;
    }
    long frames = std::atol(argv[2]);
    std::mt19937 keys_rng((unsigned)std::atol(argv[3]));
    srand((unsigned)std::atol(argv[3]));

    headless_game(5, 2);

    long dead_frames = 0, deaths = 0, reloads = 0;
    for (long f = 0; f < frames; f++)
    {
        for (int k : SOAK_KEYS)
            if (keys_rng() % 8 == 0)
                key[k] = !key[k];
        if (!game_frame(playcmd_of_keys(key)))
            break;
        if (!player.alive && ++dead_frames > 120)
        {
            Load_Ship(player, "capsule");
            player.px = PLAYER_START[0] + (double)(keys_rng() % 20000);
            player.py = PLAYER_START[1];
            dead_frames = 0;
            deaths++;
        }
        if (keys_rng() % 20000 == 0)
        {
            load_map();
            reloads++;
        }
    }
    std::printf("soak: %ld frames, %ld deaths, %ld map reloads, aircraft at %.1f\n", frames, deaths,
                reloads, player.px);
    return 0;
}
END_OF_MAIN()
