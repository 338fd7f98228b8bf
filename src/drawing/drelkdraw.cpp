// drelkdraw.cpp -- jittered pencil strokes, outlines, text and the page wipe.
//
// Every figure is drawn several times, each stroke displaced by rand() % range
// per coordinate and one grey step lighter than the one before.  The order of
// the rand() draws is part of the look and is kept fixed: x1, y1, x2, y2 per
// line or rectangle stroke; x, y, radius per circle; eight per curve.
#include <allegro.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "platform/alfont.h"
#include "platform/dkmath.h"
#include "platform/sysrand.h"
#include "platform/textwrap.h"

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

// a new colour depth or colour map changes what makecol answers; checked
// once per call of a drawing routine, not per stroke
static inline void grey_check()
{
    if (grey_depth != get_color_depth() || grey_map != rgb_map)
        drelk_colour_reset();
}

static inline int grey_cached(int v)
{
    if (v < GREY_MIN || v > GREY_MAX)
        return makecol(v, v, v);
    int i = v - GREY_MIN;
    if (!grey_known[i])
    {
        grey_colour[i] = makecol(v, v, v);
        grey_known[i] = 1;
    }
    return grey_colour[i];
}

int drelk_grey(int v)
{
    grey_check();
    return grey_cached(v);
}

// grey level of stroke t; saturates instead of overflowing for absurd steps
static inline int stroke_grey(int t)
{
    long long v = (long long)drelk_grafitti * t;
    if (v > 0x7fffffffLL)
        v = 0x7fffffffLL;
    else if (v < -0x7fffffffLL)
        v = -0x7fffffffLL;
    return grey_cached((int)v);
}

// A jitter range: rand() % n, kept with a precomputed reciprocal so that a
// stroke's four remainders cost multiplies instead of divisions (exact for
// every 32-bit value).  0 would divide by zero and becomes 1; a negative n
// acts as its size, since rand() % -n of a non-negative draw is rand() % n.
struct Jitter
{
    uint64_t magic;
    uint32_t size;
};

static inline Jitter jitter_of(int n)
{
    Jitter j;
    j.size = n == 0 ? 1u : n < 0 ? 0u - (uint32_t)n : (uint32_t)n;
    j.magic = UINT64_MAX / j.size + 1; // wraps to 0 for size 1: always 0
    return j;
}

// v % size for a draw v (never negative)
static inline int jitter(const Jitter &j, int v)
{
#if defined(__SIZEOF_INT128__)
    uint64_t low = j.magic * (uint32_t)v;
    return (int)(((unsigned __int128)low * j.size) >> 64);
#else
    return (int)((uint32_t)v % j.size);
#endif
}


/*
==============================================================================

STROKE PRIMITIVES

==============================================================================
*/

// what every stroke of a figure shares: the jitter range and the grey of
// each stroke, worked out once per figure or outline rather than per stroke
#define STROKE_GREYS 16

struct Strokes
{
    Jitter n;
    int count;
    int col[STROKE_GREYS]; // strokes past these look their grey up each time
};

static inline void strokes_of(Strokes &s, int count)
{
    s.n = jitter_of(drelk_error);
    s.count = count;
    for (int t = 0; t < count && t < STROKE_GREYS; t++)
        s.col[t] = stroke_grey(t);
}

typedef void (*figure_fn)(BITMAP *, int, int, int, int, int);

// strokes of a two-corner figure (the library's line or rect), each end
// jittered on its own: x1, y1, x2, y2 in that order.  The batch of draws
// goes in and out by value: a copy in registers cannot alias the state
// array the draws write to
template <figure_fn FIGURE>
static Draws figures_drawn(Draws d, const Strokes &s, BITMAP *bmp, int x1, int y1, int x2, int y2)
{
    for (int t = 0; t < s.count; t++)
    {
        int col = t < STROKE_GREYS ? s.col[t] : stroke_grey(t);
        int ox1 = jitter(s.n, draw(d));
        int oy1 = jitter(s.n, draw(d));
        int ox2 = jitter(s.n, draw(d));
        int oy2 = jitter(s.n, draw(d));
        FIGURE(bmp, x1 + ox1, y1 + oy1, x2 + ox2, y2 + oy2, col);
    }
    return d;
}

static Draws lines_drawn(Draws d, const Strokes &s, BITMAP *bmp, int x1, int y1, int x2, int y2)
{
    return figures_drawn<line>(d, s, bmp, x1, y1, x2, y2);
}

void drelk_lines(BITMAP *bmp, int x1, int y1, int x2, int y2, int linb)
{
    if (linb <= 0)
        return;
    grey_check();
    Strokes s;
    strokes_of(s, linb);
    Draws d = draws_open();
    d = lines_drawn(d, s, bmp, x1, y1, x2, y2);
    draws_close(d);
}

