// The settings page and config.ini: each setting written on its own line
// with comments and stations kept, the settings added after the stations,
// their defaults and ranges, the user's file written (or why not), and the
// page driven by the keys and the mouse.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/pageview.h"
#include "game/camp.h"
#include "game/config.h"
#include "game/dksfx.h"
#include "game/gamemain.h"
#include "game/GameMenu.h"
#include "game/settings.h"
#include "platform/dkfile.h"
#include "platform/sysclock.h"
#include "radio/radio.h"
#include "radio/sysstream.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

// a shipped file as the data folder holds it: comments, a remark after a
// value, two stations with a comment between them, no settings added
const char *const SHIPPED = "// Davovaz settings (test)\n"
                            "// Screen mode\n"
                            "1\n"
                            "// Grey step\n"
                            "64 // pencil\n"
                            "// Jitter of stroke end points\n"
                            "5\n"
                            "// Jitter of text\n"
                            "2\n"
                            "// Number of radio stations listed below\n"
                            "2\n"
                            "http://a.example/one\n"
                            "// a comment between the stations\n"
                            "http://b.example/two\n";

// the same with the settings added after the stations, at their defaults
const char *const ADDED = "// scale\n1\n// effects\n100\n// radio\n25\n"
                          "23\n19\n1\n4\n24 // gun\n2\n78\n79\n80\n81\n41\n43\n";

// the settings of both files as they stand
Settings shipped_settings()
{
    Settings s = {1, 64, 5, 2, 1, 100, 25, {23, 19, 1, 4, 75, 2, 78, 79, 80, 81, 41, 43}};
    return s;
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size())
    {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

std::string text_of(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &l : lines)
        out += l + "\n";
    return out;
}

// reads a config.ini text as the game does at start-up
int read_text(const std::string &text)
{
    FILE *f = tmpfile();
    fwrite(text.data(), 1, text.size(), f);
    rewind(f);
    int mode = read_config(f);
    fclose(f);
    return mode;
}

std::string file_text(const std::string &path)
{
    std::vector<unsigned char> b;
    std::string why;
    if (dk_read_file(path, b, 1 << 20, &why) != 0)
        return "(" + why + ")";
    return std::string(b.begin(), b.end());
}

// every setting of the game back to what the shipped file gives
void settings_back()
{
    play_keys_default();
    WINDOW_SCALE = 1;
    EFFECTS_VOLUME = 100;
    RADIO_MUTED = false;
    radio_set_volume(RADIO_VOLUME);
    CONFIG_SCREEN_MODE = 1;
    SCREEN_OPEN = false;
    SCREEN_FULL = false;
    drelk_grafitti = 64;
    drelk_error = 5;
    drelk_text_error = 2;
}

struct ConfigFile : ::testing::Test
{
    void SetUp() override
    {
        dk_test_allegro();
        settings_back();
        config_note_kept(nullptr); // no copy's earlier save: every value is written
    }
    void TearDown() override
    {
        settings_back();
        MAX_URL = 0;
        dk_reset_world();
    }
};

TEST_F(ConfigFile, EachSettingIsWrittenOnItsOwnLineWithCommentsAndStationsKept)
{
    const std::string base = std::string(SHIPPED) + ADDED;
    struct Case
    {
        const char *what;
        void (*change)(Settings &);
        int line;
        const char *written;
    };
    const Case cases[] = {
        {"screen mode", [](Settings &s) { s.screen_mode = 0; }, 2, "0"},
        {"grey step", [](Settings &s) { s.grey_step = 20; }, 4, "20 // pencil"},
        {"stroke jitter", [](Settings &s) { s.stroke_jitter = 9; }, 6, "9"},
        {"text jitter", [](Settings &s) { s.text_jitter = 3; }, 8, "3"},
        {"window scale", [](Settings &s) { s.window_scale = 0; }, 15, "0"},
        {"effects volume", [](Settings &s) { s.effects_volume = 40; }, 17, "40"},
        {"radio volume", [](Settings &s) { s.radio_volume = 0; }, 19, "0"},
        {"thrust key", [](Settings &s) { s.keys[CMD_THRUST] = KEY_Z; }, 20, "26"},
        {"gun key", [](Settings &s) { s.keys[CMD_GUN] = KEY_LCONTROL; }, 24, "117 // gun"},
        {"look right key", [](Settings &s) { s.keys[CMD_CAMERA_RIGHT] = KEY_9_PAD; }, 31, "46"},
    };
    for (const Case &c : cases)
    {
        Settings s = shipped_settings();
        s.keys[CMD_GUN] = KEY_X; // as the base file has it
        c.change(s);
        std::vector<std::string> want = lines_of(base);
        want[c.line] = c.written;
        std::string out = config_with(base, s);
        EXPECT_EQ(out, text_of(want)) << c.what;

        // and read back as written
        settings_back();
        EXPECT_EQ(read_text(out), s.screen_mode) << c.what;
        Settings back = settings_now();
        EXPECT_EQ(back.grey_step, s.grey_step) << c.what;
        EXPECT_EQ(back.stroke_jitter, s.stroke_jitter) << c.what;
        EXPECT_EQ(back.text_jitter, s.text_jitter) << c.what;
        EXPECT_EQ(back.window_scale, s.window_scale) << c.what;
        EXPECT_EQ(back.effects_volume, s.effects_volume) << c.what;
        EXPECT_EQ(back.radio_volume, s.radio_volume) << c.what;
        for (int b = 0; b < PLAY_KEYS_BOUND; b++)
            EXPECT_EQ(back.keys[b], s.keys[b]) << c.what << " bit " << b;
        ASSERT_EQ(MAX_URL, 2) << c.what;
        EXPECT_STREQ(URLS[0], "http://a.example/one");
        EXPECT_STREQ(URLS[1], "http://b.example/two");
    }
}

