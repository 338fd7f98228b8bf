// editorutil.h -- what the editor's tests and benchmarks share.
#ifndef EDITORUTIL_H
#define EDITORUTIL_H

#include <allegro.h>

#include <cstring>

#include "keypress.h"
#include "platform/sysclock.h"
#include "testutil.h"

// no key held or reported, no button held, the pointer mid-page, the
// window's close button not pressed
inline void editor_quiet_input()
{
    dk_release_input();
    mouse_x = 500;
    mouse_y = 300;
    sys_close_requested = 0;
}

#endif
