// autopilot.cpp -- searches the game for keys that win a mission, and
// writes them as a replay.
//
//   autopilot [--prices GUN BOMB] MISSION_FOLDER OUT_REPLAY [SEED] [WIDTH]
//
// --prices flies with the weapon prices a player chose in earlier missions
// (shares of the full store: GUN within 0.01..0.1, BOMB within 0.15..0.35);
// the replay records them and play begins at them.  Without it the prices
// are 0, those of a program's first mission.
//
// Play is a function of the map, the seed and the keys, and the world
// lives in fixed tables listed in the world table, so a whole world is a
// snapshot that can be put back at will.  The search is a beam: every kept world tries each of a
// few key choices for a short stretch of frames, the worlds that survive
// are scored (objectives left, their remaining hull, the distance to the
// next objective or to the goal), and the best WIDTH go on.  It stops when
// play reaches the goal with every objective down (the mission is won) and
// writes the keys from the first frame; or gives up after a frame budget.
//
// The frames are composed on a one-pixel page: the drawing calls and their
// random draws are the game's, only the pixels are skipped.  The data
// folder is found as the game finds it; the drawing settings are those of
// its config.ini.
#include <allegro.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/drelkdraw.h"
#include "drawing/pages.h"
#include "game/camp.h"
#include "game/gameframe.h"
#include "game/gamemain.h"
#include "game/gameworld.h"
#include "game/player.h"
#include "game/replay.h"
#include "headless.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/dkfile.h"
#include "platform/sys.h"
#include "platform/sysrand.h"
#include "wiredata/wiredata.h"

#define STRETCH 8            // frames one key choice is held
#define FRAME_BUDGET 30000   // frames of play before the search gives up
#define BACK_STEPS 12        // stretches the search may go back
#define MAX_RETRIES 12

// bits of the keys (REPLAY_KEY_CODES)
#define K_W (1 << 0)
#define K_A (1 << 2)
#define K_D (1 << 3)
#define K_SPACE (1 << 4)
#define K_B (1 << 5)

/*
==============================================================================

THE WORLD AS A SNAPSHOT

==============================================================================
*/

// every per-map and per-play part of the world table, as bytes
#define SNAPSHOT_LIVES (WORLD_MAP | WORLD_PLAY)

struct World
{
    std::vector<unsigned char> bytes;
    Ship ship;            // the aircraft as the snapshot holds it, for the search
    int mission_complete; // and the objectives left
};

static void save(World &w)
{
    w.bytes.resize(world_bytes(WORLD, SNAPSHOT_LIVES));
    world_save(WORLD, SNAPSHOT_LIVES, w.bytes.data());
    w.ship = player;
    w.mission_complete = MISSION_COMPLETE;
}

static void restore(const World &w)
{
    world_restore(WORLD, SNAPSHOT_LIVES, w.bytes.data());
}

/*
==============================================================================

THE SEARCH

==============================================================================
*/

// higher is better: objectives down first, then their hull, then distance
static double score()
{
    double best = 1e18, hull = 0;
    int left = 0;
    const ground_nme *aim = nullptr;
    for (const ground_nme &n : GROUND_NMES)
        if (n.alive && !n.dead && n.istarget)
        {
            left++;
            hull += std::max<short>(n.life, 0);
            double d = std::fabs(n.position - player.px);
            if (d < best)
            {
                best = d;
                aim = &n;
            }
        }
    double s = -1e7 * left - 100 * hull;
    if (aim)
    {
        // above the objective, some way over the ground, is where bombs hit
        double ground = GROUND[terrain_col(aim->position)];
        double want_y = std::max((double)CEIL[terrain_col(aim->position)] + 40, ground - 160);
        s -= std::fabs(aim->position - player.px) + 0.5 * std::fabs(want_y - player.py);
    }
    else
        s -= std::hypot(PLAYER_FINISH[0] - player.px, PLAYER_FINISH[1] - player.py);
    // some clearance from the rock keeps the next stretch alive
    int c = terrain_col(player.px);
    double room = std::min(player.py - CEIL[c], GROUND[c] - player.py);
    if (room < 60)
        s -= (60 - room) * 30;
    // a slow aircraft can still turn away from the rock; a hurt one dies sooner
    double speed = std::hypot(player.vx, player.vy);
    if (speed > 5)
        s -= 300 * (speed - 5);
    s -= 10 * std::max(0.0, 1000 - player.life);
    return s;
}