TEST_F(ConfigFile, UnchangedValuesKeepTheirLinesAsTheyAre)
{
    // the same number written otherwise, and a remark: nothing to change
    std::string text = std::string(SHIPPED) + ADDED;
    text.replace(text.find("\n5\n"), 3, "\n  +5  // five\n");
    Settings s = shipped_settings();
    s.keys[CMD_GUN] = KEY_X;
    EXPECT_EQ(config_with(text, s), text);
}

TEST_F(ConfigFile, SettingsTheFileLacksGoAfterTheStationsInOrderEachAfterAComment)
{
    Settings s = shipped_settings();
    s.effects_volume = 40;
    const std::string tail = "// Window scale: 1, 2, ... times the page, 0 the largest that fits the monitor\n1\n"
                             "// Effects volume, 0 (silent) to 100\n40\n"
                             "// Radio volume, 0 (silent) to 100\n25\n"
                             "// Key of Thrust, an Allegro key code (by default 23, W)\n23\n"
                             "// Key of Reverse thrust, an Allegro key code (by default 19, S)\n19\n"
                             "// Key of Turn left, an Allegro key code (by default 1, A)\n1\n"
                             "// Key of Turn right, an Allegro key code (by default 4, D)\n4\n"
                             "// Key of Machine gun, an Allegro key code (by default 75, Space)\n75\n"
                             "// Key of Bomb, an Allegro key code (by default 2, B)\n2\n"
                             "// Key of Machine-gun price up, an Allegro key code (by default 78, Home)\n78\n"
                             "// Key of Machine-gun price down, an Allegro key code (by default 79, End)\n79\n"
                             "// Key of Bomb price up, an Allegro key code (by default 80, Page Up)\n80\n"
                             "// Key of Bomb price down, an Allegro key code (by default 81, Page Down)\n81\n"
                             "// Key of Look left, an Allegro key code (by default 41, Keypad 4)\n41\n"
                             "// Key of Look right, an Allegro key code (by default 43, Keypad 6)\n43\n";
    EXPECT_EQ(config_with(SHIPPED, s), std::string(SHIPPED) + tail);

    // a file without its last line break, and one with CR LF endings: the
    // lines added end as the file's do
    std::string cut = SHIPPED;
    cut.pop_back();
    EXPECT_EQ(config_with(cut, s), std::string(SHIPPED) + tail);
    std::string crlf = "// head\r\n1\r\n64\r\n5\r\n2\r\n0\r\n";
    std::string out = config_with(crlf, s);
    EXPECT_EQ(out.substr(0, crlf.size()), crlf);
    const std::string first = "// Window scale: 1, 2, ... times the page, 0 the largest that fits the monitor\r\n1\r\n";
    EXPECT_EQ(out.substr(crlf.size(), first.size()), first);

    // only what is missing is added: a file that has the window scale
    // gets the effects volume next
    std::string some = std::string(SHIPPED) + "// mine\n2\n";
    s.window_scale = 2;
    out = config_with(some, s);
    EXPECT_EQ(out.substr(0, some.size()), some);
    EXPECT_EQ(out.substr(some.size(), 40), "// Effects volume, 0 (silent) to 100\n40\n");
}

TEST_F(ConfigFile, AFileWithoutTheAddedSettingsReadsTheirDefaults)
{
    WINDOW_SCALE = 3;
    EFFECTS_VOLUME = 10;
    radio_set_volume(70);
    std::string why;
    ASSERT_TRUE(set_play_key(CMD_THRUST, KEY_Z, &why)) << why;
    read_text(SHIPPED);
    EXPECT_EQ(WINDOW_SCALE, 1);
    EXPECT_EQ(EFFECTS_VOLUME, 100);
    EXPECT_EQ(radio_volume(), 25);
    EXPECT_EQ(play_key(CMD_THRUST), KEY_W);
    EXPECT_EQ(play_key(CMD_CAMERA_RIGHT), KEY_6_PAD);

    // no file at all: the same
    WINDOW_SCALE = 3;
    read_config(nullptr);
    EXPECT_EQ(WINDOW_SCALE, 1);
    EXPECT_EQ(radio_volume(), 25);
}

TEST_F(ConfigFile, ValuesOutOfRangeAreClampedAndKeysThatCannotBeFallBack)
{
    struct Case
    {
        const char *tail;
        int scale, effects, radio, thrust, reverse;
    };
    const Case cases[] = {
        {"-3\n-5\n-1\n", 0, 0, 0, KEY_W, KEY_S},
        {"12\n250\n101\n", 8, 100, 100, KEY_W, KEY_S},
        {"abc\n\n 7x\n", 1, 100, 7, KEY_W, KEY_S},         // no number: the default
        {"2\n100\n25\n16\n", 2, 100, 25, KEY_W, KEY_S},     // P is the pause's
        {"1\n100\n25\n19\n23\n", 1, 100, 25, KEY_S, KEY_W}, // a swap
        {"1\n100\n25\n26\n26\n", 1, 100, 25, KEY_W, KEY_S}, // one key twice
        {"1\n100\n25\n19\n", 1, 100, 25, KEY_W, KEY_S},     // S twice, with the default
        {"1\n100\n25\n0\n500\n", 1, 100, 25, KEY_W, KEY_S},
        {"1\n100\n25\n26\n", 1, 100, 25, KEY_Z, KEY_S},
    };
    for (const Case &c : cases)
    {
        settings_back();
        read_text(std::string(SHIPPED) + c.tail);
        EXPECT_EQ(WINDOW_SCALE, c.scale) << c.tail;
        EXPECT_EQ(EFFECTS_VOLUME, c.effects) << c.tail;
        EXPECT_EQ(radio_volume(), c.radio) << c.tail;
        EXPECT_EQ(play_key(CMD_THRUST), c.thrust) << c.tail;
        EXPECT_EQ(play_key(CMD_REVERSE), c.reverse) << c.tail;
    }
    // a key that clashes after the fallbacks: every key its default
    settings_back();
    read_text(std::string(SHIPPED) + "1\n100\n25\n19\n19\n23\n");
    EXPECT_EQ(play_key(CMD_THRUST), KEY_W);
    EXPECT_EQ(play_key(CMD_REVERSE), KEY_S);
    EXPECT_EQ(play_key(CMD_TURN_LEFT), KEY_A);
}

