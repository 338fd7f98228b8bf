// testutil.h -- headless Allegro for the unit tests: no screen, 8-bit memory
// pages, the library's default palette.
#ifndef TESTUTIL_H
#define TESTUTIL_H

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "drawing/drelkdraw.h"
#include "gamemain.h"
#include "platform/alfont.h"

#define DK_TEST_FONT DK_SOURCE_DIR "/data/fonts/test.ttf"

// one font of the game's face at a size; reloaded when an earlier test shut
// the text library down (the font then measures 0)
inline void dk_test_font(ALFONT_FONT *&font, int size)
{
    if (font && alfont_text_length(font, "M") > 0)
        return;
    alfont_init();
    font = alfont_load_font(DK_TEST_FONT);
    alfont_set_font_size(font, size);
}

// The start-up every test shares, whatever ran before it: headless Allegro,
// the default palette, both pages and both fonts as the game has them.
inline void dk_test_allegro()
{
    static bool ready = false;
    if (!ready)
    {
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(8);
        select_palette(default_palette);
        drelk_colour_reset();
        create_pages();
        ready = true;
    }
    dk_test_font(DKFONT, 40);
    dk_test_font(DKFONTSM, 20);
}

inline int dk_white() { return makecol(255, 255, 255); }

// number of pixels of bmp inside the rectangle that are not colour c
inline int dk_count_not(BITMAP *bmp, int c, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
{
    if (x1 < 0) x1 = bmp->w - 1;
    if (y1 < 0) y1 = bmp->h - 1;
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            if (getpixel(bmp, x, y) != c)
                n++;
    return n;
}

// writes text to a file below the test's working folder, making folders
inline void dk_write_file(const std::string &path, const std::string &text)
{
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

#endif
