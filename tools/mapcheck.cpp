// mapcheck.cpp -- tells a map maker what a map file holds and whether the
// game can be played on it.
//
//   mapcheck MAP
//   mapcheck --png FILE WIDTH MAP
//
// Checks: start and goal in open cave; every text event clear of the rock
// as the game draws it; every enemy inside the map, standing on the ground
// line with room above it, its route inside the map; the objectives
// counted; the narrowest room between ceiling and ground compared with the
// aircraft's size.  Each problem is one line; the exit status is 0 when
// there is none, 1 when there is any, 2 when the map cannot be read or the
// command line is wrong.  The data folder (enemy types, the aircraft, the
// font) is found as the game finds it.
//
// --png draws the whole map into one picture WIDTH pixels wide (see
// mappicture.h) and then checks it as above.
#include <allegro.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "mapchecks.h"
#include "mappicture.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/sys.h"
#include "tevent.h"
#include "wiredata/wiredata.h"

static int problems;

static void problem(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static void problem(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    printf("PROBLEM: ");
    vprintf(fmt, ap);
    putchar('\n');
    va_end(ap);
    problems++;
}

// the outline's extent: columns left and right of the foot, rows above it
static void outline_extent(const Shape &s, double *left, double *right, double *top)
{
    *left = *right = *top = 0;
    for (int v = 0; v < s.vertnb; v++)
    {
        *left = std::fmin(*left, s.X[v]);
        *right = std::fmax(*right, s.X[v]);
        *top = std::fmax(*top, s.Y[v]);
    }
}

static void check_enemy(int slot, const ground_nme &n)
{
    const int cols = map_columns();
    if (!(n.position >= 0 && n.position < cols))
    {
        problem("enemy %d (%s) at x %g is outside the map (0..%d)", slot, n.name, n.position, cols - 1);
        return;
    }
    for (int w = 0; w < NME_WAYPOINTS && n.waypoints[w].px > 0; w++)
        if (n.waypoints[w].px >= cols)
            problem("enemy %d (%s): route stop %d at x %g is outside the map (0..%d)", slot, n.name, w,
                    n.waypoints[w].px, cols - 1);

    // the game stands it with its foot on the ground row of its column
    int foot = (int)n.position;
    int ground = GROUND[foot];
    double left, right, top;
    outline_extent(n.graph, &left, &right, &top);
    if (ground <= CEIL[foot])
    {
        problem("enemy %d (%s) at x %g stands where ceiling and ground meet", slot, n.name, n.position);
        return;
    }
    for (int c = foot + (int)floor(left); c <= foot + (int)ceil(right); c++)
    {
        if (c < 0 || c >= cols)
            continue;
        if (CEIL[c] >= ground - top)
        {
            problem("enemy %d (%s) at x %g: its outline (%d rows high) reaches into the ceiling at x %d",
                    slot, n.name, n.position, (int)ceil(top), c);
            return;
        }
        // ground rising over its foot by its whole height buries it
        if (GROUND[c] < ground - top)
        {
            problem("enemy %d (%s) at x %g is not on the ground line: the ground at x %d (row %d) "
                    "buries it (foot row %d)",
                    slot, n.name, n.position, c, GROUND[c], ground);
            return;
        }
    }
}

static int check(const char *map_name)
{
    printf("%s: level end %d, %d columns\n", map_name, LEVEL_ENDING, map_columns());
    if (!inside_cave(PLAYER_START[0], PLAYER_START[1]))
        problem("start (%g, %g) is not inside the open cave", PLAYER_START[0], PLAYER_START[1]);
    if (!inside_cave(PLAYER_FINISH[0], PLAYER_FINISH[1]))
        problem("goal (%g, %g) is not inside the open cave", PLAYER_FINISH[0], PLAYER_FINISH[1]);

    int enemies = 0, objectives = 0;
    for (int i = 0; i < MAX_GNMES; i++)
        if (GROUND_NMES[i].alive)
        {
            enemies++;
            objectives += GROUND_NMES[i].istarget;
            check_enemy(i, GROUND_NMES[i]);
        }
    printf("enemies %d, objectives %d\n", enemies, objectives);

    std::string why;
    int labels = 0;
    for (int i = 0; i < MAX_TEVENTS; i++)
    {
        const Tevent &t = TEVENTS[i];
        if (!t.active)
            continue;
        labels++;
        if (!(t.position >= 0 && t.position < map_columns()))
            problem("text %d \"%s\" at x %g is outside the map", i, t.string, t.position);
        else if (!open_label_font(&why))
            problem("text %d: %s", i, why.c_str());
        else if (!label_clear(t.string, t.position, t.py, &why))
            problem("text %d \"%s\": %s", i, t.string, why.c_str());
    }
    printf("text events %d\n", labels);

    // the aircraft turns: it needs room for its outline in every direction
    Ship ship;
    memset(&ship, 0, sizeof ship);
    Load_Ship(ship, "capsule");
    calculate_shape_collision_data(ship.graph);
    double size = 2 * ship.graph.minradius;
    int at;
    int gap = narrowest_gap(&at);
    printf("narrowest gap %d rows at x %d (ceiling %d, ground %d); the aircraft needs %.0f\n", gap, at, CEIL[at],
           GROUND[at], ceil(size));
    if (gap < size)
        problem("the cave closes to %d rows at x %d, less than the aircraft's %.0f", gap, at, ceil(size));

    printf("%s: %d problem%s\n", map_name, problems, problems == 1 ? "" : "s");
    return problems ? 1 : 0;
}

static int usage()
{
    fprintf(stderr, "usage: mapcheck MAP\n       mapcheck --png FILE WIDTH MAP\n");
    return 2;
}

int main(int argc, char **argv)
{
    const char *png = nullptr, *map = nullptr;
    int width = 0;
    if (argc == 2 && argv[1][0] != '-')
        map = argv[1];
    else if (argc == 5 && !strcmp(argv[1], "--png"))
    {
        png = argv[2];
        width = atoi(argv[3]);
        map = argv[4];
        if (width < 16 || width > 65536)
        {
            fprintf(stderr, "mapcheck: the width must be 16 to 65536 pixels\n");
            return 2;
        }
    }
    else
        return usage();

    std::error_code ec;
    std::string map_path = std::filesystem::absolute(map, ec).string();
    std::string png_path = png ? std::filesystem::absolute(png, ec).string() : "";
    char where[4096];
    if (sys_find_data("fonts/test.ttf", where, sizeof where) != 0)
    {
        fprintf(stderr, "%s\n", where);
        return 2;
    }
    std::string why;
    if (!open_label_font(&why))
    {
        fprintf(stderr, "mapcheck: %s\n", why.c_str());
        return 2;
    }
    set_color_depth(8);
    kill_all_GNMEs();
    if (load_map_file(map_path, &why) != 0)
    {
        fprintf(stderr, "mapcheck: %s: %s\n", map, why.c_str());
        return 2;
    }
    if (png)
    {
        if (draw_map_picture(png_path, width, &why) != 0)
        {
            fprintf(stderr, "mapcheck: %s\n", why.c_str());
            return 2;
        }
        printf("picture %s, %d pixels wide\n", png, width);
    }
    return check(map);
}
END_OF_MAIN()
