// editorutil.h -- what the editor's tests and benchmarks share.
#ifndef EDITORUTIL_H
#define EDITORUTIL_H

#include <allegro.h>

#include <cstring>

#include "keypress.h"
#include "platform/sysclock.h"

// no key held or reported, no button held, the pointer mid-page, the
// window's close button not pressed
inline void editor_quiet_input()
{
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 0;
    std::memset(keysw, 0, sizeof keysw);
    mouse_b = 0;
    mouse_x = 500;
    mouse_y = 300;
    sys_close_requested = 0;
}

#endif
