// drelkdraw.cpp -- jittered pencil strokes, outlines, text and the page wipe.
//
// Every figure is drawn several times, each stroke displaced by rand() % range
// per coordinate and one grey step lighter than the one before.  The order of
// the rand() draws is part of the look and is kept fixed: x1, y1, x2, y2 per
// line or rectangle stroke; x, y, radius per circle; eight per curve.
#include <allegro.h>

#include <cstdlib>
#include <cstring>

#include "drawing/drelkdraw.h"
#include "gamemain.h"
#include "maps/cavedata.h"
#include "platform/alfont.h"

int drelk_grafitti;
int drelk_error = 1;
int drelk_text_error = 1;
double drelk_curv;
int clear_line_X;
int clear_step;

/*
==============================================================================

GREY LEVELS

makecol in 8-bit mode searches the whole palette on every call, so the greys
are remembered once asked for.  The cache holds exactly what makecol gave,
also for levels outside 0..255 (the library wraps them); levels outside the
table go to makecol directly.

==============================================================================
*/

#define GREY_MIN (-1024)
#define GREY_MAX 4095
#define GREY_COUNT (GREY_MAX - GREY_MIN + 1)

static int grey_colour[GREY_COUNT];
static unsigned char grey_known[GREY_COUNT];
static int grey_depth = -1;         // colour depth the cache was filled at
static RGB_MAP *grey_map = nullptr; // rgb_map the cache was filled with

void drelk_colour_reset()
{
    memset(grey_known, 0, sizeof(grey_known));
    grey_depth = get_color_depth();
    grey_map = rgb_map;
}

int drelk_grey(int v)
{
    if (v < GREY_MIN || v > GREY_MAX)
        return makecol(v, v, v);
    // a new depth or colour map changes what makecol answers
    if (grey_depth != get_color_depth() || grey_map != rgb_map)
        drelk_colour_reset();
    int i = v - GREY_MIN;
    if (!grey_known[i])
    {
        grey_colour[i] = makecol(v, v, v);
        grey_known[i] = 1;
    }
    return grey_colour[i];
}

// grey level of stroke t; saturates instead of overflowing for absurd steps
static int stroke_grey(int t)
{
    long long v = (long long)drelk_grafitti * t;
    if (v > 0x7fffffffLL)
        v = 0x7fffffffLL;
    else if (v < -0x7fffffffLL)
        v = -0x7fffffffLL;
    return drelk_grey((int)v);
}

// a jitter range usable with %: 0 would divide by zero and becomes 1; a
// negative range is kept, rand() % -n lies in 0..n-1 like rand() % n
static inline int jitter_range(int n)
{
    return n == 0 ? 1 : n;
}

// double to pixel, truncated toward zero; values beyond any bitmap (or NaN
// from a broken outline file) are pinned far off the page instead of
// overflowing the conversion
static inline int to_pixel(double v)
{
    if (v < 1.0e9 && v > -1.0e9)
        return (int)v;
    return v > 0 ? 1000000000 : -1000000000;
}

/*
==============================================================================

STROKE PRIMITIVES

==============================================================================
*/

void drelk_lines(BITMAP *bmp, int x1, int y1, int x2, int y2, int linb)
{
    int n = jitter_range(drelk_error);
    for (int t = 0; t < linb; t++)
    {
        int col = stroke_grey(t);
        int ox1 = rand() % n;
        int oy1 = rand() % n;
        int ox2 = rand() % n;
        int oy2 = rand() % n;
        line(bmp, x1 + ox1, y1 + oy1, x2 + ox2, y2 + oy2, col);
    }
}

void drelk_circles(BITMAP *bmp, int x, int y, int radius, int cinb)
{
    int n = jitter_range(drelk_error);
    for (int t = 0; t < cinb; t++)
    {
        int col = stroke_grey(t);
        int ox = rand() % n;
        int oy = rand() % n;
        int orad = rand() % n;
        circle(bmp, x + ox, y + oy, radius + orad, col);
    }
}

