// drelkdraw.cpp -- jittered pencil strokes, outlines, text and the page
// wipe (being written).
#include "drawing/drelkdraw.h"

int drelk_grafitti;
int drelk_error = 1;
int drelk_text_error = 1;
double drelk_curv;
int clear_line_X;
int clear_step;

int drelk_grey(int) { return 0; } // TODO
void drelk_colour_reset() {} // TODO
void drelk_lines(BITMAP *, int, int, int, int, int) {} // TODO
void drelk_circles(BITMAP *, int, int, int, int) {} // TODO
void drelk_rectangles(BITMAP *, int, int, int, int, int) {} // TODO
void drelk_curved_lines(BITMAP *, int, int, int, int, int) {} // TODO
void drelk_curved_line(BITMAP *, int, int, int, int, double, int, int) {} // TODO
void drelk_line(BITMAP *, int, int, int) {} // TODO
void cut_line(BITMAP *, int, int, int) {} // TODO
void drelk_ship(BITMAP *, const Ship &) {} // TODO
void drelk_shape(BITMAP *, const Shape &, int, int) {} // TODO
void drelk_shape_inv(BITMAP *, const Shape &, int, int) {} // TODO
void drelk_shape_invd(BITMAP *, const Shape &, int, int) {} // TODO
void drelk_shape_inv_mirror(BITMAP *, const Shape &, int, int) {} // TODO
void drelk_shape_inv_mirrord(BITMAP *, const Shape &, int, int) {} // TODO
void drelk_shape_inv_size(BITMAP *, const Shape &, int, int, double) {} // TODO
void drelk_text(BITMAP *, ALFONT_FONT *, const char *, int, int) {} // TODO
void center_drelk_text(BITMAP *, ALFONT_FONT *, const char *, int, int) {} // TODO
int mouse_in_rect(int, int, int, int) { return 0; } // TODO
int drelk_clear(BITMAP *, BITMAP *) { return 1; } // TODO
