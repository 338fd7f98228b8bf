// mapbuild.cpp -- compiles a level description (text) into a map file with
// the program's own map writer.
//
//   mapbuild <level source> <output map> <data folder>
//
// The data folder is where the enemy types live ("wiredata/gnmes/<type>/");
// the builder works from inside it, as the game does.  The source format is
// described at the top of tools/levels/default.lvl:
//
//   length <columns>                  level end; terrain reaches 1023 further
//   ground <linear|smooth>            the following points shape the floor
//   ceiling <linear|smooth>           the following points shape the ceiling
//   point <x> <row> [linear|smooth]   control point; the word sets the shape
//                                     of the stretch that ends here
//   noise <amplitude> <seed> [wavelength]   roughness on the current profile
//   check gap <rows>                  least room between ceiling and floor
//   enemy <slot> <type> <x> [objective]
//   stop <x> <wait>                   route stop of the enemy above (<= 10)
//   start <x> <row>
//   goal <x> <row>
//   text <slot> <x> <row> <text to the end of the line>
//
// The built map must pass the checks the editor and mapcheck run
// (maps/mapcheck.h): start and goal inside the cave, every enemy on the
// ground line inside the map with its route, every text event as the game
// draws it -- its box (font, size and jitter of the game) may not touch the
// ceiling or the ground in any column it spans -- and room for the
// aircraft.  Any error names the source line and ends with exit status 1.
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "maps/cavedata.h"
#include "maps/mapcheck.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/sys.h"
#include "tevent.h"
#include "wiredata/wiredata.h"

#define ROWS 768
#define MAX_STOPS 10
#define MAX_TEXT (TEVENT_TEXT - 1)

struct ctrl_point_t
{
    double x, y;
    bool smooth; // shape of the stretch from the previous point to this one
};

struct noise_t
{
    double amplitude;
    uint32_t seed;
    double wavelength;
};

struct profile_t
{
    bool given;
    bool smooth;
    std::vector<ctrl_point_t> points;
    std::vector<noise_t> noise;
};

struct enemy_t
{
    int line;
    int slot;
    std::string type;
    double x;
    bool objective;
    std::vector<Waypoint> stops;
};

struct text_t
{
    int line;
    int slot;
    double x, y;
    std::string text;
};

static const char *source_name;
static int lineno;

static int length = -1;
static profile_t ground, ceiling;
static profile_t *current;
static std::vector<enemy_t> enemies;
static std::vector<text_t> texts;
static bool start_given, goal_given;
static int start_line, goal_line;
static double start_x, start_y, goal_x, goal_y;
static int gap_rows = -1, gap_line;

static void fail(int line, const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    if (line > 0)
        fprintf(stderr, "%s:%d: ", source_name, line);
    else
        fprintf(stderr, "%s: ", source_name);
    vfprintf(stderr, fmt, ap);
    fputc('\n', stderr);
    va_end(ap);
    exit(1);
}

/*
==============================================================================

READING THE SOURCE

==============================================================================
*/

static std::vector<std::string> split(const std::string &line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && isspace((unsigned char)line[i]))
            i++;
        size_t b = i;
        while (i < line.size() && !isspace((unsigned char)line[i]))
            i++;
        if (i > b)
            words.push_back(line.substr(b, i - b));
    }
    return words;
}

static double number(const std::string &w)
{
    char *end;
    errno = 0;
    double v = sys_strtod(w.c_str(), &end);
    if (w.empty() || *end || errno || !std::isfinite(v))
        fail(lineno, "bad number '%s'", w.c_str());
    return v;
}

static int integer(const std::string &w)
{
    char *end;
    errno = 0;
    long v = strtol(w.c_str(), &end, 10);
    if (w.empty() || *end || errno || v < INT32_MIN || v > INT32_MAX)
        fail(lineno, "bad whole number '%s'", w.c_str());
    return (int)v;
}

static void want(const std::vector<std::string> &w, size_t least, size_t most, const char *usage)
{
    if (w.size() < least || w.size() > most)
        fail(lineno, "expected: %s", usage);
}

static bool shape_word(const std::string &w, bool *smooth)
{
    if (w == "linear")
        *smooth = false;
    else if (w == "smooth")
        *smooth = true;
    else
        return false;
    return true;
}

static int slot_number(const std::string &w, const char *what)
{
    int s = integer(w);
    if (s < 0 || s >= 100)
        fail(lineno, "%s slot %d out of range 0..99", what, s);
    return s;
}

