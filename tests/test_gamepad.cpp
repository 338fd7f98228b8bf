// The gamepad through Allegro's joystick state: stick, d-pad, triggers and
// buttons as play bits, Start and Back in play, the menu's highlight and
// the briefing's answer.  No joystick device exists here: the tests set
// joy[] and num_joysticks as the driver would.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/camp.h"
#include "game/gamepad.h"
#include "game/GameMenu.h"
#include "game/pause.h"
#include "game/replay.h"
#include "platform/sysclock.h"
#include "radio/radio.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

#define BIT(b) (1u << (b))

// A pad as the Linux driver shows the common ones: eight axes in pairs,
// the triggers resting at their full negative end: stick 0 the left stick,
// stick 1 the left trigger and the right stick's x, stick 2 its y and the
// right trigger, stick 3 the d-pad; eleven buttons.
void plug_pad()
{
    std::memset(&joy[0], 0, sizeof joy[0]);
    num_joysticks = 1;
    joy[0].num_sticks = 4;
    joy[0].num_buttons = 11;
    for (int s = 0; s < 4; s++)
        joy[0].stick[s].num_axis = 2;
    joy[0].stick[1].axis[0].pos = -128; // left trigger
    joy[0].stick[2].axis[1].pos = -128; // right trigger
    pad_take_rest();
    pad_read();
    pad_read(); // nothing held before or now
}

void unplug_pad()
{
    std::memset(&joy[0], 0, sizeof joy[0]);
    num_joysticks = 0;
    pad_take_rest();
    pad_read();
    pad_read();
}

JOYSTICK_AXIS_INFO &axis(int stick, int a)
{
    return joy[0].stick[stick].axis[a];
}

struct Pad : ::testing::Test
{
    void SetUp() override
    {
        dk_reset_world();
        plug_pad();
    }
    void TearDown() override
    {
        unplug_pad();
        dk_reset_world();
    }
};

// where the stick, the d-pad and the triggers stand, and the bits of it
TEST_F(Pad, SticksDPadAndTriggersAsPlayBits)
{
    const struct
    {
        int lx, ly;      // left stick
        int hx, hy;      // d-pad
        int lt, rt;      // triggers (-128 at rest)
        int rx, ry;      // right stick: not read
        unsigned bits;
    } cases[] = {
        {0, 0, 0, 0, -128, -128, 0, 0, 0},                        // all at rest: the triggers point nowhere
        {PAD_DEAD_ZONE, 0, 0, 0, -128, -128, 0, 0, 0},            // the dead zone's edge
        {PAD_DEAD_ZONE + 1, 0, 0, 0, -128, -128, 0, 0, BIT(CMD_TURN_RIGHT)},
        {-PAD_DEAD_ZONE, 0, 0, 0, -128, -128, 0, 0, 0},
        {-PAD_DEAD_ZONE - 1, 0, 0, 0, -128, -128, 0, 0, BIT(CMD_TURN_LEFT)},
        {0, -PAD_DEAD_ZONE, 0, 0, -128, -128, 0, 0, 0},
        {0, -PAD_DEAD_ZONE - 1, 0, 0, -128, -128, 0, 0, BIT(CMD_THRUST)},
        {0, PAD_DEAD_ZONE + 1, 0, 0, -128, -128, 0, 0, BIT(CMD_REVERSE)},
        {127, -128, 0, 0, -128, -128, 0, 0, BIT(CMD_TURN_RIGHT) | BIT(CMD_THRUST)},
        {0, 0, -128, 0, -128, -128, 0, 0, BIT(CMD_TURN_LEFT)},    // the d-pad
        {0, 0, 127, -128, -128, -128, 0, 0, BIT(CMD_TURN_RIGHT) | BIT(CMD_THRUST)},
        {0, 0, 0, 127, -128, -128, 0, 0, BIT(CMD_REVERSE)},
        {60, 0, -128, 0, -128, -128, 0, 0, BIT(CMD_TURN_RIGHT)},  // the stick before the d-pad
        {0, 0, 0, 0, -1, -128, 0, 0, 0},                          // a trigger short of half way
        {0, 0, 0, 0, 0, -128, 0, 0, BIT(CMD_BOMB_CHEAPER)},       // half way
        {0, 0, 0, 0, -128, 127, 0, 0, BIT(CMD_BOMB_DEARER)},
        {0, 0, 0, 0, -128, -128, 127, -128, 0},                   // the right stick
    };
    for (const auto &c : cases)
    {
        axis(0, 0).pos = c.lx;
        axis(0, 1).pos = c.ly;
        axis(3, 0).pos = c.hx;
        axis(3, 1).pos = c.hy;
        axis(1, 0).pos = c.lt;
        axis(2, 1).pos = c.rt;
        axis(1, 1).pos = c.rx;
        axis(2, 0).pos = c.ry;
        pad_read();
        EXPECT_EQ(pad_play_bits(), c.bits) << c.lx << "," << c.ly << " hat " << c.hx << "," << c.hy << " triggers "
                                           << c.lt << "," << c.rt;
    }
}

