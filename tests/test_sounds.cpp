// Which sample every event of play sounds, at which volume, pan, frequency
// and loop, and how often: the real routines run headless while the play
// hook records each request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "combatutil.h"
#include "drawing/camera.h"
#include "game/gameframe.h"
#include "game/gamemain.h"
#include "game/nmeupdate.h"
#include "keypress.h"
#include "nmes.h"
#include "platform/sysclock.h"
#include "playcmd.h"
#include "radio/radio.h"
#include "soundrec.h"

namespace {

namespace fs = std::filesystem;

// The shipped samples loaded into the globals, so that every sample is a
// distinct real handle; what the globals held before comes back afterwards.
class SoundTest : public ::testing::Test
{
protected:
    SAMPLE *saved[DK_SAMPLE_COUNT] = {};
    SAMPLE *loaded[DK_SAMPLE_COUNT] = {};

    void SetUp() override
    {
        dk_test_allegro();
        dk_release_input();
        for (int i = 0; i < DK_SAMPLE_COUNT; i++)
            saved[i] = *DK_SAMPLE_SLOTS[i].slot;

        fs::path home = fs::current_path();
        fs::current_path(DK_SOURCE_DIR "/data");
        MAX_URL = 0; // the radio dksfxinit starts opens no station
        dksfxinit();
        radio_shutdown();
        fs::current_path(home);

        std::set<SAMPLE *> distinct;
        for (int i = 0; i < DK_SAMPLE_COUNT; i++)
        {
            loaded[i] = *DK_SAMPLE_SLOTS[i].slot;
            ASSERT_NE(loaded[i], nullptr) << DK_SAMPLE_SLOTS[i].name;
            distinct.insert(loaded[i]);
        }
        ASSERT_EQ((int)distinct.size(), DK_SAMPLE_COUNT);

        dk_plays().clear();
        dksfx_play_hook = dk_record_play;
    }

    void TearDown() override
    {
        dksfx_play_hook = nullptr;
        dk_plays().clear();
        dk_release_input();
        for (int i = 0; i < DK_SAMPLE_COUNT; i++)
        {
            if (loaded[i])
                destroy_sample(loaded[i]);
            *DK_SAMPLE_SLOTS[i].slot = saved[i];
        }
    }

