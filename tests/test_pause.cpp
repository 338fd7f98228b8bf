// The pause of play: P and a lost focus pause, a paused world stands still
// and draws no random number, Escape still ends the mission, and a
// recording made with pauses holds the commands of one made without.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/pause.h"
#include "game/player.h"
#include "game/replay.h"
#include "platform/sysclock.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

int fake_now = 100000;
int fake_clock() { return fake_now; }
bool fake_focused;
bool fake_focus() { return fake_focused; }
int fake_mode(bool, int, int) { return 0; }
bool fake_monitor(int *w, int *h)
{
    *w = 1920;
    *h = 1080;
    return true;
}

// play of the shipped Doodle mission, begun as a recording begins it
struct Pause : ::testing::Test
{
    fs::path before;
    void SetUp() override
    {
        dk_reset_world();
        before = fs::current_path();
        fs::current_path(DK_SOURCE_DIR "/data");
        fake_now += 1000000; // far from any switch an earlier test made
        fake_focused = false; // a focus lost is lost, unless a test gives it back
        screen_clock = fake_clock;
        screen_focus_hook = fake_focus;
        screen_focus_forget();
        ASSERT_EQ(dk_begin_doodle(7, start), "");
    }
    void TearDown() override
    {
        screen_clock = sys_clock_ms;
        screen_focus_hook = nullptr;
        screen_mode_hook = nullptr;
        screen_monitor_hook = nullptr;
        SCREEN_OPEN = false;
        SCREEN_FULL = false;
        PAGE_VIEW = page_view_window(1);
        screen_focus_forget();
        PLAY_PAUSED = false;
        play_keys_default();
        fs::current_path(before);
        dk_reset_world();
    }
    Replay start;

    // one press of P: down for a turn, then up for a turn
    BITMAP *tap_p(std::vector<uint16_t> *rec = nullptr)
    {
        key[KEY_P] = 1;
        BITMAP *page = play_turn(rec);
        key[KEY_P] = 0;
        return page;
    }
};

TEST_F(Pause, APausedWorldStandsStillForAThousandTurnsAndRecoversNoEnergy)
{
    key[KEY_SPACE] = 1; // the gun drains the store, which then recovers each frame
    key[KEY_W] = 1;
    for (int i = 0; i < 60; i++)
        ASSERT_EQ(play_turn(nullptr), BACKBUFFER);
    ASSERT_LT(player.energy, player.menergy);
    ASSERT_FALSE(PLAY_PAUSED);

    BITMAP *page = tap_p();
    ASSERT_TRUE(PLAY_PAUSED);
    ASSERT_NE(page, BACKBUFFER);
    uint64_t sum = world_checksum();
    double energy = player.energy, x = player.px, y = player.py;
    std::vector<unsigned char> frozen(SCREEN_W_PX * SCREEN_H_PX);
    for (int r = 0; r < SCREEN_H_PX; r++)
        std::memcpy(&frozen[r * SCREEN_W_PX], page->line[r], SCREEN_W_PX);
    for (int i = 0; i < 1000; i++) // gun and thrust still held
        ASSERT_EQ(play_turn(nullptr), page) << i;
    EXPECT_EQ(world_checksum(), sum);
    EXPECT_EQ(player.energy, energy);
    EXPECT_EQ(player.px, x);
    EXPECT_EQ(player.py, y);
    int changed = 0;
    for (int r = 0; r < SCREEN_H_PX; r++)
        changed += std::memcmp(&frozen[r * SCREEN_W_PX], page->line[r], SCREEN_W_PX) != 0;
    EXPECT_EQ(changed, 0);
    // the page says so, over the last frame
    EXPECT_GT(dk_count_not(page, dk_white(), 300, 300, 724, 400),
              dk_count_not(BACKBUFFER, dk_white(), 300, 300, 724, 400) + 200);

    key[KEY_SPACE] = 0;
    ASSERT_EQ(tap_p(), BACKBUFFER); // P again: play goes on at once
    EXPECT_FALSE(PLAY_PAUSED);
    EXPECT_NE(world_checksum(), sum);
    EXPECT_GT(player.energy, energy); // the store recovers again
}