// a profile as count single strokes, from (s, heights[s]) to (s + reach,
// heights[s + reach]): the same pixels and draws as count calls of
// drelk_lines(..., 1), in one batch of draws
void drelk_profile(BITMAP *bmp, const short *heights, int count, int reach)
{
    if (count <= 0)
        return;
    grey_check();
    Strokes s;
    strokes_of(s, 1);
    Draws d = draws_open();
    for (int c = 0; c < count; c++)
        d = lines_drawn(d, s, bmp, c, heights[c], c + reach, heights[c + reach]);
    draws_close(d);
}

void drelk_circles(BITMAP *bmp, int x, int y, int radius, int cinb)
{
    grey_check();
    if (cinb <= 0)
        return;
    Jitter n = jitter_of(drelk_error);
    Draws d = draws_open();
    for (int t = 0; t < cinb; t++)
    {
        int col = stroke_grey(t);
        int ox = jitter(n, draw(d));
        int oy = jitter(n, draw(d));
        int orad = jitter(n, draw(d));
        circle(bmp, x + ox, y + oy, radius + orad, col);
    }
    draws_close(d);
}

void drelk_rectangles(BITMAP *bmp, int x, int y, int x2, int y2, int cinb)
{
    if (cinb <= 0)
        return;
    grey_check();
    Strokes s;
    strokes_of(s, cinb);
    Draws d = draws_open();
    d = figures_drawn<rect>(d, s, bmp, x, y, x2, y2);
    draws_close(d);
}

// one bowed stroke: a Bezier whose two inner control points both sit near
// the bow point, dist chord lengths off the chord's middle
static Draws curve_drawn(Draws d, BITMAP *bmp, int x1, int y1, int x2, int y2, double dist, int col, int rndm)
{
    Jitter n = jitter_of(rndm);
    int bx = dk_pixel(((double)x1 + x2) / 2.0 - ((double)y2 - y1) * dist);
    int by = dk_pixel(((double)y1 + y2) / 2.0 + ((double)x2 - x1) * dist);
    int p[8];

    p[0] = x1 + jitter(n, draw(d));
    p[1] = y1 + jitter(n, draw(d));
    p[2] = bx + jitter(n, draw(d));
    p[3] = by + jitter(n, draw(d));
    p[4] = bx + jitter(n, draw(d));
    p[5] = by + jitter(n, draw(d));
    p[6] = x2 + jitter(n, draw(d));
    p[7] = y2 + jitter(n, draw(d));
    spline(bmp, p, col);
    return d;
}

void drelk_curved_lines(BITMAP *bmp, int x1, int y1, int x2, int y2, int linb)
{
    grey_check();
    if (linb <= 0)
        return;
    Draws d = draws_open();
    for (int t = 0; t < linb; t++)
        d = curve_drawn(d, bmp, x1, y1, x2, y2, drelk_curv, stroke_grey(t), drelk_error);
    draws_close(d);
}

