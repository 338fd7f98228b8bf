// Moving round the map in the level editor: the arrow keys that speed up,
// the wheel, the drags, the jumps, the pointer's line, the key page, the
// overview strip and its picture, and the title screens skipped by any key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/camera.h"
#include "editor/editor_frame.h"
#include "editor/editor_modes.h"
#include "editor/editor_palette.h"
#include "editor/editor_undo.h"
#include "editor/editor_view.h"
#include "editorutil.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "testutil.h"
#include "tevent.h"

namespace fs = std::filesystem;

namespace {

// a new map (the flat cave, ending at 20000) opened in a scratch folder,
// the view at its start, nothing held
struct EditorView : ::testing::Test
{
    DkScratch scratch;

    void SetUp() override
    {
        dk_test_allegro();
        ASSERT_EQ(scratch.enter("dkview"), "");
        editor_quiet_input();
        mouse_z = 0;
        gfx_driver = nullptr;
        testfont = DKFONT;
        drelk_grafitti = 64;
        drelk_error = 1;
        drelk_text_error = 1;
        for (int i = 0; i < MAX_GNMES; i++)
            GROUND_NMES[i] = ground_nme{};
        ENNB = 0;
        LAST_NME = -1;
        SELECTED_GNME_TYPE = 0;
        SELECTED_GNME = 0;
        deactivate_tevents();
        while (typing_active())
            typing_key(0, KEY_ESC);
        EDITOR_ASKING = ASK_NONE;
        keys_settling = false;
        SELECTED_MODE = MODE_LINE;
        SELECTED_WAYPOINT = 0;
        CURRENT_TEVENT = 0;
        editor_open("map.zkm", "map.zkm");
        LEVEL_ENDING = 20000;
        undo_reset();
        view_reset();
        frame(); // the first pass knows where the wheel and the pointer are
        CAMERA_POSITION = 0;
    }
    void TearDown() override
    {
        editor_quiet_input();
        mouse_z = 0;
        view_reset();
        keys_settling = false;
        scratch.leave();
    }

    bool frame()
    {
        clear_to_color(BACKBUFFER, dk_white());
        return editor_frame(BACKBUFFER);
    }

    // a press of k lasting one pass, then one pass with it up
    void tap(int k)
    {
        key[k] = 1;
        frame();
        key[k] = 0;
        frame();
    }

    // passes with the pointer at (x, y) and these buttons
    void mouse(int x, int y, int buttons)
    {
        mouse_x = x;
        mouse_y = y;
        mouse_b = buttons;
        frame();
    }