// the text of a "text" line: everything after its fourth word
static std::string rest_after_words(const std::string &line, int nwords)
{
    size_t i = 0;
    for (int n = 0; n < nwords; n++)
    {
        while (i < line.size() && isspace((unsigned char)line[i]))
            i++;
        while (i < line.size() && !isspace((unsigned char)line[i]))
            i++;
    }
    while (i < line.size() && isspace((unsigned char)line[i]))
        i++;
    std::string t = line.substr(i);
    while (!t.empty() && isspace((unsigned char)t.back()))
        t.pop_back();
    return t;
}

static void parse_line(const std::string &line)
{
    std::vector<std::string> w = split(line);
    if (w.empty() || w[0][0] == '#' || w[0].compare(0, 2, "//") == 0)
        return;
    const std::string &k = w[0];

    if (k == "length")
    {
        want(w, 2, 2, "length <columns>");
        length = integer(w[1]);
        if (length < 0 || length > MAX_LEVEL_ENDING)
            fail(lineno, "length %d out of range 0..%d", length, MAX_LEVEL_ENDING);
    }
    else if (k == "ground" || k == "ceiling")
    {
        want(w, 2, 2, "ground|ceiling <linear|smooth>");
        current = k == "ground" ? &ground : &ceiling;
        if (current->given)
            fail(lineno, "the %s profile is given twice", k.c_str());
        current->given = true;
        if (!shape_word(w[1], &current->smooth))
            fail(lineno, "unknown shape '%s' (linear or smooth)", w[1].c_str());
    }
    else if (k == "point")
    {
        want(w, 3, 4, "point <x> <row> [linear|smooth]");
        if (!current)
            fail(lineno, "point before any ground or ceiling line");
        ctrl_point_t p = {number(w[1]), number(w[2]), current->smooth};
        if (w.size() == 4 && !shape_word(w[3], &p.smooth))
            fail(lineno, "unknown shape '%s' (linear or smooth)", w[3].c_str());
        if (p.y < 0 || p.y >= ROWS)
            fail(lineno, "row %g outside the screen (0..767)", p.y);
        if (!current->points.empty() && p.x <= current->points.back().x)
            fail(lineno, "point x %g does not follow the previous point (%g)", p.x,
                 current->points.back().x);
        current->points.push_back(p);
    }
    else if (k == "noise")
    {
        want(w, 3, 4, "noise <amplitude> <seed> [wavelength]");
        if (!current)
            fail(lineno, "noise before any ground or ceiling line");
        noise_t n = {number(w[1]), (uint32_t)integer(w[2]), w.size() == 4 ? number(w[3]) : 60.0};
        if (n.amplitude < 0 || n.wavelength < 2)
            fail(lineno, "noise needs an amplitude of at least 0 and a wavelength of at least 2");
        current->noise.push_back(n);
    }
    else if (k == "check")
    {
        want(w, 3, 3, "check gap <rows>");
        if (w[1] != "gap")
            fail(lineno, "unknown check '%s' (gap)", w[1].c_str());
        gap_rows = integer(w[2]);
        gap_line = lineno;
    }
    else if (k == "enemy")
    {
        want(w, 4, 5, "enemy <slot> <type> <x> [objective]");
        enemy_t e;
        e.line = lineno;
        e.slot = slot_number(w[1], "enemy");
        e.type = w[2];
        e.x = number(w[3]);
        e.objective = false;
        if (w.size() == 5)
        {
            if (w[4] != "objective")
                fail(lineno, "unknown enemy flag '%s' (objective)", w[4].c_str());
            e.objective = true;
        }
        for (const enemy_t &o : enemies)
            if (o.slot == e.slot)
                fail(lineno, "enemy slot %d already used on line %d", e.slot, o.line);
        enemies.push_back(e);
    }
    else if (k == "stop")
    {
        want(w, 3, 3, "stop <x> <wait>");
        if (enemies.empty())
            fail(lineno, "stop before any enemy");
        Waypoint s = {number(w[1]), integer(w[2])};
        if (s.px <= 0)
            fail(lineno, "stop x must be above 0 (0 or less ends a route)");
        if (s.wait < 0)
            fail(lineno, "wait must be 0 or more frames");
        if (enemies.back().stops.size() >= MAX_STOPS)
            fail(lineno, "more than %d stops for one enemy", MAX_STOPS);
        enemies.back().stops.push_back(s);
    }
    else if (k == "start" || k == "goal")
    {
        want(w, 3, 3, "start|goal <x> <row>");
        if (k == "start")
        {
            start_x = number(w[1]);
            start_y = number(w[2]);
            start_given = true;
            start_line = lineno;
        }
        else
        {
            goal_x = number(w[1]);
            goal_y = number(w[2]);
            goal_given = true;
            goal_line = lineno;
        }
    }
    else if (k == "text")
    {
        if (w.size() < 4)
            fail(lineno, "expected: text <slot> <x> <row> <text>");
        text_t t;
        t.line = lineno;
        t.slot = slot_number(w[1], "text");
        t.x = number(w[2]);
        t.y = number(w[3]);
        t.text = rest_after_words(line, 4);
        if (t.text.size() > MAX_TEXT)
            fail(lineno, "text longer than %d characters", MAX_TEXT);
        if (t.y < 0 || t.y >= ROWS)
            fail(lineno, "row %g outside the screen (0..767)", t.y);
        for (const text_t &o : texts)
            if (o.slot == t.slot)
                fail(lineno, "text slot %d already used on line %d", t.slot, o.line);
        texts.push_back(t);
    }
    else
        fail(lineno, "unknown keyword '%s'", k.c_str());
}