void drelk_rectangles(BITMAP *bmp, int x, int y, int x2, int y2, int cinb)
{
    int n = jitter_range(drelk_error);
    for (int t = 0; t < cinb; t++)
    {
        int col = stroke_grey(t);
        int ox1 = rand() % n;
        int oy1 = rand() % n;
        int ox2 = rand() % n;
        int oy2 = rand() % n;
        rect(bmp, x + ox1, y + oy1, x2 + ox2, y2 + oy2, col);
    }
}

void drelk_curved_lines(BITMAP *bmp, int x1, int y1, int x2, int y2, int linb)
{
    for (int t = 0; t < linb; t++)
        drelk_curved_line(bmp, x1, y1, x2, y2, drelk_curv, stroke_grey(t), drelk_error);
}

// one bowed stroke: a Bezier whose two inner control points both sit near
// the bow point, dist chord lengths off the chord's middle
void drelk_curved_line(BITMAP *bmp, int x1, int y1, int x2, int y2, double dist, int col, int rndm)
{
    int n = jitter_range(rndm);
    int bx = to_pixel(((double)x1 + x2) / 2.0 - ((double)y2 - y1) * dist);
    int by = to_pixel(((double)y1 + y2) / 2.0 + ((double)x2 - x1) * dist);
    int p[8];

    p[0] = x1 + rand() % n;
    p[1] = y1 + rand() % n;
    p[2] = bx + rand() % n;
    p[3] = by + rand() % n;
    p[4] = bx + rand() % n;
    p[5] = by + rand() % n;
    p[6] = x2 + rand() % n;
    p[7] = y2 + rand() % n;
    spline(bmp, p, col);
}

static inline bool on_bitmap(BITMAP *bmp, int x, int y)
{
    return x >= 0 && y >= 0 && x < bmp->w && y < bmp->h;
}

static inline void plot(BITMAP *bmp, int x, int y, int col)
{
    if (bitmap_color_depth(bmp) == 8)
        _putpixel(bmp, x, y, col);
    else
        putpixel(bmp, x, y, col);
}

// do_line callback: a pixel of grey level d
void drelk_line(BITMAP *bmp, int x, int y, int d)
{
    if (on_bitmap(bmp, x, y))
        plot(bmp, x, y, drelk_grey(d));
}

// do_line callback: colour d on even columns only, a dotted line
void cut_line(BITMAP *bmp, int x, int y, int d)
{
    if ((x & 1) == 0 && on_bitmap(bmp, x, y))
        plot(bmp, x, y, d);
}

/*
==============================================================================

OUTLINES

Edge i joins point i and point i + 1; the loaders store a closing copy of
point 0 after the last point.

==============================================================================
*/

// edges that can be drawn without reading past the point arrays
static inline int edge_count(const Shape &s)
{
    if (s.vertnb > SHAPE_POINTS - 1)
        return SHAPE_POINTS - 1;
    return s.vertnb;
}

void drelk_ship(BITMAP *bmp, const Ship &target)
{
    const Shape &g = target.graph;
    int edges = edge_count(g);
    for (int i = 0; i < edges; i++)
        drelk_lines(bmp, to_pixel(g.CX[i]) - CAMERA_POSITION, to_pixel(g.CY[i]),
                    to_pixel(g.CX[i + 1]) - CAMERA_POSITION, to_pixel(g.CY[i + 1]), 5);
}

// outline as stored in the file, y downwards
void drelk_shape(BITMAP *bmp, const Shape &target, int X, int Y)
{
    int edges = edge_count(target);
    for (int i = 0; i < edges; i++)
        drelk_lines(bmp, X + to_pixel(target.X[i]), Y + to_pixel(target.Y[i]),
                    X + to_pixel(target.X[i + 1]), Y + to_pixel(target.Y[i + 1]), 5);
}