    void one_enemy(int slot, const char *name, double position)
    {
        ground_nme &e = GROUND_NMES[slot];
        e.alive = true;
        std::snprintf(e.name, sizeof e.name, "%s", name);
        e.position = position;
        for (Waypoint &w : e.waypoints)
            w.px = -1;
    }
};

/*
==============================================================================

MOVING THE VIEW

==============================================================================
*/

TEST_F(EditorView, HeldArrowsSpeedUpOutsideTheSlotModes)
{
    // pixels after 1, 2, 3 and 4 passes held: 16, +17, +20, +22
    const int after[] = {16, 33, 53, 75};
    for (int dir : {1, -1})
    {
        CAMERA_POSITION = 5000;
        key[dir > 0 ? KEY_RIGHT : KEY_LEFT] = 1;
        for (int i = 0; i < 4; i++)
        {
            frame();
            EXPECT_EQ(CAMERA_POSITION, 5000 + dir * after[i]) << dir << " pass " << i;
        }
        editor_quiet_input();
        for (int i = 0; i < PAN_KEEP_PASSES; i++)
            frame();
    }
    // both held: no move
    CAMERA_POSITION = 5000;
    key[KEY_LEFT] = key[KEY_RIGHT] = 1;
    frame();
    EXPECT_EQ(CAMERA_POSITION, 5000);
    editor_quiet_input();

    // the enemy and route modes keep Left and Right for their slots
    for (int mode : {MODE_NMES, MODE_WAYPOINTS})
    {
        SELECTED_MODE = mode;
        SELECTED_GNME = 4;
        CAMERA_POSITION = 5000;
        tap(KEY_RIGHT);
        EXPECT_EQ(CAMERA_POSITION, 5000) << mode;
        EXPECT_EQ(SELECTED_GNME, 5) << mode;
    }
    // every other mode pans
    for (int mode : {MODE_PIXEL, MODE_LINE, MODE_END, MODE_POSITIONS, MODE_TEXT})
    {
        SELECTED_MODE = mode;
        CAMERA_POSITION = 5000;
        tap(KEY_RIGHT);
        EXPECT_EQ(CAMERA_POSITION, 5016) << mode;
        for (int i = 0; i < PAN_KEEP_PASSES; i++)
            frame();
    }
}

// the key repeat lets a held key go for a moment: the speed stays, and a
// longer release starts slow again
TEST_F(EditorView, ARepeatGapKeepsTheSpeed)
{
    key[KEY_RIGHT] = 1;
    for (int i = 0; i < 4; i++)
        frame(); // at 75, speed 22.5
    key[KEY_RIGHT] = 0;
    for (int i = 0; i < PAN_KEEP_PASSES - 1; i++)
        frame();
    key[KEY_RIGHT] = 1;
    frame();
    EXPECT_EQ(CAMERA_POSITION, 75 + 25);
    key[KEY_RIGHT] = 0;
    for (int i = 0; i < PAN_KEEP_PASSES; i++)
        frame();
    key[KEY_RIGHT] = 1;
    frame();
    EXPECT_EQ(CAMERA_POSITION, 100 + 16);
}

// a full-length map crossed with Right held within 3 s of passes (62.5 a
// second), and back with Left
TEST_F(EditorView, HeldArrowsCrossAFullLengthMapWithinThreeSeconds)
{
    LEVEL_ENDING = MAX_LEVEL_ENDING;
    const int budget = 3 * 1000 / 16; // passes
    int passes = 0;
    key[KEY_RIGHT] = 1;
    while (CAMERA_POSITION < TERRAIN_COLUMNS - SCREEN_W_PX && passes <= budget)
    {
        frame();
        passes++;
    }
    EXPECT_EQ(CAMERA_POSITION, TERRAIN_COLUMNS - SCREEN_W_PX);
    EXPECT_LE(passes, budget);
    RecordProperty("passes_to_the_end", passes);
    editor_quiet_input();
    for (int i = 0; i < PAN_KEEP_PASSES; i++)
        frame();
    passes = 0;
    key[KEY_LEFT] = 1;
    while (CAMERA_POSITION > 0 && passes <= budget)
    {
        frame();
        passes++;
    }
    EXPECT_EQ(CAMERA_POSITION, 0);
    EXPECT_LE(passes, budget);
}

TEST_F(EditorView, PageKeysMoveAScreenInEveryMode)
{
    for (int mode : {MODE_LINE, MODE_NMES})
    {
        SELECTED_MODE = mode;
        CAMERA_POSITION = 5000;
        tap(KEY_PGDN);
        EXPECT_EQ(CAMERA_POSITION, 6024) << mode;
        tap(KEY_PGUP);
        tap(KEY_PGUP);
        EXPECT_EQ(CAMERA_POSITION, 3976) << mode;
    }
}

TEST_F(EditorView, TheWheelPansAndNothingOfAQuestionActsAfterIt)
{
    struct Case { int notches, camera; };
    // toward the user (down, the z count falls) goes on along the map
    const Case cases[] = {{-1, 5256}, {-3, 5768}, {2, 4488}, {0, 5000}, {25, 0}};
    for (const Case &c : cases)
    {
        CAMERA_POSITION = 5000;
        mouse_z += c.notches;
        frame();
        EXPECT_EQ(CAMERA_POSITION, c.camera) << c.notches;
    }
    // turned while a question is open: nothing, then or after
    CAMERA_POSITION = 5000;
    EDITOR_ASKING = ASK_LEAVE;
    mouse_z -= 3;
    frame();
    EDITOR_ASKING = ASK_NONE;
    frame();
    EXPECT_EQ(CAMERA_POSITION, 5000);
    mouse_z -= 1;
    frame();
    EXPECT_EQ(CAMERA_POSITION, 5256);
    // nor does Home pressed during a question, still held after it
    EDITOR_ASKING = ASK_LEAVE;
    key[KEY_HOME] = 1;
    frame();
    EDITOR_ASKING = ASK_NONE;
    frame();
    key[KEY_HOME] = 0;
    EXPECT_EQ(CAMERA_POSITION, 5256);
}

TEST_F(EditorView, MiddleDragAndSpaceDragPullTheMapWithoutEditing)
{
    SELECTED_MODE = MODE_PIXEL;
    CAMERA_POSITION = 5000;
    mouse(600, 300, 4);
    mouse(500, 300, 4); // the map follows the pointer 100 to the left
    EXPECT_EQ(CAMERA_POSITION, 5100);
    mouse(520, 300, 4);
    EXPECT_EQ(CAMERA_POSITION, 5080);
    mouse(300, 300, 0); // let go: the pointer moves alone
    EXPECT_EQ(CAMERA_POSITION, 5080);

    key[KEY_SPACE] = 1;
    mouse(400, 300, 1);
    mouse(700, 300, 1);
    EXPECT_EQ(CAMERA_POSITION, 4780);
    key[KEY_SPACE] = 0;
    mouse(650, 300, 1); // still held after Space: the press stays the view's
    mouse(650, 300, 0);
    EXPECT_EQ(CAMERA_POSITION, 4780);
    for (int x = 4000; x < 6500; x++)
        ASSERT_EQ(GROUND[x], FLAT_GROUND_ROW) << x;

    // the left button alone still edits, and does not pan
    mouse(650, 300, 1);
    EXPECT_EQ(CAMERA_POSITION, 4780);
    EXPECT_EQ(GROUND[4780 + 650], 300);
}

TEST_F(EditorView, HomeEndAndTheJumpsToStartAndGoal)
{
    PLAYER_START[0] = 5000;
    PLAYER_FINISH[0] = 18000;
    struct Case { int mode; bool ctrl; int k; int camera; };
    const Case cases[] = {
        {MODE_LINE, false, KEY_END, 19232},  {MODE_LINE, false, KEY_HOME, 0},
        {MODE_POSITIONS, true, KEY_END, 19232}, {MODE_NMES, false, KEY_HOME, 0},
        {MODE_NMES, true, KEY_END, 19232},   {MODE_NMES, false, KEY_END, 19232},
        {MODE_TEXT, false, KEY_G, 17488},    {MODE_WAYPOINTS, false, KEY_A, 4488},
    };
    for (const Case &c : cases)
    {
        SELECTED_MODE = c.mode;
        CAMERA_POSITION = 7000;
        key[KEY_LCONTROL] = c.ctrl;
        tap(c.k);
        key[KEY_LCONTROL] = 0;
        EXPECT_EQ(CAMERA_POSITION, c.camera) << c.mode << " " << c.k;
    }
    // the farthest view of a full-length map
    LEVEL_ENDING = MAX_LEVEL_ENDING;
    tap(KEY_END);
    EXPECT_EQ(CAMERA_POSITION, MAX_LEVEL_ENDING - 768);
    // a start near the map's start: the view stops at 0
    PLAYER_START[0] = 100;
    tap(KEY_A);
    EXPECT_EQ(CAMERA_POSITION, 0);
}

// every column the tables hold can be shown and edited: the last screen
// of the longest map, its end line, its start and its goal
TEST_F(EditorView, TheLastScreenOfTheLongestMapIsReached)
{
    LEVEL_ENDING = MAX_LEVEL_ENDING;
    const int last = TERRAIN_COLUMNS - SCREEN_W_PX; // 262144
    tap(KEY_END);
    tap(KEY_PGDN);
    tap(KEY_PGDN);
    EXPECT_EQ(CAMERA_POSITION, last);
    // the end line, 768 columns into the page after End
    tap(KEY_END);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 765, 200, 771, 500), 150);
    tap(KEY_PGDN);
    EXPECT_EQ(CAMERA_POSITION, last);
    // the last column's ground
    SELECTED_MODE = MODE_PIXEL;
    mouse(1023, 300, 1);
    mouse(1023, 300, 0);
    EXPECT_EQ(GROUND[TERRAIN_COLUMNS - 1], 300);
    // start and goal on the last screen, seen again after G and A
    SELECTED_MODE = MODE_POSITIONS;
    mouse(900, 250, 2);
    mouse(900, 250, 0);
    mouse(100, 350, 1);
    mouse(100, 350, 0);
    EXPECT_EQ(PLAYER_FINISH[0], last + 900.0);
    EXPECT_EQ(PLAYER_START[0], last + 100.0);
    tap(KEY_HOME);
    tap(KEY_A);
    EXPECT_EQ(CAMERA_POSITION, last + 100 - 512);
    tap(KEY_HOME);
    tap(KEY_G);
    EXPECT_EQ(CAMERA_POSITION, last);
    // the goal's ring drawn
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 880, 200, 920, 249), 10);
}