// a pad whose stick 0 is a trigger resting at -128: never a direction
TEST_F(Pad, AnAxisRestingAtItsNegativeEndIsNoDirection)
{
    axis(0, 1).pos = -128;
    pad_take_rest();
    pad_read();
    EXPECT_EQ(pad_play_bits(), 0u);
    EXPECT_EQ(pad_dir_y(), 0);
    axis(0, 0).pos = -128; // the other axis of the stick still steers
    pad_read();
    EXPECT_EQ(pad_play_bits(), BIT(CMD_TURN_LEFT));
}

TEST_F(Pad, ButtonsThroughTheLayoutTable)
{
    const struct
    {
        int button;
        unsigned bits;
    } cases[] = {
        {PAD_A, BIT(CMD_GUN)},          {PAD_B, BIT(CMD_BOMB)},         {PAD_X, BIT(CMD_CAMERA_LEFT)},
        {PAD_Y, BIT(CMD_CAMERA_RIGHT)}, {PAD_LB, BIT(CMD_GUN_CHEAPER)}, {PAD_RB, BIT(CMD_GUN_DEARER)},
        {PAD_BACK, BIT(CMD_LEAVE)},     {PAD_START, 0},                 {8, 0},
        {10, 0},
    };
    for (const auto &c : cases)
    {
        joy[0].button[c.button].b = 1;
        pad_read();
        EXPECT_EQ(pad_play_bits(), c.bits) << c.button;
        EXPECT_TRUE(pad_pressed(c.button)) << c.button;
        pad_read();
        EXPECT_FALSE(pad_pressed(c.button)) << "held is no new press: " << c.button;
        joy[0].button[c.button].b = 0;
    }
    // a pad gone reads as nothing, whatever its last state
    joy[0].button[PAD_A].b = 1;
    axis(0, 0).pos = 127;
    num_joysticks = 0;
    pad_read();
    EXPECT_EQ(pad_play_bits(), 0u);
}

// counts past Allegro's tables (a driver's fault) are read within them
TEST_F(Pad, CountsPastTheTablesAreReadWithinThem)
{
    joy[0].num_sticks = 200;
    joy[0].num_buttons = 200;
    for (int s = 0; s < MAX_JOYSTICK_STICKS; s++)
        joy[0].stick[s].num_axis = 2;
    joy[0].stick[0].num_axis = 9;
    pad_take_rest();
    axis(0, 0).pos = -128;
    joy[0].button[MAX_JOYSTICK_BUTTONS - 1].b = 1;
    joy[0].button[PAD_B].b = 1;
    pad_read();
    EXPECT_EQ(pad_play_bits(), BIT(CMD_TURN_LEFT) | BIT(CMD_BOMB));
    EXPECT_TRUE(pad_pressed(MAX_JOYSTICK_BUTTONS - 1));
    EXPECT_FALSE(pad_pressed(MAX_JOYSTICK_BUTTONS));
    EXPECT_FALSE(pad_pressed(-1));
}

// without any joystick device, picking up a pad finds none and the game
// goes on
TEST_F(Pad, NoDeviceIsNoFault)
{
    EXPECT_FALSE(pad_install());
    EXPECT_EQ(num_joysticks, 0);
    EXPECT_FALSE(pad_install()); // looked for again at the next menu
    pad_read();
    EXPECT_EQ(pad_play_bits(), 0u);
}

/*
 * IN PLAY
 */
