// tevent.cpp -- text events: labels placed along the cave, drawn whenever
// any part of them is in view.
#include "tevent.h"

#include <cstring>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "platform/alfont.h"

Tevent TEVENTS[MAX_TEVENTS];
int CURRENT_TEVENT;

void deactivate_tevents()
{
    for (int i = 0; i < MAX_TEVENTS; i++)
    {
        TEVENTS[i].active = false;
        memcpy(TEVENTS[i].string, TEVENT_PLACEHOLDER, sizeof TEVENT_PLACEHOLDER);
    }
}

// the text reaches into the view: its centre may lie half its width outside
bool tevent_visible(const Tevent &t)
{
    int w = alfont_text_length(DKFONTSM, t.string);
    return position_on_screen_error(t.position, w / 2.0);
}

void manage_tevents(BITMAP *bmp)
{
    for (int i = 0; i < MAX_TEVENTS; i++)
    {
        const Tevent &t = TEVENTS[i];
        if (!t.active || !tevent_visible(t))
            continue;
        center_drelk_text(bmp, DKFONTSM, t.string, (int)(t.position - CAMERA_POSITION), (int)t.py);
    }
}
