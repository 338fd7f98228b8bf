// One frame of play through every stage, and the frame pacing.
#include <gtest/gtest.h>

#include <cstring>

#include "game/bullets.h"
#include "game/camp.h"
#include "game/explosions.h"
#include "game/gameframe.h"
#include "game/gamemain.h"
#include "game/player.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/sysclock.h"
#include "playcmd.h"
#include "testutil.h"

namespace {

struct FrameTest : ::testing::Test
{
    void SetUp() override
    {
        dk_reset_world();
        alfont_init();
        initmap();
        std::memset(&player, 0, sizeof player);
        player.graph.vertnb = 4; // a 20 x 20 square around the centre
        const double sx[] = {-10, 10, 10, -10}, sy[] = {-10, -10, 10, 10};
        for (int i = 0; i < 4; i++)
        {
            player.graph.X[i] = sx[i];
            player.graph.Y[i] = sy[i];
        }
        player.graph.X[4] = sx[0];
        player.graph.Y[4] = sy[0];
        player.alive = true;
        player.px = 300;
        player.py = 300;
        player.mass = 10;
        player.life = 1000;
        player.energy = player.menergy = 100;
        player.recoverate = 0.001;
        player.mpnb = 50;
        clear_to_color(BACKBUFFER, 0);
    }
    void TearDown() override
    {
        drelk_error = 1;
        drelk_grafitti = 0;
    }
};

TEST_F(FrameTest, EveryStageDrawsOnAFreshWhitePage)
{
    ASSERT_TRUE(game_frame(PlayCmd{}));
    int white = dk_white(), black = makecol(0, 0, 0);
    // the page was cleared: far from every figure it is white
    EXPECT_EQ(getpixel(BACKBUFFER, 700, 400), white);
    // gauges: the hull bar at row 50 from x 50, 100 pixels long
    EXPECT_EQ(getpixel(BACKBUFFER, 50, 50), black);
    EXPECT_EQ(getpixel(BACKBUFFER, 150, 50), black);
    // the aircraft, fallen by gravity for one frame, drawn around (300, 300)
    EXPECT_GT(dk_count_not(BACKBUFFER, white, 285, 285, 315, 315), 30);
    // floor and ceiling lines across the whole width
    for (int x = 0; x < SCREEN_W_PX; x += 97)
    {
        EXPECT_EQ(getpixel(BACKBUFFER, x, 600), black) << x;
        EXPECT_EQ(getpixel(BACKBUFFER, x, 0), black) << x;
    }
}

TEST_F(FrameTest, DeadAircraftIsNotDrawnButTheWorldGoesOn)
{
    player.alive = false;
    explode(600, 400, 30, 2, 0, 0);
    ASSERT_TRUE(game_frame(PlayCmd{}));
    int white = dk_white();
    EXPECT_EQ(dk_count_not(BACKBUFFER, white, 285, 285, 315, 315), 0);
    EXPECT_EQ(dk_count_not(BACKBUFFER, white, 40, 40, 200, 130), 0); // no gauges
    EXPECT_GT(dk_count_not(BACKBUFFER, white, 595, 395, 605, 405), 0); // the explosion
}

TEST_F(FrameTest, GoalWithNoObjectivesLeftEndsPlayBeforeTheWorldMoves)
{
    player.vx = player.vy = 0;
    PLAYER_FINISH[0] = 300;
    PLAYER_FINISH[1] = 300;
    // just loaded: 999 objectives until the enemies are counted once
    MISSION_COMPLETE = 999;
    EXPECT_TRUE(game_frame(PlayCmd{}));
    EXPECT_EQ(MISSION_COMPLETE, 0); // counted: none
    explode(600, 400, 30, 2, 0, 0);
    double grown = EXPLOSIONS[0].cradius;
    EXPECT_FALSE(game_frame(PlayCmd{})); // at the goal: play ends here
    EXPECT_EQ(EXPLOSIONS[0].cradius, grown); // explosions were not updated
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 0, 590, 1023, 610), 0); // nor the floor drawn

    // an objective standing keeps play going
    ground_nme &e = GROUND_NMES[0];
    e.alive = true;
    e.dead = false;
    e.istarget = true;
    e.position = 5000;
    MISSION_COMPLETE = 1;
    EXPECT_TRUE(game_frame(PlayCmd{}));
    EXPECT_EQ(MISSION_COMPLETE, 1);
}

TEST_F(FrameTest, AHintAppearsTwoSecondsAfterTheAircraftIsGone)
{
    player.alive = false;
    for (int f = 0; f < 125; f++)
        game_frame(PlayCmd{});
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 400, 370, 620, 410), 0);
    game_frame(PlayCmd{});
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 400, 370, 620, 410), 50);
    player.alive = true;
    game_frame(PlayCmd{});
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 400, 370, 620, 410), 0);
}

TEST_F(FrameTest, PacingWaitsMoreThan15MillisecondsFromFrameStart)
{
    CLOCKS_PER_MSEC = 1;
    TEMPO = sys_clock_ms();
    for (int i = 0; i < 3; i++)
    {
        pace_frame();
        EXPECT_GT(TEMPO - OTEMPO, 15);
    }
    // a frame that already took longer is followed at once
    OTEMPO = TEMPO = sys_clock_ms() - 40;
    int before = sys_clock_ms();
    pace_frame();
    EXPECT_GE(TEMPO - OTEMPO, 40);
    EXPECT_LT(sys_clock_ms() - before, 15); // no waiting, no catching up
}

} // namespace