struct PadPlay : Pad
{
    fs::path before;
    void SetUp() override
    {
        Pad::SetUp();
        before = fs::current_path();
        fs::current_path(DK_SOURCE_DIR "/data");
        Replay r;
        ASSERT_EQ(dk_begin_doodle(3, r), "");
    }
    void TearDown() override
    {
        PLAY_PAUSED = false;
        fs::current_path(before);
        Pad::TearDown();
    }
};

TEST_F(PadPlay, ThePadPlaysAndRecordsAsTheKeysStartPausesBackEnds)
{
    std::vector<uint16_t> rec;
    axis(0, 1).pos = -128; // thrust
    joy[0].button[PAD_A].b = 1;
    key[KEY_D] = 1; // the keyboard at the same time
    ASSERT_EQ(play_turn(&rec), BACKBUFFER);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0], BIT(CMD_THRUST) | BIT(CMD_GUN) | BIT(CMD_TURN_RIGHT));

    joy[0].button[PAD_START].b = 1;
    play_turn(&rec);
    EXPECT_TRUE(PLAY_PAUSED);
    uint64_t sum = world_checksum();
    for (int i = 0; i < 100; i++) // Start held: one press
        play_turn(&rec);
    EXPECT_TRUE(PLAY_PAUSED);
    EXPECT_EQ(world_checksum(), sum);
    joy[0].button[PAD_START].b = 0;
    play_turn(&rec);
    joy[0].button[PAD_START].b = 1;
    ASSERT_EQ(play_turn(&rec), BACKBUFFER); // Start again: play goes on
    EXPECT_FALSE(PLAY_PAUSED);
    EXPECT_EQ(rec.size(), 2u);

    joy[0].button[PAD_BACK].b = 1;
    EXPECT_EQ(play_turn(&rec), nullptr);
    EXPECT_EQ(rec.back() & BIT(CMD_LEAVE), BIT(CMD_LEAVE));
    EXPECT_EQ(replay_outcome(), OUTCOME_LEFT);
}

/*
 * THE MENU AND THE BRIEFING
 */