struct Node
{
    World world;
    std::vector<uint16_t> keys;
    double score;
};

static const uint16_t CHOICES[] = {
    K_W, K_W | K_A, K_W | K_D, 0, K_A, K_D, K_W | K_SPACE, K_W | K_A | K_SPACE, K_W | K_D | K_SPACE,
    K_SPACE, K_A | K_SPACE, K_D | K_SPACE, K_W | K_B, K_B, K_A | K_B, K_D | K_B,
};

static const char USAGE[] = "usage: autopilot [--prices GUN BOMB] MISSION_FOLDER OUT_REPLAY [SEED] [WIDTH]\n";

// a number's text to a double; false for anything else
static bool read_price(const char *text, double *price)
{
    char *end;
    *price = strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(*price);
}

int main(int argc, char **argv)
{
    double gun_price = 0, bomb_price = 0;
    std::vector<char *> args; // the words that are not options
    for (int i = 1; i < argc; i++)
    {
        if (strcmp(argv[i], "--prices") != 0)
        {
            args.push_back(argv[i]);
            continue;
        }
        if (i + 2 >= argc || !read_price(argv[i + 1], &gun_price) || !read_price(argv[i + 2], &bomb_price))
        {
            fprintf(stderr, "autopilot: --prices needs two numbers, the gun's and the bomb's price\n%s", USAGE);
            return 2;
        }
        if (gun_price < MGUN_SHARE_MIN || gun_price > MGUN_SHARE_MAX || bomb_price < BOMB_SHARE_MIN ||
            bomb_price > BOMB_SHARE_MAX)
        {
            fprintf(stderr,
                    "autopilot: prices %s %s are not ones a player can choose: the gun's is %g to %g, the "
                    "bomb's %g to %g\n",
                    argv[i + 1], argv[i + 2], MGUN_SHARE_MIN, MGUN_SHARE_MAX, BOMB_SHARE_MIN, BOMB_SHARE_MAX);
            return 2;
        }
        i += 2;
    }
    argc = (int)args.size() + 1;
    args.insert(args.begin(), argv[0]);
    argv = args.data();
    if (argc < 3 || argc > 5)
    {
        fputs(USAGE, stderr);
        return 2;
    }
    std::error_code ec;
    std::string out = std::filesystem::absolute(argv[2], ec).string();
    uint32_t seed = argc > 3 ? (uint32_t)strtoul(argv[3], nullptr, 10) : 1;
    size_t width = argc > 4 ? (size_t)atoi(argv[4]) : 16;
    if (width < 1)
        width = 1;
    char where[4096];
    if (sys_find_data("fonts/test.ttf", where, sizeof where) != 0)
    {
        fprintf(stderr, "%s\n", where);
        return 2;
    }
    Replay r;
    r.mission = argv[1];
    if (r.mission.empty() || r.mission.back() != '/')
        r.mission += '/';
    std::string why;
    // the map replay_begin will play: the name looked up as the lists do
    if (!replay_folder_ok(r.mission) || file_crc32(content_folder(r.mission) + "map.zkm", &r.map_crc, &why) != 0)
    {
        fprintf(stderr, "autopilot: %s is not a mission folder under the data folder\n", argv[1]);
        return 2;
    }
    r.seed = seed;
    r.gun_price = gun_price;
    r.bomb_price = bomb_price;
    FILE *cfg = dk_fopen("config.ini", "rb");
    read_config(cfg);
    if (cfg)
        fclose(cfg);
    r.grey_step = drelk_grafitti;
    r.stroke_jitter = drelk_error;
    r.text_jitter = drelk_text_error;

    if (headless_pages() != 0)
    {
        fprintf(stderr, "autopilot: cannot load the font\n");
        return 2;
    }
    kill_all_GNMEs();
    if (replay_begin(r, &why) != 0)
    {
        fprintf(stderr, "autopilot: %s\n", why.c_str());
        return 2;
    }
    BACKBUFFER = create_bitmap(1, 1);
    int32_t generator[RAND_STATE_WORDS];
    if (!rand_state_take(generator))
    {
        fprintf(stderr, "autopilot: the C library's generator cannot be saved here\n");
        return 1;
    }

    auto t0 = std::chrono::steady_clock::now();
    std::vector<Node> beam(1);
    save(beam[0].world);
    beam[0].score = score();
    long simulated = 0;
    // the last beams, to go back to when every world of the beam dies:
    // the search then starts again some stretches earlier with a wider beam
    std::vector<std::vector<Node>> past;
    std::vector<int> past_frame;
    int retries = 0, wide_until = -1;
    for (int frame = 0; frame < FRAME_BUDGET; frame += STRETCH)
    {
        // each time the search comes back, its beam is wider than the last
        size_t w_now = frame < wide_until ? width * (1 + 2 * std::min(retries, 3)) : width;
        past.push_back(beam);
        past_frame.push_back(frame);
        if (past.size() > BACK_STEPS)
        {
            past.erase(past.begin());
            past_frame.erase(past_frame.begin());
        }
        std::vector<Node> next;
        for (const Node &n : beam)
            for (uint16_t choice : CHOICES)
            {
                restore(n.world);
                std::vector<uint16_t> keys = n.keys;
                bool won = false, alive = true;
                for (int f = 0; f < STRETCH; f++)
                {
                    // a bomb is one press: held in the first frame only
                    uint16_t k = f == 0 ? choice : (uint16_t)(choice & ~K_B);
                    keys.push_back(k);
                    simulated++;
                    if (!replay_frame(PlayCmd{k}))
                    {
                        won = replay_outcome() == OUTCOME_SUCCESS;
                        alive = false;
                        break;
                    }
                    if (!player.alive)
                    {
                        alive = false;
                        break;
                    }
                }
                if (won)
                {
                    r.frames = keys;
                    double secs =
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                    if (replay_save(out, r, &why) != 0)
                    {
                        fprintf(stderr, "autopilot: %s: %s\n", out.c_str(), why.c_str());
                        return 1;
                    }
                    printf("%s: won in %zu frames; searched %ld frames in %.1f s\n", r.mission.c_str(),
                           keys.size(), simulated, secs);
                    return 0;
                }
                if (!alive)
                    continue;
                Node child;
                child.score = score();
                save(child.world);
                child.keys = std::move(keys);
                next.push_back(std::move(child));
            }
        if (next.empty())
        {
            if (retries == MAX_RETRIES || past.size() < 2)
            {
                fprintf(stderr, "autopilot: %s: every choice wrecks the aircraft at frame %d\n",
                        r.mission.c_str(), frame);
                return 1;
            }
            retries++;
            beam = past.front();
            frame = past_frame.front() - STRETCH; // the loop adds it back
            wide_until = frame + STRETCH * (BACK_STEPS + 20);
            past.clear();
            past_frame.clear();
            fprintf(stderr, "every world died: back to frame %d with a wider beam\n", frame + STRETCH);
            continue;
        }
        std::sort(next.begin(), next.end(), [](const Node &a, const Node &b) { return a.score > b.score; });
        // one world for each place, heading and pace: a beam of near
        // copies would die together
        std::vector<Node> kept;
        std::vector<long> seen;
        for (Node &n : next)
        {
            const Ship &p = n.world.ship;
            long cell = ((long)(p.px / 12) * 4096 + (long)(p.py / 12)) * 64 +
                        (long)std::floor(std::fmod(p.angle + 64 * M_PI, 2 * M_PI) / (2 * M_PI) * 16) * 4 +
                        std::min(3, (int)(std::hypot(p.vx, p.vy) / 2));
            if (std::find(seen.begin(), seen.end(), cell) != seen.end())
                continue;
            seen.push_back(cell);
            kept.push_back(std::move(n));
            if (kept.size() >= w_now)
                break;
        }
        beam = std::move(kept);
        if (getenv("AUTOPILOT_TRACE") || frame % 800 == 0)
            fprintf(stderr, "frame %d: best score %.0f, aircraft at %.0f, %d objectives left\n", frame,
                    beam[0].score, beam[0].world.ship.px, beam[0].world.mission_complete);
        if (getenv("AUTOPILOT_TRACE"))
            fprintf(stderr, "  y %.0f v %.1f %.1f angle %.2f life %.0f\n", beam[0].world.ship.py,
                    beam[0].world.ship.vx, beam[0].world.ship.vy, beam[0].world.ship.angle,
                    beam[0].world.ship.life);
    }
    fprintf(stderr, "autopilot: %s: not won within %d frames\n", r.mission.c_str(), FRAME_BUDGET);
    return 1;
}
END_OF_MAIN()
