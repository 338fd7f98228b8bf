// playcmd.cpp -- a frame's command from the keys held.
#include "playcmd.h"

#include <allegro.h>

const int PLAYCMD_KEY_CODES[PLAYCMD_KEYS] = {KEY_W,    KEY_S,    KEY_A,    KEY_D,     KEY_SPACE,
                                             KEY_B,    KEY_HOME, KEY_END,  KEY_PGUP,  KEY_PGDN,
                                             KEY_4_PAD, KEY_6_PAD, KEY_ESC};

PlayCmd playcmd_of_keys(const volatile char *keys)
{
    PlayCmd c = {0};
    for (int i = 0; i < PLAYCMD_KEYS; i++)
        if (keys[PLAYCMD_KEY_CODES[i]])
            c.keys |= (uint16_t)(1u << i);
    return c;
}