// End goes to the map's end in the enemy mode as in the others and marks
// no objective (that is O, and O moves no view)
TEST_F(EditorView, EndOfTheEnemyModeGoesToTheEnd)
{
    SELECTED_MODE = MODE_NMES;
    one_enemy(0, "gun", 300);
    CAMERA_POSITION = 7000;
    tap(KEY_O);
    EXPECT_EQ(CAMERA_POSITION, 7000);
    EXPECT_TRUE(GROUND_NMES[0].istarget);
    tap(KEY_END);
    EXPECT_EQ(CAMERA_POSITION, 19232);
    EXPECT_TRUE(GROUND_NMES[0].istarget);
}

// moving round changes nothing of the map: no step, nothing unsaved
TEST_F(EditorView, NavigationIsNoEdit)
{
    PLAYER_START[0] = 5000;
    ASSERT_EQ(editor_save(), 0); // the map as it is counts as saved
    undo_reset();
    key[KEY_RIGHT] = 1;
    for (int i = 0; i < 30; i++)
        frame();
    editor_quiet_input();
    for (int k : {KEY_END, KEY_HOME, KEY_A, KEY_G, KEY_PGDN, KEY_TAB, KEY_F2, KEY_F1, KEY_F1})
        tap(k);
    mouse_z -= 2;
    mouse(600, 300, 4);
    mouse(200, 300, 4);
    mouse(200, MINIMAP_Y0 + 20, 0);
    mouse(300, MINIMAP_Y0 + 20, 1);
    mouse(300, MINIMAP_Y0 + 20, 0);
    EXPECT_FALSE(editor_unsaved());
    EXPECT_FALSE(undo_step());
}

