// One frame of play through every stage, and the frame pacing.
#include <gtest/gtest.h>

#include <cstring>

#include "bullets.h"
#include "explosions.h"
#include "gamemain.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/sysclock.h"
#include "player.h"
#include "testutil.h"

namespace {

struct FrameTest : ::testing::Test
{
    void SetUp() override
    {
        dk_test_allegro();
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
        std::memset(keysw, 0, sizeof keysw);
        drelk_grafitti = 0; // every stroke black
        drelk_error = 1;    // and exactly in place
        drelk_text_error = 1;
        alfont_init();
        if (!DKFONTSM)
        {
            DKFONTSM = alfont_load_font(DK_SOURCE_DIR "/data/fonts/test.ttf");
            alfont_set_font_size(DKFONTSM, 20);
        }
        initmap();
        kill_all_GNMEs();
        for (Explosion &e : EXPLOSIONS)
            e.alive = false;
        Set_Ground_Level(600);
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
        CAMERA_POSITION = CAMERA_TARGET = CAMERA_RATE = 0;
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
    ASSERT_TRUE(game_frame());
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
    ASSERT_TRUE(game_frame());
    int white = dk_white();
    EXPECT_EQ(dk_count_not(BACKBUFFER, white, 285, 285, 315, 315), 0);
    EXPECT_EQ(dk_count_not(BACKBUFFER, white, 40, 40, 200, 130), 0); // no gauges
    EXPECT_GT(dk_count_not(BACKBUFFER, white, 595, 395, 605, 405), 0); // the explosion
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