TEST_F(ConfigFile, AShortFileIsCompletedAndACountOfMissingStationsCorrected)
{
    Settings s = shipped_settings();
    s.grey_step = 32;
    s.radio_volume = 60;
    struct Case
    {
        const char *text;
        int stations;
        const char *first_url;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"// only a comment\n1\n64\n", 0, ""},
        {"1\n64\n5\n2\n3\nhttp://only.example/\n", 1, "http://only.example/"},
    };
    for (const Case &c : cases)
    {
        std::string out = config_with(c.text, s);
        settings_back();
        read_text(out);
        EXPECT_EQ(drelk_grafitti, 32) << c.text;
        EXPECT_EQ(drelk_error, 5) << c.text;
        EXPECT_EQ(drelk_text_error, 2) << c.text;
        EXPECT_EQ(radio_volume(), 60) << c.text;
        EXPECT_EQ(WINDOW_SCALE, 1) << c.text;
        EXPECT_EQ(play_key(CMD_CAMERA_RIGHT), KEY_6_PAD) << c.text;
        ASSERT_EQ(MAX_URL, c.stations) << c.text;
        if (c.stations)
        {
            EXPECT_STREQ(URLS[0], c.first_url);
        }
    }
    const std::string counted = "1\n32\n5\n2\n1\nhttp://only.example/\n";
    EXPECT_EQ(config_with("1\n64\n5\n2\n3\nhttp://only.example/\n", s).substr(0, counted.size()), counted);
}

