// The page on the screen: the scale and the bars of the full screen on
// monitors from 1024 x 768 to 3840 x 2160, the window's factor, the mouse
// read through the scale, the scaler's pixels, the switch between window
// and full screen (a refused one included) and the toggle keys.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drawing/pageview.h"
#include "game/GameMenu.h"
#include "platform/sysscreen.h"
#include "testutil.h"

namespace {

struct ViewCase
{
    int mw, mh;           // the monitor
    int factor, w, h, x, y; // the page on it
};

// worked out by hand: the height fills below 2048 x 1536 (the width where
// the monitor is narrower than 4:3), whole factors from there up
const ViewCase FULL[] = {
    {1024, 768, 1, 1024, 768, 0, 0},
    {800, 600, 0, 800, 600, 0, 0},        // smaller than the page: it shrinks
    {1280, 720, 0, 960, 720, 160, 0},
    {1280, 800, 0, 1066, 800, 107, 0},
    {1280, 1024, 0, 1280, 960, 0, 32},    // 5:4: bars above and below
    {1366, 768, 1, 1024, 768, 171, 0},
    {1440, 900, 0, 1200, 900, 120, 0},
    {1600, 900, 0, 1200, 900, 200, 0},
    {1680, 1050, 0, 1400, 1050, 140, 0},
    {1920, 1080, 0, 1440, 1080, 240, 0},
    {1920, 1200, 0, 1600, 1200, 160, 0},
    {2048, 1536, 2, 2048, 1536, 0, 0},
    {2560, 1440, 0, 1920, 1440, 320, 0},
    {2560, 1600, 2, 2048, 1536, 256, 32},
    {3440, 1440, 0, 1920, 1440, 760, 0},
    {3840, 2160, 2, 2048, 1536, 896, 312},
};

TEST(PageView, FullScreenFillsTheHeightBelowTwiceAndTakesWholeFactorsAbove)
{
    for (const ViewCase &c : FULL)
    {
        PageView v = page_view_full(c.mw, c.mh);
        std::string at = std::to_string(c.mw) + "x" + std::to_string(c.mh);
        EXPECT_EQ(v.screen_w, c.mw) << at;
        EXPECT_EQ(v.screen_h, c.mh) << at;
        EXPECT_EQ(v.factor, c.factor) << at;
        EXPECT_EQ(v.w, c.w) << at;
        EXPECT_EQ(v.h, c.h) << at;
        EXPECT_EQ(v.x, c.x) << at;
        EXPECT_EQ(v.y, c.y) << at;
    }
}

// The full screen opens on the monitor the window stands on: the one that
// holds the window's middle, or the nearest when the middle falls in a gap
// between monitors or off the desktop.  Two monitors side by side (a
// 1920 x 1080 one, then a 2560 x 1440 one) and a third below the first.
TEST(PageView, TheFullScreenTakesTheMonitorTheWindowStandsOn)
{
    const SysMonitor heads[] = {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}, {0, 1200, 1024, 768}};
    struct Case { int px, py, want; };
    const Case cases[] = {
        {960, 540, 0},   {1919, 1079, 0}, {1920, 0, 1},     {4479, 1439, 1}, // inside, edges
        {500, 1300, 2},  {1023, 1967, 2},                                     // the one below
        {500, 1130, 0},  {500, 1160, 2},                                      // the gap between 0 and 2
        {1100, 1300, 2}, {1500, 1300, 0}, {2000, 1500, 1},                    // the nearest edge
        {-300, 100, 0},  {9000, 100, 1},  {100, 5000, 2},                     // off the desktop
    };
    for (const Case &c : cases)
        EXPECT_EQ(sys_monitor_holding(heads, 3, c.px, c.py), c.want) << c.px << "," << c.py;
    EXPECT_EQ(sys_monitor_holding(heads, 0, 0, 0), -1);
    EXPECT_EQ(sys_monitor_holding(heads, 1, 5000, 5000), 0);
}