/*
==============================================================================

THE POINTER'S LINE AND THE KEY PAGE

==============================================================================
*/

TEST_F(EditorView, ThePointersLineSaysWhereAndWhat)
{
    CAMERA_POSITION = 1000;
    GROUND[1234] = 550;
    CEIL[1234] = 120;
    mouse_x = 234;
    mouse_y = 300;
    one_enemy(3, "gun", 1500);
    GROUND_NMES[3].waypoints[0].px = 1600;
    GROUND_NMES[3].waypoints[4].px = 1900;
    GROUND_NMES[3].istarget = true;
    SELECTED_GNME = 3;
    SELECTED_WAYPOINT = 4;
    TEVENTS[2].active = true;
    std::strcpy(TEVENTS[2].string, "Watch the roof");
    CURRENT_TEVENT = 2;
    PLAYER_START[0] = 100;
    PLAYER_START[1] = 300;
    PLAYER_FINISH[0] = 19488;
    PLAYER_FINISH[1] = 250;
    const std::string where = "x 1234  y 300  ground 550  ceiling 120";
    struct Case { int mode; std::string line; };
    const Case cases[] = {
        {MODE_PIXEL, where},
        {MODE_LINE, where},
        {MODE_END, where + "  |  map end 20000"},
        {MODE_NMES, where + "  |  enemy 3: gun, 2 stops, objective; places nothing"},
        {MODE_WAYPOINTS, where + "  |  enemy 3: gun, 2 stops, objective; sets stop 4"},
        {MODE_POSITIONS, where + "  |  start 100,300  goal 19488,250"},
        {MODE_TEXT, where + "  |  text 2: \"Watch the roof\""},
    };
    for (const Case &c : cases)
    {
        SELECTED_MODE = c.mode;
        EXPECT_EQ(view_pointer_line(), c.line) << c.mode;
    }
    SELECTED_MODE = MODE_NMES;
    SELECTED_GNME = 7;
    EXPECT_EQ(view_pointer_line(), where + "  |  enemy 7: empty; places nothing");
    SELECTED_MODE = MODE_TEXT;
    CURRENT_TEVENT = 5;
    EXPECT_EQ(view_pointer_line(), where + "  |  text 5: empty");
    // a pointer left of the map reads the first column
    CAMERA_POSITION = 0;
    mouse_x = 0;
    SELECTED_MODE = MODE_LINE;
    EXPECT_EQ(view_pointer_line(), "x 0  y 300  ground 600  ceiling 0");

    // drawn under the header, with "F1: keys" at its right
    mouse_x = 234;
    frame();
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 0, 96, 400, 117), 150);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 0, 118, 400, 140), 0);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 920, 62, 1015, 85), 60);
    // the mode's state on a line of its own
    SELECTED_MODE = MODE_POSITIONS;
    frame();
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 0, 118, 400, 140), 150);
}