// A recording with pauses holds the commands of the same play without
// them, and play ends at the same world: a pause is no frame of play.
TEST_F(Pause, ARecordingWithPausesIsTheRecordingWithout)
{
    // the keys held at each frame of play
    auto keys_of = [](int frame) {
        std::memset((void *)key, 0, KEY_MAX);
        key[frame % 40 < 25 ? KEY_W : KEY_D] = 1;
        key[KEY_SPACE] = frame % 7 < 3;
        key[KEY_B] = frame % 50 == 10;
    };
    const int frames = 300;
    std::vector<uint16_t> plain;
    for (int f = 0; f < frames; f++)
    {
        keys_of(f);
        ASSERT_EQ(play_turn(&plain), BACKBUFFER);
    }
    uint64_t plain_sum = world_checksum();

    std::string why;
    ASSERT_EQ(replay_begin(start, &why), 0) << why;
    play_begin();
    std::vector<uint16_t> paused;
    for (int f = 0; f < frames; f++)
    {
        keys_of(f);
        if (f == 50 || f == 120) // P while the keys of the frame are held
        {
            tap_p(&paused);
            for (int i = 0; i < 200; i++)
            {
                key[KEY_S] = i % 2; // keys pressed while paused play nothing
                key[KEY_B] = i % 3 == 0;
                play_turn(&paused);
            }
            keys_of(f);
            play_turn(&paused); // still paused: P is needed
            ASSERT_TRUE(PLAY_PAUSED);
            tap_p(&paused); // this press plays frame f
            continue;
        }
        if (f == 200) // the focus goes to another window
        {
            screen_focus_out();
            ASSERT_NE(play_turn(&paused), BACKBUFFER);
            ASSERT_TRUE(PLAY_PAUSED);
            tap_p(&paused);
            continue;
        }
        ASSERT_EQ(play_turn(&paused), BACKBUFFER);
    }
    EXPECT_EQ(paused, plain);
    EXPECT_EQ(world_checksum(), plain_sum);

    // and the recording plays back to the same world
    ASSERT_EQ(replay_begin(start, &why), 0) << why;
    for (uint16_t c : paused)
        ASSERT_TRUE(replay_frame(PlayCmd{c}));
    EXPECT_EQ(world_checksum(), plain_sum);
}

TEST_F(Pause, EscapeWhilePausedEndsTheMissionAsInPlay)
{
    std::vector<uint16_t> rec;
    key[KEY_W] = 1;
    play_turn(&rec);
    tap_p(&rec);
    ASSERT_TRUE(PLAY_PAUSED);
    uint64_t sum = world_checksum();
    key[KEY_ESC] = 1;
    EXPECT_EQ(play_turn(&rec), nullptr);
    EXPECT_EQ(world_checksum(), sum); // no frame ran
    EXPECT_EQ(replay_outcome(), OUTCOME_LEFT);
    ASSERT_EQ(rec.size(), 2u); // the frame played and the Escape that ended it
    EXPECT_EQ(rec[1], (1u << CMD_THRUST) | (1u << CMD_LEAVE));
}

// P counted on the keyboard's thread: a tap quicker than a turn pauses,
// a repeat of a held P is no second press, and two taps go on again
TEST_F(Pause, EveryPressOfPTurnsThePauseOverAndItsRepeatsDoNot)
{
    pause_key_event(KEY_P);
    pause_key_event(KEY_P | 0x80); // down and up between two turns
    play_turn(nullptr);
    EXPECT_TRUE(PLAY_PAUSED);
    pause_key_event(KEY_P);
    pause_key_event(KEY_P); // the desktop's repeat
    key[KEY_P] = 1;
    play_turn(nullptr);
    EXPECT_FALSE(PLAY_PAUSED);
    play_turn(nullptr); // still held: nothing more
    EXPECT_FALSE(PLAY_PAUSED);
    key[KEY_P] = 0;
    pause_key_event(KEY_P | 0x80);
    pause_key_event(KEY_P);
    pause_key_event(KEY_P | 0x80);
    pause_key_event(KEY_P);
    pause_key_event(KEY_P | 0x80);
    play_turn(nullptr); // two taps in one turn: paused and on again
    EXPECT_FALSE(PLAY_PAUSED);
}