TEST(PageView, AWindowTakesTheFactorAskedUpToWhatFits)
{
    struct Case
    {
        int scale, mw, mh, factor;
    } cases[] = {
        {1, 1920, 1080, 1}, {2, 1920, 1080, 1}, // 2x does not fit 1080 rows
        {0, 1920, 1080, 1}, {0, 2560, 1600, 2}, {1, 2560, 1600, 1}, {2, 2048, 1536, 2},
        {0, 3840, 2160, 2}, {3, 3840, 2160, 2}, {0, 800, 600, 1},   {-4, 2560, 1600, 2},
        {0, 7680, 4320, 5}, {9, 7680, 4320, 5},
    };
    for (const Case &c : cases)
        EXPECT_EQ(window_factor(c.scale, c.mw, c.mh), c.factor) << c.scale << " on " << c.mw << "x" << c.mh;
    PageView v = page_view_window(2);
    EXPECT_EQ(v.screen_w, 2048);
    EXPECT_EQ(v.screen_h, 1536);
    EXPECT_EQ(v.w, 2048);
    EXPECT_EQ(v.h, 1536);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.factor, 2);
}

// Screen points to page pixels: the corners of the page, its middle, and
// points in the bars, which stand at the page's nearest edge.
TEST(PageView, TheMouseIsReadThroughTheScaleAndTheBarsClampToTheEdge)
{
    struct Case
    {
        int mw, mh; // full screen on this monitor, or a 2x window for 0 x 0
        int sx, sy, px, py;
    } cases[] = {
        {1920, 1080, 240, 0, 0, 0},      {1920, 1080, 241, 1, 1, 1},
        {1920, 1080, 243, 2, 2, 1},      {1920, 1080, 1679, 1079, 1023, 767},
        {1920, 1080, 960, 540, 512, 384}, {1920, 1080, 0, 0, 0, 0},       // left bar
        {1920, 1080, 239, 700, 0, 498},  {1920, 1080, 1680, 300, 1023, 213}, // right bar
        {1920, 1080, 1919, 1079, 1023, 767}, {1920, 1080, -50, 5000, 0, 767},
        {1280, 1024, 640, 10, 512, 0},   {1280, 1024, 0, 32, 0, 0},       // bar above
        {1280, 1024, 1279, 991, 1023, 767}, {1280, 1024, 640, 1010, 512, 767},
        {3840, 2160, 896, 312, 0, 0},    {3840, 2160, 895, 311, 0, 0},
        {3840, 2160, 2943, 1847, 1023, 767}, {3840, 2160, 1920, 1080, 512, 384},
        {0, 0, 0, 0, 0, 0},              {0, 0, 1, 1, 0, 0},
        {0, 0, 2, 3, 1, 1},              {0, 0, 2047, 1535, 1023, 767},
        {1024, 768, 1023, 767, 1023, 767}, {1024, 768, 1024, 768, 1023, 767},
    };
    for (const Case &c : cases)
    {
        PageView v = c.mw ? page_view_full(c.mw, c.mh) : page_view_window(2);
        int px = -1, py = -1;
        view_to_page(v, c.sx, c.sy, &px, &py);
        EXPECT_EQ(px, c.px) << c.mw << "x" << c.mh << " at " << c.sx << "," << c.sy;
        EXPECT_EQ(py, c.py) << c.mw << "x" << c.mh << " at " << c.sx << "," << c.sy;
    }

    // every page pixel of a page at least as large as itself has a screen
    // point that reads back as that pixel
    for (const ViewCase &c : FULL)
    {
        PageView v = page_view_full(c.mw, c.mh);
        if (v.w < SCREEN_W_PX)
            continue;
        int bad = 0;
        for (int p = 0; p < SCREEN_W_PX; p++)
        {
            int sx, sy, px, py;
            page_to_view(v, p, p * 3 / 4, &sx, &sy);
            view_to_page(v, sx, sy, &px, &py);
            bad += px != p || py != p * 3 / 4;
        }
        EXPECT_EQ(bad, 0) << c.mw << "x" << c.mh;
    }
}

// the game's and the editor's readers see page points: a menu button
// pressed on the full screen of a 1920 x 1080 monitor
TEST(PageView, AMenuButtonIsPressedThroughTheScale)
{
    dk_reset_world();
    PAGE_VIEW = page_view_full(1920, 1080);
    BUTTONS_ARMED = true;
    mouse_b = 1;
    // "Back" at page (300, 200): the screen point 240 + 300 * 1.40625, 200 * 1.40625
    mouse_x = 662;
    mouse_y = 281;
    EXPECT_EQ(page_mouse_x(), 300);
    EXPECT_EQ(page_mouse_y(), 200);
    EXPECT_EQ(drelk_button(BACKBUFFER, 300, 200, "Back"), 1);
    EXPECT_EQ(mouse_in_rect(299, 199, 301, 200), 1);
    // the same numbers unscaled are far off the button
    EXPECT_EQ(mouse_in_rect(600, 250, 700, 300), 0);
    // the pointer in the left bar stands at the page's left edge
    mouse_x = 100;
    EXPECT_EQ(page_mouse_x(), 0);
    EXPECT_EQ(drelk_button(BACKBUFFER, 300, 200, "Back"), 0);
    mouse_b = 0;
    PAGE_VIEW = page_view_window(1);
}

