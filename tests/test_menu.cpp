// The menu: buttons, the list pages and their scrolling, the camera pan
// behind the menu, the radio buttons, and the state between missions.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "drawing/camera.h"
#include "game/camp.h"
#include "game/GameMenu.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/systhread.h"
#include "radio/radio.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

int key_at_once()
{
    return 1;
}

struct Menu : ::testing::Test
{
    fs::path before;
    void SetUp() override
    {
        dk_reset_world();
        briefing_key_waiting = key_at_once;
        before = fs::current_path();
        std::string dir = std::string("menu_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        mouse_x = mouse_y = 0;
        MENUMODE = MENU_MAIN;
        MENU_PAGE = 0;
        IN_CAMPAIGN = false;
        INTRO_PLAYED = true; // no title screens
        tdir = 1;
        MAX_URL = 0;
        radio_restart("");
    }
    void TearDown() override
    {
        fs::current_path(before);
        briefing_key_waiting = keypressed;
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
        mouse_b = 0;
    }
    void frame()
    {
        clear_to_color(BACKBUFFER2, dk_white());
        draw_menu(BACKBUFFER2);
    }
    // holds the left button on (x, y) for one frame of the menu
    void click(int x, int y)
    {
        mouse_x = x;
        mouse_y = y;
        mouse_b = 1;
        frame();
        mouse_b = 0;
    }
    void press(int k)
    {
        key[k] = 1;
        frame();
        key[k] = 0;
        frame();
    }
    std::string station()
    {
        sys_lock();
        std::string s = RADIO_STATION;
        sys_unlock();
        return s;
    }
};

TEST_F(Menu, ButtonIsHeldInsideItsBoxBoundsIncluded)
{
    int h = (int)(1.5 * alfont_text_height(DKFONT));
    int w = (int)(1.2 * alfont_text_length(DKFONT, "Back"));
    ASSERT_GT(w, 40);
    struct Case { int dx, dy, b, hit; };
    const Case cases[] = {
        {0, 0, 1, 1}, {-w / 2, -h / 2, 1, 1}, {w / 2, h / 2, 1, 1},
        {-w / 2 - 1, 0, 1, 0}, {0, h / 2 + 1, 1, 0},
        {0, 0, 0, 0}, {0, 0, 2, 0}, // only the left button
    };
    for (const Case &c : cases)
    {
        mouse_x = 300 + c.dx;
        mouse_y = 200 + c.dy;
        mouse_b = c.b;
        EXPECT_EQ(drelk_button(BACKBUFFER, 300, 200, "Back"), c.hit) << c.dx << "," << c.dy << " b" << c.b;
    }
    // the outline is drawn around the label
    clear_to_color(BACKBUFFER, dk_white());
    drelk_button(BACKBUFFER, 300, 200, "Back");
    EXPECT_EQ(getpixel(BACKBUFFER, 300 - w / 2, 200), makecol(0, 0, 0));
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 300 - w / 2 + 2, 200 - h / 2 + 2, 300 + w / 2 - 2,
                           200 + h / 2 - 2),
              50);
}

TEST_F(Menu, MainPageOpensTheListsAndLeaves)
{
    fs::create_directories("Maps/alpha");
    fs::create_directories("Campaigns/war");
    click(204, 460); // "Single Mission"
    EXPECT_EQ(MENUMODE, MENU_MAPS);
    EXPECT_EQ(MAPSNB, 1);
    click(204, 153); // "Back"
    EXPECT_EQ(MENUMODE, MENU_MAIN);
    click(204, 307); // "Campaigns"
    EXPECT_EQ(MENUMODE, MENU_CAMPAIGNS);
    EXPECT_EQ(CAMPAIGNSNB, 1);
    click(204, 153);
    click(204, 614); // "Exit Drelk"
    EXPECT_EQ(MENUMODE, MENU_LEAVE);
}

TEST_F(Menu, SevenMapsScrollOneEntryPerPress)
{
    MAPSNB = 7;
    for (int i = 0; i < 7; i++)
        snprintf(MAPS[i], MAP_NAME, "map%d", i);
    MENUMODE = MENU_MAPS;
    frame();
    EXPECT_EQ(MENU_PAGE, 0);
    for (int i = 0; i < 3; i++)
        press(KEY_DOWN);
    EXPECT_EQ(MENU_PAGE, 3);
    // entries 3 to 6 at y 300 .. 540: the one at 540 is map6
    click(512, 540);
    EXPECT_EQ(MENUMODE, MENU_PLAY);
    EXPECT_STREQ(MISSION_PATH, "Maps/map6/");

    MENUMODE = MENU_MAPS;
    for (int i = 0; i < 5; i++)
        press(KEY_DOWN);
    EXPECT_EQ(MENU_PAGE, 6); // clamped: entry 6 alone, at y 300
    click(512, 380);
    EXPECT_EQ(MENUMODE, MENU_MAPS); // nothing at 380
    click(512, 300);
    EXPECT_STREQ(MISSION_PATH, "Maps/map6/");
    MENUMODE = MENU_MAPS;
    press(KEY_UP);
    EXPECT_EQ(MENU_PAGE, 5);
}