// A lost focus pauses, and only pauses; the focus a switch of screen mode
// takes for a moment is no pause once the window has it back.
TEST_F(Pause, ALostFocusPausesButASwitchsOwnDoesNot)
{
    fake_focused = false;
    screen_focus_out();
    play_turn(nullptr);
    EXPECT_TRUE(PLAY_PAUSED);
    screen_focus_out(); // lost again while paused: still paused
    play_turn(nullptr);
    EXPECT_TRUE(PLAY_PAUSED);
    tap_p();
    EXPECT_FALSE(PLAY_PAUSED);
    fake_focused = true;

    screen_mode_hook = fake_mode;
    screen_monitor_hook = fake_monitor;
    const struct
    {
        int after_switch; // ms from the switch's end to the loss
        bool focus_back;
        bool pauses;
    } cases[] = {
        {0, true, false},                            // the switch's own, focus given back
        {SCREEN_SWITCH_FOCUS_MS - 1, true, false},   // still near it
        {0, false, true},                            // near it, but the focus stays away
        {SCREEN_SWITCH_FOCUS_MS, false, true},       // long after: the player's
        {SCREEN_SWITCH_FOCUS_MS, true, false},       // the focus only moved inside the window
    };
    for (const auto &c : cases)
    {
        PLAY_PAUSED = false;
        fake_now += 10000;
        ASSERT_TRUE(screen_switch(!SCREEN_FULL, 1));
        fake_now += c.after_switch;
        fake_focused = c.focus_back;
        screen_focus_out();
        play_turn(nullptr); // the switch is not settled yet: no answer
        bool early = PLAY_PAUSED;
        fake_now += SCREEN_SWITCH_FOCUS_MS;
        play_turn(nullptr);
        EXPECT_EQ(PLAY_PAUSED, c.pauses) << c.after_switch << " " << c.focus_back;
        if (c.after_switch >= SCREEN_SWITCH_FOCUS_MS)
            EXPECT_EQ(early, c.pauses); // a loss far from a switch is answered at once
        else
            EXPECT_FALSE(early);
    }
}

// a recorded mission watched (game --replay) pauses as play does, and
// comes to the same world as watched without a pause
TEST_F(Pause, AReplayWatchedPausesAndComesToTheSameEnd)
{
    std::vector<uint16_t> frames;
    for (int f = 0; f < 200; f++)
        frames.push_back((uint16_t)(f % 40 < 25 ? 1u << CMD_THRUST : 1u << CMD_TURN_RIGHT | 1u << CMD_GUN));
    std::string why;
    size_t next = 0;
    while (watch_turn(frames, &next))
        ;
    EXPECT_EQ(next, frames.size());
    uint64_t plain = world_checksum();

    ASSERT_EQ(replay_begin(start, &why), 0) << why;
    play_begin();
    next = 0;
    for (int i = 0; i < 80; i++)
        ASSERT_EQ(watch_turn(frames, &next), BACKBUFFER);
    key[KEY_P] = 1;
    BITMAP *page = watch_turn(frames, &next);
    key[KEY_P] = 0;
    ASSERT_TRUE(PLAY_PAUSED);
    uint64_t sum = world_checksum();
    for (int i = 0; i < 500; i++)
        ASSERT_EQ(watch_turn(frames, &next), page);
    EXPECT_EQ(next, 80u);
    EXPECT_EQ(world_checksum(), sum);
    key[KEY_P] = 1;
    while (watch_turn(frames, &next))
        key[KEY_P] = 0;
    EXPECT_EQ(next, frames.size());
    EXPECT_EQ(world_checksum(), plain);

    // Escape leaves, paused or not
    ASSERT_EQ(replay_begin(start, &why), 0) << why;
    play_begin();
    next = 0;
    screen_focus_out();
    watch_turn(frames, &next);
    ASSERT_TRUE(PLAY_PAUSED);
    key[KEY_ESC] = 1;
    EXPECT_EQ(watch_turn(frames, &next), nullptr);
    EXPECT_EQ(next, 0u);
}

// a rebound key plays and records as the bit it stands for
TEST_F(Pause, AReboundKeyRecordsAsItsBit)
{
    std::string why;
    ASSERT_TRUE(set_play_key(CMD_THRUST, KEY_Z, &why)) << why;
    std::vector<uint16_t> rec;
    key[KEY_Z] = 1;
    play_turn(&rec);
    key[KEY_Z] = 0;
    key[KEY_W] = 1; // no longer thrust
    play_turn(&rec);
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0], 1u << CMD_THRUST);
    EXPECT_EQ(rec[1], 0u);
}

// a focus lost before play began (on the menu) does not pause it
TEST_F(Pause, AFocusLostBeforePlayIsForgotten)
{
    screen_focus_out();
    play_begin();
    play_turn(nullptr);
    EXPECT_FALSE(PLAY_PAUSED);
}

} // namespace