// a page whose every pixel tells where it came from: column c of row r
// holds (c + 3 r) mod 256
BITMAP *numbered_page()
{
    dk_test_allegro();
    BITMAP *p = create_bitmap_ex(8, SCREEN_W_PX, SCREEN_H_PX);
    for (int y = 0; y < SCREEN_H_PX; y++)
        for (int x = 0; x < SCREEN_W_PX; x++)
            p->line[y][x] = (unsigned char)((x + 3 * y) & 0xFF);
    return p;
}

TEST(PageView, TwiceIsEachPagePixelAsASquareOfFour)
{
    BITMAP *page = numbered_page();
    PageView v = page_view_window(2);
    BITMAP *to = create_bitmap_ex(8, v.w, v.h);
    clear_to_color(to, 7);
    scale_page(page, to, v);
    int bad = 0;
    for (int y = 0; y < v.h; y++)
        for (int x = 0; x < v.w; x++)
            bad += to->line[y][x] != page->line[y / 2][x / 2];
    EXPECT_EQ(bad, 0);
    destroy_bitmap(to);
    destroy_bitmap(page);
}

// At 1440 x 1080 each page column is shown once or twice and each row
// likewise, in order, and every one of them is shown: the nearest pixel.
TEST(PageView, FractionalScaleSamplesTheNearestPixel)
{
    BITMAP *page = numbered_page();
    PageView v = page_view_full(1920, 1080);
    BITMAP *to = create_bitmap_ex(8, v.w, v.h);
    clear_to_color(to, 7);
    scale_page(page, to, v);
    // spot values: screen column 1 and 2 show page column 1, 3 shows 2;
    // screen row 1 shows page row 1, row 2 page row 1, row 3 page row 2
    struct Spot
    {
        int dx, dy, px, py;
    } spots[] = {{0, 0, 0, 0},       {1, 0, 1, 0},       {2, 0, 1, 0},          {3, 0, 2, 0},
                 {0, 1, 0, 1},       {0, 2, 0, 1},       {0, 3, 0, 2},          {1439, 1079, 1023, 767},
                 {720, 540, 512, 384}, {1438, 0, 1022, 0}, {1437, 1078, 1022, 766}};
    for (const Spot &s : spots)
        EXPECT_EQ(to->line[s.dy][s.dx], page->line[s.py][s.px]) << s.dx << "," << s.dy;

    // row 0 of the screen: page columns 0 .. 1023 in order, each 1 or 2 times
    std::vector<int> shown(SCREEN_W_PX, 0);
    int last = -1, order = 0;
    for (int x = 0; x < v.w; x++)
    {
        int c = to->line[0][x]; // row 0 holds c mod 256: follow the wraps
        int col = last < 0 ? c : last + ((c - (last & 0xFF)) & 0xFF);
        order += col < last;
        shown[col]++;
        last = col;
    }
    EXPECT_EQ(order, 0);
    for (int c = 0; c < SCREEN_W_PX; c++)
        EXPECT_TRUE(shown[c] == 1 || shown[c] == 2) << "column " << c << " shown " << shown[c];
    // a screen row that repeats the row above is its copy
    int copies = 0;
    for (int y = 1; y < v.h; y++)
        copies += memcmp(to->line[y], to->line[y - 1], v.w) == 0;
    EXPECT_EQ(copies, 1080 - 768);
    destroy_bitmap(to);
    destroy_bitmap(page);
}

/*
 * SWITCHING, with the X server stood in for
 */
struct ModeAsk
{
    bool full;
    int w, h;
};
std::vector<ModeAsk> asked;
int refuse_first; // the first so many requests are refused
std::vector<std::string> said;
int monitor_w = 1920, monitor_h = 1080;

// as Allegro's mode change, it puts back the default palette
int fake_mode(bool full, int w, int h)
{
    asked.push_back({full, w, h});
    if ((int)asked.size() <= refuse_first)
    {
        strcpy(allegro_error, "Can not create XImage");
        return -1;
    }
    set_palette(default_palette);
    return 0;
}

