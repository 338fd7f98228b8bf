// pages.cpp -- the pages and fonts both programs draw with.
#include "drawing/pages.h"

#include <allegro.h>

#include "platform/alfont.h"

BITMAP *BACKBUFFER;
BITMAP *BACKBUFFER2;
ALFONT_FONT *DKFONT;
ALFONT_FONT *DKFONTSM;

#define FONT_FILE "fonts\\test.ttf"
#define FONT_SIZE_LARGE 40
#define FONT_SIZE_SMALL 20

void create_pages()
{
    if (!BACKBUFFER)
        BACKBUFFER = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    if (!BACKBUFFER2)
        BACKBUFFER2 = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
}

static ALFONT_FONT *font_at(int size)
{
    ALFONT_FONT *f = alfont_load_font(FONT_FILE);
    if (f)
        alfont_set_font_size(f, size);
    return f;
}

int load_fonts()
{
    if (!DKFONT)
        DKFONT = font_at(FONT_SIZE_LARGE);
    if (!DKFONTSM)
        DKFONTSM = font_at(FONT_SIZE_SMALL);
    return DKFONT && DKFONTSM ? 0 : -1;
}

// Allegro can draw the pointer itself from its input thread (show_mouse),
// but that thread would then draw into a page this thread is still
// composing; here it is one more sprite on the finished page, scaled with it
void draw_pointer(BITMAP *page)
{
    if (mouse_sprite && page)
        draw_sprite(page, mouse_sprite, page_mouse_x() - mouse_x_focus, page_mouse_y() - mouse_y_focus);
}
