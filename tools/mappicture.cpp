// mappicture.cpp -- the whole map in one PNG picture.
#include "mappicture.h"

#include <allegro.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "maps/mapcheck.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/sys.h"
#include "tevent.h"

// The map's height in rows; a band is this many rows scaled, and a column's ground row is capped
// here before drawing.
#define ROWS 768
#define GOAL_RADIUS 31.6 // the goal circle (camp.cpp: squared radius 1000)

// Palette indices: the picture is an 8-bit bitmap whose pixel values index PICTURE_COLOURS, which
// write_png writes as the PNG palette, so the enum and the table must keep one order.
enum
{
    PAPER,
    ROCK,
    EDGE,
    OUTLINE,
    OBJECTIVE,
    ROUTE,
    START,
    GOAL,
    LABEL,
    BAND_GAP,
    COLOURS
};

// BAND_GAP is white like PAPER, so the row between two bands reads as blank paper.
static const png_color PICTURE_COLOURS[COLOURS] = {
    {255, 255, 255}, {200, 200, 200}, {40, 40, 40},  {0, 0, 0},   {220, 30, 30},
    {40, 90, 230},   {20, 170, 60},   {240, 140, 0}, {90, 40, 130}, {255, 255, 255},
};

namespace {
// Filled once in draw_map_picture and read by every drawing step through place.
struct Layout
{
    int bands;
    double band_cols; // map columns in one band
    double scale;     // picture pixels per map pixel
    int band_h;       // picture rows of one band, its gap included
};

// where map point (x, row) lands in the picture
void place(const Layout &l, double x, double row, int *px, int *py)
{
    // The min keeps a point at or past the last band's end in the last band. For example, with
    // 4096 columns in 2 bands of 2048, x 3000 falls in band 1 at (3000 - 2048) * scale.
    int band = std::min(l.bands - 1, (int)(x / l.band_cols));
    *px = (int)((x - band * l.band_cols) * l.scale);
    *py = band * l.band_h + (int)(row * l.scale);
}
} // namespace

// Each picture column stands for the map columns [from, to) and draws the lowest ceiling and
// highest ground among them, so the narrowest passage in that stretch is what shows.
static void draw_terrain(BITMAP *b, const Layout &l)
{
    int cols = map_columns();
    for (int band = 0; band < l.bands; band++)
    {
        int top = band * l.band_h;
        int bottom = top + (int)(ROWS * l.scale) - 1;
        for (int px = 0; px < b->w; px++)
        {
            int from = (int)(band * l.band_cols + px / l.scale);
            int to = (int)(band * l.band_cols + (px + 1) / l.scale);
            if (from >= cols)
                break;
            // When scale is above 1, several pixels map to one column and from equals to; forcing
            // one column keeps each pixel drawn, and cols caps the last one.
            to = std::max(from + 1, std::min(to, cols));
            int ceil_row = 0, ground_row = ROWS;
            for (int c = from; c < to; c++)
            {
                ceil_row = std::max(ceil_row, (int)CEIL[c]);
                ground_row = std::min(ground_row, (int)GROUND[c]);
            }
            int cy = top + (int)(ceil_row * l.scale), gy = top + (int)(ground_row * l.scale);
            if (cy > top)
                vline(b, px, top, cy, ROCK);
            if (gy < bottom)
                vline(b, px, gy, bottom, ROCK);
            putpixel(b, px, cy, EDGE);
            putpixel(b, px, gy, EDGE);
        }
        // Each band owns two rows below its rock; this line fills the first of them, and no gap
        // follows the last band.
        if (band + 1 < l.bands)
            hline(b, 0, bottom + 1, b->w - 1, BAND_GAP);
    }
}

static void draw_enemies(BITMAP *b, const Layout &l)
{
    for (int i = 0; i < MAX_GNMES; i++)
    {
        const ground_nme &n = GROUND_NMES[i];
        if (!n.alive)
            continue;
        double foot = GROUND[terrain_col(n.position)];
        int colour = n.istarget ? OBJECTIVE : OUTLINE;
        // the route: along the ground to each stop
        int fx, fy;
        place(l, n.position, foot, &fx, &fy);
        // The stop list ends at the first waypoint whose px is not positive, or after
        // NME_WAYPOINTS.
        for (int w = 0; w < NME_WAYPOINTS && n.waypoints[w].px > 0; w++)
        {
            int sx, sy;
            place(l, n.waypoints[w].px, GROUND[terrain_col(n.waypoints[w].px)], &sx, &sy);
            // Each line starts at the enemy's own position; one whose ends fall in different bands
            // would cross the picture, so only its stop dot is drawn.
            int band_f = fy / l.band_h, band_s = sy / l.band_h;
            if (band_f == band_s)
                line(b, fx, fy - 2, sx, sy - 2, ROUTE);
            circlefill(b, sx, sy - 2, 1, ROUTE);
        }
        // the outline, y upwards from the foot
        const Shape &s = n.graph;
        for (int v = 0; v < s.vertnb; v++)
        {
            int w = (v + 1) % s.vertnb;
            int x1, y1, x2, y2;
            place(l, n.position + s.X[v], foot - s.Y[v], &x1, &y1);
            place(l, n.position + s.X[w], foot - s.Y[w], &x2, &y2);
            // An outline edge split across two bands jumps by most of the width, so edges longer
            // than half of it are skipped.
            if (abs(x2 - x1) < b->w / 2)
                line(b, x1, y1, x2, y2, colour);
        }
        if (n.istarget)
        {
            // The objective ring is centred half way up the outline's highest Y, with a radius of
            // that height scaled, at least 4 pixels.
            double top = 0;
            for (int v = 0; v < s.vertnb; v++)
                top = std::max(top, s.Y[v]);
            int cx, cy;
            place(l, n.position, foot - top / 2, &cx, &cy);
            circle(b, cx, cy, std::max(4, (int)(top * l.scale)), OBJECTIVE);
        }
    }
}