bool fake_monitor(int *w, int *h)
{
    *w = monitor_w;
    *h = monitor_h;
    return true;
}

void note(const char *text)
{
    said.push_back(text);
}

struct Switch : ::testing::Test
{
    void SetUp() override
    {
        dk_reset_world();
        asked.clear();
        said.clear();
        refuse_first = 0;
        monitor_w = 1920;
        monitor_h = 1080;
        screen_mode_hook = fake_mode;
        screen_monitor_hook = fake_monitor;
        screen_message_hook = note;
        SCREEN_OPEN = false;
        SCREEN_FULL = false;
        WINDOW_SCALE = 1;
        screen_toggle_wanted = 0;
    }
    void TearDown() override
    {
        screen_mode_hook = nullptr;
        screen_monitor_hook = nullptr;
        screen_message_hook = nullptr;
        SCREEN_OPEN = false;
        SCREEN_FULL = false;
        WINDOW_SCALE = 1;
        screen_toggle_wanted = 0;
        PAGE_VIEW = page_view_window(1);
    }
};

TEST_F(Switch, FullScreenTakesTheMonitorsSizeAndAWindowItsFactor)
{
    ASSERT_TRUE(screen_switch(true, 1));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].full);
    EXPECT_EQ(asked[0].w, 1920);
    EXPECT_EQ(asked[0].h, 1080);
    EXPECT_TRUE(SCREEN_FULL);
    EXPECT_EQ(PAGE_VIEW.x, 240);
    EXPECT_EQ(PAGE_VIEW.w, 1440);

    monitor_w = 2560;
    monitor_h = 1600;
    ASSERT_TRUE(screen_switch(false, 0)); // the largest that fits: 2x
    EXPECT_FALSE(asked[1].full);
    EXPECT_EQ(asked[1].w, 2048);
    EXPECT_EQ(asked[1].h, 1536);
    EXPECT_FALSE(SCREEN_FULL);
    EXPECT_EQ(PAGE_VIEW.factor, 2);
    EXPECT_TRUE(said.empty());
}

// the palette is the one before the switch (Allegro's mode change puts
// back its default); the first screen keeps the default
TEST_F(Switch, ThePaletteIsKept)
{
    PALETTE changed, after;
    memcpy(changed, default_palette, sizeof changed);
    changed[5].r = 63;
    set_palette(changed);
    ASSERT_TRUE(screen_switch(false, 1));
    get_palette(after);
    EXPECT_EQ(after[5].r, default_palette[5].r);
    set_palette(changed);
    ASSERT_TRUE(screen_switch(true, 1));
    get_palette(after);
    EXPECT_EQ(after[5].r, 63);
    set_palette(default_palette);
}

// A mode the X server refuses: the one before comes back and a message
// says so; a first opening refused says nothing (its caller does).
TEST_F(Switch, ARefusedSwitchGoesBackAndSaysSo)
{
    ASSERT_TRUE(screen_switch(false, 1));
    asked.clear();
    refuse_first = 1;
    EXPECT_FALSE(screen_switch(true, 1));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_TRUE(asked[0].full);
    EXPECT_EQ(asked[0].w, 1920);
    EXPECT_FALSE(asked[1].full);
    EXPECT_EQ(asked[1].w, 1024);
    EXPECT_EQ(asked[1].h, 768);
    EXPECT_FALSE(SCREEN_FULL);
    EXPECT_EQ(PAGE_VIEW.factor, 1);
    EXPECT_EQ(PAGE_VIEW.screen_w, 1024);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "The X server refused the full screen (1920x1080) (Can not create XImage): back to a "
                       "window of 1024x768.");

    // from the full screen, a refused 2x window goes back to it
    monitor_w = 2560;
    monitor_h = 1600;
    refuse_first = 0;
    ASSERT_TRUE(screen_switch(true, 1));
    asked.clear();
    said.clear();
    refuse_first = 1;
    EXPECT_FALSE(screen_switch(false, 2));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].w, 2048);
    EXPECT_TRUE(asked[1].full);
    EXPECT_EQ(asked[1].w, 2560);
    EXPECT_TRUE(SCREEN_FULL);
    EXPECT_EQ(PAGE_VIEW.x, 256);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "The X server refused a window of 2048x1536 (Can not create XImage): back to the full "
                       "screen (2560x1600).");
}

