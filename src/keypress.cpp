// keypress.cpp -- key_event: a key is reported once, then re-armed only when
// a later call sees it released.
#include "keypress.h"

#include <allegro.h>

bool keysw[KEYSW_COUNT];

bool key_event(int k)
{
    if (k < 0 || k >= KEYSW_COUNT)
        return false;
    if (key[k])
    {
        if (keysw[k])
            return false;
        keysw[k] = true;
        return true;
    }
    keysw[k] = false;
    return false;
}