static void read_source(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        fail(0, "cannot open: %s", strerror(errno));
    std::string line;
    int c;
    lineno = 1;
    while ((c = fgetc(f)) != EOF)
    {
        if (c == '\n')
        {
            parse_line(line);
            line.clear();
            lineno++;
        }
        else if (c != '\r')
            line += (char)c;
    }
    parse_line(line);
    fclose(f);
    lineno = 0;
}

/*
==============================================================================

TERRAIN

==============================================================================
*/

// a repeatable value in -1..1 for lattice point i of a seed
static double lattice(uint32_t seed, int64_t i)
{
    uint64_t z = (uint64_t)i * 0x9E3779B97F4A7C15ull + seed * 0xD1B54A32D192ED03ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return (double)(z >> 11) / (double)(1ull << 52) - 1.0;
}

static double smoothstep(double t)
{
    return t * t * (3 - 2 * t);
}

// smooth value noise of three octaves, within -amplitude..amplitude
static double noise_at(const noise_t &n, int x)
{
    static const double share[3] = {0.6, 0.28, 0.12};
    double v = 0, wl = n.wavelength;
    for (int o = 0; o < 3; o++, wl = wl / 3 < 2 ? 2 : wl / 3)
    {
        double f = x / wl;
        double i = floor(f);
        double a = lattice(n.seed + o * 7919u, (int64_t)i);
        double b = lattice(n.seed + o * 7919u, (int64_t)i + 1);
        v += share[o] * (a + (b - a) * smoothstep(f - i));
    }
    return v * n.amplitude;
}

static double profile_at(const profile_t &p, double fallback, int x)
{
    const std::vector<ctrl_point_t> &pt = p.points;
    if (pt.empty())
        return fallback;
    if (x <= pt.front().x)
        return pt.front().y;
    if (x >= pt.back().x)
        return pt.back().y;
    size_t i = 1;
    while (pt[i].x < x)
        i++;
    double t = (x - pt[i - 1].x) / (pt[i].x - pt[i - 1].x);
    if (pt[i].smooth)
        t = smoothstep(t);
    return pt[i - 1].y + (pt[i].y - pt[i - 1].y) * t;
}

static void make_profile(short *table, const profile_t &p, double fallback)
{
    for (int x = 0; x < length + 1024; x++)
    {
        double v = profile_at(p, fallback, x);
        for (const noise_t &n : p.noise)
            v += noise_at(n, x);
        v = floor(v + 0.5);
        table[x] = (short)(v < 0 ? 0 : v > ROWS - 1 ? ROWS - 1 : v);
    }
}

/*
==============================================================================

CHECKS AND THE MAP

==============================================================================
*/