    // the plays recorded so far, and a fresh record from here on
    static std::vector<DkPlay> take_plays()
    {
        std::vector<DkPlay> p = dk_plays();
        dk_plays().clear();
        return p;
    }
};

/*
==============================================================================
The player's weapons
==============================================================================
*/

TEST_F(SoundTest, GunShotAndBombReleaseEachPlayTheirSampleOnce)
{
    struct Case
    {
        const char *name;
        void (*fire)(Ship &);
        DkPlay expect;
    };
    const Case cases[] = {
        {"gun", shoot_bullet_MGUN, {MGUNSFX, 128, 128, 1000, 0}},
        {"bomb", shoot_bullet_BOMB, {BOMBDROPSFX, 255, 128, 1000, 0}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        dk_combat_world(600, 0, 5000, 300);
        dk_plays().clear();
        c.fire(player);
        EXPECT_EQ(take_plays(), std::vector<DkPlay>{c.expect});
        c.fire(player);
        c.fire(player);
        EXPECT_EQ(take_plays(), dk_repeat(c.expect, 2));
    }
}

TEST_F(SoundTest, ShotThatFindsNoFreeSlotIsSilent)
{
    for (void (*fire)(Ship &) : {shoot_bullet_MGUN, shoot_bullet_BOMB})
    {
        dk_combat_world(600, 0, 5000, 300);
        for (int i = 0; i < MAX_BULLETS; i++)
            dk_place_bullet(BULLETS, i, 1000 + i, 200, 0, 0, 2, &player);
        dk_plays().clear();
        fire(player);
        EXPECT_EQ(take_plays(), std::vector<DkPlay>{});
    }
}

// a sample that failed to load is still asked for, and the shot goes on
TEST_F(SoundTest, GunShotWithItsSampleMissingAsksForTheNullSample)
{
    dk_combat_world(600, 0, 5000, 300);
    MGUNSFX = nullptr; // the loaded one is freed at the end all the same
    dk_plays().clear();
    shoot_bullet_MGUN(player);
    EXPECT_EQ(take_plays(), (std::vector<DkPlay>{{nullptr, 128, 128, 1000, 0}}));
    EXPECT_TRUE(BULLETS[0].alive);
}

/*
==============================================================================
Player control, frame by frame
==============================================================================
*/

TEST_F(SoundTest, ControlKeysHeldForSomeFrames)
{
    const DkPlay thrust{THRUSTSFX, 64, 128, 1000, 0};
    const DkPlay gun{MGUNSFX, 128, 128, 1000, 0};
    const DkPlay bomb{BOMBDROPSFX, 255, 128, 1000, 0};
    struct Case
    {
        const char *name;
        std::vector<int> keys;
        double energy;
        bool alive;
        int frames;
        std::vector<DkPlay> expect;
    };
    const Case cases[] = {
        // held thrust retriggers in every frame
        {"thrust held", {KEY_W}, 100, true, 4, dk_repeat(thrust, 4)},
        {"gun held", {KEY_SPACE}, 100, true, 3, dk_repeat(gun, 3)},
        // the bomb key counts presses, not frames
        {"bomb held", {KEY_B}, 100, true, 3, {bomb}},
        // thrust first, then the gun, then the bomb
        {"all at once", {KEY_W, KEY_SPACE, KEY_B}, 100, true, 1, {thrust, gun, bomb}},
        {"brake and turns", {KEY_S, KEY_A, KEY_D}, 100, true, 3, {}},
        {"weapons without energy", {KEY_SPACE, KEY_B}, 5, true, 3, {}},
        {"thrust without energy", {KEY_W}, 0, true, 2, dk_repeat(thrust, 2)},
        {"dead aircraft", {KEY_W, KEY_SPACE, KEY_B}, 100, false, 3, {}},
        {"no keys", {}, 100, true, 3, {}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        dk_combat_world(600, 0, 5000, 300);
        dk_release_input();
        player.energy = c.energy;
        player.alive = c.alive;
        for (int k : c.keys)
            key[k] = 1;
        dk_plays().clear();
        for (int f = 0; f < c.frames; f++)
            player_control(player, playcmd_of_keys(key));
        EXPECT_EQ(take_plays(), c.expect);
        dk_release_input();
    }
}

// whole frames of play: thrust held sounds once per frame, and nothing else
// in an empty cave makes a sound
TEST_F(SoundTest, WholeFramesWithThrustHeldPlayItOncePerFrame)
{
    // the goal far away, so that no frame ends play; put back at the end
    struct KeepGoal
    {
        double x = PLAYER_FINISH[0], y = PLAYER_FINISH[1];
        int left = MISSION_COMPLETE;
        ~KeepGoal()
        {
            PLAYER_FINISH[0] = x;
            PLAYER_FINISH[1] = y;
            MISSION_COMPLETE = left;
        }
    } keep_goal;
    PLAYER_FINISH[0] = 100000;
    PLAYER_FINISH[1] = 300;
    dk_combat_world(600, 0, 300, 300);
    initmap();
    kill_all_GNMEs();
    Set_Ground_Level(600);
    player.graph.vertnb = 4; // a 20 x 20 square around the centre
    const double sx[] = {-10, 10, 10, -10, -10}, sy[] = {-10, -10, 10, 10, -10};
    for (int i = 0; i < 5; i++)
    {
        player.graph.X[i] = sx[i];
        player.graph.Y[i] = sy[i];
    }
    CAMERA_TARGET = CAMERA_RATE = 0;
    key[KEY_W] = 1;
    dk_plays().clear();
    for (int f = 0; f < 5; f++)
        ASSERT_TRUE(game_frame(playcmd_of_keys(key)));
    EXPECT_EQ(take_plays(), dk_repeat({THRUSTSFX, 64, 128, 1000, 0}, 5));
    key[KEY_W] = 0;
    ASSERT_TRUE(game_frame(playcmd_of_keys(key)));
    EXPECT_EQ(take_plays(), std::vector<DkPlay>{});
}

/*
==============================================================================
Enemy turrets
==============================================================================
*/

TURRET sound_gun(short bdamtype)
{
    TURRET t{};
    t.turret_position_x = 4;
    t.turret_position_y = 16;
    t.turret_angle = -1.0;
    t.bspeed = 6;
    t.speed_error = 2.0;
    t.angle_error = 0.5;
    t.height_error = 10;
    t.bdamtype = bdamtype;
    t.blife = 120;
    t.bdamage = 15;
    t.bmax_height = 350;
    t.bblast_radius = 8;
    t.bex_speed = 3;
    t.firing_rate = 0;
    return t;
}

TEST_F(SoundTest, TurretShellSoundsByItsDamageType)
{
    struct Case
    {
        short bdamtype;
        std::vector<DkPlay> expect;
    };
    const Case cases[] = {
        {0, {{NTMODSFX, 128, 128, 1000, 0}}},
        {3, {{FLAKSFX, 128, 128, 1000, 0}}},
        {1, {}},
        {2, {}},
        {5, {}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.bdamtype);
        dk_combat_world();
        TURRET t = sound_gun(c.bdamtype);
        dk_plays().clear();
        turret_shoot(t, 1000, 600, 300);
        ASSERT_TRUE(ENMBULLETS[0].alive); // the shell left in every case
        EXPECT_EQ(take_plays(), c.expect);
    }
}

TEST_F(SoundTest, TurretSoundsOnlyForShellsThatLeave)
{
    const DkPlay shell{NTMODSFX, 128, 128, 1000, 0};
    dk_combat_world();
    TURRET t = sound_gun(0);

    // every fourth call fires
    t.firing_rate = 4;
    dk_plays().clear();
    for (int call = 0; call < 12; call++)
        turret_shoot(t, 1000, 600, 300);
    EXPECT_EQ(take_plays(), dk_repeat(shell, 3));

    // a full table loses the shot and its sound
    for (int i = 0; i < MAX_BULLETS; i++)
        ENMBULLETS[i].alive = true;
    t.firing_rate = 0;
    turret_shoot(t, 1000, 600, 300);
    turret_shoot(t, 1000, 600, 300);
    EXPECT_EQ(take_plays(), std::vector<DkPlay>{});
    ENMBULLETS[9].alive = false;
    turret_shoot(t, 1000, 600, 300);
    EXPECT_EQ(take_plays(), std::vector<DkPlay>{shell});
}

/*
==============================================================================
Projectiles meeting the rock
==============================================================================
*/

// a gun shot into the floor or the ceiling: an even first draw glances off
// with the ricochet, an odd one bursts, and the burst sounds in its first
// explosion frame
TEST_F(SoundTest, GunShotRicochetOrBurstOffGroundAndCeiling)
{
    struct Case
    {
        const char *name;
        short ceil_y;
        double y, vy;
    };
    const Case cases[] = {{"floor", 0, 595, 10}, {"ceiling", 100, 105, -10}};
    const DkPlay ricochet{RICOCHETSFX, 64, 128, 1000, 0};
    const DkPlay burst{EXPLOSION[3], 128, 128, 1000, 0};
    for (const Case &c : cases)
    {
        int ricochets = 0, bursts = 0;
        for (unsigned seed = 1; seed <= 40; seed++)
        {
            SCOPED_TRACE(testing::Message() << c.name << " seed " << seed);
            dk_combat_world(600, c.ceil_y);
            Bullet &b = dk_place_bullet(BULLETS, 0, 5000, c.y, 4, c.vy, 2, &player);
            srand(seed);
            bool glances = rand() % 2 == 0;
            srand(seed);
            dk_plays().clear();
            manage_bullets(BULLETS, 0);
            if (glances)
            {
                ricochets++;
                ASSERT_TRUE(b.alive);
                EXPECT_EQ(take_plays(), std::vector<DkPlay>{ricochet});
                manage_explosions();
                EXPECT_EQ(take_plays(), std::vector<DkPlay>{});
            }
            else
            {
                bursts++;
                ASSERT_FALSE(b.alive);
                EXPECT_EQ(take_plays(), std::vector<DkPlay>{});
                manage_explosions();
                EXPECT_EQ(take_plays(), std::vector<DkPlay>{burst});
            }
        }
        EXPECT_GT(ricochets, 0) << c.name;
        EXPECT_GT(bursts, 0) << c.name;
    }
}

TEST_F(SoundTest, OtherProjectilesNeverRicochet)
{
    for (short damtype : {0, 1, 3, 5})
        for (unsigned seed = 1; seed <= 12; seed++)
        {
            SCOPED_TRACE(testing::Message() << "damtype " << damtype << " seed " << seed);
            dk_combat_world(600, 100);
            Bullet &b = dk_place_bullet(ENMBULLETS, 3, 5000, 105, 0, -10, damtype, nullptr);
            b.target_height = -1000; // flak fuse out of reach
            srand(seed);
            dk_plays().clear();
            manage_bullets(ENMBULLETS, 1);
            EXPECT_FALSE(b.alive);
            EXPECT_EQ(take_plays(), std::vector<DkPlay>{});
        }
}

/*
==============================================================================
Explosions
==============================================================================
*/

// The sound of an explosion's first frame, by damage type, over many seeds.
// The circle is drawn before the sound, so the draws the sound takes are
// found by first counting the drawing's draws on a silent twin (damage type
// 0 draws nothing for its sound) with the same seed; the expected choice is
// then read from the generator right after them.  The explosion is run to
// its end: later frames are silent.
TEST_F(SoundTest, ExplosionFirstFrameSoundByDamageType)
{
    std::set<int> blast_choices, flak_choices, flak_pans;
    for (int damtype : {0, 1, 2, 3, -1, 4, 7})
        for (unsigned seed = 1; seed <= 40; seed++)
        {
            SCOPED_TRACE(testing::Message() << "damtype " << damtype << " seed " << seed);
            dk_combat_world();
            explode(5000, 300, 18, 2, 10, 0);
            int circle_draws = dk_rand_used(seed, [] { manage_explosions(); });
            ASSERT_GE(circle_draws, 0);

            dk_combat_world();
            explode(5000, 300, 18, 2, 10, damtype);
            srand(seed);
            for (int k = 0; k < circle_draws; k++)
                rand();
            std::vector<DkPlay> expect;
            if (damtype == 0 || damtype == 2)
                expect = {{EXPLOSION[3], 128, 128, 1000, 0}};
            else if (damtype == 1)
            {
                int choice = rand() % 3;
                blast_choices.insert(choice);
                expect = {{EXPLOSION[choice], 128, 128, 1000, 0}};
            }
            else if (damtype == 3)
            {
                int pan = rand() % 256; // the pan is drawn first
                int choice = rand() % 2;
                flak_pans.insert(pan);
                flak_choices.insert(choice);
                expect = {{FLAKEXSFX[choice], 128, pan, 1000, 0}};
            }

            srand(seed);
            dk_plays().clear();
            manage_explosions();
            EXPECT_EQ(take_plays(), expect);
            int frames = 1;
            while (EXPLOSIONS[0].alive && frames < 20)
            {
                manage_explosions();
                frames++;
            }
            EXPECT_EQ(frames, 10);
            EXPECT_EQ(take_plays(), std::vector<DkPlay>{});
        }
    // the seeds reach every sample of each choice and many sides
    EXPECT_EQ(blast_choices, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(flak_choices, (std::set<int>{0, 1}));
    EXPECT_GE(flak_pans.size(), 20u);
}

// two explosions raised together each sound once, in table order
TEST_F(SoundTest, TwoExplosionsInOneFrameSoundOnceEach)
{
    dk_combat_world();
    explode(5000, 300, 18, 2, 10, 2);
    explode(6000, 300, 18, 2, 10, 0);
    dk_plays().clear();
    manage_explosions();
    EXPECT_EQ(take_plays(), dk_repeat({EXPLOSION[3], 128, 128, 1000, 0}, 2));
    manage_explosions();
    EXPECT_EQ(take_plays(), std::vector<DkPlay>{});
}

// a circle that touches x = 0 ends before it is drawn or heard
TEST_F(SoundTest, ExplosionEndedAtTheLeftEdgeIsSilent)
{
    dk_combat_world();
    explode(0.5, 300, 18, 2, 10, 2);
    dk_plays().clear();
    manage_explosions();
    EXPECT_FALSE(EXPLOSIONS[0].alive);
    EXPECT_EQ(take_plays(), std::vector<DkPlay>{});
}

/*
==============================================================================
Leaving the game
==============================================================================
*/

TEST_F(SoundTest, FarewellPlaysTheExitSoundThroughTwoAndAHalfSeconds)
{
    int before = sys_clock_ms();
    farewell();
    int took = sys_clock_ms() - before;
    EXPECT_EQ(take_plays(), (std::vector<DkPlay>{{EXITSFX, 128, 128, 1000, 0}}));
    EXPECT_GE(took, 2500);
}

} // namespace