TEST_F(Switch, ARefusedFirstOpeningSaysNothing)
{
    refuse_first = 1;
    EXPECT_FALSE(screen_switch(true, 1));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(said.empty());
    EXPECT_FALSE(SCREEN_OPEN);
}

// a switch asked for by the keys is carried out by the next page shown,
// once, to the other mode, at the window scale of the setting
TEST_F(Switch, TheToggleIsCarriedOutByTheNextPageShown)
{
    ASSERT_TRUE(screen_switch(false, 1));
    asked.clear();
    monitor_w = 2560;
    monitor_h = 1600;
    screen_toggle_wanted = 1;
    show_page(BACKBUFFER);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].full);
    EXPECT_EQ(asked[0].w, 2560);
    EXPECT_EQ(screen_toggle_wanted, 0);
    show_page(BACKBUFFER);
    EXPECT_EQ(asked.size(), 1u);
    WINDOW_SCALE = 0;
    screen_toggle_wanted = 1;
    show_page(BACKBUFFER);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[1].full);
    EXPECT_EQ(asked[1].w, 2048);
}

/*
 * THE TOGGLE KEYS, fed as Allegro's input thread feeds them
 */
struct Keys : ::testing::Test
{
    void SetUp() override
    {
        dk_reset_world();
        screen_toggle_wanted = 0;
        // whatever an earlier test left held is let go
        for (int k : {KEY_F11, KEY_ENTER, KEY_ENTER_PAD})
            screen_key_event(k | 0x80);
    }
    void TearDown() override
    {
        SetUp();
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
    }
    // a press as the library makes it: key[] first, then the low-level
    // hook, then the buffer's filter; what the buffer would get (the
    // library drops the key when the character and the scancode are both 0)
    int press(int k, int c)
    {
        key[k] = -1;
        screen_key_event(k);
        int scancode = k;
        int got = screen_key_filter(c, &scancode);
        return got || scancode ? got : -1;
    }
    void release(int k)
    {
        key[k] = 0;
        screen_key_event(k | 0x80);
    }
};

TEST_F(Keys, AltEnterAndF11AskForASwitchAndNeverReachTheReaders)
{
    struct Step
    {
        bool alt;      // Alt held at this step
        int k;         // the key pressed (0: the key let go)
        int c;         // its character
        int buffered;  // what the buffer gets (-1: nothing)
        int held;      // key[k] after the press
        int toggles;   // switches asked for so far
    } steps[] = {
        {false, KEY_ENTER, '\r', '\r', -1, 0}, // Enter alone is Enter
        {false, 0, 0, 0, 0, 0},
        {true, KEY_ENTER, '\r', -1, 0, 1},    // Alt+Enter: taken
        {true, KEY_ENTER, '\r', -1, 0, 1},    // its repeat: taken, no second switch
        {false, KEY_ENTER, '\r', -1, 0, 1},   // Alt let go, Enter still repeating: taken
        {false, 0, 0, 0, 0, 1},               // Enter let go
        {false, KEY_ENTER, '\r', '\r', -1, 1}, // a fresh Enter is Enter again
        {false, 0, 0, 0, 0, 1},
        {true, KEY_ENTER_PAD, '\r', -1, 0, 2}, // the keypad's Enter with Alt too
        {true, 0, 0, 0, 0, 2},
        {false, KEY_F11, 0, -1, 0, 3},        // F11, any time
        {false, KEY_F11, 0, -1, 0, 3},        // its repeat
        {false, 0, 0, 0, 0, 3},
        {false, KEY_F11, 0, -1, 0, 4},
        {false, 0, 0, 0, 0, 4},
        {true, KEY_A, 'a', 'a', -1, 4},       // other keys with Alt are theirs
    };
    int toggles = 0, last = 0;
    for (const Step &s : steps)
    {
        key[KEY_ALT] = s.alt ? -1 : 0;
        SCOPED_TRACE("step " + std::to_string(&s - steps));
        if (s.k)
        {
            EXPECT_EQ(press(s.k, s.c), s.buffered);
            EXPECT_EQ(key[s.k], s.held);
            last = s.k;
        }
        else if (last)
            release(last);
        toggles += screen_toggle_wanted;
        screen_toggle_wanted = 0;
        EXPECT_EQ(toggles, s.toggles);
    }
    key[KEY_ALT] = 0;
    key[KEY_A] = 0;
}

} // namespace