static bool is_file(const std::string &path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

static void check_source()
{
    if (gap_rows >= 0)
    {
        for (int x = 0; x < length + 1024; x++)
            if (GROUND[x] - CEIL[x] < gap_rows)
                fail(gap_line, "only %d rows between ceiling (%d) and ground (%d) at x %d, less than %d",
                     GROUND[x] - CEIL[x], CEIL[x], GROUND[x], x, gap_rows);
    }
    if (!start_given)
        fail(0, "no start given");
    if (!goal_given)
        fail(0, "no goal given");
}

// The map's own checks, the ones the editor runs before it saves and
// mapcheck runs on a file (maps/mapcheck.h): the first problem stops the
// build, named by the source line that made it
static void check_world()
{
    std::string why;
    ALFONT_FONT *font = map_label_font(&why);
    if (!font)
        fail(0, "%s", why.c_str());
    std::vector<MapProblem> problems = map_check(font, aircraft_size(), nullptr);
    if (problems.empty())
        return;
    const MapProblem &p = problems.front();
    int line = 0;
    if (p.kind == PROBLEM_START)
        line = start_line;
    else if (p.kind == PROBLEM_GOAL)
        line = goal_line;
    for (const text_t &t : texts)
        if (p.kind == PROBLEM_TEXT && t.slot == p.slot)
            line = t.line;
    for (const enemy_t &e : enemies)
        if (p.kind == PROBLEM_ENEMY && e.slot == p.slot)
            line = e.line;
    fail(line, "%s", p.text.c_str());
}

static void place_enemy(const enemy_t &e)
{
    lineno = e.line;
    if (e.type.size() > 8)
        fail(e.line, "type name '%s' is longer than 8 letters", e.type.c_str());
    if (e.type.find_first_of("/\\") != std::string::npos || e.type == "." || e.type == "..")
        fail(e.line, "bad type name '%s'", e.type.c_str());
    std::string folder = "wiredata/gnmes/" + e.type + "/";
    if (!is_file(folder + "data.nme") || !is_file(folder + "mesh.2d"))
        fail(e.line, "enemy type '%s' not found (no %sdata.nme and mesh.2d in the data folder)",
             e.type.c_str(), folder.c_str());
    if (!(e.x >= 0 && e.x < length + 1024))
        fail(e.line, "enemy x %g is outside the map (0..%d)", e.x, length + 1023);
    for (const Waypoint &s : e.stops)
        if (s.px >= length + 1024)
            fail(e.line, "a stop of this enemy (x %g) is outside the map", s.px);

    // spawn it the way the map load will
    create_genemy_game(e.type, e.x, 1, e.slot);
    ground_nme &n = GROUND_NMES[e.slot];
    if (e.type != n.name)
        fail(e.line, "type folder '%s' names its type '%s'; the two must agree", e.type.c_str(),
             n.name);
    n.alive = true;
    n.istarget = e.objective;
    clear_waypoints(n.waypoints);
    for (size_t i = 0; i < e.stops.size(); i++)
        n.waypoints[i] = e.stops[i];
    lineno = 0;
}

static void build_world()
{
    Set_Ground_Level(600);
    LEVEL_ENDING = length;
    make_profile(GROUND, ground, 600);
    make_profile(CEIL, ceiling, 0);
    check_source();

    kill_all_GNMEs();
    for (const enemy_t &e : enemies)
        place_enemy(e);

    PLAYER_START[0] = start_x;
    PLAYER_START[1] = start_y;
    PLAYER_FINISH[0] = goal_x;
    PLAYER_FINISH[1] = goal_y;

    deactivate_tevents();
    for (const text_t &t : texts)
    {
        Tevent &e = TEVENTS[t.slot];
        e.active = true;
        e.position = t.x;
        e.py = t.y;
        memset(e.string, 0, TEVENT_TEXT);
        memcpy(e.string, t.text.data(), t.text.size());
    }
    check_world();
}

int main(int argc, char **argv)
{
    if (argc != 4)
    {
        fprintf(stderr, "usage: mapbuild <level source> <output map> <data folder>\n");
        return 2;
    }
    source_name = argv[1];
    std::string out = std::filesystem::absolute(argv[2]).string();

    read_source(argv[1]);
    if (length < 0)
        fail(0, "no length given");

    if (chdir(argv[3]) != 0)
    {
        fprintf(stderr, "mapbuild: cannot enter data folder %s: %s\n", argv[3], strerror(errno));
        return 1;
    }
    build_world();

    std::vector<unsigned char> image;
    build_map_image(image);
    std::string why;
    if (save_map_file(out, &why) != 0)
    {
        fprintf(stderr, "mapbuild: %s\n", why.c_str());
        return 1;
    }

    // read it back as the game will and compare
    std::vector<unsigned char> again;
    kill_all_GNMEs();
    if (load_map_file(out, &why) != 0)
    {
        fprintf(stderr, "mapbuild: the written map does not load: %s\n", why.c_str());
        return 1;
    }
    build_map_image(again);
    if (again != image)
    {
        fprintf(stderr, "mapbuild: the written map loads back differently\n");
        return 1;
    }

    int objectives = 0;
    for (const enemy_t &e : enemies)
        objectives += e.objective;
    printf("%s: level end %d, %d enemies (%d objectives), %d text events, image %zu bytes\n",
           argv[2], length, (int)enemies.size(), objectives, (int)texts.size(), image.size());
    return 0;
}
