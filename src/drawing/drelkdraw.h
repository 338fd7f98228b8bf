// drelkdraw.h -- hand-drawn rendering: jittered pencil strokes, outlines,
// text and the page wipe.
#ifndef DRELKDRAW_H
#define DRELKDRAW_H

#include <string>
#include <vector>

#include "drawing/pages.h"
#include "wiredata/wiredata.h"

// stroke settings (config.ini in the game, fixed in the editor)
extern int drelk_grafitti;   // grey step between strokes
extern int drelk_error;      // end-point jitter range, at least 1
extern int drelk_text_error; // text jitter range, at least 1
extern double drelk_curv;    // bow of curved strokes

// page wipe
extern int clear_line_X;
extern int clear_step;

// colour of grey level v, exactly makecol(v, v, v) of the current palette;
// cached, so call drelk_colour_reset after the palette changes
int drelk_grey(int v);
void drelk_colour_reset();

// stroke primitives
void drelk_lines(BITMAP *bmp, int x1, int y1, int x2, int y2, int linb);
void drelk_circles(BITMAP *bmp, int x, int y, int radius, int cinb);
void drelk_rectangles(BITMAP *bmp, int x, int y, int x2, int y2, int cinb);
// count one-stroke lines from (s, heights[s]) to (s + reach, heights[s + reach]);
// heights holds count + reach entries
void drelk_profile(BITMAP *bmp, const short *heights, int count, int reach);
void drelk_curved_lines(BITMAP *bmp, int x1, int y1, int x2, int y2, int linb);
void drelk_curved_line(BITMAP *bmp, int x1, int y1, int x2, int y2, double dist, int col, int rndm);
void drelk_line(BITMAP *bmp, int x, int y, int d); // do_line callbacks
void cut_line(BITMAP *bmp, int x, int y, int d);

// outlines
void drelk_ship(BITMAP *bmp, const Ship &target);
void drelk_shape(BITMAP *bmp, const Shape &target, int X, int Y);
void drelk_shape_inv(BITMAP *bmp, const Shape &target, int X, int Y);
void drelk_shape_invd(BITMAP *bmp, const Shape &target, int X, int Y);
void drelk_shape_inv_mirror(BITMAP *bmp, const Shape &target, int X, int Y);
void drelk_shape_inv_mirrord(BITMAP *bmp, const Shape &target, int X, int Y);
void drelk_shape_inv_size(BITMAP *bmp, const Shape &target, int X, int Y, double multi);

// text
void drelk_text(BITMAP *bmp, ALFONT_FONT *font, const char *string, int x, int y);
void center_drelk_text(BITMAP *bmp, ALFONT_FONT *font, const char *string, int x, int y);
// when set, called before each text is drawn with where it stands without
// jitter (its left end and top): the game's menu holds the text's box clear
// of the cave behind it
extern void (*drelk_text_backing)(BITMAP *bmp, ALFONT_FONT *font, const char *string, int left, int top);
// the text in lines no wider than width pixels of the font, paths shortened
// in the middle (platform/textwrap.h)
std::vector<std::string> drelk_wrap(ALFONT_FONT *font, const std::string &text, int width);
// draws them from y down, a line every alfont_text_height, left-aligned at x
// or centred on it; returns the rows they took
int drelk_text_wrapped(BITMAP *bmp, ALFONT_FONT *font, const std::string &text, int x, int y, int width,
                       bool centre = false);

// 1 when the mouse's page point (drawing/pageview.h) lies in the rectangle,
// bounds included
int mouse_in_rect(int x, int y, int xx, int yy);

// one step of the page wipe; 1 on the step that completes it
int drelk_clear(BITMAP *bmp, BITMAP *bmp2);

#endif