// y upwards, standing on its origin; step 2 leaves every other edge out
static void shape_inv(BITMAP *bmp, const Shape &s, int X, int Y, int xsign, int step)
{
    int edges = edge_count(s);
    for (int i = 0; i < edges; i += step)
        drelk_lines(bmp, X + to_pixel(xsign * s.X[i]), Y + to_pixel(-s.Y[i]),
                    X + to_pixel(xsign * s.X[i + 1]), Y + to_pixel(-s.Y[i + 1]), 10);
}

void drelk_shape_inv(BITMAP *bmp, const Shape &target, int X, int Y)
{
    shape_inv(bmp, target, X, Y, 1, 1);
}

void drelk_shape_invd(BITMAP *bmp, const Shape &target, int X, int Y)
{
    shape_inv(bmp, target, X, Y, 1, 2);
}

void drelk_shape_inv_mirror(BITMAP *bmp, const Shape &target, int X, int Y)
{
    shape_inv(bmp, target, X, Y, -1, 1);
}

void drelk_shape_inv_mirrord(BITMAP *bmp, const Shape &target, int X, int Y)
{
    shape_inv(bmp, target, X, Y, -1, 2);
}

// scaled preview; the start x adds the origin before truncating and the end
// x after, so the two ends of a joint may sit one pixel apart
void drelk_shape_inv_size(BITMAP *bmp, const Shape &target, int X, int Y, double multi)
{
    int edges = edge_count(target);
    for (int i = 0; i < edges; i++)
        drelk_lines(bmp, to_pixel(X + multi * target.X[i]), Y + to_pixel(-multi * target.Y[i]),
                    X + to_pixel(multi * target.X[i + 1]), Y + to_pixel(-multi * target.Y[i + 1]), 10);
}

/*
==============================================================================

TEXT

Two passes: black, then one grey step lighter, each at its own small offset.

==============================================================================
*/

void drelk_text(BITMAP *bmp, ALFONT_FONT *font, const char *string, int x, int y)
{
    if (!font || !string)
        return;
    int n = jitter_range(drelk_text_error);
    for (int t = 0; t < 2; t++)
    {
        int col = stroke_grey(t);
        int dx = rand() % n;
        int dy = rand() % n;
        alfont_textout_ex(bmp, font, string, x + dx, y + dy, col, -1);
    }
}

void center_drelk_text(BITMAP *bmp, ALFONT_FONT *font, const char *string, int x, int y)
{
    if (!font || !string)
        return;
    int n = jitter_range(drelk_text_error);
    for (int t = 0; t < 2; t++)
    {
        int col = stroke_grey(t);
        int dx = rand() % n;
        int dy = rand() % n;
        alfont_textout_centre_ex(bmp, font, string, x + dx, y + dy, col, -1);
    }
}

// pointer inside the rectangle, all four bounds included
int mouse_in_rect(int x, int y, int xx, int yy)
{
    int mx = mouse_x;
    int my = mouse_y;
    return (mx >= x && mx <= xx && my >= y && my <= yy) ? 1 : 0;
}

/*
==============================================================================

PAGE WIPE

A pencil line sweeps from right to left; right of it the new page shows.
The copy starts one jitter range right of the line so that the strokes,
which only ever move right, stay visible.

==============================================================================
*/

int drelk_clear(BITMAP *bmp, BITMAP *bmp2)
{
    drelk_lines(bmp, clear_line_X, 0, clear_line_X, SCREEN_H_PX, 5);

    long long range = jitter_range(drelk_error);
    if (range < 0)
        range = -range;
    long long sx = (long long)clear_line_X + range;
    if (sx < 0)
        sx = 0;
    if (sx < SCREEN_W_PX)
        blit(bmp2, bmp, (int)sx, 0, (int)sx, 0, SCREEN_W_PX - (int)sx, SCREEN_H_PX);

    if (clear_line_X > 0)
    {
        clear_line_X -= clear_step;
        return 0;
    }
    clear_line_X = SCREEN_W_PX;
    return 1;
}
