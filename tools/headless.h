// headless.h -- the game started without a screen, for the tools that play
// it unseen: Allegro on memory pages, the stroke settings given, both
// fonts, the aircraft and the default map of the data folder.
#ifndef HEADLESS_H
#define HEADLESS_H

#include <allegro.h>

#include "drawing/drelkdraw.h"
#include "game/gameframe.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"

// Allegro without a screen, both pages and both fonts; 0, or -1 when the
// font cannot be loaded
inline int headless_pages()
{
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(8);
    select_palette(default_palette);
    create_pages();
    alfont_init();
    return load_fonts();
}

inline void headless_game(int stroke_error, int text_error)
{
    headless_pages();
    drelk_grafitti = 64;
    drelk_error = stroke_error;
    drelk_text_error = text_error;
    drelk_curv = -0.05;
    initmap();
    kill_all_GNMEs();
    Load_Ship(player, "capsule");
    load_map();
}

#endif
