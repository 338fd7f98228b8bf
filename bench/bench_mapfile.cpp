// Cost of saving and loading the largest map: level end 262144, 100
// enemies with full routes, 100 text events.  Compared with zlib alone
// compressing and inflating the same image in memory.  The argument picks
// the terrain (see make_terrain).
//
// Runs in a temporary folder with small enemy types of its own, so the
// map written is never the real one.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/camp.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "tevent.h"

namespace fs = std::filesystem;

namespace {

// Each name gets its own type folder in Folder, and full_map hands the names to enemies in turn by
// i % 7, so both depend on this list holding seven entries.
const char *const types[] = {"flak", "bunker", "tank", "truck", "radar", "depot", "howitzer"};

// Must be built before anything writes map.zkm: the constructor moves the working folder into a
// fresh temporary one and writes the type files there, and the destructor moves back and deletes
// the whole tree.
struct Folder
{
    fs::path old, dir;
    Folder()
    {
        old = fs::current_path();
        char tmpl[] = "/tmp/dkbenchXXXXXX";
        // mkdtemp fills in the XXXXXX of tmpl in place and returns null on failure, which stops
        // the run rather than writing into the current folder.
        if (!mkdtemp(tmpl))
            abort();
        dir = tmpl;
        fs::current_path(dir);
        for (const char *t : types)
        {
            fs::create_directories(std::string("wiredata/gnmes/") + t);
            FILE *f = fopen((std::string("wiredata/gnmes/") + t + "/data.nme").c_str(), "w");
            // A name line, 100, then 23 lines of 0.5 for i from 3 to 25.
            fprintf(f, "%s\n100\n", t);
            for (int i = 3; i <= 25; i++)
                fprintf(f, "0.5\n");
            fclose(f);
            f = fopen((std::string("wiredata/gnmes/") + t + "/mesh.2d").c_str(), "w");
            fprintf(f, "4\n-10\n0\n10\n0\n10\n12\n-10\n12\n");
            fclose(f);
        }
    }
    ~Folder()
    {
        fs::current_path(old);
        // The error_code form keeps the destructor from throwing if removal fails.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Two kinds of terrain: 0 drawn, straight strokes between random points as
// the editor's line tool makes them (what real maps look like); 1 rough, a
// random walk that changes in every column (deflate's hard case).
void make_terrain(int rough)
{
    if (rough)
    {
        int g = 600, c = 150;
        for (int x = 0; x < TERRAIN_COLUMNS; x++)
        {
            // Each column moves by -2 to +2; the clamps keep the floor in 450..740 and the ceiling
            // in 0..350.
            g += rand() % 5 - 2;
            c += rand() % 5 - 2;
            g = g < 450 ? 450 : g > 740 ? 740 : g;
            c = c < 0 ? 0 : c > 350 ? 350 : c;
            // Adds 0, 10 or 20 in bands of 700 columns: column 1500 gives 1500 / 700 = 2, so +20.
            GROUND[x] = (short)(g + (x / 700) % 3 * 10);
            CEIL[x] = (short)c;
        }
        return;
    }
    int x0 = 0, g0 = 600, c0 = 100;
    while (x0 < TERRAIN_COLUMNS - 1)
    {
        // Segments run 100 to 1499 columns, clipped at the last column; since x0 is below that
        // column, x1 > x0 and the division below never sees zero.
        int x1 = x0 + 100 + rand() % 1400;
        if (x1 > TERRAIN_COLUMNS - 1)
            x1 = TERRAIN_COLUMNS - 1;
        int g1 = 450 + rand() % 291, c1 = rand() % 351;
        for (int x = x0; x <= x1; x++)
        {
            // Integer interpolation: from 600 at x0 = 0 to 700 at x1 = 100, column 50 gets 650.
            // Each segment's end column is written again as the next one's start, with the same
            // value.
            GROUND[x] = (short)(g0 + (g1 - g0) * (x - x0) / (x1 - x0));
            CEIL[x] = (short)(c0 + (c1 - c0) * (x - x0) / (x1 - x0));
        }
        x0 = x1;
        g0 = g1;
        c0 = c1;
    }
}

void full_map(int rough)
{
    // A fixed seed makes every benchmark with the same argument build the same map, so the zlib
    // runs work on the image that save and load handle.
    srand(7);
    kill_all_GNMEs();
    LEVEL_ENDING = MAX_LEVEL_ENDING;
    make_terrain(rough);
    for (int i = 0; i < MAX_GNMES; i++)
    {
        ground_nme &e = GROUND_NMES[i];
        e.alive = true;
        e.dead = false;
        copy_text(e.name, sizeof e.name, types[i % 7]);
        // Enemy 99 lands at 258449.5 and its waypoints alternate 300 either side, all inside the
        // level end.
        e.position = 1000.0 + i * 2600.5;
        for (int w = 0; w < 10; w++)
        {
            e.waypoints[w].px = e.position + (w % 2 ? 300 : -300);
            e.waypoints[w].wait = 60 + w;
        }
        // Enemies 0, 10, 20 and so on are targets.
        e.istarget = i % 10 == 0;
    }
    for (int i = 0; i < MAX_TEVENTS; i++)
    {
        TEVENTS[i].active = true;
        TEVENTS[i].position = 500.0 + i * 2600;
        TEVENTS[i].py = 100 + i % 5 * 40;
        snprintf(TEVENTS[i].string, TEVENT_TEXT, "Text event number %d: keep flying east", i);
    }
    PLAYER_START[0] = 200;
    PLAYER_START[1] = 400;
    PLAYER_FINISH[0] = 261000;
    PLAYER_FINISH[1] = 500;
}

void BM_SaveMap(benchmark::State &state)
{
    Folder folder;
    full_map((int)state.range(0));
    for (auto _ : state)
        save_map();
    // The image is built after the timed loop, only to report its size.
    std::vector<unsigned char> image;
    build_map_image(image);
    state.counters["image_bytes"] = (double)image.size();
    state.counters["file_bytes"] = (double)fs::file_size("map.zkm");
    kill_all_GNMEs();
}
BENCHMARK(BM_SaveMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadMap(benchmark::State &state)
{
    Folder folder;
    full_map((int)state.range(0));
    // One save before timing gives load_map a file to read.
    save_map();
    for (auto _ : state)
        load_map();
    int alive = 0, active = 0;
    for (int i = 0; i < MAX_GNMES; i++)
        alive += GROUND_NMES[i].alive;
    for (int i = 0; i < MAX_TEVENTS; i++)
        active += TEVENTS[i].active;
    // Only the last load is checked, after timing.
    if (LEVEL_ENDING != MAX_LEVEL_ENDING || alive != 100 || active != 100)
        state.SkipWithError("the map did not load whole");
    kill_all_GNMEs();
}
BENCHMARK(BM_LoadMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// zlib alone on the same image, in memory
void BM_ZlibCompressImage(benchmark::State &state)
{
    full_map((int)state.range(0));
    std::vector<unsigned char> image, packed(compressBound(MAP_IMAGE_MAX));
    build_map_image(image);
    for (auto _ : state)
    {
        // n is reset each pass because compress2 overwrites it with the packed length; the buffer
        // is sized for the largest image.
        uLongf n = packed.size();
        compress2(packed.data(), &n, image.data(), image.size(), Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(n);
    }
    kill_all_GNMEs();
}
BENCHMARK(BM_ZlibCompressImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressImage(benchmark::State &state)
{
    full_map((int)state.range(0));
    std::vector<unsigned char> image, packed(compressBound(MAP_IMAGE_MAX)), out(MAP_IMAGE_MAX);
    build_map_image(image);
    uLongf n = packed.size();
    // Packed once before timing; n keeps the packed length that uncompress reads.
    compress2(packed.data(), &n, image.data(), image.size(), Z_DEFAULT_COMPRESSION);
    for (auto _ : state)
    {
        uLongf m = out.size();
        uncompress(out.data(), &m, packed.data(), n);
        benchmark::DoNotOptimize(m);
    }
    kill_all_GNMEs();
}
BENCHMARK(BM_ZlibUncompressImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
