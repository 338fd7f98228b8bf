// main.cpp -- the game's program entry.
#include <allegro.h>

#include "gamemain.h"

int main()
{
    return game_main();
}
END_OF_MAIN()