// the two lines under the header stand on white, whatever terrain passes
// behind them (here a page of rock grey)
TEST_F(EditorView, TheStateLinesStandOnWhite)
{
    SELECTED_MODE = MODE_POSITIONS;
    mouse_x = 300;
    mouse_y = 300;
    int rock = makecol(128, 128, 128);
    ASSERT_NE(rock, dk_white());
    clear_to_color(BACKBUFFER, rock);
    view_draw(BACKBUFFER);
    int area = 100 * (2 * 22);
    // the text's rows over its first 100 pixels: ink or white, no rock
    EXPECT_EQ(dk_count_not(BACKBUFFER, rock, 5, 96, 104, 96 + 2 * 22 - 1), area);
    EXPECT_LT(dk_count_not(BACKBUFFER, dk_white(), 5, 96, 104, 96 + 2 * 22 - 1), area / 4);
    // the rock right of the lines' text stays
    EXPECT_EQ(dk_count_not(BACKBUFFER, rock, 690, 96, 720, 130), 0);
}

TEST_F(EditorView, TheKeyPageListsTheModesKeys)
{
    auto has = [](int mode, const std::string &what) {
        for (const std::string &l : view_help_lines(mode))
            if (l.find(what) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has(MODE_NMES, "O: objective on or off"));
    EXPECT_TRUE(has(MODE_NMES, "Home / End: the start / the end of the map"));
    EXPECT_FALSE(has(MODE_NMES, "Left / Right (faster"));
    EXPECT_TRUE(has(MODE_LINE, "Home / End: the start / the end of the map"));
    EXPECT_TRUE(has(MODE_LINE, "Left / Right (faster while held)"));
    EXPECT_TRUE(has(MODE_TEXT, "Right button: type it"));
    EXPECT_TRUE(has(MODE_POSITIONS, "Right button: the goal"));
    EXPECT_TRUE(has(MODE_WAYPOINTS, "Up / Down: the stop"));
    EXPECT_TRUE(has(MODE_WAYPOINTS, "Backspace: take the stop out"));
    EXPECT_TRUE(has(MODE_NMES, "Ctrl+D: copy it"));
    EXPECT_TRUE(has(MODE_END, "the map ends at the pointer"));
    EXPECT_TRUE(has(MODE_PIXEL, "Right button: the ceiling"));
    for (int mode : {MODE_PIXEL, MODE_LINE, MODE_END, MODE_NMES, MODE_WAYPOINTS, MODE_POSITIONS, MODE_TEXT})
        for (const char *common : {"Wheel, middle button drag, Space + left drag", "A: the aircraft's start",
                                   "Tab: the whole map", "F2: grid", "S: check and save", "1 pixel  2 line",
                                   "F5: fly it", "F6: save as a mission", "F7: the checks"})
            EXPECT_TRUE(has(mode, common)) << mode << " " << common;

    // F1 shows it over the map, Escape closes it without asking to leave
    int before = dk_count_not(BACKBUFFER, dk_white(), 300, 200, 700, 400);
    tap(KEY_F1);
    EXPECT_TRUE(VIEW.help);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 300, 200, 700, 400), before + 500);
    key[KEY_ESC] = 1;
    EXPECT_TRUE(frame());
    key[KEY_ESC] = 0;
    frame();
    EXPECT_FALSE(VIEW.help);
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    // '?' opens it, a click closes it and draws nothing
    view_typed('?');
    EXPECT_TRUE(VIEW.help);
    SELECTED_MODE = MODE_PIXEL;
    mouse(400, 300, 1);
    mouse(400, 300, 0);
    EXPECT_FALSE(VIEW.help);
    EXPECT_EQ(GROUND[400], FLAT_GROUND_ROW);
}

