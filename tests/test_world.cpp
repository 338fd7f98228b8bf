// The world table: every global of the core's and the game's headers is in
// it, and the walks over it begin, copy and sum what it lists.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/camera.h"
#include "game/bullets.h"
#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/gameworld.h"
#include "game/player.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "tevent.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

// the names of the variables a header declares extern (constant tables and
// functions left out)
std::vector<std::string> extern_variables(const fs::path &header)
{
    std::ifstream in(header);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    s = std::regex_replace(s, std::regex("//[^\n]*"), "");
    s = std::regex_replace(s, std::regex("/\\*[\\s\\S]*?\\*/"), "");
    std::vector<std::string> names;
    std::smatch m;
    std::regex declaration("\\bextern\\s+([^;{]*);");
    for (auto it = s.cbegin(); std::regex_search(it, s.cend(), m, declaration); it = m[0].second)
    {
        std::string d = m[1];
        if (d.rfind("\"C\"", 0) == 0)
            continue;
        std::smatch f;
        if (std::regex_search(d, f, std::regex("\\(\\s*\\*\\s*(\\w+)\\s*\\)")))
        {
            names.push_back(f[1]); // a pointer to a function
            continue;
        }
        if (d.find('(') != std::string::npos)
            continue; // a function
        if (d.rfind("const ", 0) == 0 && d.find('*') == std::string::npos)
            continue; // a constant table
        d = std::regex_replace(d, std::regex("\\[[^\\]]*\\]"), "");
        std::stringstream parts(d);
        std::string part;
        while (std::getline(parts, part, ','))
        {
            std::smatch n;
            if (std::regex_search(part, n, std::regex("(\\w+)\\s*$")))
                names.push_back(n[1]);
        }
    }
    return names;
}

TEST(WorldTable, HoldsEveryGlobalOfTheCoresAndTheGamesHeaders)
{
    const char *folders[] = {"src", "src/platform", "src/wiredata", "src/drawing", "src/maps", "src/game"};
    int seen = 0;
    for (const char *folder : folders)
        for (const auto &entry : fs::directory_iterator(fs::path(DK_SOURCE_DIR) / folder))
        {
            if (entry.path().extension() != ".h" || entry.path().filename() == "worldparts.h")
                continue;
            for (const std::string &name : extern_variables(entry.path()))
            {
                seen++;
                EXPECT_NE(world_part(WORLD, name.c_str()), nullptr)
                    << name << " of " << entry.path().filename() << " is not in the world table (worldparts.h)";
            }
        }
    // the scan itself found the globals it must: a few known ones of each floor
    EXPECT_GT(seen, 60);
    for (const char *name : {"GROUND", "BULLETS", "player", "randx", "randy", "briefing_key_waiting"})
        EXPECT_NE(world_part(WORLD, name), nullptr) << name;
}

TEST(WorldTable, NamesEachGlobalOnceWithItsSize)
{
    std::set<std::string> names;
    int parts = 0;
    for (const WorldTable *t : {&WORLD_CORE, &WORLD})
        for (int i = 0; i < t->count; i++)
        {
            parts++;
            EXPECT_TRUE(names.insert(t->part[i].name).second) << t->part[i].name << " is listed twice";
        }
    EXPECT_EQ((int)names.size(), parts);
    EXPECT_EQ(world_part(WORLD, "GROUND")->size, sizeof GROUND);
    EXPECT_EQ(world_part(WORLD, "EXPLOSIONS")->size, sizeof EXPLOSIONS);
    EXPECT_EQ(world_part(WORLD, "player")->life, WORLD_PLAY);
    EXPECT_EQ(world_part(WORLD, "TEVENTS")->life, WORLD_MAP);
    EXPECT_EQ(world_part(WORLD, "DKFONT")->life, WORLD_PROGRAM);
    // the core's table knows nothing of the game's globals
    EXPECT_EQ(world_part(WORLD_CORE, "BULLETS"), nullptr);
    EXPECT_NE(world_part(WORLD_CORE, "GROUND"), nullptr);
}

struct WorldWalks : ::testing::Test
{
    void SetUp() override { dk_reset_world(); }
    void TearDown() override { dk_reset_world(); }
};

