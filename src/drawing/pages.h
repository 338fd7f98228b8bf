// pages.h -- the screen size, the two off-screen pages every picture is
// composed on, and the two sizes of the handwriting font.
#ifndef PAGES_H
#define PAGES_H

struct BITMAP;
struct ALFONT_FONT;

// both programs draw on a 1024 x 768 screen
#define SCREEN_W_PX 1024
#define SCREEN_H_PX 768

extern BITMAP *BACKBUFFER;  // the frame, menu page or briefing being composed
extern BITMAP *BACKBUFFER2; // the page a wipe uncovers
extern ALFONT_FONT *DKFONT;   // "fonts\test.ttf" at 40 pixels
extern ALFONT_FONT *DKFONTSM; // the same face at 20 pixels

// creates the two pages (once; later calls keep them)
void create_pages();

// loads both fonts (once); 0 on success, -1 when the font file is missing
// or unreadable.  Both draw the letters the handwriting lacks (accents,
// Greek, Cyrillic, the euro) from the fallback font; without one those
// show as "?" and the program says so once on the terminal.
int load_fonts();

// The fallback font, from the first file of a fixed list that loads:
// fonts/fallback.ttf in the data folder, then DejaVu Sans where the
// distributions install it (Debian's package fonts-dejavu-core).  Null when
// none does; *path is the file taken, when given.
ALFONT_FONT *load_fallback_font(const char **path);

// show_page, the window and the full screen: drawing/pageview.h
#include "drawing/pageview.h"

// draws the mouse pointer onto a page, from the thread that composes it,
// where the pointer is on the page
void draw_pointer(BITMAP *page);

#endif