// F2: faint lines at every hundredth map column and page row, under the map
TEST_F(EditorView, F2ShowsTheGridAlongTheMap)
{
    CAMERA_POSITION = 1050;
    frame();
    EXPECT_EQ(getpixel(BACKBUFFER, 50, 250), dk_white());
    EXPECT_EQ(getpixel(BACKBUFFER, 20, 300), dk_white());
    tap(KEY_F2);
    ASSERT_TRUE(VIEW.grid);
    // columns 1100, 1200, ... stand at 50, 150, ...; rows 200, 300, ...
    for (int x : {50, 150, 950})
        EXPECT_NE(getpixel(BACKBUFFER, x, 250), dk_white()) << x;
    for (int x : {49, 51, 100, 1000})
        EXPECT_EQ(getpixel(BACKBUFFER, x, 250), dk_white()) << x;
    for (int y : {200, 300, 500})
        EXPECT_NE(getpixel(BACKBUFFER, 420, y), dk_white()) << y;
    EXPECT_EQ(getpixel(BACKBUFFER, 420, 250), dk_white());
    tap(KEY_F2);
    EXPECT_EQ(getpixel(BACKBUFFER, 50, 250), dk_white());
}

/*
==============================================================================

THE OVERVIEW STRIP

==============================================================================
*/