// what a map load and a start of play begin, in fixed values
TEST_F(WorldWalks, StartingTheMapAndPlayGivesTheFlatCaveAndAnEmptyPlay)
{
    GROUND[10] = 123;
    CEIL[10] = 45;
    LEVEL_ENDING = 5000;
    TEVENTS[3].active = true;
    GROUND_NMES[4].alive = true;
    MISSION_COMPLETE = 2;
    BULLETS[7].alive = true;
    CBULLET = 9;
    EXPLOSIONS[999].alive = true;
    CAMERA_POSITION = CAMERA_TARGET = CAMERA_RATE = 77;
    player.alive = false;
    player_last_cmd.keys = 1;
    dead_frames = 3;

    world_start(WORLD, WORLD_MAP);
    EXPECT_EQ(GROUND[10], 600);
    EXPECT_EQ(CEIL[10], 0);
    EXPECT_EQ(LEVEL_ENDING, 261120);
    EXPECT_FALSE(TEVENTS[3].active);
    EXPECT_STREQ(TEVENTS[3].string, "TEST");
    EXPECT_TRUE(GROUND_NMES[4].alive); // enemy slots begin with a mission, not a map
    EXPECT_EQ(PLAYER_START[0], 100);
    EXPECT_EQ(PLAYER_START[1], 300);
    EXPECT_EQ(PLAYER_FINISH[0], 261120 - 512);
    EXPECT_EQ(MISSION_COMPLETE, 999);
    // the map's start leaves play alone
    EXPECT_TRUE(BULLETS[7].alive);
    EXPECT_EQ(CAMERA_RATE, 77);

    world_start(WORLD, WORLD_PLAY);
    EXPECT_FALSE(BULLETS[7].alive);
    EXPECT_EQ(CBULLET, 0);
    EXPECT_FALSE(EXPLOSIONS[999].alive);
    EXPECT_EQ(CAMERA_POSITION, 0);
    EXPECT_EQ(CAMERA_TARGET, 0);
    EXPECT_EQ(CAMERA_RATE, 0);
    EXPECT_TRUE(player.alive);
    EXPECT_EQ(player_last_cmd.keys, 0);
    EXPECT_EQ(dead_frames, 0);
    EXPECT_EQ(GROUND[10], 600); // and play's start leaves the map alone
}

// a snapshot puts back every per-map and per-play part, the generator too
TEST_F(WorldWalks, ASnapshotPutsBackEveryPartItTook)
{
    const unsigned lives = WORLD_MAP | WORLD_PLAY;
    srand(42);
    player.px = 1234;
    std::vector<unsigned char> snap(world_bytes(WORLD, lives));
    world_save(WORLD, lives, snap.data());
    uint64_t before = world_sum(WORLD, lives);
    int next = rand();

    GROUND[2000] = 1;
    GROUND_NMES[9].position = 5;
    EXPLOSIONS[3].cradius = 8;
    player.px = 9999;
    CAMERA_TARGET = 4;
    for (int i = 0; i < 100; i++)
        rand();
    EXPECT_NE(world_sum(WORLD, lives), before);

    world_restore(WORLD, lives, snap.data());
    EXPECT_EQ(world_sum(WORLD, lives), before);
    EXPECT_EQ(GROUND[2000], 600);
    EXPECT_EQ(player.px, 1234);
    EXPECT_EQ(rand(), next);
}

// every per-map and per-play part counts in the checksum, program parts do not
TEST_F(WorldWalks, TheChecksumReadsEveryPartOfTheMapAndPlay)
{
    const unsigned lives = WORLD_MAP | WORLD_PLAY;
    uint64_t before = world_sum(WORLD, lives);
    for (const WorldTable *t : {&WORLD_CORE, &WORLD})
        for (int i = 0; i < t->count; i++)
        {
            const WorldPart &p = t->part[i];
            if (!p.at)
                continue;
            unsigned char *last = (unsigned char *)p.at + p.size - 1;
            *last ^= 0x5a;
            bool counted = world_sum(WORLD, lives) != before;
            *last ^= 0x5a;
            EXPECT_EQ(counted, p.life != WORLD_PROGRAM) << p.name;
        }
    rand();
    EXPECT_NE(world_sum(WORLD, lives), before); // the generator's state
}

// a projectile's aircraft is summed by which one it is, not by its address
TEST_F(WorldWalks, AShotsAircraftIsSummedByWhichItIs)
{
    const unsigned lives = WORLD_PLAY;
    BULLETS[0].owner = &player;
    uint64_t player_owned = world_sum(WORLD, lives);
    Ship other;
    BULLETS[0].owner = &other;
    uint64_t other_owned = world_sum(WORLD, lives);
    BULLETS[0].owner = nullptr;
    EXPECT_NE(player_owned, other_owned);
    EXPECT_NE(world_sum(WORLD, lives), player_owned);
}

} // namespace
