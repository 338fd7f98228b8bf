// pages.cpp -- the pages and fonts both programs draw with.
#include "drawing/pages.h"

#include <allegro.h>

#include "platform/alfont.h"
#include "platform/sysmessage.h"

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

static const char *const FALLBACK_FONTS[] = {
    "fonts/fallback.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf", "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf"};

ALFONT_FONT *load_fallback_font(const char **path)
{
    for (const char *p : FALLBACK_FONTS)
    {
        ALFONT_FONT *f = alfont_load_font(p);
        if (f)
        {
            if (path)
                *path = p;
            return f;
        }
    }
    return nullptr;
}

int load_fonts()
{
    static ALFONT_FONT *fallback;
    static bool looked;
    if (!DKFONT)
        DKFONT = font_at(FONT_SIZE_LARGE);
    if (!DKFONTSM)
        DKFONTSM = font_at(FONT_SIZE_SMALL);
    if (!looked)
    {
        looked = true;
        fallback = load_fallback_font(nullptr);
        if (!fallback)
            sys_note("no font for the letters the handwriting lacks (accents, Greek, Cyrillic): they show as \"?\". "
                     "Install DejaVu Sans (Debian: fonts-dejavu-core) or put a copy at fonts/fallback.ttf");
    }
    alfont_set_fallback(DKFONT, fallback);
    alfont_set_fallback(DKFONTSM, fallback);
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