TEST_F(EditorView, AClickOnTheStripMovesTheViewThere)
{
    SELECTED_MODE = MODE_PIXEL;
    tap(KEY_TAB);
    ASSERT_TRUE(VIEW.minimap);
    // the strip stands for 21024 columns: its middle is 10512
    mouse(512, MINIMAP_Y0 + 30, 0);
    mouse(512, MINIMAP_Y0 + 30, 1);
    EXPECT_EQ(CAMERA_POSITION, 10000);
    mouse(1000, MINIMAP_Y0 + 30, 1); // held: follows
    EXPECT_EQ(CAMERA_POSITION, 20531 - 512);
    mouse(1000, MINIMAP_Y0 + 30, 0);
    EXPECT_EQ(GROUND[10512 + 0], FLAT_GROUND_ROW);
    for (int x = CAMERA_POSITION; x < CAMERA_POSITION + SCREEN_W_PX; x++)
        ASSERT_EQ(GROUND[x], FLAT_GROUND_ROW) << x;

    // a stroke that wanders onto the strip ends there and moves nothing
    CAMERA_POSITION = 3000;
    mouse(100, 400, 1);
    mouse(100, MINIMAP_Y0 + 10, 1);
    mouse(100, 400, 1);
    mouse(120, MINIMAP_Y0 + 10, 1);
    mouse(120, MINIMAP_Y0 + 10, 0);
    EXPECT_EQ(CAMERA_POSITION, 3000);
    EXPECT_EQ(GROUND[3100], 400);
    EXPECT_EQ(GROUND[3120], FLAT_GROUND_ROW);

    // hidden (Tab again), the bottom rows are the map's
    tap(KEY_TAB);
    mouse(512, MINIMAP_Y0 + 30, 1);
    mouse(512, MINIMAP_Y0 + 30, 0);
    EXPECT_EQ(CAMERA_POSITION, 3000);
    EXPECT_EQ(GROUND[3512], MINIMAP_Y0 + 30);
}

// No button edits the map hidden under the strip, in any mode
TEST_F(EditorView, NoButtonEditsThroughTheStrip)
{
    tap(KEY_TAB);
    ASSERT_TRUE(VIEW.minimap);
    PLAYER_START[0] = 5000;
    PLAYER_FINISH[0] = 18000;
    PLAYER_FINISH[1] = 300;
    ASSERT_EQ(editor_save(), 0);
    undo_reset();
    CAMERA_POSITION = 3000;
    const int y = MINIMAP_Y0 + 20;
    for (int mode : {MODE_PIXEL, MODE_LINE, MODE_END, MODE_NMES, MODE_WAYPOINTS, MODE_POSITIONS, MODE_TEXT})
        for (int b : {1, 2})
        {
            SELECTED_MODE = mode;
            int camera = CAMERA_POSITION;
            mouse(200, y, 0);
            mouse(200, y, b);
            mouse(260, y + 5, b);
            mouse(260, y + 5, 0);
            EXPECT_FALSE(typing_active()) << mode << " " << b;
            EXPECT_FALSE(editor_unsaved()) << mode << " " << b;
            // the right button moves nothing either
            if (b == 2)
            {
                EXPECT_EQ(CAMERA_POSITION, camera) << mode;
            }
            CAMERA_POSITION = 3000;
        }
    EXPECT_FALSE(undo_step());
}

TEST_F(EditorView, TheStripIsDrawnAgainOnlyWhenTheMapChanges)
{
    tap(KEY_TAB);
    frame();
    long drawn = MINIMAP_REDRAWS;
    for (int i = 0; i < 5; i++)
        frame();
    key[KEY_RIGHT] = 1; // the view moving is drawn over the picture
    for (int i = 0; i < 5; i++)
        frame();
    key[KEY_RIGHT] = 0;
    EXPECT_EQ(MINIMAP_REDRAWS, drawn);

    struct Change { const char *what; void (*change)(); };
    const Change changes[] = {
        {"ground", [] { GROUND[15000] = 400; }},
        {"ceiling", [] { CEIL[20500] = 40; }},
        {"end", [] { LEVEL_ENDING = 19000; }},
        {"enemy", [] { GROUND_NMES[60].alive = true; GROUND_NMES[60].position = 900; }},
        {"objective", [] { GROUND_NMES[60].istarget = true; }},
        {"text", [] { TEVENTS[99].active = true; }},
        {"start", [] { PLAYER_START[1] = 111; }},
        {"goal", [] { PLAYER_FINISH[0] = 1234; }},
    };
    for (const Change &c : changes)
    {
        c.change();
        frame();
        EXPECT_EQ(MINIMAP_REDRAWS, drawn + 1) << c.what;
        frame();
        EXPECT_EQ(MINIMAP_REDRAWS, drawn + 1) << c.what;
        drawn = MINIMAP_REDRAWS;
    }
}