// the user's file, below a scratch folder of the test's own
struct UserFile : ConfigFile
{
    DkOwnFolder own;
    std::unique_ptr<DkEnv> home;
    std::string mine;
    void SetUp() override
    {
        ConfigFile::SetUp();
        own.enter(std::string("settings_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        dk_write_file("config.ini", SHIPPED); // the shipped file, in the data folder
        home = std::make_unique<DkEnv>("XDG_CONFIG_HOME", (fs::current_path() / "config").c_str());
        mine = (fs::current_path() / "config/davovaz/config.ini").string();
    }
    void TearDown() override
    {
        home.reset();
        own.leave();
        ConfigFile::TearDown();
    }
};

TEST_F(UserFile, TheFirstSaveCopiesTheShippedFileAndLaterOnesKeepTheUsersLines)
{
    Settings s = shipped_settings();
    s.stroke_jitter = 9;
    std::string where, why;
    ASSERT_EQ(config_save(s, &where, &why), 0) << why;
    EXPECT_EQ(where, mine);
    std::vector<std::string> want = lines_of(config_with(SHIPPED, s));
    EXPECT_EQ(want[6], "9");
    EXPECT_EQ(file_text(mine), text_of(want));
    EXPECT_EQ(file_text("config.ini"), SHIPPED); // the shipped file as it was

    // the user's own changes to the file stay: a third station, a comment
    std::string users = file_text(mine);
    users.replace(users.find("2\nhttp://a."), 2, "3\nhttp://c.example/three\n// mine\n");
    dk_write_file(mine, users);
    s.text_jitter = 4;
    ASSERT_EQ(config_save(s, &where, &why), 0) << why;
    std::string again = file_text(mine);
    EXPECT_NE(again.find("3\nhttp://c.example/three\n// mine\nhttp://a.example/one\n"), std::string::npos) << again;
    settings_back();
    read_text(again);
    EXPECT_EQ(drelk_text_error, 4);
    EXPECT_EQ(drelk_error, 9);
    ASSERT_EQ(MAX_URL, 3);
    EXPECT_STREQ(URLS[2], "http://b.example/two");
    EXPECT_EQ(play_key(CMD_THRUST), KEY_W); // read after the third station
}

TEST_F(UserFile, AFileThatCannotBeWrittenOrReadIsRefusedWithTheReason)
{
    Settings s = shipped_settings();
    std::string where, why;
    // a plain file where the settings folder belongs
    dk_write_file("config/davovaz", "not a folder");
    EXPECT_EQ(config_save(s, &where, &why), -1);
    EXPECT_NE(why.find("cannot make"), std::string::npos) << why;
    EXPECT_EQ(file_text("config/davovaz"), "not a folder");

    // a folder where the file belongs: it cannot be read, and is left
    fs::remove("config/davovaz");
    fs::create_directories(mine);
    why.clear();
    EXPECT_EQ(config_save(s, &where, &why), -1);
    EXPECT_NE(why.find("cannot read"), std::string::npos) << why;
    EXPECT_TRUE(fs::is_directory(mine));
}

// An empty or binary user's file opens no black full screen: the shipped
// settings are read, and the user is told why
TEST_F(UserFile, AnEmptyOrBinaryUsersFileGivesTheShippedSettingsWithAWord)
{
    struct Case
    {
        std::string text;
        const char *why;
    };
    const Case cases[] = {
        {"", "it is empty"},
        {std::string("\x1f\x8b\x08\0\0\0\0\0\n0\n", 11), "it is not a text file"},
        {"\x89PNG\r\n\x1a\n", "it holds no number for the screen mode"},
        {"0\n", "it holds no number for the grey step"},
    };
    for (const Case &c : cases)
    {
        dk_write_file(mine, c.text);
        std::string fault;
        std::string path = config_path(&fault);
        EXPECT_EQ(path, "config.ini") << c.why;
        EXPECT_EQ(fault, "Cannot use your settings " + mine + ": " + c.why + ". The shipped settings are used.");
        drelk_grafitti = 0;
        EXPECT_EQ(load_config(path), 1) << c.why; // the shipped window
        EXPECT_EQ(drelk_grafitti, 64) << c.why;
        EXPECT_EQ(MAX_URL, 2) << c.why;
    }
    // a file of settings is read
    dk_write_file(mine, "0\n20\n3\n2\n0\n");
    std::string fault = "left over";
    EXPECT_EQ(config_path(&fault), mine);
    EXPECT_EQ(fault, "");
}

// what was brought within the page's ranges is said in one sentence that
// names the file
TEST_F(UserFile, ValuesPastTheirRangesAreSaidNamingTheFile)
{
    dk_write_file(mine, "1\n300\n1000\n2\n0\n1\n3000000000\n");
    std::string said;
    EXPECT_EQ(load_config(mine, &said), 1);
    EXPECT_EQ(said, "Settings in " + mine +
                        " outside the ranges of the settings page are brought within them: grey step 300 is 255, "
                        "stroke jitter 1000 is 30, effects volume 3000000000 is 100.");
    EXPECT_EQ(drelk_error, 30);
    EXPECT_EQ(EFFECTS_VOLUME, 100);
    char shown[96];
    settings_value(SET_EFFECTS, shown, sizeof shown);
    EXPECT_STREQ(shown, "100%"); // not "Off"
    dk_write_file(mine, "1\n255\n30\n2\n0\n");
    EXPECT_EQ(load_config(mine, &said), 1);
    EXPECT_EQ(said, "");
}

/*
==============================================================================

THE PAGE

==============================================================================
*/

std::vector<int> effects_heard;
void note_effect(SAMPLE *, int vol, int, int, int)
{
    effects_heard.push_back(vol);
}

struct Page : UserFile
{
    void SetUp() override
    {
        UserFile::SetUp();
        dk_release_input();
        mouse_x = mouse_y = 0;
        srand(7);
        SETTINGS_UNKEPT = false; // nothing left to write by a test before
        settings_open();
        BUTTONS_ARMED = true;
        effects_heard.clear();
        dksfx_play_hook = note_effect;
    }
    void TearDown() override
    {
        dksfx_play_hook = nullptr;
        screen_mode_hook = nullptr;
        screen_monitor_hook = nullptr;
        screen_message_hook = nullptr;
        PAGE_VIEW = page_view_window(1);
        dk_release_input();
        MENUMODE = MENU_MAIN;
        SETTINGS_UNKEPT = false;
        sys_close_requested = 0;
        UserFile::TearDown();
    }
    void frame()
    {
        clear_to_color(BACKBUFFER2, dk_white());
        settings_page(BACKBUFFER2);
    }
    void press(int k)
    {
        key[k] = 1;
        frame();
        key[k] = 0;
        frame();
    }
    void hold(int k, int frames)
    {
        key[k] = 1;
        for (int i = 0; i < frames; i++)
            frame();
        key[k] = 0;
        frame();
    }
    // a click: a frame with the left button up, then one with it held
    void click(int x, int y)
    {
        dk_click(x, y, [this] { frame(); });
        frame();
    }
    std::string value(int line)
    {
        char v[96];
        settings_value(line, v, sizeof v);
        return v;
    }
    void rest()
    {
        for (int i = 0; i < SETTINGS_SAVE_FRAMES; i++)
            frame();
    }
};

TEST_F(Page, TheMainPagesSettingsButtonOpensItAndTheOtherButtonsStayPut)
{
    MENUMODE = MENU_MAIN;
    struct Case
    {
        int x, y, mode;
    };
    // Settings, and the places the end-to-end tests click the others
    const Case cases[] = {{682, 307, MENU_SETTINGS}, {204, 307, MENU_CAMPAIGNS}, {204, 614, MENU_LEAVE}};
    for (const Case &c : cases)
    {
        menu_goto(MENU_MAIN);
        mouse_x = c.x;
        mouse_y = c.y;
        mouse_b = 0;
        draw_menu(BACKBUFFER2);
        mouse_b = 1;
        draw_menu(BACKBUFFER2);
        mouse_b = 0;
        EXPECT_EQ(MENUMODE, c.mode) << c.x << "," << c.y;
    }
}

TEST_F(Page, MIsANewKeyThereAndNoMuteOfTheRadio)
{
    for (int i = 0; i < SET_KEY_FIRST + 1; i++)
        press(KEY_DOWN);
    press(KEY_ENTER);
    ASSERT_TRUE(SETTINGS_WAITING);
    key[KEY_M] = 1;
    draw_menu(BACKBUFFER2);
    key[KEY_M] = 0;
    draw_menu(BACKBUFFER2);
    EXPECT_FALSE(RADIO_MUTED);
    EXPECT_EQ(play_key(CMD_REVERSE), KEY_M);
    EXPECT_STREQ(SETTINGS_SAYS, "Reverse thrust is now M");
}

// 2 held flies the map in memory from the menu, but on the settings page it
// is a key like any other: the page stays until the window is closed
int passes;
void two_on_the_page()
{
    if (++passes == 1)
    {
        settings_open();
        key[KEY_2] = 1;
    }
    if (passes == 5)
        sys_close_requested = 1;
}

TEST_F(Page, TwoHeldOnThePageFliesNothing)
{
    INTRO_PLAYED = true;
    passes = 0;
    page_pass_hook = two_on_the_page;
    Main_Intro(0);
    page_pass_hook = nullptr;
    sys_close_requested = 0;
    EXPECT_EQ(passes, 5);
    EXPECT_EQ(MENUMODE, MENU_LEAVE);
}

TEST_F(Page, ArrowKeysChooseAndChangeTheLinesAndRepeatWhenHeld)
{
    struct Step
    {
        int key, frames; // frames held
        int line;
        int value_line;
        const char *value;
    };
    const Step steps[] = {
        {KEY_UP, 1, 0, SET_SCREEN, "Window"},         // nothing above the first line
        {KEY_DOWN, 1, 1, SET_WINDOW_SCALE, "1x"},
        {KEY_DOWN, 1, 2, SET_EFFECTS, "100%"},
        {KEY_LEFT, 1, 2, SET_EFFECTS, "95%"},
        {KEY_RIGHT, 1, 2, SET_EFFECTS, "100%"},
        {KEY_RIGHT, 1, 2, SET_EFFECTS, "100%"}, // at the top
        {KEY_DOWN, 1, 3, SET_RADIO, "25%"},
        {KEY_DOWN, 1, 4, SET_GREY, "64"},
        {KEY_RIGHT, 1, 4, SET_GREY, "68"},
        {KEY_LEFT, 2, 4, SET_GREY, "64"}, // held two frames: one step
        // held past the delay: a step, then one every few frames
        {KEY_LEFT, SETTINGS_REPEAT_DELAY + 2 * SETTINGS_REPEAT_EVERY, 4, SET_GREY, "52"},
        {KEY_DOWN, 1, 5, SET_STROKE, "5"},
        {KEY_RIGHT, 1, 5, SET_STROKE, "6"},
        {KEY_DOWN, SETTINGS_REPEAT_DELAY + SETTINGS_REPEAT_EVERY, 7, SET_TEXT, "2"},
        {KEY_UP, 1, 6, SET_TEXT, "2"},
        {KEY_LEFT, 1, 6, SET_TEXT, "1"},
        {KEY_LEFT, 1, 6, SET_TEXT, "1"}, // never below 1
    };
    for (const Step &s : steps)
    {
        hold(s.key, s.frames);
        EXPECT_EQ(SETTINGS_LINE, s.line) << s.value;
        EXPECT_EQ(value(s.value_line), s.value) << s.line;
    }
    // applied at once
    EXPECT_EQ(drelk_grafitti, 52);
    EXPECT_EQ(drelk_error, 6);
    EXPECT_EQ(drelk_text_error, 1);
    EXPECT_EQ(effects_heard, (std::vector<int>{128, 128})); // a sample at each change heard
    EXPECT_EQ(dksfx_volume(128), 128);

    // Escape leaves, and the settings are written
    press(KEY_ESC);
    EXPECT_EQ(MENUMODE, MENU_MAIN);
    std::vector<std::string> lines = lines_of(file_text(mine));
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[4], "52 // pencil");
    EXPECT_EQ(lines[6], "6");
    EXPECT_EQ(lines[8], "1");
}

TEST_F(Page, VolumesApplyAtOnceAndRestBeforeTheyAreWritten)
{
    press(KEY_DOWN);
    press(KEY_DOWN); // effects volume
    hold(KEY_LEFT, SETTINGS_REPEAT_DELAY + SETTINGS_REPEAT_EVERY); // two steps
    EXPECT_EQ(EFFECTS_VOLUME, 90);
    EXPECT_EQ(dksfx_volume(200), 180);
    EXPECT_EQ(effects_heard.size(), 2u);
    EXPECT_FALSE(fs::exists(mine)); // not written while changing
    rest();
    EXPECT_EQ(SETTINGS_SAYS, "Kept in " + mine);
    EXPECT_EQ(lines_of(file_text(mine))[17], "90");

    hold(KEY_DOWN, 1); // the radio
    for (int i = 0; i < 5; i++)
        press(KEY_LEFT);
    EXPECT_EQ(radio_volume(), 0);
    EXPECT_EQ(value(SET_RADIO), "Off");
    EXPECT_EQ(sys_audio_get_config(SYS_CONFIG_STREAM_VOLUME), 0);
    press(KEY_RIGHT);
    EXPECT_EQ(sys_audio_get_config(SYS_CONFIG_STREAM_VOLUME), 5);
    radio_toggle_mute(); // M: silent, the setting kept
    EXPECT_EQ(sys_audio_get_config(SYS_CONFIG_STREAM_VOLUME), 0);
    EXPECT_EQ(value(SET_RADIO), "5%, muted (M)");
    press(KEY_RIGHT);
    EXPECT_EQ(sys_audio_get_config(SYS_CONFIG_STREAM_VOLUME), 0);
    radio_toggle_mute();
    EXPECT_EQ(sys_audio_get_config(SYS_CONFIG_STREAM_VOLUME), 10);
    // the window is closed before the rest: written at once
    sys_close_requested = 1;
    frame();
    sys_close_requested = 0;
    EXPECT_EQ(lines_of(file_text(mine))[19], "10");
}

TEST_F(Page, APlayKeysNewKeyIsBoundOrRefusedWithTheReason)
{
    for (int i = 0; i < SET_KEY_FIRST; i++)
        press(KEY_DOWN);
    ASSERT_EQ(SETTINGS_LINE, SET_KEY_FIRST); // Thrust
    EXPECT_EQ(value(SET_KEY_FIRST), "W");
    press(KEY_ENTER);
    EXPECT_TRUE(SETTINGS_WAITING);
    EXPECT_EQ(value(SET_KEY_FIRST), "press a key");

    struct Case
    {
        int key;
        const char *says;
    };
    const Case refused[] = {
        {KEY_P, "P is kept for the pause: press another key, or Escape to keep W"},
        {KEY_S, "S is already Reverse thrust: press another key, or Escape to keep W"},
        {KEY_ENTER, "Enter is kept for the full screen: press another key, or Escape to keep W"},
    };
    for (const Case &c : refused)
    {
        press(c.key);
        EXPECT_TRUE(SETTINGS_WAITING) << c.says;
        EXPECT_STREQ(SETTINGS_SAYS, c.says);
        EXPECT_EQ(play_key(CMD_THRUST), KEY_W);
    }
    press(KEY_Z);
    EXPECT_FALSE(SETTINGS_WAITING);
    EXPECT_STREQ(SETTINGS_SAYS, "Thrust is now Z");
    EXPECT_EQ(play_key(CMD_THRUST), KEY_Z);
    EXPECT_EQ(MENUMODE, MENU_SETTINGS);

    // Escape while waiting keeps the key, and does not leave the page
    press(KEY_DOWN);
    press(KEY_ENTER_PAD);
    EXPECT_TRUE(SETTINGS_WAITING);
    press(KEY_ESC);
    EXPECT_FALSE(SETTINGS_WAITING);
    EXPECT_STREQ(SETTINGS_SAYS, "Reverse thrust stays S");
    EXPECT_EQ(MENUMODE, MENU_SETTINGS);

    // a click on a key waits too; a key the arrows use is a key like any other
    click(SETTINGS_VALUE_X, SETTINGS_TOP + (SET_KEY_FIRST + 2) * SETTINGS_STEP + 10);
    EXPECT_EQ(SETTINGS_LINE, SET_KEY_FIRST + 2);
    EXPECT_TRUE(SETTINGS_WAITING);
    press(KEY_LEFT);
    EXPECT_EQ(play_key(CMD_TURN_LEFT), KEY_LEFT);
    EXPECT_EQ(SETTINGS_LINE, SET_KEY_FIRST + 2);

    rest();
    std::vector<std::string> lines = lines_of(file_text(mine));
    ASSERT_GE(lines.size(), 26u);
    EXPECT_EQ(lines[20], "// Key of Thrust, an Allegro key code (by default 23, W)");
    EXPECT_EQ(lines[21], "26");
    EXPECT_EQ(lines[25], std::to_string(KEY_LEFT));
    settings_back();
    read_text(file_text(mine));
    EXPECT_EQ(play_key(CMD_THRUST), KEY_Z);
}

// Alt, AltGr and the Super keys are no play keys: Alt+Enter while the page
// waits for a key switches the screen and the wait goes on.  Shift and
// Ctrl can be bound.
TEST_F(Page, AltEnterWhileWaitingSwitchesTheScreenAndBindsNoKey)
{
    for (int i = 0; i < SET_KEY_FIRST; i++)
        press(KEY_DOWN);
    press(KEY_ENTER);
    ASSERT_TRUE(SETTINGS_WAITING);
    struct Case
    {
        int key;
        const char *says;
    };
    const Case refused[] = {
        {KEY_ALT, "Alt is kept for the full screen: press another key, or Escape to keep W"},
        {KEY_ALTGR, "AltGr is kept for the full screen: press another key, or Escape to keep W"},
        {KEY_LWIN, "Left Windows is kept for the desktop: press another key, or Escape to keep W"},
        {KEY_RWIN, "Right Windows is kept for the desktop: press another key, or Escape to keep W"},
    };
    for (const Case &c : refused)
    {
        press(c.key);
        EXPECT_TRUE(SETTINGS_WAITING) << c.says;
        EXPECT_STREQ(SETTINGS_SAYS, c.says);
        EXPECT_EQ(play_key(CMD_THRUST), KEY_W) << c.says;
    }

    // Alt+Enter as the library brings it: Alt down, then Enter, which the
    // screen's watch takes from key[] before the page sees it
    screen_toggle_wanted = 0;
    key[KEY_ALT] = 1;
    frame();
    key[KEY_ENTER] = 1;
    screen_key_event(KEY_ENTER);
    frame();
    key[KEY_ALT] = 0;
    screen_key_event(KEY_ENTER | 0x80);
    frame();
    EXPECT_EQ(screen_toggle_wanted, 1);
    screen_toggle_wanted = 0;
    EXPECT_TRUE(SETTINGS_WAITING);
    EXPECT_EQ(play_key(CMD_THRUST), KEY_W);
    EXPECT_EQ(value(SET_KEY_FIRST), "press a key");

    // the wait goes on: Shift is taken
    press(KEY_LSHIFT);
    EXPECT_FALSE(SETTINGS_WAITING);
    EXPECT_EQ(play_key(CMD_THRUST), KEY_LSHIFT);
    press(KEY_DOWN);
    press(KEY_ENTER);
    press(KEY_RCONTROL);
    EXPECT_EQ(play_key(CMD_REVERSE), KEY_RCONTROL);

    // a config.ini that asks for them gives the defaults
    settings_back();
    read_text(std::string(SHIPPED) + "1\n100\n25\n" + std::to_string(KEY_ALT) + "\n" + std::to_string(KEY_LWIN) +
              "\n" + std::to_string(KEY_LSHIFT) + "\n");
    EXPECT_EQ(play_key(CMD_THRUST), KEY_W);
    EXPECT_EQ(play_key(CMD_REVERSE), KEY_S);
    EXPECT_EQ(play_key(CMD_TURN_LEFT), KEY_LSHIFT);
}

TEST_F(Page, TheMouseChoosesALineAndItsArrowsChangeIt)
{
    int y = SETTINGS_TOP + SET_STROKE * SETTINGS_STEP + 10;
    click(SETTINGS_NAME_X + 20, y);
    EXPECT_EQ(SETTINGS_LINE, SET_STROKE);
    EXPECT_EQ(drelk_error, 5);
    click(SETTINGS_MORE_X, y);
    click(SETTINGS_MORE_X, y);
    EXPECT_EQ(drelk_error, 7);
    click(SETTINGS_LESS_X, SETTINGS_TOP + SET_GREY * SETTINGS_STEP + 10);
    EXPECT_EQ(SETTINGS_LINE, SET_GREY);
    EXPECT_EQ(drelk_grafitti, 60);
    // held, a click changes once
    mouse_x = SETTINGS_MORE_X;
    mouse_b = 1;
    for (int i = 0; i < 40; i++)
        frame();
    EXPECT_EQ(drelk_grafitti, 64);
    // let go and pressed again between two frames: the mouse's watch saw
    // it, and it is a click
    menu_watch_mouse();
    mouse_callback(MOUSE_FLAG_LEFT_UP);
    mouse_callback(MOUSE_FLAG_LEFT_DOWN);
    frame();
    frame();
    mouse_b = 0;
    mouse_callback(MOUSE_FLAG_LEFT_UP);
    frame();
    EXPECT_EQ(drelk_grafitti, 68);
    // a press both the watch and the frame see is one click
    mouse_b = 1;
    mouse_callback(MOUSE_FLAG_LEFT_DOWN);
    frame();
    frame();
    mouse_b = 0;
    mouse_callback(MOUSE_FLAG_LEFT_UP);
    frame();
    mouse_callback = nullptr;
    EXPECT_EQ(drelk_grafitti, 72);
    // "Back" leaves
    click(SCREEN_W_PX / 5, SCREEN_H_PX / 5);
    EXPECT_EQ(MENUMODE, MENU_MAIN);
}

TEST_F(Page, ThePreviewDrawsWithThePencilOfNow)
{
    // the horizontal stroke of the preview: rows it reaches below its line
    auto reach = [this]() {
        srand(3);
        frame();
        int y = SETTINGS_PREVIEW_Y0 + 60;
        int rows = 0;
        for (int r = y; r < y + 40; r++)
            if (dk_count_not(BACKBUFFER2, dk_white(), SETTINGS_PREVIEW_X0 + 40, r, SETTINGS_PREVIEW_X1 - 40, r) > 0)
                rows = r - y + 1;
        return rows;
    };
    drelk_error = 1;
    EXPECT_LE(reach(), 2);
    drelk_error = 30;
    EXPECT_GE(reach(), 20);
}

TEST_F(Page, ALongReasonIsSaidOnTwoLines)
{
    struct Case
    {
        const char *says;
        bool second;
    };
    const Case cases[] = {
        {"Kept in ~/.config/davovaz/config.ini", false},
        {"Your settings cannot be kept: cannot make /home/someone/with/a/rather/long/folder/name/.config/davovaz: "
         "Not a directory",
         true},
    };
    drelk_text_error = 1;
    for (const Case &c : cases)
    {
        copy_text(SETTINGS_SAYS, sizeof SETTINGS_SAYS, c.says);
        frame();
        EXPECT_GT(dk_count_not(BACKBUFFER2, dk_white(), 0, SETTINGS_SAYS_Y, SCREEN_W_PX - 1, SETTINGS_SAYS_Y + 20), 0)
            << c.says;
        int second = dk_count_not(BACKBUFFER2, dk_white(), 0, SETTINGS_SAYS_Y + 22, SCREEN_W_PX - 1, SETTINGS_SAYS_Y + 42);
        EXPECT_EQ(second > 0, c.second) << c.says;
        // nothing cut off at the right edge
        EXPECT_EQ(dk_count_not(BACKBUFFER2, dk_white(), SCREEN_W_PX - 20, SETTINGS_SAYS_Y, SCREEN_W_PX - 1, SETTINGS_SAYS_Y + 42), 0)
            << c.says;
    }
}

TEST_F(Page, AFileThatCannotBeWrittenIsSaidAndLeavingTakesASecondEscape)
{
    dk_write_file("config/davovaz", "not a folder");
    // at once, and after a write at rest failed already
    for (bool rested : {false, true})
    {
        settings_open();
        press(KEY_DOWN);
        press(KEY_DOWN);
        press(KEY_LEFT); // effects volume
        if (rested)
            rest();
        press(KEY_ESC);
        EXPECT_EQ(MENUMODE, MENU_SETTINGS) << rested;
        std::string says = SETTINGS_SAYS;
        EXPECT_EQ(says.rfind("Your settings cannot be kept: cannot make ", 0), 0u) << says;
        EXPECT_EQ(says.substr(says.size() - 50), ". Escape or Back again leaves without keeping them") << says;
        EXPECT_EQ(EFFECTS_VOLUME, rested ? 90 : 95); // applied all the same
        press(KEY_ESC);
        EXPECT_EQ(MENUMODE, MENU_MAIN) << rested;
        EXPECT_TRUE(SETTINGS_UNKEPT);
    }
}

// A write that failed stays to be done until one succeeds: after a failed
// write at rest, the next try writes the change, whichever way it comes
TEST_F(Page, AFailedWriteIsTriedAgainUntilOneSucceeds)
{
    struct Way
    {
        const char *what;
        bool leaves;
        std::function<void()> again;
    };
    const Way ways[] = {
        {"Escape", true, [this] { press(KEY_ESC); }},
        {"Back", true, [this] { click(SCREEN_W_PX / 5, SCREEN_H_PX / 5); }},
        {"a later visit", true, [this] {
             press(KEY_ESC); // unkept: the page says so and stays
             EXPECT_EQ(MENUMODE, MENU_SETTINGS);
             press(KEY_ESC);
             EXPECT_EQ(MENUMODE, MENU_MAIN);
             fs::remove("config/davovaz");
             settings_open();
             press(KEY_ESC);
         }},
        {"the window closed", false, [this] {
             sys_close_requested = 1;
             frame();
             sys_close_requested = 0;
         }},
    };
    for (const Way &w : ways)
    {
        settings_back();
        fs::remove_all("config");
        dk_write_file("config/davovaz", "not a folder");
        settings_open();
        BUTTONS_ARMED = true; // as the menu arms them when the button is up
        press(KEY_DOWN);
        press(KEY_DOWN);
        press(KEY_LEFT); // effects volume 95
        rest();
        EXPECT_EQ(std::string(SETTINGS_SAYS).rfind("Your settings cannot be kept: cannot make ", 0), 0u)
            << w.what << ": " << SETTINGS_SAYS;
        EXPECT_EQ(MENUMODE, MENU_SETTINGS) << w.what;
        if (std::string(w.what) != "a later visit")
            fs::remove("config/davovaz"); // the folder can be made now
        w.again();
        EXPECT_EQ(MENUMODE, w.leaves ? MENU_MAIN : MENU_SETTINGS) << w.what;
        EXPECT_FALSE(SETTINGS_UNKEPT) << w.what;
        std::vector<std::string> lines = lines_of(file_text(mine));
        ASSERT_GE(lines.size(), 18u) << w.what << ": " << file_text(mine);
        EXPECT_EQ(lines[17], "95") << w.what;
    }
}

TEST_F(Page, TheScreenAndTheWindowScaleSwitchAtOnce)
{
    struct Asked
    {
        bool full;
        int w, h;
    };
    static std::vector<Asked> asked;
    asked.clear();
    screen_mode_hook = [](bool full, int w, int h) {
        asked.push_back({full, w, h});
        return 0;
    };
    screen_monitor_hook = [](int *w, int *h) {
        *w = 2560;
        *h = 1600;
        return true;
    };
    screen_message_hook = [](const char *) {};
    ASSERT_TRUE(screen_switch(false, 1));
    asked.clear();

    press(KEY_DOWN);
    EXPECT_EQ(value(SET_WINDOW_SCALE), "1x");
    press(KEY_RIGHT);
    EXPECT_EQ(value(SET_WINDOW_SCALE), "2x");
    press(KEY_RIGHT);
    EXPECT_EQ(value(SET_WINDOW_SCALE), "Largest that fits");
    EXPECT_EQ(WINDOW_SCALE, 0);
    press(KEY_RIGHT); // nothing past it
    EXPECT_EQ(WINDOW_SCALE, 0);
    press(KEY_LEFT);
    EXPECT_EQ(WINDOW_SCALE, 2);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].w, 2048);
    EXPECT_EQ(asked[1].w, 2048); // the largest that fits is 2x here
    EXPECT_FALSE(asked[2].full);

    press(KEY_UP);
    press(KEY_RIGHT);
    EXPECT_TRUE(SCREEN_FULL);
    EXPECT_EQ(value(SET_SCREEN), "Full screen");
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_TRUE(asked[3].full);
    EXPECT_EQ(asked[3].w, 2560);
    EXPECT_EQ(CONFIG_SCREEN_MODE, 0);
    press(KEY_ESC);
    std::vector<std::string> lines = lines_of(file_text(mine));
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[2], "0");
    EXPECT_EQ(lines[15], "2");
}

TEST(ScreenModeFor, EachModeHasItsWindowAndItsFullScreen)
{
    struct Case
    {
        int mode;
        bool full;
        int is;
    };
    const Case cases[] = {{0, true, 0}, {0, false, 1}, {1, true, 0}, {1, false, 1}, {2, true, 3},
                          {2, false, 2}, {3, false, 2}, {4, false, 1}, {4, true, 4}, {9, true, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(screen_mode_for(c.mode, c.full), c.is) << c.mode << " " << c.full;
}

TEST(EffectsVolume, EverySamplePlaysAtItsShare)
{
    struct Case
    {
        int setting, asked, played;
    };
    const Case cases[] = {{100, 128, 128}, {50, 128, 64}, {0, 255, 0}, {75, 255, 191}, {-5, 64, 0}, {300, 64, 64}};
    for (const Case &c : cases)
    {
        EFFECTS_VOLUME = c.setting;
        EXPECT_EQ(dksfx_volume(c.asked), c.played) << c.setting;
    }
    EFFECTS_VOLUME = 100;
}

} // namespace