void drelk_curved_line(BITMAP *bmp, int x1, int y1, int x2, int y2, double dist, int col, int rndm)
{
    Draws d = draws_open();
    d = curve_drawn(d, bmp, x1, y1, x2, y2, dist, col, rndm);
    draws_close(d);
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
point 0 after the last point, and keep vertnb within 0..49, so every edge
lies inside the point arrays.  One batch of random draws serves a whole
outline.

==============================================================================
*/

void drelk_ship(BITMAP *bmp, const Ship &target)
{
    const Shape &g = target.graph;
    int edges = g.vertnb;
    if (edges <= 0)
        return;
    grey_check();
    Strokes st;
    strokes_of(st, 5);
    Draws d = draws_open();
    for (int i = 0; i < edges; i++)
        d = lines_drawn(d, st, bmp, dk_pixel(g.CX[i]) - CAMERA_POSITION, dk_pixel(g.CY[i]),
                        dk_pixel(g.CX[i + 1]) - CAMERA_POSITION, dk_pixel(g.CY[i + 1]));
    draws_close(d);
}

// outline as stored in the file, y downwards
void drelk_shape(BITMAP *bmp, const Shape &target, int X, int Y)
{
    int edges = target.vertnb;
    if (edges <= 0)
        return;
    grey_check();
    Strokes st;
    strokes_of(st, 5);
    Draws d = draws_open();
    for (int i = 0; i < edges; i++)
        d = lines_drawn(d, st, bmp, X + dk_pixel(target.X[i]), Y + dk_pixel(target.Y[i]),
                        X + dk_pixel(target.X[i + 1]), Y + dk_pixel(target.Y[i + 1]));
    draws_close(d);
}

// y upwards, standing on its origin; step 2 leaves every other edge out
static void shape_inv(BITMAP *bmp, const Shape &s, int X, int Y, double xsign, int step)
{
    int edges = s.vertnb;
    if (edges <= 0)
        return;
    grey_check();
    Strokes st;
    strokes_of(st, 10);
    Draws d = draws_open();
    for (int i = 0; i < edges; i += step)
        d = lines_drawn(d, st, bmp, X + dk_pixel(xsign * s.X[i]), Y + dk_pixel(-s.Y[i]),
                        X + dk_pixel(xsign * s.X[i + 1]), Y + dk_pixel(-s.Y[i + 1]));
    draws_close(d);
}

void drelk_shape_inv(BITMAP *bmp, const Shape &target, int X, int Y)
{
    shape_inv(bmp, target, X, Y, 1.0, 1);
}

void drelk_shape_invd(BITMAP *bmp, const Shape &target, int X, int Y)
{
    shape_inv(bmp, target, X, Y, 1.0, 2);
}

void drelk_shape_inv_mirror(BITMAP *bmp, const Shape &target, int X, int Y)
{
    shape_inv(bmp, target, X, Y, -1.0, 1);
}

void drelk_shape_inv_mirrord(BITMAP *bmp, const Shape &target, int X, int Y)
{
    shape_inv(bmp, target, X, Y, -1.0, 2);
}

// scaled preview; the start x adds the origin before truncating and the end
// x after, so the two ends of a joint may sit one pixel apart
void drelk_shape_inv_size(BITMAP *bmp, const Shape &target, int X, int Y, double multi)
{
    int edges = target.vertnb;
    if (edges <= 0)
        return;
    grey_check();
    Strokes st;
    strokes_of(st, 10);
    Draws d = draws_open();
    for (int i = 0; i < edges; i++)
        d = lines_drawn(d, st, bmp, dk_pixel(X + multi * target.X[i]), Y + dk_pixel(-multi * target.Y[i]),
                        X + dk_pixel(multi * target.X[i + 1]), Y + dk_pixel(-multi * target.Y[i + 1]));
    draws_close(d);
}

/*
==============================================================================

TEXT

Two passes: black, then one grey step lighter, each at its own small offset.
Four draws only, taken from rand() itself: the font layer runs between them.

==============================================================================
*/

void (*drelk_text_backing)(BITMAP *bmp, ALFONT_FONT *font, const char *string, int left, int top);

// Two passes of the text, each moved by its own jitter.  Centred text is
// measured once for both passes: the same pixels as centring each pass.
static void text_passes(BITMAP *bmp, ALFONT_FONT *font, const char *string, int x, int y, bool centre)
{
    grey_check();
    if (!font || !string)
        return;
    long long left = x;
    if (centre)
        left -= alfont_text_length(font, string) / 2;
    if (drelk_text_backing && left >= INT_MIN && left <= INT_MAX)
        drelk_text_backing(bmp, font, string, (int)left, y);
    Jitter n = jitter_of(drelk_text_error);
    for (int t = 0; t < 2; t++)
    {
        int col = stroke_grey(t);
        int dx = jitter(n, rand());
        int dy = jitter(n, rand());
        // a text that far out is off every page: pinned, it stays off
        long long at = left + dx < INT_MIN ? INT_MIN : left + dx > INT_MAX ? INT_MAX : left + dx;
        alfont_textout_ex(bmp, font, string, (int)at, y + dy, col, -1);
    }
}

void drelk_text(BITMAP *bmp, ALFONT_FONT *font, const char *string, int x, int y)
{
    text_passes(bmp, font, string, x, y, false);
}

void center_drelk_text(BITMAP *bmp, ALFONT_FONT *font, const char *string, int x, int y)
{
    text_passes(bmp, font, string, x, y, true);
}

std::vector<std::string> drelk_wrap(ALFONT_FONT *font, const std::string &text, int width)
{
    return text_wrap(text, width, [font](const std::string &s) { return alfont_text_length(font, s.c_str()); });
}

int drelk_text_wrapped(BITMAP *bmp, ALFONT_FONT *font, const std::string &text, int x, int y, int width, bool centre)
{
    int step = alfont_text_height(font);
    std::vector<std::string> lines = drelk_wrap(font, text, width);
    for (size_t i = 0; i < lines.size(); i++)
        text_passes(bmp, font, lines[i].c_str(), x, y + (int)i * step, centre);
    return (int)lines.size() * step;
}

// pointer inside the rectangle, all four bounds included
int mouse_in_rect(int x, int y, int xx, int yy)
{
    int mx = page_mouse_x();
    int my = page_mouse_y();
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

    long long sx = (long long)clear_line_X + jitter_of(drelk_error).size;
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
