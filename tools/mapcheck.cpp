// mapcheck.cpp -- tells a map maker what a map file holds and whether the
// game can be played on it.
//
//   mapcheck MAP
//   mapcheck --png FILE WIDTH MAP
//
// Checks (the editor's and mapbuild's too, maps/mapcheck.h): start and goal
// in open cave; every enemy inside the map, standing on the ground line
// with room above it, its route inside the map; every text event clear of
// the rock as the game draws it; the objectives counted; the narrowest room
// between ceiling and ground compared with the aircraft's size; enemies of
// types the data folder does not hold and labels still reading the text a
// new label starts with.  Each problem is one line; the exit status is 0
// when there is none, 1 when there is any, 2 when the map cannot be read
// or the command line is wrong.  The data folder (enemy types, the
// aircraft, the font) is found as the game finds it.  What the game's own
// loaders would say in a message box goes to the error output, a line of
// its own, never into the report.
//
// --png draws the whole map into one picture WIDTH pixels wide (see
// mappicture.h) and then checks it as above.
#include <allegro.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mappicture.h"
#include "maps/mapcheck.h"
#include "maps/cavedata.h"
#include "platform/alfont.h"
#include "nmes.h"
#include "platform/sys.h"
#include "tevent.h"
#include "wiredata/wiredata.h"

static int problems;

// the game's message boxes, which a program without a screen would print
// on the report's output with no line end: on the error output, one line
// each, said to come from the game's loaders
static void message_line(const char *text)
{
    size_t n = strlen(text);
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r'))
        n--;
    fprintf(stderr, "mapcheck: the game's loader says: %.*s\n", (int)n, text);
}

// An enemy of the map placed as the game places it, but keeping the type
// name the map gives (the checks look its folder up by it).  A type the
// data folder does not hold is kept by its name alone: the checks report
// it.
static void spawn_by_name(const char *name, double position, int slot)
{
    std::string why;
    if (enemy_type_there(name, &why))
        create_genemy_game(name, position, 1, slot);
    else
        GROUND_NMES[slot] = ground_nme{};
    ground_nme &n = GROUND_NMES[slot];
    copy_text(n.name, sizeof n.name, name);
    n.alive = true;
    n.dead = false;
    n.position = position;
}

static void print_problems(const std::vector<MapProblem> &list, int from_kind, int to_kind)
{
    for (const MapProblem &p : list)
        if (p.kind >= from_kind && p.kind <= to_kind)
        {
            printf("PROBLEM: %s\n", p.text.c_str());
            problems++;
        }
}

// the checks of the core (maps/mapcheck.h), each problem one line, between
// the counts they are found with
static int check(const char *map_name, ALFONT_FONT *font)
{
    MapSummary sum;
    double size = aircraft_size();
    std::vector<MapProblem> list = map_check(font, size, &sum);
    printf("%s: level end %d, %d columns\n", map_name, LEVEL_ENDING, map_columns());
    print_problems(list, PROBLEM_START, PROBLEM_ENEMY);
    printf("enemies %d, objectives %d\n", sum.enemies, sum.objectives);
    print_problems(list, PROBLEM_TEXT, PROBLEM_TEXT);
    printf("text events %d\n", sum.labels);
    printf("narrowest gap %d rows at x %d (ceiling %d, ground %d); the aircraft needs %.0f\n", sum.gap, sum.gap_at,
           CEIL[sum.gap_at], GROUND[sum.gap_at], ceil(size));
    print_problems(list, PROBLEM_GAP, PROBLEM_GAP);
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
    ALFONT_FONT *font = map_label_font(&why);
    if (!font)
    {
        fprintf(stderr, "mapcheck: %s\n", why.c_str());
        return 2;
    }
    static SYSTEM_DRIVER own_messages;
    own_messages = *system_driver;
    own_messages.message = message_line;
    system_driver = &own_messages;
    set_color_depth(8);
    kill_all_GNMEs();
    std::vector<unsigned char> image;
    if (read_map_file(map_path, image, &why) != 0 || load_map_image(image.data(), image.size(), &why, spawn_by_name) != 0)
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
    return check(map, font);
}
END_OF_MAIN()
