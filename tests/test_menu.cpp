// The menu: buttons, the list pages and their scrolling, the camera pan
// behind the menu, the radio buttons, and the state between missions.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "drawing/camera.h"
#include "game/camp.h"
#include "game/gamepad.h"
#include "game/progress.h"
#include "game/settings.h"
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

int escape_at_once()
{
    return KEY_ESC;
}

struct Menu : ::testing::Test
{
    DkOwnFolder own;
    DkQuickPages quick;
    long (*game_clock)(void) = nullptr;
    void SetUp() override
    {
        dk_reset_world();
        game_clock = title_clock;
        quick.take();
        CAMPAIGN_KEPT[0] = 0;
        std::memset(MAPS_MINE, 0, sizeof MAPS_MINE);
        std::memset(CAMPAIGNS_MINE, 0, sizeof CAMPAIGNS_MINE);
        own.enter(std::string("menu_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
        own.leave();
        quick.give_back();
        title_clock = game_clock;
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
        mouse_b = 0;
    }
    void frame()
    {
        clear_to_color(BACKBUFFER2, dk_white());
        draw_menu(BACKBUFFER2);
    }
    // a click on (x, y): a frame with the left button up, then one with it
    // held, and let go
    void click(int x, int y)
    {
        dk_click(x, y, [this] { frame(); });
    }
    void press(int k)
    {
        key[k] = 1;
        frame();
        key[k] = 0;
        frame();
    }
    // the page of the last frame drew this text (not a button's box)
    bool drawn(const std::string &text)
    {
        for (int i = 0; i < MENU_TEXT_COUNT && i < MENU_TEXTS; i++)
            if (MENU_TEXT[i].font && text == MENU_TEXT[i].text)
                return true;
        return false;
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
    BUTTONS_ARMED = true;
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
    // after a change of page, not until the button has been let go
    mouse_x = 300;
    mouse_y = 200;
    mouse_b = 1;
    menu_goto(MENU_MAPS);
    EXPECT_EQ(drelk_button(BACKBUFFER, 300, 200, "Back"), 0);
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
    click(204, 614); // "Exit Davovaz"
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

// Beside the rows, how many entries lie above and below them, and how many
// of the user's own the list had no room for
TEST_F(Menu, AListSaysWhatLiesAboveAndBelowAndWhatWasLeftOut)
{
    MAPSNB = 7;
    for (int i = 0; i < 7; i++)
        snprintf(MAPS[i], MAP_NAME, "map%d", i);
    MENUMODE = MENU_MAPS;
    struct Case { int presses; const char *above, *below; };
    const Case cases[] = {
        {0, nullptr, "2 more below (Down)"},
        {1, "1 more above (Up)", "1 more below (Down)"},
        {2, "2 more above (Up)", nullptr},
        {9, "6 more above (Up)", nullptr},
    };
    for (const Case &c : cases)
    {
        MENU_PAGE = 0;
        for (int i = 0; i < c.presses; i++)
            press(KEY_DOWN);
        frame();
        for (const char *t : {"1 more above (Up)", "2 more above (Up)", "6 more above (Up)",
                              "1 more below (Down)", "2 more below (Down)"})
        {
            bool expected = (c.above && !strcmp(t, c.above)) || (c.below && !strcmp(t, c.below));
            EXPECT_EQ(drawn(t), expected) << c.presses << " presses: " << t;
        }
        EXPECT_FALSE(drawn("of your missions left out"));
    }
    MAPS_LEFT_OUT = 12;
    frame();
    EXPECT_TRUE(drawn("12 of your missions left out: a list holds " + std::to_string(MAX_MAPS)));
    MENUMODE = MENU_CAMPAIGNS;
    CAMPAIGNSNB = 1;
    CAMPAIGNS_LEFT_OUT = 1;
    snprintf(CAMPAIGNS[0], MAP_NAME, "war");
    frame();
    EXPECT_TRUE(drawn("1 of your campaigns left out: a list holds " + std::to_string(MAX_MAPS)));
    EXPECT_FALSE(drawn("1 more below (Down)"));
}

// "Restart" beside a begun campaign asks before its wins are forgotten:
// "No", N or Escape keep them and show the list again; "Yes", Y or Enter
// forget them and start the campaign at its first mission.
TEST_F(Menu, RestartAsksBeforeTheWinsAreForgotten)
{
    dk_write_file("Campaigns/Sk/campaign.info", "2\n");
    LEVEL_ENDING = 3000;
    for (const char *m : {"Campaigns/Sk/0/", "Campaigns/Sk/1/"})
    {
        dk_write_file(std::string(m) + "mission.bri", "briefing\n");
        ASSERT_EQ(save_map_file(std::string(m) + "map.zkm", nullptr), 0);
    }
    uint32_t crc = 0;
    ASSERT_TRUE(mission_map_crc("Campaigns/Sk/0/", &crc));
    auto won = [&] {
        const MissionRecord *r = progress_of(PROGRESS, "Campaigns/Sk/0", crc);
        return r && r->won;
    };
    int no_x = 512 - 120, yes_x = 512 + 120, answer_y = 300 + 2 * 80;
    struct Case { int key, x; bool forget; };
    const Case cases[] = {
        {KEY_ESC, 0, false}, {KEY_N, 0, false}, {0, no_x, false},
        {KEY_Y, 0, true}, {KEY_ENTER, 0, true}, {0, yes_x, true},
    };
    for (const Case &c : cases)
    {
        progress_note_win(PROGRESS, "Campaigns/Sk/0", crc, 40);
        ASSERT_TRUE(won());
        menu_goto(MENU_MAIN);
        click(204, 307); // "Campaigns"
        ASSERT_EQ(CAMPAIGNSNB, 1);
        ASSERT_STREQ(CAMPAIGN_NOTES[0].text, "Sk 1/2");
        int x = list_row_x("Sk 1/2", list_button_width(LIST_START_OVER));
        int over = x + list_button_width("Sk 1/2") / 2 + 24 + list_button_width(LIST_START_OVER) / 2;
        mouse_x = over;
        mouse_y = 300;
        mouse_b = 0;
        frame();
        mouse_b = 1;
        frame(); // "Restart" pressed
        mouse_x = yes_x;
        mouse_y = answer_y;
        frame(); // dragged onto "Yes", still held: no answer
        mouse_b = 0;
        frame();
        EXPECT_EQ(MENUMODE, MENU_CAMPAIGNS);
        EXPECT_TRUE(won()) << "asked, not yet answered";
        EXPECT_TRUE(drawn("Start Sk over?"));
        EXPECT_FALSE(drawn("Sk 1/2")); // the rows give way to the question
        if (c.key)
            press(c.key);
        else
            click(c.x, answer_y);
        EXPECT_EQ(won(), !c.forget) << c.key << " " << c.x;
        if (c.forget)
        {
            EXPECT_EQ(MENUMODE, MENU_PLAY);
            EXPECT_STREQ(MISSION_PATH, "Campaigns/Sk/0/");
        }
        else
        {
            EXPECT_EQ(MENUMODE, MENU_CAMPAIGNS);
            frame();
            EXPECT_TRUE(drawn("Sk 1/2")) << "the list again";
            EXPECT_FALSE(drawn("Start Sk over?"));
        }
    }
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
    fs::create_directories("Campaigns/c/0");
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

// An entry of the user's own folder, clicked, starts the mission or the
// campaign of that folder, also where the data folder has one of the name
TEST_F(Menu, AUsersEntryStartsTheUsersFolder)
{
    std::string user = fs::absolute("user").string();
    DkEnv xdg("XDG_DATA_HOME", user.c_str());
    std::string mine = user + "/davovaz/";
    dk_write_file("Maps/solo/mission.bri", "shipped\n");
    dk_write_file(mine + "Maps/solo/mission.bri", "mine\n");
    dk_write_file("Campaigns/war/0/mission.bri", "shipped war\n");
    dk_write_file(mine + "Campaigns/war/0/mission.bri", "my war\n");
    click(204, 460); // "Single Mission"
    ASSERT_EQ(MAPSNB, 1);
    click(512, 300); // "solo"
    EXPECT_EQ(MENUMODE, MENU_PLAY);
    EXPECT_STREQ(MISSION_PATH, (mine + "Maps/solo/").c_str());
    EXPECT_STREQ(BRIEFING[0], "mine");

    MENUMODE = MENU_MAIN;
    click(204, 307); // "Campaigns"
    ASSERT_EQ(CAMPAIGNSNB, 1);
    click(512, 300); // "war"
    EXPECT_EQ(MENUMODE, MENU_PLAY);
    EXPECT_STREQ(CAMPAIGN_PATH, (mine + "Campaigns/war/").c_str());
    EXPECT_STREQ(BRIEFING[0], "my war");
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

// No folder at all: the list page shows "Back" alone, stays on entry 0, and
// nothing answers where the first entry would stand.
TEST_F(Menu, AnEmptyListShowsBackAlone)
{
    click(204, 460); // "Single Mission", with no Maps/ folder
    ASSERT_EQ(MENUMODE, MENU_MAPS);
    ASSERT_EQ(MAPSNB, 0);
    for (int f = 0; f < 3; f++)
    {
        frame();
        EXPECT_EQ(MENU_PAGE, 0);
    }
    // no button around the first entry's place, "Back" drawn
    EXPECT_EQ(dk_count_not(BACKBUFFER2, dk_white(), 400, 262, 624, 540), 0);
    EXPECT_GT(dk_count_not(BACKBUFFER2, dk_white(), 130, 120, 280, 186), 200);
    click(512, 300);
    EXPECT_EQ(MENUMODE, MENU_MAPS);
    click(204, 153);
    EXPECT_EQ(MENUMODE, MENU_MAIN);
}

// A button held across a change of page acts on the first page only: the
// list entry under the pointer on the next page waits until the button has
// been let go and pressed again.
TEST_F(Menu, OneClickActsOnOnePage)
{
    // a wide name: its button at (512, 300) reaches under "Campaigns" at
    // (204, 307); the pointer is on both
    const char *wide = "WWWWWWWWWWWWWWW";
    fs::create_directories(std::string("Campaigns/") + wide + "/0");
    int campaigns_right = 204 + (int)(1.2 * alfont_text_length(DKFONT, "Campaigns")) / 2;
    int entry_left = 512 - (int)(1.2 * alfont_text_length(DKFONT, wide)) / 2;
    ASSERT_LT(entry_left, campaigns_right - 4);
    mouse_x = campaigns_right - 2;
    mouse_y = 307;
    frame(); // up
    mouse_b = 1;
    for (int f = 0; f < 4; f++)
        frame();
    EXPECT_EQ(MENUMODE, MENU_CAMPAIGNS);
    mouse_b = 0;
    frame();
    mouse_b = 1;
    frame();
    EXPECT_EQ(MENUMODE, MENU_PLAY);
    EXPECT_EQ(std::string(CAMPAIGN_PATH), std::string("Campaigns/") + wide + "/");

    // "Back" held: the main page does not act on it either
    MENUMODE = MENU_MAPS;
    mouse_b = 0;
    frame();
    mouse_x = 204;
    mouse_y = 153;
    mouse_b = 1;
    frame();
    EXPECT_EQ(MENUMODE, MENU_MAIN);
    mouse_y = 460; // dragged onto "Single Mission", still held
    frame();
    EXPECT_EQ(MENUMODE, MENU_MAIN);
}

// Escape on a briefing: back to the main page over the default map, and a
// campaign waits at that mission
TEST_F(Menu, EscapeOnABriefingGoesBackToTheMenu)
{
    fs::create_directories("Maps/solo");
    dk_write_file("Campaigns/c/campaign.info", "2\n");
    dk_write_file("Campaigns/c/0/mission.bri", "first\n");
    dk_write_file("Campaigns/c/1/mission.bri", "second\n");
    fs::copy_file(DK_SOURCE_DIR "/data/map.zkm", "map.zkm");
    briefing_key_waiting = escape_at_once;
    click(204, 460);
    click(512, 300); // "solo"
    EXPECT_EQ(MENUMODE, MENU_MAIN);
    EXPECT_EQ(LEVEL_ENDING, 24000); // the default map behind the menu again

    briefing_key_waiting = dk_key_k;
    click(204, 307);
    click(512, 300); // "c": mission 0
    ASSERT_EQ(MENUMODE, MENU_PLAY);
    // won, and the briefing of mission 1 left with Escape
    briefing_key_waiting = escape_at_once;
    key[KEY_2] = 1; // leave the menu loop at its first frame
    Main_Intro(2);
    key[KEY_2] = 0;
    EXPECT_EQ(MENUMODE, MENU_MAIN);
    EXPECT_FALSE(IN_CAMPAIGN);
    // chosen again: mission 1's briefing, not mission 0's
    briefing_key_waiting = dk_key_k;
    click(204, 307);
    click(512, 300);
    EXPECT_EQ(MENUMODE, MENU_PLAY);
    EXPECT_STREQ(BRIEFING[0], "second");
    EXPECT_EQ(CAMPAIGN_CMAP, 1);
}

// The product has one name on every page a player sees: no text of the
// game or the editor calls it by an older one (the exit button and the
// editor's head once said "Drelk").
TEST(ProductName, EveryTextOfBothProgramsSaysDavovaz)
{
    int literals = 0, named = 0;
    std::regex literal(R"re("([^"\\\n]|\\.)*")re");
    for (const char *folder : {"/src/game", "/src/editor", "/src/drawing", "/src/radio"})
        for (const auto &entry : fs::directory_iterator(std::string(DK_SOURCE_DIR) + folder))
        {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            std::string s = text.str();
            for (std::sregex_iterator it(s.begin(), s.end(), literal), end; it != end; ++it)
            {
                std::string l = it->str();
                literals++;
                named += l.find("Davovaz") != std::string::npos;
                EXPECT_EQ(l.find("Drelk"), std::string::npos) << entry.path().filename() << ": " << l;
            }
        }
    EXPECT_GT(literals, 200);
    EXPECT_GE(named, 5); // the window titles, the title screen, the menu's head, the exit button, the editor's head
}

// Every text the game ships stands inside its page, the text jitter of the
// shipped settings included: the title screens, the menu's head, and every
// row of the shipped briefings and debriefings, which must also stay in
// rows 0 to 13, above the prompt.
struct Ink
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
};

// where a text's strokes fall, drawn without jitter on a canvas that
// reaches a page beyond either side and well above and below the text
Ink ink_of(ALFONT_FONT *font, const char *text, int x, int y, bool centred)
{
    const int left = SCREEN_W_PX, above = 100;
    static BITMAP *canvas = create_bitmap(3 * SCREEN_W_PX, 300);
    clear_to_color(canvas, dk_white());
    int jitter = drelk_text_error;
    drelk_text_error = 1;
    if (centred)
        center_drelk_text(canvas, font, text, x + left, above);
    else
        drelk_text(canvas, font, text, x + left, above);
    drelk_text_error = jitter;
    Ink ink;
    int white = dk_white();
    for (int cy = 0; cy < canvas->h; cy++)
        for (int cx = 0; cx < canvas->w; cx++)
            if (canvas->line[cy][cx] != white)
            {
                ink.x0 = std::min(ink.x0, cx - left);
                ink.x1 = std::max(ink.x1, cx - left);
                ink.y0 = std::min(ink.y0, cy - above + y);
                ink.y1 = std::max(ink.y1, cy - above + y);
            }
    // nothing reached the canvas's edges
    EXPECT_GT(ink.y0 - y + above, 0) << text;
    EXPECT_LT(ink.y1 - y + above, canvas->h - 1) << text;
    return ink;
}

TEST_F(Menu, ShippedTextsFitTheirPages)
{
    // the shipped text jitter: the fourth value of config.ini; the strokes
    // of a pass move right and down by up to one less than it
    FILE *cfg = fopen(DK_SOURCE_DIR "/data/config.ini", "rb");
    ASSERT_NE(cfg, nullptr);
    std::string value;
    for (int i = 0; i < 4; i++)
        value = read_uncommented(cfg);
    fclose(cfg);
    int spread = atoi(value.c_str()) - 1;
    ASSERT_GE(spread, 0);

    auto inside = [&](const Ink &ink, int bottom, const std::string &what) {
        EXPECT_GE(ink.x0, 0) << what;
        EXPECT_GE(ink.y0, 0) << what;
        EXPECT_LE(ink.x1 + spread, SCREEN_W_PX - 1) << what << ": right end at " << ink.x1 + spread;
        EXPECT_LE(ink.y1 + spread, bottom) << what << ": bottom at " << ink.y1 + spread;
    };

    int texts = 0;
    for (const TitleText &t : TITLE_TEXT)
    {
        inside(ink_of(t.small ? DKFONTSM : DKFONT, t.text, t.x, t.y, t.centred), SCREEN_H_PX - 1, t.text);
        texts++;
    }

    // the rows stand above the prompt's first stroke
    int prompt_top = ink_of(DKFONTSM, "Any key to continue", 512, 718, true).y0;
    ASSERT_EQ(ink_of(DKFONTSM, "RETURN KEY to continue", 512, 718, true).y0, prompt_top);
    int pages = 0;
    for (const char *top : {"/data/Maps", "/data/Campaigns"})
        for (const auto &entry : fs::recursive_directory_iterator(std::string(DK_SOURCE_DIR) + top))
        {
            std::string name = entry.path().filename().string();
            if (name != "mission.bri" && name != "mission.dbri")
                continue;
            pages++;
            FILE *f = fopen(entry.path().c_str(), "rb");
            ASSERT_NE(f, nullptr);
            for (int row = 0; row < BRIEFING_LINES; row++)
            {
                std::string line = read_uncommented(f);
                std::string what = entry.path().string() + " row " + std::to_string(row) + " \"" + line + "\"";
                if (line.empty())
                    continue;
                EXPECT_LE(row, 13) << what << ": under the prompt";
                if (name == "mission.dbri") // rows 12 and 13 hold the time of the win
                {
                    EXPECT_LE(row, 11) << what << ": over the time of the win";
                }
                inside(ink_of(DKFONTSM, line.c_str(), SCREEN_W_PX / 2, (int)(row * (SCREEN_H_PX / 16.0)) + 50, true),
                       prompt_top - 1, what);
                texts++;
            }
            fclose(f);
        }
    EXPECT_GE(pages, 38); // the two campaigns' fourteen missions and five maps, two pages each
    EXPECT_GT(texts, 100);
}

// The cave behind the menu never runs through a text or a button: on every
// menu page, over the default map from its start to its end, the only
// strokes inside a text's box are the text's own (drawn at any of its
// jitter's places), and inside a button's outline only its label's.
TEST_F(Menu, TheCaveStaysOutOfEveryTextAndButton)
{
    // the shipped pencil: the second to fourth values of config.ini
    FILE *cfg = fopen(DK_SOURCE_DIR "/data/config.ini", "rb");
    ASSERT_NE(cfg, nullptr);
    int values[4];
    for (int &v : values)
        v = atoi(read_uncommented(cfg).c_str());
    fclose(cfg);
    drelk_grafitti = values[1];
    drelk_error = values[2];
    drelk_text_error = values[3];
    int stroke_spread = drelk_error - 1, text_spread = drelk_text_error - 1;
    ASSERT_GE(stroke_spread, 0);
    ASSERT_GE(text_spread, 0);

    fs::copy_file(DK_SOURCE_DIR "/data/map.zkm", "map.zkm");
    fs::create_directory_symlink(DK_SOURCE_DIR "/data/wiredata", "wiredata"); // the enemies' outlines
    load_map();
    ASSERT_EQ(LEVEL_ENDING, 24000);
    // full lists, with notes and a begun campaign's "Restart"
    MAPSNB = CAMPAIGNSNB = 7;
    MAPS_LEFT_OUT = 3;
    for (int i = 0; i < 7; i++)
    {
        snprintf(MAPS[i], MAP_NAME, i == 4 ? "WWWWWWWWWWWWWWW" : "Mission %d", i);
        copy_text(MAP_NOTES[i].name, MAP_NAME, MAPS[i]);
        copy_text(MAP_NOTES[i].text, LIST_NOTE_CHARS, "won  best 00:21.60  par 00:25.92");
        snprintf(CAMPAIGNS[i], MAP_NAME, "Sketchbook%d", i);
        copy_text(CAMPAIGN_NOTES[i].name, MAP_NAME, CAMPAIGNS[i]);
        copy_text(CAMPAIGN_NOTES[i].text, LIST_NOTE_CHARS, std::string(CAMPAIGNS[i]) + " " + std::to_string(i) + "/6");
        CAMPAIGN_NOTES[i].begun = i % 2;
    }

    BITMAP *allowed = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    BITMAP *checked = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    int white = dk_white(), black = makecol(0, 0, 0);
    struct Page { int mode, first, asked; const char *name; };
    const Page pages[] = {
        {MENU_MAIN, 0, 0, "main"},       {MENU_MAPS, 0, 0, "missions"},
        {MENU_MAPS, 1, 0, "missions, scrolled"}, {MENU_CAMPAIGNS, 0, 0, "campaigns"},
        {MENU_CAMPAIGNS, 0, 2, "the question"},  {MENU_SETTINGS, 0, 0, "settings"},
    };
    long long inside = 0;
    std::map<std::string, Ink> strokes; // of each text, standing at (0, 0)
    for (const Page &p : pages)
    {
        if (p.mode == MENU_SETTINGS)
            settings_open();
        else
            menu_goto(p.mode);
        int crossed = 0, frames = 0;
        for (int at = 0; at <= LEVEL_ENDING - SCREEN_W_PX; at += 200, frames++)
        {
            MENU_PAGE = p.first;
            RESTART_ASKED = p.asked;
            CAMERA_POSITION = CAMERA_TARGET = at;
            frame();
            ASSERT_EQ(MENUMODE, p.mode) << p.name;
            ASSERT_LE(MENU_TEXT_COUNT, MENU_TEXTS) << p.name;
            ASSERT_GE(MENU_TEXT_COUNT, 5) << p.name;
            // where the page's own strokes may fall, and the places looked at
            clear_to_color(allowed, white);
            clear_to_color(checked, white);
            for (int i = 0; i < MENU_TEXT_COUNT; i++)
            {
                const MenuText &t = MENU_TEXT[i];
                if (!t.font)
                {
                    // a button: its outline's strokes stand within the
                    // stroke jitter of its edges; inside them, its label
                    rectfill(allowed, t.x0, t.y0, t.x0 + stroke_spread, t.y1, black);
                    rectfill(allowed, t.x1 - stroke_spread, t.y0, t.x1, t.y1, black);
                    rectfill(allowed, t.x0, t.y0, t.x1, t.y0 + stroke_spread, black);
                    rectfill(allowed, t.x0, t.y1 - stroke_spread, t.x1, t.y1, black);
                    rectfill(checked, t.x0, t.y0, t.x1, t.y1, black);
                    continue;
                }
                for (int dy = 0; dy <= text_spread; dy++)
                    for (int dx = 0; dx <= text_spread; dx++)
                        alfont_textout_ex(allowed, t.font, t.text, t.left + dx, t.top + dy, black, -1);
                if (!t.text[0])
                    continue;
                // the box of the text's strokes at any of their places (from
                // where it stands), which its white box holds
                std::string key = std::to_string((long)(intptr_t)t.font) + t.text;
                if (!strokes.count(key))
                    strokes[key] = ink_of(t.font, t.text, 0, 0, false);
                Ink ink = strokes[key];
                int x0 = t.left + ink.x0, y0 = t.top + ink.y0;
                int x1 = t.left + ink.x1 + text_spread, y1 = t.top + ink.y1 + text_spread;
                EXPECT_TRUE(x0 >= t.x0 && y0 >= t.y0 && x1 <= t.x1 && y1 <= t.y1)
                    << p.name << ": the strokes of \"" << t.text << "\" reach out of its white box";
                rectfill(checked, x0, y0, x1, y1, black);
            }
            for (int y = 0; y < SCREEN_H_PX; y++)
                for (int x = 0; x < SCREEN_W_PX; x++)
                {
                    if (checked->line[y][x] == white)
                        continue;
                    inside++;
                    crossed += BACKBUFFER2->line[y][x] != white && allowed->line[y][x] == white;
                }
        }
        EXPECT_EQ(crossed, 0) << p.name << ": cave strokes inside the page's texts and buttons";
        EXPECT_GT(frames, 100) << p.name;
    }
    EXPECT_GT(inside, 1000000);
    destroy_bitmap(allowed);
    destroy_bitmap(checked);
}

// The title screens, with a clock that moves a second a pass: the logo
// page and the title page each stand whole for four passes before their
// wipe, and one more, the wipe's first step, whose line stands just off the
// page's right edge; once shown they are not shown again.
BITMAP *logo_page, *title_page;
int title_passes, logo_seen, title_seen;

long title_passes_as_seconds()
{
    return title_passes;
}

bool same_page(BITMAP *a, BITMAP *b)
{
    for (int y = 0; y < SCREEN_H_PX; y++)
        if (memcmp(a->line[y], b->line[y], SCREEN_W_PX) != 0)
            return false;
    return true;
}

// sees the page the pass before composed; the menu after the titles is
// left at its first pass (2 held: play on the map in memory)
void title_pass()
{
    clear_step = 256; // a wipe in five passes
    logo_seen += same_page(BACKBUFFER, logo_page);
    title_seen += same_page(BACKBUFFER, title_page);
    title_passes++;
    if (INTRO_PLAYED)
        key[KEY_2] = 1;
}

void make_title_pages()
{
    // no logo outlines in the test's folder: the logo page is its text
    logo_page = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    clear_to_color(logo_page, dk_white());
    draw_title_texts(logo_page, TITLE_LOGO);
    title_page = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    clear_to_color(title_page, dk_white());
    draw_title_texts(title_page, TITLE_PAGE);
}

TEST_F(Menu, TitleScreensStandFourSecondsEach)
{
    make_title_pages();
    ASSERT_FALSE(same_page(logo_page, title_page));

    title_passes = logo_seen = title_seen = 0;
    title_clock = title_passes_as_seconds;
    page_pass_hook = title_pass;
    INTRO_PLAYED = false;
    Main_Intro(0);
    EXPECT_EQ(logo_seen, 5);
    EXPECT_EQ(title_seen, 5);
    EXPECT_LT(title_passes, 30); // each wipe in about five passes
    EXPECT_TRUE(INTRO_PLAYED);

    // once shown, never again: the menu's first pass is the only one
    key[KEY_2] = 0;
    title_passes = logo_seen = title_seen = 0;
    Main_Intro(0);
    EXPECT_EQ(title_passes, 1);
    EXPECT_EQ(logo_seen + title_seen, 0);
    destroy_bitmap(logo_page);
    destroy_bitmap(title_page);
}

// Any key or mouse button skips the titles at once; the modifiers alone do
// not.  The key that skipped is no press on the menu (M would mute the
// radio), nor the button a click on it (held on "Exit Davovaz").
TEST_F(Menu, AnyKeyOrClickSkipsTheTitles)
{
    make_title_pages();
    title_clock = title_passes_as_seconds;
    page_pass_hook = title_pass;
    struct Case
    {
        int k, b;
        bool skips;
    } cases[] = {
        {KEY_1, 0, true},   {KEY_SPACE, 0, true}, {KEY_ESC, 0, true},    {KEY_ENTER, 0, true},
        {KEY_M, 0, true},   {KEY_F1, 0, true},    {0, 1, true},          {0, 2, true},
        {KEY_LSHIFT, 0, false}, {KEY_ALT, 0, false}, {KEY_LCONTROL, 0, false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE("key " + std::to_string(c.k) + " buttons " + std::to_string(c.b));
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
        std::memset(keysw, 0, sizeof keysw);
        title_passes = logo_seen = title_seen = 0;
        INTRO_PLAYED = false;
        RADIO_MUTED = false;
        if (c.k)
            key[c.k] = 1;
        mouse_b = c.b;
        mouse_x = 204; // on "Exit Davovaz"
        mouse_y = 614;
        Main_Intro(0);
        if (c.skips)
        {
            EXPECT_EQ(logo_seen + title_seen, 0);
            EXPECT_EQ(title_passes, 1); // the menu's
        }
        else
        {
            EXPECT_EQ(logo_seen, 5);
            EXPECT_EQ(title_seen, 5);
        }
        EXPECT_EQ(MENUMODE, MENU_MAIN);
        EXPECT_FALSE(RADIO_MUTED);
        mouse_b = 0;
    }
    destroy_bitmap(logo_page);
    destroy_bitmap(title_page);
}

// A pad's button, pressed while the logo stands, skips the titles too (the
// pad is picked up as the titles begin; here it comes at the third pass).
int pad_button = -1;
void pad_title_pass()
{
    title_pass();
    if (title_passes == 3 && !INTRO_PLAYED)
    {
        num_joysticks = 1;
        std::memset(&joy[0], 0, sizeof joy[0]);
        joy[0].num_buttons = 8;
        joy[0].button[pad_button].b = 1;
    }
}

TEST_F(Menu, APadsButtonSkipsTheTitles)
{
    make_title_pages();
    title_clock = title_passes_as_seconds;
    page_pass_hook = pad_title_pass;
    for (int b : {PAD_A, PAD_B, PAD_START, PAD_BACK})
    {
        SCOPED_TRACE("button " + std::to_string(b));
        pad_button = b;
        num_joysticks = 0;
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
        title_passes = logo_seen = title_seen = 0;
        INTRO_PLAYED = false;
        Main_Intro(0);
        // three passes of the logo (each seen at the pass after it), then
        // the menu's
        EXPECT_EQ(logo_seen, 3);
        EXPECT_EQ(title_seen, 0);
        EXPECT_EQ(title_passes, 4);
        EXPECT_EQ(MENUMODE, MENU_MAIN);
        joy[0].button[b].b = 0;
    }
    num_joysticks = 0;
    pad_read();
    destroy_bitmap(logo_page);
    destroy_bitmap(title_page);
}

} // namespace