TEST_F(EditorView, TheStripShowsTheWholeMapAndTheView)
{
    // a shelf of ground at rows 300 over columns 10000..10999 (strip x
    // 487..535 of 21024 columns), an objective at 2102.4 (strip x 102)
    for (int x = 10000; x < 11000; x++)
        GROUND[x] = 300;
    one_enemy(0, "gun", 2102.4);
    GROUND_NMES[0].istarget = true;
    CAMERA_POSITION = 0;
    tap(KEY_TAB);
    frame();
    auto ink = [](int x0, int y0, int x1, int y1) {
        return dk_count_not(BACKBUFFER, dk_white(), x0, MINIMAP_Y0 + y0, x1, MINIMAP_Y0 + y1);
    };
    // the shelf's rock reaches row 25 of the strip (300 * 64 / 768), the
    // flat ground only row 50
    EXPECT_GT(ink(495, 27, 530, 45), 500);
    EXPECT_EQ(ink(600, 27, 700, 45), 0);
    EXPECT_GT(ink(600, 51, 700, 63), 500);
    // the objective's circle over the ground
    EXPECT_GT(ink(96, 40, 108, 49), 10);
    EXPECT_EQ(ink(150, 40, 162, 49), 0);
    // the view's outline at its left, 0..49
    EXPECT_GT(ink(40, 5, 55, 20), 5);
    EXPECT_EQ(ink(300, 5, 400, 20), 0);
    // the status line moves above the strip
    editor_say("Saved map.zkm");
    frame();
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 5, MINIMAP_Y0 - 50, 300, MINIMAP_Y0 - 10), 100);
}

/*
==============================================================================

THE TITLE SCREENS

==============================================================================
*/

TEST_F(EditorView, AnyKeyOrButtonSkipsTheTitleScreensWithoutAModeChange)
{
    EXPECT_FALSE(title_skip_wanted());
    for (int k : {KEY_LSHIFT, KEY_RCONTROL, KEY_ALT})
    {
        key[k] = 1;
        EXPECT_FALSE(title_skip_wanted()) << k;
        key[k] = 0;
    }
    for (int k : {KEY_1, KEY_X, KEY_SPACE, KEY_ENTER, KEY_END, KEY_F1})
    {
        key[k] = 1;
        EXPECT_TRUE(title_skip_wanted()) << k;
        key[k] = 0;
    }
    mouse_b = 2;
    EXPECT_TRUE(title_skip_wanted());
    mouse_b = 0;

    // skipped with 1 held and a button down: the line mode stays, nothing
    // is drawn, until both are let go
    SELECTED_MODE = MODE_LINE;
    key[KEY_1] = 1;
    mouse_x = 300;
    mouse_y = 200;
    mouse_b = 1;
    title_skipped();
    for (int i = 0; i < 3; i++)
        frame();
    EXPECT_EQ(SELECTED_MODE, MODE_LINE);
    EXPECT_EQ(GROUND[300], FLAT_GROUND_ROW);
    key[KEY_1] = 0;
    mouse_b = 0;
    frame();
    tap(KEY_1);
    EXPECT_EQ(SELECTED_MODE, MODE_PIXEL);
    // an End held to skip is no jump when the keys act again
    key[KEY_END] = 1;
    title_skipped();
    frame();
    frame();
    EXPECT_EQ(CAMERA_POSITION, 0);
}

} // namespace
