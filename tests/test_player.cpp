// The player's controls, weapon prices, energy, camera follow and gauges.
#include <gtest/gtest.h>

#include <cstring>

#include "drawing/camera.h"
#include "game/bullets.h"
#include "game/player.h"
#include "keypress.h"
#include "playcmd.h"
#include "testutil.h"

namespace {

void clear_keys()
{
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 0;
}

struct PlayerTest : ::testing::Test
{
    Ship ship;
    void SetUp() override
    {
        dk_reset_world(); // strokes and text exactly in place
        std::memset(&ship, 0, sizeof ship);
        ship.alive = true;
        ship.px = 100;
        ship.py = 200;
        ship.mass = 10;
        ship.life = 1000;
        ship.energy = 100;
        ship.menergy = 100;
        ship.recoverate = 0.001;
        ship.mpnb = 50;
        ship.MGUN_PERCENTAGE = 0.05;
        ship.BOMB_PERCENTAGE = 0.25;
        CAMERA_POSITION = 0;
    }
    void TearDown() override { clear_keys(); }
    // pixels of the gauge texts on the page that differ from the two texts
    // given, drawn exactly (no jitter, black) where the gauges go
    int gauge_text_differs(const char *mgun, const char *bomb)
    {
        BITMAP *ref = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
        clear_to_color(ref, dk_white());
        drelk_text(ref, DKFONTSM, mgun, 50, 80);
        drelk_text(ref, DKFONTSM, bomb, 50, 100);
        int n = 0;
        for (int y = 70; y < 140; y++)
            for (int x = 0; x < SCREEN_W_PX; x++)
                n += getpixel(ref, x, y) != getpixel(BACKBUFFER, x, y);
        destroy_bitmap(ref);
        return n;
    }
    int live_bullets() const
    {
        int n = 0;
        for (const Bullet &b : BULLETS)
            n += b.alive;
        return n;
    }
};

TEST(KeyEvent, ReportsOncePerPress)
{
    dk_test_allegro();
    std::memset(keysw, 0, sizeof keysw);
    key[KEY_B] = 1;
    EXPECT_TRUE(key_event(KEY_B));
    EXPECT_FALSE(key_event(KEY_B));
    EXPECT_FALSE(key_event(KEY_B));
    key[KEY_B] = 0;
    EXPECT_FALSE(key_event(KEY_B)); // the release re-arms it
    key[KEY_B] = 1;
    EXPECT_TRUE(key_event(KEY_B));
    key[KEY_B] = 0;
    // codes outside the latch table are never reported
    EXPECT_FALSE(key_event(-1));
    EXPECT_FALSE(key_event(KEYSW_COUNT));
}

TEST(KeyEvent, PressBetweenTwoCallsIsNotSeenTwice)
{
    dk_test_allegro();
    std::memset(keysw, 0, sizeof keysw);
    key[KEY_HOME] = 1;
    EXPECT_TRUE(key_event(KEY_HOME));
    // released and pressed again without a call in between: the latch never
    // saw the release, so this is still the first press
    key[KEY_HOME] = 0;
    key[KEY_HOME] = 1;
    EXPECT_FALSE(key_event(KEY_HOME));
    // a call that sees the release re-arms it
    key[KEY_HOME] = 0;
    EXPECT_FALSE(key_event(KEY_HOME));
    key[KEY_HOME] = 1;
    EXPECT_TRUE(key_event(KEY_HOME));
    key[KEY_HOME] = 0;
}

TEST_F(PlayerTest, FirstFrameBringsSharesIntoRangeAndShotIsFree)
{
    ship.MGUN_PERCENTAGE = 0;
    ship.BOMB_PERCENTAGE = 0;
    key[KEY_SPACE] = 1;
    player_control(ship, playcmd_of_keys(key));
    // a shot at price 0 costs nothing; a store not above its maximum recovers
    EXPECT_EQ(live_bullets(), 1);
    EXPECT_NEAR(ship.energy, 100.1, 1e-12);
    EXPECT_DOUBLE_EQ(ship.MGUN_PERCENTAGE, 0.01);
    EXPECT_DOUBLE_EQ(ship.BOMB_PERCENTAGE, 0.15);
}

TEST_F(PlayerTest, PriceKeysStepAndClamp)
{
    ship.MGUN_PERCENTAGE = 0.01;
    for (int i = 0; i < 11; i++)
    {
        key[KEY_HOME] = 1;
        player_control(ship, playcmd_of_keys(key));
        key[KEY_HOME] = 0;
        player_control(ship, playcmd_of_keys(key));
    }
    EXPECT_NEAR(ship.MGUN_PERCENTAGE, 0.1, 1e-12);
    // the gauge shows the price reached, not one step short of it
    clear_to_color(BACKBUFFER, dk_white());
    player_control(ship, playcmd_of_keys(key));
    EXPECT_EQ(gauge_text_differs("Mgun Energy 10%", "Bomb Energy 25%"), 0);

    struct Case { int k; double mgun, bomb; };
    const Case cases[] = {
        {KEY_END, 0.04, 0.25}, {KEY_PGUP, 0.05, 0.26}, {KEY_PGDN, 0.05, 0.24},
    };
    for (const Case &c : cases)
    {
        ship.MGUN_PERCENTAGE = 0.05;
        ship.BOMB_PERCENTAGE = 0.25;
        key[c.k] = 1;
        player_control(ship, playcmd_of_keys(key));
        key[c.k] = 0;
        EXPECT_NEAR(ship.MGUN_PERCENTAGE, c.mgun, 1e-12) << c.k;
        EXPECT_NEAR(ship.BOMB_PERCENTAGE, c.bomb, 1e-12) << c.k;
    }
    ship.BOMB_PERCENTAGE = 0.35;
    key[KEY_PGUP] = 1;
    player_control(ship, playcmd_of_keys(key));
    EXPECT_DOUBLE_EQ(ship.BOMB_PERCENTAGE, 0.35);
}

TEST_F(PlayerTest, HeldBombKeyDropsOneBomb)
{
    key[KEY_B] = 1;
    for (int i = 0; i < 10; i++)
        player_control(ship, playcmd_of_keys(key));
    EXPECT_EQ(live_bullets(), 1);
    EXPECT_NEAR(ship.energy, 100 - 25 + 10 * 0.1, 1e-9);
    key[KEY_B] = 0;
    player_control(ship, playcmd_of_keys(key));
    key[KEY_B] = 1;
    player_control(ship, playcmd_of_keys(key));
    EXPECT_EQ(live_bullets(), 2);
}

TEST_F(PlayerTest, MachineGunDrainsAndThenFollowsRecovery)
{
    ship.MGUN_PERCENTAGE = 0.01;
    key[KEY_SPACE] = 1;
    int fired = 0;
    for (int frame = 0; frame < 300; frame++)
    {
        for (Bullet &b : BULLETS) // keep slots free: only the count matters
            b.alive = false;
        player_control(ship, playcmd_of_keys(key));
        fired += live_bullets();
    }
    // 300 frames: the store of 100 plus 0.1 per frame buys about 129 shots
    EXPECT_GE(fired, 125);
    EXPECT_LE(fired, 132);
    EXPECT_LT(ship.energy, 1.2);
}

TEST_F(PlayerTest, StrictlyMoreEnergyThanThePriceIsNeeded)
{
    ship.energy = 10;
    ship.MGUN_PERCENTAGE = 0.1;
    key[KEY_SPACE] = 1;
    player_control(ship, playcmd_of_keys(key));
    EXPECT_EQ(live_bullets(), 0);
    EXPECT_NEAR(ship.energy, 10.1, 1e-12);
}

TEST_F(PlayerTest, EnergyChargedEvenWhenNoSlotIsFree)
{
    for (Bullet &b : BULLETS)
        b.alive = true;
    key[KEY_SPACE] = 1;
    player_control(ship, playcmd_of_keys(key));
    EXPECT_NEAR(ship.energy, 100 - 5 + 0.1, 1e-12);
}

TEST_F(PlayerTest, FullStoreAlternates)
{
    player_control(ship, playcmd_of_keys(key));
    EXPECT_NEAR(ship.energy, 100.1, 1e-12);
    player_control(ship, playcmd_of_keys(key));
    EXPECT_DOUBLE_EQ(ship.energy, 100);
}

TEST_F(PlayerTest, CameraTargetExamples)
{
    struct Case { double px; int target; };
    const Case cases[] = {{100, 0}, {300000, 260096}, {5000, 4488}, {-50, 0}, {1e300, 260096}};
    for (const Case &c : cases)
    {
        ship.px = c.px;
        player_control(ship, playcmd_of_keys(key));
        EXPECT_EQ(CAMERA_TARGET, c.target) << c.px;
    }
}

TEST_F(PlayerTest, CameraFollowsOneFrameLateInWholePixels)
{
    ship.px = 1512; // target 1000
    player_control(ship, playcmd_of_keys(key));
    EXPECT_EQ(CAMERA_POSITION, 0); // rate was 0 in this frame
    EXPECT_EQ(CAMERA_RATE, 50);
    player_control(ship, playcmd_of_keys(key));
    EXPECT_EQ(CAMERA_POSITION, 50);
    for (int i = 0; i < 500; i++)
        player_control(ship, playcmd_of_keys(key));
    // 5 % of 19 truncates to 0: the camera rests within 19 pixels
    EXPECT_GE(CAMERA_POSITION, 981);
    EXPECT_LE(CAMERA_POSITION, 1000);
    EXPECT_EQ(CAMERA_RATE, 0);
}

// one step of the rate toward the target, none at it; a step past the
// target comes back in the same call
TEST_F(PlayerTest, CameraFollowStepsTowardItsTargetAndRestsOnIt)
{
    struct Case { int position, target, rate, after; };
    const Case cases[] = {
        {100, 100, 5, 100}, {100, 120, 5, 105}, {100, 80, 5, 95},
        {100, 102, 5, 105}, {100, 98, 5, 100},  {100, 100, 0, 100},
    };
    for (const Case &c : cases)
    {
        CAMERA_POSITION = c.position;
        CAMERA_TARGET = c.target;
        CAMERA_RATE = c.rate;
        camera_follow();
        EXPECT_EQ(CAMERA_POSITION, c.after) << c.position << " to " << c.target << " by " << c.rate;
    }
}

TEST_F(PlayerTest, KeypadNudgesCamera)
{
    CAMERA_POSITION = 300;
    CAMERA_TARGET = 300;
    ship.px = 812;
    key[KEY_6_PAD] = 1;
    player_control(ship, playcmd_of_keys(key));
    EXPECT_EQ(CAMERA_POSITION, 301);
    key[KEY_6_PAD] = 0;
    key[KEY_4_PAD] = 1;
    player_control(ship, playcmd_of_keys(key));
    EXPECT_EQ(CAMERA_POSITION, 300);
}

TEST_F(PlayerTest, DeadAircraftIsNotControlled)
{
    ship.alive = false;
    ship.energy = 50;
    CAMERA_TARGET = 500;
    CAMERA_RATE = 10;
    key[KEY_SPACE] = 1;
    key[KEY_W] = 1;
    player_control(ship, playcmd_of_keys(key));
    EXPECT_EQ(live_bullets(), 0);
    EXPECT_DOUBLE_EQ(ship.energy, 50);
    EXPECT_EQ(CAMERA_POSITION, 0);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white()), 0); // no gauges
}

TEST_F(PlayerTest, GaugesAreDrawnTopLeft)
{
    drelk_error = 1;
    drelk_grafitti = 0;
    player_control(ship, playcmd_of_keys(key));
    int black = makecol(0, 0, 0);
    // hull bar: 100 pixels at row 50 from x 50; energy bar at row 60
    EXPECT_EQ(getpixel(BACKBUFFER, 50, 50), black);
    EXPECT_EQ(getpixel(BACKBUFFER, 150, 50), black);
    EXPECT_EQ(getpixel(BACKBUFFER, 151, 50), dk_white());
    EXPECT_EQ(getpixel(BACKBUFFER, 149, 60), black);
    // the two prices in the small font, under the bars
    EXPECT_EQ(gauge_text_differs("Mgun Energy 5%", "Bomb Energy 25%"), 0);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 50, 80, 200, 120), 100);
    // and nothing else on the page
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 0, 130, 1023, 767), 0);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 400, 0, 1023, 767), 0);
}

} // namespace