TEST_F(Menu, CameraPanTurnsAtBothEndsOfTheMap)
{
    LEVEL_ENDING = 3000;
    CAMERA_POSITION = CAMERA_TARGET = 0;
    int turned_at = -1;
    for (int f = 0; f < 5000 && turned_at < 0; f++)
    {
        menu_camera_pan();
        if (tdir == -1)
            turned_at = CAMERA_TARGET;
    }
    EXPECT_EQ(turned_at, 1976);
    int back_at = -1;
    for (int f = 0; f < 5000 && back_at < 0; f++)
    {
        menu_camera_pan();
        if (tdir == 1)
            back_at = CAMERA_TARGET;
    }
    EXPECT_EQ(back_at, 0);
    // the camera trails the target by at most a twentieth of the gap
    EXPECT_GE(CAMERA_POSITION, 0);
    EXPECT_LE(CAMERA_POSITION, 1976);
}

TEST_F(Menu, RadioButtonsSwitchStationEveryFrameTheyAreHeld)
{
    click(682, 460); // the fixed station
    EXPECT_EQ(station(), RADIO_FIXED_STATION);
    // an empty list opens nothing
    radio_restart("");
    click(682, 614);
    EXPECT_EQ(station(), "");
    MAX_URL = 2;
    snprintf(URLS[0], URL_CHARS, "http://a/");
    snprintf(URLS[1], URL_CHARS, "http://b/");
    // a station of the list, each of them in turn as the draws fall
    std::set<std::string> chosen;
    for (unsigned seed = 1; seed <= 20; seed++)
    {
        srand(seed);
        click(682, 614);
        chosen.insert(station());
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"http://a/", "http://b/"}));
    EXPECT_EQ(MENUMODE, MENU_MAIN);
}

TEST_F(Menu, ASingleMissionIsNotPartOfAnEarlierCampaign)
{
    fs::create_directories("Maps/solo");
    dk_write_file("Campaigns/c/campaign.info", "3\n");
    snprintf(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, "Campaigns/c/");
    Load_campaign();
    ASSERT_TRUE(IN_CAMPAIGN);

    MENUMODE = MENU_MAIN;
    click(204, 460);
    click(512, 300); // "solo"
    EXPECT_EQ(MENUMODE, MENU_PLAY);
    EXPECT_STREQ(MISSION_PATH, "Maps/solo/");
    EXPECT_FALSE(IN_CAMPAIGN);

    // won: back to the menu, not into mission 1 of the campaign
    key[KEY_2] = 1; // leave the menu loop at its first frame
    Main_Intro(2);
    EXPECT_EQ(MENUMODE, MENU_MAIN);
    EXPECT_EQ(CAMPAIGN_CMAP, 0);
    EXPECT_STREQ(MISSION_PATH, "Maps/solo/");
}

TEST_F(Menu, BetweenMissionsRetryNextOrMenu)
{
    dk_write_file("Campaigns/c/campaign.info", "2\n");
    dk_write_file("Campaigns/c/0/mission.bri", "first\n");
    dk_write_file("Campaigns/c/1/mission.bri", "second\n");
    snprintf(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, "Campaigns/c/");
    Load_campaign();

    // destroyed with objectives left: the same mission again
    Main_Intro(1);
    EXPECT_EQ(MENUMODE, MENU_PLAY);
    EXPECT_STREQ(MISSION_PATH, "Campaigns/c/0/");
    EXPECT_EQ(CAMPAIGN_CMAP, 0);

    // won: mission 1
    Main_Intro(2);
    EXPECT_EQ(MENUMODE, MENU_PLAY);
    EXPECT_STREQ(BRIEFING[0], "second");
    EXPECT_EQ(CAMPAIGN_CMAP, 1);

    // won the last one: the menu, and the campaign is over
    key[KEY_2] = 1;
    Main_Intro(2);
    EXPECT_EQ(MENUMODE, MENU_MAIN);
    EXPECT_FALSE(IN_CAMPAIGN);
    EXPECT_EQ(MENU_PAGE, 0);
}

TEST_F(Menu, LeavingACampaignForTheMenuEndsIt)
{
    dk_write_file("Campaigns/c/campaign.info", "3\n");
    snprintf(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, "Campaigns/c/");
    Load_campaign();
    key[KEY_2] = 1;
    Main_Intro(0); // left with Escape
    EXPECT_FALSE(IN_CAMPAIGN);
    EXPECT_EQ(MENUMODE, MENU_MAIN);
}

TEST_F(Menu, MTogglesTheRadiosMute)
{
    bool before = RADIO_MUTED;
    press(KEY_M);
    EXPECT_NE(RADIO_MUTED, before);
    press(KEY_M);
    EXPECT_EQ(RADIO_MUTED, before);
}

} // namespace
