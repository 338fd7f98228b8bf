// main.cpp -- the game's program entry.
#include <allegro.h>

#include "game/gamemain.h"

int main(int argc, char **argv)
{
    return game_main(argc, argv);
}
END_OF_MAIN()