struct PadMenu : Pad
{
    DkOwnFolder own;
    DkQuickPages quick;
    void SetUp() override
    {
        Pad::SetUp();
        quick.take(dk_no_key);
        own.enter(std::string("pad_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        mouse_x = mouse_y = 0;
        IN_CAMPAIGN = false;
        MAX_URL = 0;
        radio_restart("");
        MENU_PAGE = 0;
        menu_goto(MENU_MAIN);
        frame();
    }
    void TearDown() override
    {
        sys_close_requested = 0;
        own.leave();
        quick.give_back();
        Pad::TearDown();
    }
    void frame()
    {
        clear_to_color(BACKBUFFER2, dk_white());
        draw_menu(BACKBUFFER2);
    }
    // the d-pad pushed one way for a frame and let go for one
    void push(int hx, int hy)
    {
        axis(3, 0).pos = hx;
        axis(3, 1).pos = hy;
        frame();
        axis(3, 0).pos = 0;
        axis(3, 1).pos = 0;
        frame();
    }
    void press_a()
    {
        joy[0].button[PAD_A].b = 1;
        frame();
        joy[0].button[PAD_A].b = 0;
    }
};

// the main page: Single Mission (the first button drawn) at the left in
// the middle, Campaigns above it, Exit below; the radio's two on the right
TEST_F(PadMenu, TheDPadMovesTheHighlightToTheNearestButtonThatWayAndAPresses)
{
    EXPECT_EQ(MENU_FOCUS, 0);
    const struct
    {
        int hx, hy, focus;
    } moves[] = {
        {0, -128, 1},  // up: Campaigns
        {0, -128, 1},  // nothing above it
        {0, 127, 0},   // down: Single Mission
        {0, 127, 2},   // Exit Davovaz
        {127, 0, 3},   // right: Random Radio, beside it
        {0, -128, 4},  // up: the fixed station
        {-128, 0, 0},  // left: Single Mission
        {127, 0, 4},   // right: the fixed station beside it, not Random Radio below
        {-128, 0, 0},
    };
    for (const auto &m : moves)
    {
        push(m.hx, m.hy);
        EXPECT_EQ(MENU_FOCUS, m.focus) << m.hx << "," << m.hy;
    }
    EXPECT_EQ(MENUMODE, MENU_MAIN);
    push(0, -128);
    press_a(); // Campaigns
    EXPECT_EQ(MENUMODE, MENU_CAMPAIGNS);
    EXPECT_EQ(MENU_FOCUS, 0); // a new page begins on its first button
    frame();
    EXPECT_EQ(MENUMODE, MENU_CAMPAIGNS); // A held is no second press
}

// the highlight is drawn round the button it is on, and only with a pad
TEST_F(PadMenu, TheHighlightIsDrawnOnlyWithAPad)
{
    // round Single Mission, at (204, 460): above its top edge
    auto ink_over = [&]() {
        frame();
        return dk_count_not(BACKBUFFER2, dk_white(), 100, 405, 310, 422);
    };
    int lit = ink_over();
    unplug_pad();
    int plain = ink_over();
    EXPECT_GT(lit, plain + 50);
}

TEST_F(PadMenu, AListScrollsPastItsLastRowAndAStartsTheEntry)
{
    MAPSNB = 7;
    for (int i = 0; i < 7; i++)
        snprintf(MAPS[i], MAP_NAME, "map%d", i);
    menu_goto(MENU_MAPS);
    frame();
    // the entries are drawn first, rows 0..4, then Back
    for (int i = 0; i < 4; i++)
        push(0, 127);
    EXPECT_EQ(MENU_FOCUS, 4);
    EXPECT_EQ(MENU_PAGE, 0);
    push(0, 127);
    push(0, 127); // no row below: the list scrolls, the highlight stays
    EXPECT_EQ(MENU_PAGE, 2);
    EXPECT_EQ(MENU_FOCUS, 4);
    briefing_key_waiting = dk_key_k; // the briefing of the entry is answered
    press_a();
    EXPECT_EQ(MENUMODE, MENU_PLAY);
    EXPECT_STREQ(MISSION_PATH, "Maps/map6/");
}

// a briefing is answered by A newly pressed once it is fully shown, and
// left by Back; an A held from the page before is no answer
int passes;
bool a_from_pass_3;
void hold_a_late()
{
    clear_line_X = 0;
    passes++;
    joy[0].button[PAD_A].b = a_from_pass_3 ? passes >= 3 : 1;
    if (passes > 20)
        joy[0].button[PAD_A].b = 0, joy[0].button[PAD_BACK].b = 1;
    if (passes > 200) // the way out of a page that never answers
        sys_close_requested = 1;
}

// the debriefing's passes: A down from pass 3 on, or held all along
void debrief_pass()
{
    passes++;
    joy[0].button[PAD_A].b = a_from_pass_3 ? passes >= 3 : 1;
    if (passes > 50)
        sys_close_requested = 1;
}

TEST_F(PadMenu, ABriefingIsAnsweredByANewlyPressed)
{
    dk_write_file("Maps/m/mission.bri", "a briefing\n");
    page_pass_hook = hold_a_late;
    passes = 0;
    a_from_pass_3 = true;
    EXPECT_EQ(Load_mission(BACKBUFFER, BACKBUFFER2, "Maps/m/"), 1);
    EXPECT_EQ(passes, 3);

    // A held all along: no answer; then Back leaves the briefing
    passes = 0;
    a_from_pass_3 = false;
    joy[0].button[PAD_A].b = 1;
    pad_read();
    EXPECT_EQ(Load_mission(BACKBUFFER, BACKBUFFER2, "Maps/m/"), 0);
    EXPECT_EQ(passes, 21);
    EXPECT_EQ(sys_close_requested, 0);
    joy[0].button[PAD_BACK].b = 0;
}

// the debriefing closes on A newly pressed; the gun's A held from play is
// no answer
TEST_F(PadMenu, ADebriefingIsClosedByANewlyPressed)
{
    page_pass_hook = debrief_pass;
    passes = 0;
    a_from_pass_3 = true;
    debrief(BACKBUFFER, BACKBUFFER2);
    EXPECT_EQ(passes, 3);

    passes = 0;
    a_from_pass_3 = false;
    joy[0].button[PAD_A].b = 1;
    pad_read();
    debrief(BACKBUFFER, BACKBUFFER2);
    EXPECT_EQ(passes, 51); // left only by the window's close button
    sys_close_requested = 0;
}

} // namespace