static void draw_points(BITMAP *b, const Layout &l)
{
    int x, y;
    place(l, PLAYER_START[0], PLAYER_START[1], &x, &y);
    circle(b, x, y, std::max(3, (int)(20 * l.scale)), START);
    circlefill(b, x, y, 1, START);
    place(l, PLAYER_FINISH[0], PLAYER_FINISH[1], &x, &y);
    // Two circles one pixel apart make the goal ring two pixels thick.
    int r = std::max(4, (int)(GOAL_RADIUS * l.scale));
    circle(b, x, y, r, GOAL);
    circle(b, x, y, r + 1, GOAL);
}

static void draw_labels(BITMAP *b, const Layout &l)
{
    // A font of its own, sized to the picture's scale but never under 9; without the font the
    // labels are left out and the picture is still written.
    ALFONT_FONT *f = alfont_load_font(LABEL_FONT);
    if (!f)
        return;
    alfont_set_font_size(f, std::max(9, (int)(LABEL_SIZE * l.scale)));
    for (int i = 0; i < MAX_TEVENTS; i++)
    {
        const Tevent &t = TEVENTS[i];
        if (!t.active)
            continue;
        int x, y;
        place(l, t.position, t.py, &x, &y);
        alfont_textout_centre_ex(b, f, t.string, x, y, LABEL, -1);
    }
    alfont_destroy_font(f);
}

static int write_png(BITMAP *b, const std::string &path, std::string *why)
{
    // The installed data folder is never written, even when asked.
    if (sys_installed_data_holds(path))
    {
        *why = "cannot write " + path + ": it is inside the installed data folder " + DATA_FOLDER +
               ", which is never written to";
        return -1;
    }
    // Writing to a .tmp file and renaming it over path keeps a failed write from leaving a broken
    // picture behind.
    std::string tmp = path + ".tmp";
    FILE *fp = fopen(tmp.c_str(), "wb");
    if (!fp)
    {
        *why = "cannot write " + path;
        return -1;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng jumps back here on any later error, so this branch also cleans up after a failed
    // write.
    if (!png || !info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        fclose(fp);
        remove(tmp.c_str());
        *why = "cannot write the picture " + path;
        return -1;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, b->w, b->h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, PICTURE_COLOURS, COLOURS);
    png_write_info(png, info);
    for (int y = 0; y < b->h; y++)
        png_write_row(png, b->line[y]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (fclose(fp) != 0 || rename(tmp.c_str(), path.c_str()) != 0)
    {
        remove(tmp.c_str());
        *why = "cannot write the picture " + path;
        return -1;
    }
    return 0;
}

int draw_map_picture(const std::string &path, int width, std::string *why)
{
    int cols = map_columns();
    Layout l;
    // About three quarters as high as wide: 4096 columns give 2 bands of 2048; width 1024 gives
    // scale 0.5, band_h 386 and height 770.
    l.bands = std::max(1, (int)std::lround(std::sqrt(cols / 1024.0)));
    l.band_cols = (double)cols / l.bands;
    l.scale = width / l.band_cols;
    l.band_h = (int)(ROWS * l.scale) + 2;
    // The last band needs no gap rows below it.
    int height = l.bands * l.band_h - 2;
    if (height < 1 || (long long)width * height > 256LL * 1024 * 1024)
    {
        *why = "a picture of that width would be too small or too large";
        return -1;
    }
    BITMAP *b = create_bitmap_ex(8, width, height);
    if (!b)
    {
        *why = "out of memory for the picture";
        return -1;
    }
    // Later layers draw over earlier ones, so the labels end up on top of the rock, enemies and
    // points.
    clear_to_color(b, PAPER);
    draw_terrain(b, l);
    draw_enemies(b, l);
    draw_points(b, l);
    draw_labels(b, l);
    int r = write_png(b, path, why);
    destroy_bitmap(b);
    return r;
}
