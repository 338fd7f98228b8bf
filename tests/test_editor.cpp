// The level editor: its palette of enemy types, the drawing of placed
// enemies, the editing modes, typed text events, the history of edits, and
// whole passes of its frame with saving, loading and the question asked
// before changes are lost.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <set>
#include <vector>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/camp.h"
#include "editor/editor_check.h"
#include "editor/editor_fly.h"
#include "editor/editor_frame.h"
#include "editor/editor_mission.h"
#include "editor/editor_modes.h"
#include "editor/editor_palette.h"
#include "editor/editor_select.h"
#include "editor/editor_undo.h"
#include "editor/editor_view.h"
#include "allocfail.h"
#include "editorutil.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/dkfile.h"
#include "platform/sysclock.h"
#include "testutil.h"
#include "tevent.h"

namespace fs = std::filesystem;

namespace {

// a type folder under wiredata/gnmes of the working folder: a square of
// side 2 * half with its foot at the origin
void make_type(const std::string &folder, const std::string &name, int half, bool armed)
{
    std::string d = "wiredata/gnmes/" + folder + "/";
    std::string values = name + "\n100\n0\n0\n500\n" + (armed ? "1" : "0") +
                         "\n0\n10\n30\n-1.5708\n0.1\n1\n0\n100\n5\n300\n10\n8\n20\n4\n0.1\n0.1\n10\n20\n2\n";
    dk_write_file(d + "data.nme", values);
    dk_write_file(d + "mesh.2d", "4\n" + std::to_string(-half) + "\n0\n" + std::to_string(half) + "\n0\n" +
                                     std::to_string(half) + "\n" + std::to_string(2 * half) + "\n" +
                                     std::to_string(-half) + "\n" + std::to_string(2 * half) + "\n");
}

void empty_palette()
{
    for (int i = 0; i < PALETTE_MAX; i++)
        GROUND_NMES_DATABASE[i] = ground_nme{};
    ENNB = 0;
    LAST_NME = -1;
    SELECTED_GNME_TYPE = 0;
    SELECTED_GNME = 0;
}

// the editor's world as its start-up leaves it, in a scratch folder
struct Editor : ::testing::Test
{
    DkScratch scratch;

    void SetUp() override
    {
        dk_test_allegro();
        ASSERT_EQ(scratch.enter("dkedit"), "");
        reset();
    }
    void TearDown() override
    {
        scratch.leave();
        reset();
    }

    void reset()
    {
        editor_quiet_input();
        gfx_driver = nullptr;
        testfont = DKFONT;
        drelk_grafitti = 64;
        drelk_error = 1;
        drelk_text_error = 1;
        for (int i = 0; i < MAX_GNMES; i++)
            GROUND_NMES[i] = ground_nme{};
        empty_palette();
        kill_all_GNMEs_editor();
        deactivate_tevents();
        Set_Ground_Level(600);
        for (int x = MAX_LEVEL_ENDING; x < TERRAIN_COLUMNS; x++)
        {
            GROUND[x] = 600;
            CEIL[x] = 0;
        }
        PLAYER_START[0] = PLAYER_START[1] = PLAYER_FINISH[0] = PLAYER_FINISH[1] = 0;
        SELECTED_MODE = MODE_LINE;
        SELECTED_WAYPOINT = 0;
        CURRENT_TEVENT = 0;
        edOldX = edOldY = edX = edY = 0;
        while (typing_active())
            typing_key(0, KEY_ESC);
        EDITOR_ASKING = ASK_NONE;
        edit_touched = false;
        keys_settling = false;
        editor_say("");
        Edit_Level(BACKBUFFER); // forgets the buttons of an earlier test
        undo_reset();
        clear_to_color(BACKBUFFER, dk_white());
    }

    // a palette of two armed types and one unarmed
    void three_types()
    {
        make_type("gun", "gun", 10, true);
        make_type("box", "box", 15, false);
        make_type("aaa", "aaa", 20, true);
        load_all_gnmes();
    }

    // one pass of the mode with the pointer at (x, y) and these buttons
    void pass(int x, int y, int buttons)
    {
        mouse_x = x;
        mouse_y = y;
        mouse_b = buttons;
        clear_to_color(BACKBUFFER, dk_white());
        Edit_Level(BACKBUFFER);
    }

    void press(int k)
    {
        key[k] = 1;
        Edit_Level(BACKBUFFER);
        key[k] = 0;
        Edit_Level(BACKBUFFER);
    }

    // one pass of the whole frame; its answer
    bool frame()
    {
        return editor_frame(BACKBUFFER);
    }

    bool frame_with_key(int k)
    {
        key[k] = 1;
        bool go_on = frame();
        key[k] = 0;
        return go_on && frame();
    }
};

/*
==============================================================================

PALETTE

==============================================================================
*/

TEST_F(Editor, PaletteHoldsEveryVisibleTypeFolderInTheFileSystemsOrder)
{
    make_type("zeta", "zeta", 10, true);
    make_type("alpha", "alpha", 12, false);
    make_type(".hidden", "hidden", 10, true);
    dk_write_file("wiredata/gnmes/plainfile", "not a type\n");
    load_all_gnmes();

    // the order the folder is listed in, not sorted
    std::vector<std::string> listed;
    for (const auto &e : fs::directory_iterator("wiredata/gnmes"))
        if (e.is_directory() && e.path().filename().string()[0] != '.')
            listed.push_back(e.path().filename().string());
    ASSERT_EQ(listed.size(), 2u);
    ASSERT_EQ(ENNB, 2);
    EXPECT_EQ(LAST_NME, 1);
    EXPECT_EQ(std::string(GROUND_NMES_DATABASE[0].name), listed[0]);
    EXPECT_EQ(std::string(GROUND_NMES_DATABASE[1].name), listed[1]);
    for (int i = 0; i < 2; i++)
    {
        const ground_nme &e = GROUND_NMES_DATABASE[i];
        EXPECT_TRUE(e.alive);
        EXPECT_EQ(e.position, 0.0);
        EXPECT_FALSE(e.istarget);
        for (int w = 0; w < 10; w++)
        {
            EXPECT_EQ(e.waypoints[w].px, -1.0);
            EXPECT_EQ(e.waypoints[w].wait, 0);
        }
        EXPECT_EQ(e.graph.vertnb, 4);
        EXPECT_GT(e.graph.minradius, 0.0);
    }
    for (int i = 0; i < 2; i++) // zeta is armed, alpha is not
        EXPECT_EQ(GROUND_NMES_DATABASE[i].armed, listed[i] == "zeta");
    EXPECT_EQ(SELECTED_GNME_TYPE, 0);
    EXPECT_EQ(SELECTED_GNME, 0);
}

TEST_F(Editor, PaletteOfNoFolderIsEmpty)
{
    load_all_gnmes();
    EXPECT_EQ(ENNB, 0);
    EXPECT_EQ(LAST_NME, -1);
}

TEST_F(Editor, PaletteStopsAtItsCapacity)
{
    for (int i = 0; i < PALETTE_MAX + 3; i++)
        make_type("t" + std::to_string(1000 + i), "t" + std::to_string(1000 + i), 5, false);
    load_all_gnmes();
    EXPECT_EQ(ENNB, PALETTE_MAX);
    EXPECT_EQ(LAST_NME, PALETTE_MAX - 1);
}

TEST_F(Editor, ShippedTypesAllLoad)
{
    fs::current_path(DK_SOURCE_DIR "/data");
    load_all_gnmes();
    fs::current_path(scratch.dir);
    EXPECT_EQ(ENNB, 7);
    std::set<std::string> names;
    for (int i = 0; i < ENNB; i++)
    {
        EXPECT_GT(GROUND_NMES_DATABASE[i].graph.vertnb, 2) << GROUND_NMES_DATABASE[i].name;
        names.insert(GROUND_NMES_DATABASE[i].name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"bunker", "depot", "flak", "howitzer", "radar", "tank", "truck"}));
}

// a map keeps 8 bytes of a type name and the game finds the type's folder
// by it: the palette marks the types a map could not keep and will not
// place them
TEST_F(Editor, PaletteRefusesTypesAMapCannotKeep)
{
    make_type("artillery", "artillery", 10, true);
    make_type("tank", "tank", 10, true);
    make_type("mortar", "howitzer", 10, true);
    make_type("nameless", "", 10, false);
    fs::remove("wiredata/gnmes/nameless/data.nme");
    load_all_gnmes();
    ASSERT_EQ(ENNB, 4);

    struct Case { const char *folder, *refusal, *says; };
    const Case cases[] = {
        {"artillery", "name over 8 bytes", "Cannot place artillery: its type name is longer than the 8 bytes a map keeps"},
        {"tank", nullptr, "Placed enemy 0 (tank)"},
        {"mortar", "name is not its folder", "Cannot place howitzer: its type name is not its folder's, so the game would not find it"},
        {"nameless", "no type name", "Cannot place this type: it has no type name (its data.nme is missing or empty)"},
    };
    SELECTED_MODE = MODE_NMES;
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.folder);
        // the palette's entry of that folder, in the file system's order
        int k = 0;
        for (const auto &e : fs::directory_iterator("wiredata/gnmes"))
        {
            if (e.path().filename() == c.folder)
                break;
            k += e.is_directory();
        }
        ASSERT_LT(k, ENNB);
        const char *brief = palette_refusal(k, true);
        EXPECT_EQ(brief ? std::string(brief) : "", c.refusal ? c.refusal : "");

        GROUND_NMES[0] = ground_nme{};
        editor_say("");
        SELECTED_GNME_TYPE = k;
        pass(300, 600, 1);
        pass(300, 600, 0);
        EXPECT_EQ(GROUND_NMES[0].alive, c.refusal == nullptr);
        EXPECT_EQ(editor_status(), c.says);
        // the panel strikes the name through and says why under it
        int why_ink = dk_count_not(BACKBUFFER, dk_white(), PANEL_X0 + 1, PANEL_Y0 + 38, PANEL_X1 - 1, PANEL_Y0 + 58);
        EXPECT_EQ(why_ink > 30, c.refusal != nullptr) << why_ink;
    }
}

// the saved names of a map file's enemies, slot by slot
std::vector<std::pair<int, std::string>> saved_enemies(const std::string &path)
{
    std::vector<unsigned char> img;
    std::string why;
    EXPECT_EQ(read_map_file(path, img, &why), 0) << why;
    std::vector<std::pair<int, std::string>> out;
    if (img.size() < 8)
        return out;
    int end;
    std::memcpy(&end, img.data(), 4);
    size_t at = 4 + 4 * ((size_t)end + 1024);
    int n;
    std::memcpy(&n, &img[at], 4);
    at += 4;
    for (int i = 0; i < n; i++, at += MAP_NME_RECORD)
    {
        int slot;
        std::memcpy(&slot, &img[at], 4);
        out.emplace_back(slot, std::string((const char *)&img[at + 12], strnlen((const char *)&img[at + 12], 8)));
    }
    return out;
}

// enemies of types the palette lacks keep their names, places, routes and
// objective flags through loading and saving; the editor says so once on
// the status line and shows them by name
TEST_F(Editor, UnknownTypesKeepTheirNamesThroughLoadAndSave)
{
    three_types();
    const std::pair<int, const char *> placed[] = {{2, "gun"}, {5, "artiller"}, {9, "ghost"}, {11, "artiller"}};
    for (const auto &p : placed)
    {
        ground_nme &e = GROUND_NMES[p.first];
        std::strcpy(e.name, p.second);
        e.alive = true;
        e.position = 100.0 * p.first;
        clear_waypoints(e.waypoints);
        e.waypoints[0].px = 3000 + p.first;
        e.istarget = p.first == 5;
    }
    // a start and a goal in the open cave: the checks find nothing to ask
    PLAYER_START[0] = 100;
    PLAYER_START[1] = PLAYER_FINISH[1] = 300;
    PLAYER_FINISH[0] = 3000;
    ASSERT_EQ(save_map_file("map.zkm", nullptr), 0);
    for (int i = 0; i < MAX_GNMES; i++)
        GROUND_NMES[i] = ground_nme{};

    editor_open("map.zkm", "map.zkm");
    EXPECT_EQ(editor_status(), "Loaded map.zkm; 3 enemies of unknown types kept by name: artiller, ghost");
    EXPECT_EQ(GROUND_NMES[2].graph.vertnb, 4); // the palette's gun
    for (const auto &p : placed)
    {
        const ground_nme &e = GROUND_NMES[p.first];
        EXPECT_TRUE(e.alive) << p.first;
        EXPECT_STREQ(e.name, p.second);
        EXPECT_EQ(e.position, 100.0 * p.first);
        EXPECT_EQ(e.waypoints[0].px, 3000.0 + p.first);
        EXPECT_EQ(e.istarget, p.first == 5);
    }
    EXPECT_FALSE(editor_unsaved());

    // shown by name where it stands
    clear_to_color(BACKBUFFER, dk_white());
    draw_gnmes(BACKBUFFER);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 470, 570, 530, 600), 20);

    // the checks before saving name each of them; Enter saves anyway
    fs::remove("map.zkm");
    EXPECT_TRUE(frame_with_key(KEY_S));
    EXPECT_EQ(EDITOR_ASKING, ASK_PROBLEMS);
    const char *gone = " is of a type that does not exist: no wiredata/gnmes/";
    EXPECT_EQ(editor_problems(),
              (std::vector<std::string>{"enemy 5 (artiller), an objective," + std::string(gone) + "artiller/data.nme in the data folder",
                                        "enemy 9 (ghost)" + std::string(gone) + "ghost/data.nme in the data folder",
                                        "enemy 11 (artiller)" + std::string(gone) + "artiller/data.nme in the data folder"}));
    EXPECT_TRUE(frame_with_key(KEY_ENTER));
    std::vector<std::pair<int, std::string>> want;
    for (const auto &p : placed)
        want.emplace_back(p.first, p.second);
    EXPECT_EQ(saved_enemies("map.zkm"), want);
}

TEST_F(Editor, EditorsKillAllClearsSlotsAndPalette)
{
    three_types();
    GROUND_NMES[5].alive = true;
    GROUND_NMES[5].istarget = true;
    kill_all_GNMEs_editor();
    for (int i = 0; i < PALETTE_MAX; i++)
        EXPECT_FALSE(GROUND_NMES_DATABASE[i].alive);
    EXPECT_FALSE(GROUND_NMES[5].alive);
    EXPECT_TRUE(GROUND_NMES[5].dead);
    EXPECT_FALSE(GROUND_NMES[5].istarget);
    EXPECT_EQ(free_gnme(), 0);
}

/*
==============================================================================

DRAWING PLACED ENEMIES

==============================================================================
*/

TEST_F(Editor, PlacedEnemiesAreDrawnInTheirWindowOnly)
{
    // 120 pixels wide: still on the page with its foot 49 columns off it
    make_type("wide", "wide", 60, false);
    load_all_gnmes();
    CAMERA_POSITION = 1000;
    auto ink_of = [&](double position) {
        GROUND_NMES[0] = GROUND_NMES_DATABASE[0];
        GROUND_NMES[0].position = position;
        clear_to_color(BACKBUFFER, dk_white());
        draw_gnmes(BACKBUFFER);
        return dk_count_not(BACKBUFFER, dk_white());
    };
    EXPECT_EQ(ink_of(CAMERA_POSITION - 50), 0);
    EXPECT_GT(ink_of(CAMERA_POSITION - 49), 0);
    EXPECT_GT(ink_of(CAMERA_POSITION + 1073), 0);
    EXPECT_EQ(ink_of(CAMERA_POSITION + 1074), 0);

    // where it stands: on the ground line under it
    GROUND[1500] = 400;
    ink_of(1500);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 430, 270, 570, 405), 100);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 0, 420, 1023, 767), 0);

    // a slot that is not alive is not drawn
    GROUND_NMES[0].alive = false;
    clear_to_color(BACKBUFFER, dk_white());
    draw_gnmes(BACKBUFFER);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white()), 0);
}

TEST_F(Editor, OnlyArmedEnemiesShowTheirBarrel)
{
    three_types();
    // "gun" is armed: its barrel, 30 px long from 10 px over the ground,
    // keeps the angle 0 it was loaded with and points along +x
    int gun = 0;
    while (gun < ENNB && std::strcmp(GROUND_NMES_DATABASE[gun].name, "gun") != 0)
        gun++;
    ASSERT_LT(gun, ENNB);
    GROUND_NMES[0] = GROUND_NMES_DATABASE[gun];
    GROUND_NMES[0].position = 300;
    draw_gnmes(BACKBUFFER);
    int barrel = dk_count_not(BACKBUFFER, dk_white(), 313, 586, 332, 596);
    EXPECT_GT(barrel, 10);

    GROUND_NMES[0].armed = false;
    clear_to_color(BACKBUFFER, dk_white());
    draw_gnmes(BACKBUFFER);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 313, 586, 332, 596), 0);
}

/*
==============================================================================

MODES

==============================================================================
*/

TEST_F(Editor, KeypadScrollsTheView)
{
    struct Case { bool right, left; int move; };
    const Case cases[] = {{false, false, 0}, {true, false, 20}, {false, true, -20}, {true, true, 0}};
    for (const Case &c : cases)
    {
        CAMERA_POSITION = 1000;
        key[KEY_6_PAD] = c.right;
        key[KEY_4_PAD] = c.left;
        camera_control();
        EXPECT_EQ(CAMERA_POSITION, 1000 + c.move) << c.right << c.left;
    }
    // no clamp here: the drawing pulls the camera back
    key[KEY_6_PAD] = 0;
    key[KEY_4_PAD] = 1;
    CAMERA_POSITION = 0;
    camera_control();
    EXPECT_EQ(CAMERA_POSITION, -20);
}

TEST_F(Editor, ModeKeysAndLabels)
{
    struct { int key, mode; const char *label; } table[] = {
        {KEY_1, 0, " 1 Pixel"},     {KEY_2, 1, " Line "},           {KEY_0, 3, " End of Map"},
        {KEY_3, 4, " Ground NMES "}, {KEY_9, 5, " Waypoints "},     {KEY_4, 6, " Player Positions"},
        {KEY_5, 7, " Onscreen Text "}};
    for (const auto &t : table)
    {
        key[t.key] = 1;
        select_mode_keys();
        key[t.key] = 0;
        EXPECT_EQ(SELECTED_MODE, t.mode);
        EXPECT_STREQ(mode_label(t.mode), t.label);
    }
    EXPECT_EQ(mode_label(2), nullptr);
    for (int k : {KEY_6, KEY_7, KEY_8})
    {
        key[k] = 1;
        select_mode_keys();
        key[k] = 0;
        EXPECT_EQ(SELECTED_MODE, 7);
    }
    // 3 and 5 together: 5 is tested later and wins
    SELECTED_MODE = 4;
    key[KEY_3] = key[KEY_5] = 1;
    select_mode_keys();
    EXPECT_EQ(SELECTED_MODE, 7);
}

TEST_F(Editor, PixelModeSetsTheColumnUnderThePointer)
{
    SELECTED_MODE = MODE_PIXEL;
    CAMERA_POSITION = 100;
    pass(10, 300, 1);
    EXPECT_EQ(GROUND[110], 300);
    EXPECT_EQ(CEIL[110], 0);
    EXPECT_EQ(GROUND[111], 600);
    pass(10, 250, 2);
    EXPECT_EQ(CEIL[110], 250);
    EXPECT_EQ(GROUND[110], 300);
}

TEST_F(Editor, LineModeDrawsAGapFreeProfile)
{
    SELECTED_MODE = MODE_LINE;
    CAMERA_POSITION = 2000;
    pass(100, 500, 0);
    pass(300, 300, 1); // the button follows the pointer from (100, 500)
    for (int x = 100; x <= 300; x++)
        EXPECT_NEAR(GROUND[2000 + x], 500 - (x - 100), 1) << x;
    EXPECT_EQ(GROUND[2099], 600);
    EXPECT_EQ(GROUND[2301], 600);
    pass(400, 100, 2);
    EXPECT_EQ(CEIL[2300], 300);
    EXPECT_EQ(CEIL[2400], 100);
    EXPECT_EQ(edOldX, 300);
    EXPECT_EQ(edX, 400);
}

TEST_F(Editor, EndOfMapModeAtTheFarthestCamera)
{
    SELECTED_MODE = MODE_END;
    CAMERA_POSITION = DEFAULT_LEVEL_ENDING;
    pass(1023, 300, 1);
    EXPECT_EQ(LEVEL_ENDING, 262143);
    EXPECT_EQ(editor_status(), "");
    // the farthest camera reaches the longest end; a click past it stops there
    CAMERA_POSITION = MAX_LEVEL_ENDING;
    pass(0, 300, 1);
    EXPECT_EQ(LEVEL_ENDING, MAX_LEVEL_ENDING);
    EXPECT_EQ(editor_status(), "");
    pass(1, 300, 1);
    EXPECT_EQ(LEVEL_ENDING, MAX_LEVEL_ENDING);
    EXPECT_EQ(editor_status(), "Map waaaay too big!");
    CAMERA_POSITION = 4000;
    pass(500, 300, 1);
    EXPECT_EQ(LEVEL_ENDING, 4500);
}

TEST_F(Editor, EnemyModePlacesMarksAndRemoves)
{
    three_types();
    SELECTED_MODE = MODE_NMES;
    CAMERA_POSITION = 1000;

    // Up from 0 keeps 0, Down stops at the last entry
    press(KEY_UP);
    EXPECT_EQ(SELECTED_GNME_TYPE, 0);
    for (int i = 0; i < 5; i++)
        press(KEY_DOWN);
    EXPECT_EQ(SELECTED_GNME_TYPE, LAST_NME);

    // open ground places into the lowest free slot, whatever is selected,
    // and selects it; dragging moves it
    press(KEY_RIGHT);
    press(KEY_RIGHT);
    EXPECT_EQ(SELECTED_GNME, 2);
    pass(200, 300, 1);
    pass(250, 300, 1);
    pass(250, 300, 0);
    EXPECT_EQ(SELECTED_GNME, 0);
    ground_nme &e = GROUND_NMES[0];
    EXPECT_TRUE(e.alive);
    EXPECT_EQ(e.position, 1250.0);
    EXPECT_STREQ(e.name, GROUND_NMES_DATABASE[LAST_NME].name);
    EXPECT_FALSE(GROUND_NMES[2].alive);

    // O marks it as an objective, and the panel and the status line say
    // so (the enemy may stand off the screen); O again takes it back
    press(KEY_O);
    EXPECT_TRUE(e.istarget);
    EXPECT_EQ(editor_status(), std::string("Enemy 0 (") + e.name + ") is an objective");
    press(KEY_O);
    EXPECT_FALSE(e.istarget);
    EXPECT_EQ(editor_status(), std::string("Enemy 0 (") + e.name + ") is no longer an objective");
    press(KEY_O);
    EXPECT_TRUE(e.istarget);
    int marked = dk_count_not(BACKBUFFER, dk_white(), SCREEN_W_PX - 299, 310, SCREEN_W_PX - 21, 345);
    EXPECT_GT(marked, 50);

    // a click on open ground places a fresh copy into the next free slot:
    // no objective, empty route; the first keeps its own
    e.waypoints[0].px = 1400;
    pass(600, 300, 1);
    EXPECT_EQ(SELECTED_GNME, 1);
    ground_nme &f = GROUND_NMES[1];
    EXPECT_FALSE(f.istarget);
    EXPECT_EQ(f.waypoints[0].px, -1.0);
    EXPECT_TRUE(e.istarget);
    EXPECT_EQ(e.waypoints[0].px, 1400.0);
    pass(600, 300, 0);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), SCREEN_W_PX - 299, 310, SCREEN_W_PX - 21, 345), 0);

    // a click inside the panel places nothing
    pass(SCREEN_W_PX - 100, 200, 1);
    EXPECT_EQ(f.position, 1600.0);
    EXPECT_FALSE(GROUND_NMES[2].alive);
    pass(SCREEN_W_PX - 20, 400, 1); // its corner counts as inside
    EXPECT_EQ(f.position, 1600.0);
    EXPECT_FALSE(GROUND_NMES[2].alive);
    pass(0, 0, 0);

    press(KEY_DEL);
    EXPECT_FALSE(f.alive);
    EXPECT_TRUE(e.alive);
    // an empty slot becomes no objective
    press(KEY_O);
    EXPECT_FALSE(f.istarget);
    EXPECT_EQ(editor_status(), "Slot 1 holds no enemy to make an objective");

    // slots stop at 0 and 99
    for (int i = 0; i < 5; i++)
        press(KEY_LEFT);
    EXPECT_EQ(SELECTED_GNME, 0);
    for (int i = 0; i < 120; i++)
        press(KEY_RIGHT);
    EXPECT_EQ(SELECTED_GNME, 99);
}

TEST_F(Editor, EnemyModeWithAnEmptyPalettePlacesNothing)
{
    SELECTED_MODE = MODE_NMES;
    pass(200, 300, 1);
    EXPECT_EQ(SELECTED_GNME_TYPE, -1);
    for (int i = 0; i < MAX_GNMES; i++)
        EXPECT_FALSE(GROUND_NMES[i].alive);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), PANEL_X0 + 1, PANEL_Y0 + 1, PANEL_X1 - 1, 160), 50);
}

// the enemy mode previews the palette entry it would place, whatever the
// slot holds (an empty slot has no outline)
TEST_F(Editor, EnemyModePreviewsThePaletteEntry)
{
    three_types();
    SELECTED_MODE = MODE_NMES;
    for (int k = 0; k <= LAST_NME; k++)
    {
        SELECTED_GNME_TYPE = k;
        pass(300, 300, 0);
        EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), PANEL_X0 + 30, 160, PANEL_X1 - 10, 300), 100) << k;
    }
}

// ground or ceiling drawn past the last column a map keeps is not saved,
// and the status line says so
TEST_F(Editor, DrawingPastTheMapsLastColumnSaysSo)
{
    LEVEL_ENDING = 4000; // its last column is 5023
    CAMERA_POSITION = 5000;
    struct Case { int mode, from, to, buttons; bool says; };
    const Case cases[] = {
        {MODE_PIXEL, 23, 23, 1, false}, {MODE_PIXEL, 24, 24, 1, true}, {MODE_PIXEL, 24, 24, 2, true},
        {MODE_PIXEL, 300, 300, 0, false}, {MODE_LINE, 0, 23, 1, false}, {MODE_LINE, 10, 40, 2, true},
        {MODE_LINE, 40, 10, 1, true},
    };
    for (const Case &c : cases)
    {
        editor_say("");
        SELECTED_MODE = c.mode;
        pass(c.from, 300, 0);
        pass(c.to, 300, c.buttons);
        EXPECT_EQ(editor_status(), c.says ? "Drawn past the map's last column 5023: not saved" : "")
            << c.mode << " " << c.from << ".." << c.to;
        pass(c.to, 300, 0);
    }
}

TEST_F(Editor, SelectionMarkCirclesTheSlotEvenWhenRemoved)
{
    three_types();
    SELECTED_MODE = MODE_NMES;
    pass(300, 300, 1);
    pass(300, 300, 0);
    press(KEY_DEL);
    clear_to_color(BACKBUFFER, dk_white());
    Edit_Level(BACKBUFFER);
    // a circle of the slot's minradius round its foot at (300, 600)
    int r = (int)GROUND_NMES[0].graph.minradius;
    ASSERT_GT(r, 3);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 300 + r - 2, 596, 300 + r + 6, 606), 0);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 296, 600 - r - 2, 306, 600 - r + 6), 0);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 0, 0, 200, 767), 0);
}

TEST_F(Editor, WaypointModeSetsRoutesAndLabelsThem)
{
    three_types();
    SELECTED_MODE = MODE_NMES;
    pass(700, 300, 1);
    pass(700, 300, 0);
    SELECTED_MODE = MODE_WAYPOINTS;

    press(KEY_UP);
    press(KEY_UP);
    EXPECT_EQ(SELECTED_WAYPOINT, 2);
    pass(400, 300, 1);
    pass(400, 300, 0);
    EXPECT_EQ(GROUND_NMES[0].waypoints[2].px, 400.0);
    EXPECT_EQ(GROUND_NMES[0].waypoints[2].wait, 0);
    // "W2" stands on the ground line under the stop
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 370, 600, 430, 650), 20);

    // an empty stop (-1) or one at 0 shows no label
    GROUND_NMES[0].waypoints[2].px = 0;
    clear_to_color(BACKBUFFER, dk_white());
    Edit_Level(BACKBUFFER);
    EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), 0, 600, 500, 650), 0);

    // a click in the panel sets nothing; the stops stop at 0 and 9
    pass(SCREEN_W_PX - 100, 200, 1);
    EXPECT_EQ(GROUND_NMES[0].waypoints[2].px, 0.0);
    pass(0, 0, 0);
    for (int i = 0; i < 12; i++)
        press(KEY_UP);
    EXPECT_EQ(SELECTED_WAYPOINT, 9);
    for (int i = 0; i < 12; i++)
        press(KEY_DOWN);
    EXPECT_EQ(SELECTED_WAYPOINT, 0);

    // Del removes the enemy being routed
    press(KEY_DEL);
    EXPECT_FALSE(GROUND_NMES[0].alive);
}

/*
==============================================================================

PICKING

==============================================================================
*/

// an enemy of the palette's type (aaa: a square of side 40, box: 30, gun:
// 20) placed by a click at page x over the flat ground (row 600), below the
// panel; the slot it went into
static int place_at(const char *type, int x)
{
    SELECTED_MODE = MODE_NMES;
    SELECTED_GNME_TYPE = palette_find(type);
    mouse_x = x;
    mouse_y = 500;
    mouse_b = 1;
    Edit_Level(BACKBUFFER);
    mouse_b = 0;
    Edit_Level(BACKBUFFER);
    return SELECTED_GNME;
}

TEST_F(Editor, AClickOnAnEnemySelectsItAndOpenGroundTakesTheLowestFreeSlot)
{
    three_types();
    EXPECT_EQ(place_at("aaa", 200), 0);
    EXPECT_EQ(editor_status(), "Placed enemy 0 (aaa)");
    EXPECT_EQ(place_at("box", 500), 1);
    EXPECT_EQ(place_at("gun", 800), 2);
    GROUND_NMES[1].alive = false;
    EXPECT_EQ(place_at("aaa", 350), 1); // the slot freed
    EXPECT_EQ(GROUND_NMES[1].position, 350.0);
    EXPECT_EQ(place_at("aaa", 650), 3);

    // aaa at 200 stands on rows 560..600 over columns 180..220; the pick
    // reaches PICK_MARGIN (4) further.  A pick changes nothing of the map.
    EXPECT_TRUE(undo_commit());
    struct Case { int x, y, slot; };
    const Case cases[] = {
        {200, 580, 0}, {224, 580, 0}, {176, 580, 0}, {200, 556, 0}, {200, 604, 0},
        {800, 590, 2}, {350, 570, 1},
    };
    for (const Case &c : cases)
    {
        SELECTED_GNME = 3;
        editor_say("");
        pass(c.x, c.y, 1);
        pass(c.x, c.y, 0);
        EXPECT_EQ(SELECTED_GNME, c.slot) << c.x << "," << c.y;
        EXPECT_EQ(editor_status(), "Selected enemy " + std::to_string(c.slot) + " (" +
                                       GROUND_NMES[c.slot].name + ")");
        EXPECT_FALSE(undo_commit()) << c.x << "," << c.y;
    }
    // just outside the pick: a new enemy in slot 4
    const int misses[][2] = {{225, 580}, {175, 580}, {200, 555}};
    for (const auto &m : misses)
    {
        GROUND_NMES[4].alive = false;
        SELECTED_GNME = 3;
        pass(m[0], m[1], 1);
        pass(m[0], m[1], 0);
        EXPECT_EQ(SELECTED_GNME, 4) << m[0] << "," << m[1];
    }

    // an enemy on a shelf inside the panel is picked there too; the panel
    // itself places nothing
    CAMERA_POSITION = 0;
    for (int x = 840; x < 880; x++)
        GROUND[x] = 300;
    GROUND_NMES[5] = GROUND_NMES[0];
    GROUND_NMES[5].position = 860;
    SELECTED_GNME = 3;
    pass(860, 290, 1);
    pass(860, 290, 0);
    EXPECT_EQ(SELECTED_GNME, 5);
    GROUND_NMES[6].alive = false;
    pass(900, 290, 1);
    pass(900, 290, 0);
    EXPECT_FALSE(GROUND_NMES[6].alive);
    EXPECT_EQ(SELECTED_GNME, 5);

    // every slot in use: open ground places nothing and says so
    for (int i = 0; i < MAX_GNMES; i++)
        GROUND_NMES[i].alive = true;
    GROUND_NMES[50].position = 5000; // the others stand near the view
    for (int i = 0; i < MAX_GNMES; i++)
        if (i != 50)
            GROUND_NMES[i].position = 20000;
    pass(300, 300, 1);
    pass(300, 300, 0);
    EXPECT_EQ(editor_status(), "Every enemy slot is in use: select one to move it, or Del one");
}

TEST_F(Editor, DraggingAnEnemyKeepsItsTypeRouteAndObjectiveAsOneStep)
{
    three_types();
    editor_open("map.zkm", "map.zkm");
    CAMERA_POSITION = 1000;
    place_at("box", 400); // box
    place_at("aaa", 700); // aaa, selected
    frame();
    ground_nme &box = GROUND_NMES[0];
    box.position = 1400.25;
    box.istarget = true;
    box.waypoints[0] = Waypoint{1900, 5};
    box.waypoints[1] = Waypoint{1100, 7};
    ASSERT_TRUE(undo_commit());
    size_t steps = undo_count();

    // a press that does not move leaves it exactly where it stood
    mouse_x = 400;
    mouse_y = 590;
    mouse_b = 1;
    frame();
    EXPECT_EQ(SELECTED_GNME, 0);
    EXPECT_EQ(box.position, 1400.25);
    // the drag: several passes, one step
    for (int x : {420, 460, 480})
    {
        mouse_x = x;
        frame();
    }
    mouse_y = 100; // rows do not move an enemy off its ground line
    frame();
    mouse_b = 0;
    frame();
    EXPECT_EQ(box.position, 1480.25);
    EXPECT_STREQ(box.name, "box");
    EXPECT_TRUE(box.istarget);
    EXPECT_EQ(box.waypoints[0].px, 1900.0);
    EXPECT_EQ(box.waypoints[0].wait, 5);
    EXPECT_EQ(box.waypoints[1].px, 1100.0);
    EXPECT_EQ(box.waypoints[2].px, -1.0);
    EXPECT_EQ(GROUND_NMES[1].position, 1700.0);
    EXPECT_FALSE(GROUND_NMES[2].alive);
    EXPECT_EQ(undo_count(), steps + 1);

    key[KEY_LCONTROL] = 1;
    EXPECT_TRUE(frame_with_key(KEY_Z));
    key[KEY_LCONTROL] = 0;
    EXPECT_EQ(box.position, 1400.25);
    EXPECT_TRUE(box.istarget);
}

// where enemies overlap a press drags the selected one when it is under
// the pointer, else the one drawn last (the highest slot)
TEST_F(Editor, WhereEnemiesOverlapThePressDragsTheSelectedOne)
{
    three_types();
    editor_open("map.zkm", "map.zkm");
    place_at("aaa", 300); // slot 0
    place_at("aaa", 600); // slot 1, moved over it below
    place_at("box", 900); // slot 2
    struct Case { int selected, dragged; };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}};
    for (const Case &c : cases)
    {
        GROUND_NMES[0].position = 300;
        GROUND_NMES[1].position = 310;
        SELECTED_GNME = c.selected;
        pass(305, 580, 1);
        pass(345, 580, 1);
        pass(345, 580, 0);
        EXPECT_EQ(SELECTED_GNME, c.dragged) << c.selected;
        EXPECT_EQ(GROUND_NMES[c.dragged].position, (c.dragged ? 310.0 : 300.0) + 40) << c.selected;
        EXPECT_EQ(GROUND_NMES[1 - c.dragged].position, c.dragged ? 300.0 : 310.0) << c.selected;
        EXPECT_EQ(GROUND_NMES[2].position, 900.0);
    }
}

TEST_F(Editor, CtrlDCopiesTheSelectedEnemyIntoTheNextFreeSlot)
{
    three_types();
    editor_open("map.zkm", "map.zkm");
    place_at("gun", 300); // gun, slot 0
    place_at("aaa", 600); // slot 1
    place_at("aaa", 900); // slot 2
    GROUND_NMES[2].alive = false;
    ground_nme &gun = GROUND_NMES[0];
    gun.istarget = true;
    gun.waypoints[0] = Waypoint{500, 3};
    gun.waypoints[1] = Waypoint{250, 4};
    SELECTED_GNME = 0;
    SELECTED_MODE = MODE_NMES;
    ASSERT_TRUE(undo_commit());
    size_t steps = undo_count();

    // D alone is no command
    EXPECT_TRUE(frame_with_key(KEY_D));
    EXPECT_FALSE(GROUND_NMES[2].alive);
    key[KEY_LCONTROL] = 1;
    EXPECT_TRUE(frame_with_key(KEY_D));
    key[KEY_LCONTROL] = 0;
    EXPECT_EQ(SELECTED_GNME, 2);
    EXPECT_EQ(editor_status(), "Copied enemy 0 into slot 2");
    const ground_nme &copy = GROUND_NMES[2];
    EXPECT_TRUE(copy.alive);
    EXPECT_STREQ(copy.name, "gun");
    EXPECT_EQ(copy.position, 360.0);
    EXPECT_TRUE(copy.istarget);
    EXPECT_EQ(copy.waypoints[0].px, 560.0);
    EXPECT_EQ(copy.waypoints[0].wait, 3);
    EXPECT_EQ(copy.waypoints[1].px, 310.0);
    EXPECT_EQ(copy.waypoints[2].px, -1.0);
    EXPECT_EQ(gun.position, 300.0); // the original stays
    EXPECT_EQ(undo_count(), steps + 1);

    // the copy is one step back
    key[KEY_LCONTROL] = 1;
    EXPECT_TRUE(frame_with_key(KEY_Z));
    key[KEY_LCONTROL] = 0;
    EXPECT_FALSE(GROUND_NMES[2].alive);
    EXPECT_TRUE(gun.alive);

    // next free after the last slot wraps round; a copy at the map's end
    // goes to the left
    GROUND_NMES[99] = gun;
    GROUND_NMES[99].position = LEVEL_ENDING + 1000;
    EXPECT_EQ(copy_enemy(99), 2);
    EXPECT_EQ(GROUND_NMES[2].position, LEVEL_ENDING + 940.0);
    EXPECT_EQ(GROUND_NMES[2].waypoints[0].px, 440.0);

    // an empty slot, or every slot in use: no copy
    EXPECT_EQ(copy_enemy(50), -1);
    for (int i = 0; i < MAX_GNMES; i++)
        GROUND_NMES[i].alive = true;
    EXPECT_EQ(copy_enemy(0), -1);
    key[KEY_LCONTROL] = 1;
    EXPECT_TRUE(frame_with_key(KEY_D));
    key[KEY_LCONTROL] = 0;
    EXPECT_EQ(editor_status(), "Every enemy slot is in use: no copy made");
}

TEST_F(Editor, BackspaceTakesOneStopOutOfTheRoute)
{
    // (stop taken out, stops left as x/wait pairs)
    struct Case { int stop; std::vector<int> left; };
    const Case cases[] = {
        {0, {200, 300, 400, 500, 600, 700, 800, 900, 1000}},
        {3, {100, 200, 300, 500, 600, 700, 800, 900, 1000}},
        {9, {100, 200, 300, 400, 500, 600, 700, 800, 900}},
    };
    three_types();
    for (const Case &c : cases)
    {
        editor_open("map.zkm", "map.zkm");
        place_at("aaa", 300);
        ground_nme &n = GROUND_NMES[0];
        for (int i = 0; i < 10; i++)
            n.waypoints[i] = Waypoint{100.0 * (i + 1), i + 1};
        SELECTED_MODE = MODE_WAYPOINTS;
        ASSERT_TRUE(undo_commit());
        size_t steps = undo_count();
        SELECTED_WAYPOINT = c.stop;
        EXPECT_TRUE(frame_with_key(KEY_BACKSPACE));
        EXPECT_TRUE(n.alive);
        for (int i = 0; i < 9; i++)
        {
            EXPECT_EQ(n.waypoints[i].px, c.left[i]) << c.stop << " " << i;
            EXPECT_EQ(n.waypoints[i].wait, c.left[i] / 100) << c.stop << " " << i;
        }
        EXPECT_EQ(n.waypoints[9].px, -1.0);
        EXPECT_EQ(editor_status(), "Stop " + std::to_string(c.stop) +
                                       " of enemy 0 removed; the later stops moved down one");
        EXPECT_EQ(undo_count(), steps + 1);
        key[KEY_LCONTROL] = 1;
        EXPECT_TRUE(frame_with_key(KEY_Z));
        key[KEY_LCONTROL] = 0;
        EXPECT_EQ(n.waypoints[c.stop].px, 100.0 * (c.stop + 1));
        EXPECT_EQ(n.waypoints[9].px, 1000.0);
    }
    // Del still removes the enemy
    EXPECT_TRUE(frame_with_key(KEY_DEL));
    EXPECT_FALSE(GROUND_NMES[0].alive);
    EXPECT_FALSE(remove_route_stop(GROUND_NMES[0].waypoints, 10));
    EXPECT_FALSE(remove_route_stop(GROUND_NMES[0].waypoints, -1));
}

TEST_F(Editor, ARouteStopIsPickedByItsLabelAndDragged)
{
    three_types();
    editor_open("map.zkm", "map.zkm");
    place_at("aaa", 100);
    place_at("aaa", 900);
    ground_nme &n = GROUND_NMES[0];
    n.waypoints[0] = Waypoint{300, 2};
    n.waypoints[1] = Waypoint{600, 9};
    SELECTED_GNME = 0;
    SELECTED_MODE = MODE_WAYPOINTS;
    SELECTED_WAYPOINT = 5;
    ASSERT_TRUE(undo_commit());
    size_t steps = undo_count();

    // "W1" hangs under the ground line at 600
    mouse_x = 600;
    mouse_y = 615;
    mouse_b = 1;
    frame();
    EXPECT_EQ(SELECTED_WAYPOINT, 1);
    EXPECT_EQ(n.waypoints[1].px, 600.0);
    mouse_x = 650;
    frame();
    mouse_x = 700;
    frame();
    mouse_b = 0;
    frame();
    EXPECT_EQ(n.waypoints[1].px, 700.0);
    EXPECT_EQ(n.waypoints[1].wait, 9);
    EXPECT_EQ(n.waypoints[0].px, 300.0);
    EXPECT_EQ(n.waypoints[5].px, -1.0);
    EXPECT_EQ(undo_count(), steps + 1);

    // a press on an enemy selects it, and sets no stop
    mouse_x = 900;
    mouse_y = 580;
    mouse_b = 1;
    frame();
    mouse_b = 0;
    frame();
    EXPECT_EQ(SELECTED_GNME, 1);
    for (int i = 0; i < ROUTE_STOPS; i++)
        EXPECT_EQ(GROUND_NMES[1].waypoints[i].px, -1.0) << i;
}

TEST_F(Editor, APlacedLabelIsSelectedMovedAndEditedFromItsText)
{
    editor_open("map.zkm", "map.zkm");
    SELECTED_MODE = MODE_TEXT;
    CAMERA_POSITION = 100;
    Tevent &t = TEVENTS[3];
    t.active = true;
    t.position = 700;
    t.py = 200;
    std::strcpy(t.string, "HELLO");
    ASSERT_TRUE(undo_commit());
    size_t steps = undo_count();

    // the right button on it: typing starts from its text
    mouse_x = 600;
    mouse_y = 210;
    mouse_b = 2;
    frame();
    mouse_b = 0;
    EXPECT_EQ(CURRENT_TEVENT, 3);
    ASSERT_TRUE(typing_active());
    EXPECT_STREQ(t.string, "HELLO");
    typing_key('!', KEY_1);
    EXPECT_STREQ(t.string, "HELLO!");
    typing_key('\r', KEY_ENTER);
    frame();
    EXPECT_STREQ(t.string, "HELLO!");
    EXPECT_EQ(undo_count(), steps + 1);

    // Escape puts its text back, however much was rubbed out
    typing_begin(3);
    for (int i = 0; i < 8; i++)
        typing_key(8, KEY_BACKSPACE);
    typing_key('x', KEY_X);
    EXPECT_STREQ(t.string, "x");
    typing_key(27, KEY_ESC);
    EXPECT_STREQ(t.string, "HELLO!");

    // the left button on it drags it, by columns and rows, as one step
    CURRENT_TEVENT = 0;
    keys_settling = false;
    mouse_x = 590;
    mouse_y = 205;
    mouse_b = 1;
    frame();
    EXPECT_EQ(CURRENT_TEVENT, 3);
    mouse_x = 640;
    mouse_y = 300;
    frame();
    mouse_b = 0;
    frame();
    EXPECT_EQ(t.position, 750.0);
    EXPECT_EQ(t.py, 295.0);
    EXPECT_EQ(undo_count(), steps + 2);

    // open ground with a placed label selected: the lowest empty slot
    TEVENTS[0].active = true;
    TEVENTS[0].position = 5000;
    mouse_x = 200;
    mouse_y = 400;
    mouse_b = 1;
    frame();
    mouse_b = 0;
    frame();
    EXPECT_EQ(CURRENT_TEVENT, 1);
    EXPECT_TRUE(TEVENTS[1].active);
    EXPECT_EQ(TEVENTS[1].position, 300.0);
    EXPECT_EQ(t.position, 750.0);
    // a label just placed holds the placeholder: its typing starts empty
    EXPECT_STREQ(TEVENTS[1].string, TEVENT_PLACEHOLDER);
    mouse_b = 2;
    frame();
    mouse_b = 0;
    ASSERT_TRUE(typing_active());
    EXPECT_STREQ(TEVENTS[1].string, "");
    typing_key(27, KEY_ESC);
    EXPECT_STREQ(TEVENTS[1].string, TEVENT_PLACEHOLDER);
}

TEST_F(Editor, PositionModeSetsStartAndGoal)
{
    SELECTED_MODE = MODE_POSITIONS;
    CAMERA_POSITION = 3000;
    pass(100, 200, 1);
    EXPECT_EQ(PLAYER_START[0], 3100.0);
    EXPECT_EQ(PLAYER_START[1], 200.0);
    pass(700, 350, 2);
    EXPECT_EQ(PLAYER_FINISH[0], 3700.0);
    EXPECT_EQ(PLAYER_FINISH[1], 350.0);
    // both markers drawn: the goal's ring of ten strokes is the darker
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 80, 180, 120, 260), 20);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 680, 330, 720, 410), 20);

    // the upper half of each ring, above its label, drawn alone at (300, 300)
    // with the editor's own jitter
    drelk_error = 5;
    auto ring_ink = [&](double *marker, double *other) {
        marker[0] = CAMERA_POSITION + 300.0;
        marker[1] = 300;
        other[0] = CAMERA_POSITION + 5000.0;
        srand(7);
        clear_to_color(BACKBUFFER, dk_white());
        edit_draw(BACKBUFFER);
        return dk_count_not(BACKBUFFER, dk_white(), 280, 280, 320, 299);
    };
    int start = ring_ink(PLAYER_START, PLAYER_FINISH);
    int goal = ring_ink(PLAYER_FINISH, PLAYER_START);
    EXPECT_GT(start, 10);
    EXPECT_GT(goal, 3 * start) << start;
}

/*
==============================================================================

TEXT EVENTS

==============================================================================
*/

TEST_F(Editor, TextModePlacesEvenInsideThePanel)
{
    SELECTED_MODE = MODE_TEXT;
    CAMERA_POSITION = 500;
    press(KEY_UP);
    press(KEY_UP);
    EXPECT_EQ(CURRENT_TEVENT, 2);
    pass(SCREEN_W_PX - 100, 200, 1);
    EXPECT_TRUE(TEVENTS[2].active);
    EXPECT_EQ(TEVENTS[2].position, 500.0 + SCREEN_W_PX - 100);
    EXPECT_EQ(TEVENTS[2].py, 200.0);
    EXPECT_STREQ(TEVENTS[2].string, "TEST");
    pass(0, 0, 0);
    press(KEY_DEL);
    EXPECT_FALSE(TEVENTS[2].active);
    for (int i = 0; i < 5; i++)
        press(KEY_DOWN);
    EXPECT_EQ(CURRENT_TEVENT, 0);
}

TEST_F(Editor, TypingAText)
{
    SELECTED_MODE = MODE_TEXT;
    pass(300, 300, 2);
    ASSERT_TRUE(typing_active());
    EXPECT_STREQ(TEVENTS[0].string, "");
    EXPECT_EQ(typing_key('a', KEY_A), TYPING_GOES_ON);
    typing_key('b', KEY_B);
    typing_key(0xE9, 0);    // é, two bytes
    typing_key(0x1F600, 0); // four bytes
    typing_key(0, KEY_LEFT); // no character: ignored
    EXPECT_STREQ(TEVENTS[0].string, "ab\xC3\xA9\xF0\x9F\x98\x80");
    typing_key(8, KEY_BACKSPACE);
    EXPECT_STREQ(TEVENTS[0].string, "ab\xC3\xA9");
    typing_key(8, KEY_BACKSPACE);
    EXPECT_STREQ(TEVENTS[0].string, "ab");
    EXPECT_EQ(typing_key('\r', KEY_ENTER), TYPING_ENDED);
    EXPECT_FALSE(typing_active());
    EXPECT_STREQ(TEVENTS[0].string, "ab");

    // the button still held after Enter starts nothing; a new press does
    pass(300, 300, 2);
    EXPECT_FALSE(typing_active());
    pass(300, 300, 0);
    pass(300, 300, 2);
    EXPECT_TRUE(typing_active());
    typing_key('x', KEY_X);
    EXPECT_EQ(typing_key(27, KEY_ESC), TYPING_CANCELLED);
    EXPECT_STREQ(TEVENTS[0].string, "ab"); // Escape puts the old text back
}

TEST_F(Editor, TypedTextStopsAt253Bytes)
{
    typing_begin(4);
    for (int i = 0; i < 260; i++)
        typing_key('k', KEY_K);
    EXPECT_EQ(std::strlen(TEVENTS[4].string), 253u);
    EXPECT_EQ(editor_status(), "The text is full: 253 bytes");
    typing_key('\r', KEY_ENTER);

    // a character that would not fit whole is left out
    typing_begin(5);
    for (int i = 0; i < 252; i++)
        typing_key('k', KEY_K);
    EXPECT_FALSE(utf8_append(TEVENTS[5].string, TEVENT_BYTES_MAX, 0xE9));
    typing_key(0xE9, 0);
    EXPECT_EQ(std::strlen(TEVENTS[5].string), 252u);
    typing_key('\r', KEY_ENTER);
}

// every character the keyboard hands over is kept, or refused with a word
// on the status line
TEST_F(Editor, TypedCharactersAreKeptOrRefusedVisibly)
{
    typing_begin(0);
    struct Case { int ch, scancode; const char *text, *says; };
    const Case cases[] = {
        {'^', KEY_6, "^", ""}, // a caret typed as one
        // what the X keyboard makes of an emoji: '^' on a key off its table
        {'^', KEY_ABNT_C1, "^", "Left out a character the keyboard passes on as ^ (an emoji or the like)"},
        {'^', 0, "^", "Left out a character the keyboard passes on as ^ (an emoji or the like)"},
        {0x20AC, KEY_ABNT_C1, "^\xE2\x82\xAC", ""}, // other characters come whole on such keys
        {0xD800, 0, "^\xE2\x82\xAC", "Left out a code that is no character"},
    };
    for (const Case &c : cases)
    {
        editor_say("");
        EXPECT_EQ(typing_key(c.ch, c.scancode), TYPING_GOES_ON);
        EXPECT_STREQ(TEVENTS[0].string, c.text) << c.ch;
        EXPECT_EQ(editor_status(), c.says) << c.ch;
    }
    typing_key('\r', KEY_ENTER);
}

// the status line moves above the lines of the text being typed
TEST_F(Editor, TheStatusLineStaysClearOfTheTypedText)
{
    editor_open("map.zkm", "map.zkm");
    SELECTED_MODE = MODE_TEXT;
    typing_begin(0);
    for (int i = 0; i < 12; i++)
        typing_key('W', KEY_W);
    auto typed_rows = [&](const char *status) {
        editor_say(status);
        srand(3);
        clear_to_color(BACKBUFFER, dk_white());
        frame();
        std::vector<unsigned char> rows;
        for (int y = SCREEN_H_PX - 65; y < SCREEN_H_PX; y++)
            rows.insert(rows.end(), BACKBUFFER->line[y], BACKBUFFER->line[y] + SCREEN_W_PX);
        return rows;
    };
    std::vector<unsigned char> quiet = typed_rows("");
    std::vector<unsigned char> said = typed_rows("Saved map.zkm");
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 0, SCREEN_H_PX - 65, 400, SCREEN_H_PX - 1), 100);
    EXPECT_TRUE(quiet == said);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 0, SCREEN_H_PX - 115, 400, SCREEN_H_PX - 66), 100);
    typing_key('\r', KEY_ENTER);
}

// the Escape that puts the old text back does not also ask to leave
TEST_F(Editor, EscapeThatCancelsTypingStaysInTheEditor)
{
    editor_open("map.zkm", "map.zkm");
    SELECTED_MODE = MODE_TEXT;
    typing_begin(0);
    typing_key('x', KEY_X);
    EXPECT_TRUE(frame());
    key[KEY_ESC] = 1; // held while the keyboard buffer hands it over
    EXPECT_EQ(typing_key(27, KEY_ESC), TYPING_CANCELLED);
    EXPECT_TRUE(frame());
    EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    key[KEY_ESC] = 0;
    EXPECT_TRUE(frame());
    key[KEY_ESC] = 1; // a new press leaves (nothing changed)
    EXPECT_FALSE(frame());
}

TEST_F(Editor, TypedTextShowsWhileTyping)
{
    SELECTED_MODE = MODE_TEXT;
    pass(300, 300, 1);
    pass(300, 300, 0);
    pass(300, 300, 2);
    typing_key('W', KEY_W);
    typing_key('W', KEY_W);
    typing_key('W', KEY_W);
    clear_to_color(BACKBUFFER, dk_white());
    editor_frame(BACKBUFFER);
    // the line under the map, and the text where the event stands
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 0, SCREEN_H_PX - 35, 200, SCREEN_H_PX - 1), 30);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 260, 300, 340, 325), 30);
    typing_key('\r', KEY_ENTER);
}

// a text typed into an empty slot and kept stands where the right button
// was pressed, and is a change like any other
TEST_F(Editor, ATextTypedIntoAnEmptySlotIsOnTheMapAndAChange)
{
    editor_open("map.zkm", "map.zkm");
    SELECTED_MODE = MODE_TEXT;
    CAMERA_POSITION = 2000;
    EXPECT_TRUE(frame_with_key(KEY_UP));
    ASSERT_EQ(CURRENT_TEVENT, 1);
    ASSERT_FALSE(TEVENTS[1].active);
    size_t steps = undo_count();

    // the right button on open ground, "lost words", Enter
    mouse_x = 400;
    mouse_y = 300;
    mouse_b = 2;
    frame();
    mouse_b = 0;
    ASSERT_TRUE(typing_active());
    for (const char *c = "lost words"; *c; c++)
        typing_key(*c, 0);
    EXPECT_EQ(typing_key('\r', KEY_ENTER), TYPING_ENDED);
    frame();
    frame();
    const Tevent &t = TEVENTS[1];
    EXPECT_TRUE(t.active);
    EXPECT_STREQ(t.string, "lost words");
    EXPECT_EQ(t.position, 2400.0);
    EXPECT_EQ(t.py, 300.0);
    EXPECT_TRUE(editor_unsaved());
    EXPECT_EQ(undo_count(), steps + 1);
    // drawn where it stands
    clear_to_color(BACKBUFFER, dk_white());
    frame();
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 330, 300, 470, 325), 30);
    // Escape asks before the text is lost
    key[KEY_ESC] = 1;
    EXPECT_TRUE(frame());
    key[KEY_ESC] = 0;
    EXPECT_EQ(EDITOR_ASKING, ASK_LEAVE);
    EDITOR_ASKING = ASK_NONE;

    // Escape while typing into an empty slot leaves it empty; an empty
    // text kept places nothing
    for (int end : {KEY_ESC, KEY_ENTER})
    {
        CURRENT_TEVENT = 2;
        keys_settling = false;
        mouse_x = 600;
        mouse_b = 2;
        frame();
        mouse_b = 0;
        ASSERT_TRUE(typing_active()) << end;
        if (end == KEY_ESC)
            typing_key('x', KEY_X);
        typing_key(end == KEY_ESC ? 27 : '\r', end);
        frame();
        EXPECT_FALSE(TEVENTS[2].active) << end;
    }
    EXPECT_EQ(editor_status(), "Text 2 is empty: nothing placed");
}

// a label placed into a slot whose label was deleted does not bring the
// deleted text back
TEST_F(Editor, ALabelPlacedWhereOneWasDeletedStartsAfresh)
{
    editor_open("map.zkm", "map.zkm");
    SELECTED_MODE = MODE_TEXT;
    Tevent &t = TEVENTS[0];
    t.active = true;
    t.position = 300;
    t.py = 200;
    std::strcpy(t.string, "OLD WORDS");
    EXPECT_TRUE(frame_with_key(KEY_DEL));
    EXPECT_FALSE(t.active);
    mouse_x = 500;
    mouse_y = 400;
    mouse_b = 1;
    frame();
    mouse_b = 0;
    frame();
    EXPECT_TRUE(t.active);
    EXPECT_EQ(t.position, 500.0);
    EXPECT_STREQ(t.string, TEVENT_PLACEHOLDER);
    // its typing starts empty
    mouse_b = 2;
    frame();
    mouse_b = 0;
    ASSERT_TRUE(typing_active());
    EXPECT_STREQ(t.string, "");
    typing_key(27, KEY_ESC);
}

/*
==============================================================================

MESSAGES SAID WHOLE

==============================================================================
*/

// the pixels of the page that differ between two pictures, as a box
struct InkDiff
{
    int count = 0, x0 = SCREEN_W_PX, y0 = SCREEN_H_PX, x1 = -1, y1 = -1;
};

static InkDiff page_diff(BITMAP *a, BITMAP *b)
{
    InkDiff d;
    for (int y = 0; y < SCREEN_H_PX; y++)
        for (int x = 0; x < SCREEN_W_PX; x++)
            if (a->line[y][x] != b->line[y][x])
            {
                d.count++;
                d.x0 = std::min(d.x0, x);
                d.x1 = std::max(d.x1, x);
                d.y0 = std::min(d.y0, y);
                d.y1 = std::max(d.y1, y);
            }
    return d;
}

// F5 with a $TMPDIR deep in folders where no file can grow (a full disk:
// the process may not write past a few bytes): the reason is on the page
// whole, on as many lines as it takes, and stays there past two seconds
// until the next key
TEST_F(Editor, AFailedFlightSaysItsWholeReasonUntilTheNextKey)
{
    const fs::path deep = fs::current_path() / std::string(70, 't') / std::string(70, 'u');
    fs::create_directories(deep);
    DkEnv tmp("TMPDIR", deep.c_str());
    EDITOR_GAME = "/bin/true";
    editor_open("map.zkm", "map.zkm");
    frame();

    struct rlimit was, small;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    small = was;
    small.rlim_cur = 512;
    void (*before)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool went_on = frame_with_key(KEY_F5);
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, before);
    EXPECT_TRUE(went_on);
    EXPECT_FALSE(flying());

    const std::string said = editor_status();
    EXPECT_EQ(said.rfind("Cannot fly the map: ", 0), 0u) << said;
    const std::string reason = strerror(EFBIG);
    ASSERT_GT(said.size(), reason.size());
    EXPECT_EQ(said.substr(said.size() - reason.size()), reason) << said;
    ASSERT_GT(alfont_text_length(DKFONTSM, said.c_str()), SCREEN_W_PX) << "too short to need a second line";

    // drawn whole: what the line adds to the page stays inside it and
    // takes more than one line; its last line holds the reason
    BITMAP *quiet = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
    srand(3);
    clear_to_color(BACKBUFFER, dk_white());
    frame();
    blit(BACKBUFFER, quiet, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
    editor_say("");
    srand(3);
    clear_to_color(BACKBUFFER, dk_white());
    frame();
    InkDiff d = page_diff(BACKBUFFER, quiet);
    destroy_bitmap(quiet);
    EXPECT_GT(d.count, 500);
    EXPECT_LE(d.x1, SCREEN_W_PX - 8);
    EXPECT_GE(d.y1 - d.y0, 2 * alfont_text_height(DKFONTSM) - 10);
    std::vector<std::string> lines = drelk_wrap(DKFONTSM, said, SCREEN_W_PX - 20);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines.back().find(reason), std::string::npos) << lines.back();

    // it stays past the two seconds of a message; the next key takes it
    editor_say_failure(said);
    usleep((STATUS_MS + 200) * 1000);
    frame();
    EXPECT_EQ(editor_status(), said);
    EXPECT_TRUE(frame_with_key(KEY_LSHIFT));
    EXPECT_EQ(editor_status(), "");
    // a click takes it too
    editor_say_failure(said);
    pass(500, 300, 0);
    EXPECT_EQ(editor_status(), said);
    mouse_b = 1;
    EXPECT_EQ(editor_status(), "");
    mouse_b = 0;
}

// ink on the page outside columns [x0, x1] in rows [y0, y1]
static int ink_beside(int x0, int x1, int y0, int y1)
{
    return dk_count_not(BACKBUFFER, dk_white(), 0, y0, x0 - 1, y1) +
           dk_count_not(BACKBUFFER, dk_white(), x1 + 1, y0, SCREEN_W_PX - 1, y1);
}

// F6's box: a refusal or a folder wider than the box goes on over more
// lines inside it, the box grown to hold them
TEST_F(Editor, TheMissionBoxHoldsItsWholeHint)
{
    const std::string user = (fs::current_path() / (std::string(60, 'v') + "/" + std::string(60, 'w'))).string();
    DkEnv xdg("XDG_DATA_HOME", user.c_str());
    editor_open("map.zkm", "map.zkm");
    mission_begin();
    clear_to_color(BACKBUFFER, dk_white());
    mission_draw(BACKBUFFER);
    // the box is x 142 .. SCREEN_W_PX - 142, its pencil a few pixels wide
    ASSERT_GT(alfont_text_length(DKFONTSM, user.c_str()), SCREEN_W_PX - 2 * 142) << "the hint fits: the test shows nothing";
    EXPECT_EQ(ink_beside(142 - 6, SCREEN_W_PX - 142 + 6, 0, SCREEN_H_PX - 1), 0);
    mission_key(27, KEY_ESC);
}

// F1's page: lines wider than its box go on over two
TEST_F(Editor, TheKeysPageHoldsEveryLineInsideItsBox)
{
    editor_open("map.zkm", "map.zkm");
    int widest = 0;
    for (const std::string &l : view_help_lines(MODE_NMES))
        widest = std::max(widest, alfont_text_length(DKFONTSM, l.c_str()));
    // the box is x 40 .. SCREEN_W_PX - 40, its lines from x 60 with a
    // margin as wide on the right
    ASSERT_GT(widest, SCREEN_W_PX - 40 - 40 - 40) << "no line is too wide: the test shows nothing";
    for (int mode : {MODE_PIXEL, MODE_LINE, MODE_NMES, MODE_TEXT})
    {
        SELECTED_MODE = mode;
        VIEW.help = true;
        clear_to_color(BACKBUFFER, dk_white());
        view_draw_help(BACKBUFFER);
        EXPECT_EQ(ink_beside(40 - 6, SCREEN_W_PX - 40 + 6, 0, SCREEN_H_PX - 1), 0) << mode;
        // the right margin, between the lines' end and the box's edge, in
        // the rows of the lines (above the box's lower edge)
        int rows = (int)view_help_lines(mode).size() * 24;
        EXPECT_EQ(dk_count_not(BACKBUFFER, dk_white(), SCREEN_W_PX - 40 - 16, 100 + 55, SCREEN_W_PX - 40 - 6,
                               100 + 60 + rows),
                  0)
            << mode;
    }
    VIEW.help = false;
}

/*
==============================================================================

HISTORY

==============================================================================
*/

TEST_F(Editor, UndoAndRedoOfOneDrag)
{
    SELECTED_MODE = MODE_LINE;
    pass(100, 500, 0);
    frame();
    pass(100, 500, 1);
    pass(200, 400, 1);
    pass(300, 300, 1);
    EXPECT_TRUE(edit_touched);
    EXPECT_TRUE(undo_commit());
    EXPECT_EQ(undo_count(), 1u);
    EXPECT_EQ(GROUND[300], 300);

    EXPECT_TRUE(undo_step());
    EXPECT_EQ(GROUND[300], 600);
    EXPECT_EQ(GROUND[200], 600);
    EXPECT_EQ(redo_count(), 1u);
    EXPECT_TRUE(redo_step());
    EXPECT_EQ(GROUND[300], 300);
    EXPECT_EQ(GROUND[200], 400);
    EXPECT_FALSE(redo_step());

    // a new edit after an undo drops what could be redone
    EXPECT_TRUE(undo_step());
    GROUND[50] = 10;
    EXPECT_TRUE(undo_commit());
    EXPECT_EQ(redo_count(), 0u);
    EXPECT_FALSE(redo_step());
    EXPECT_TRUE(undo_step());
    EXPECT_EQ(GROUND[50], 600);
    EXPECT_FALSE(undo_step());
}

// whole passes of a drag: one step when the button comes up, not one a pass
TEST_F(Editor, ADragThroughWholePassesIsOneStep)
{
    editor_open("map.zkm", "map.zkm");
    SELECTED_MODE = MODE_LINE;
    mouse_x = 100;
    mouse_y = 500;
    frame();
    const int path[][2] = {{100, 500}, {200, 400}, {300, 300}};
    mouse_b = 1;
    for (const auto &p : path)
    {
        mouse_x = p[0];
        mouse_y = p[1];
        frame();
    }
    EXPECT_EQ(undo_count(), 0u);
    mouse_b = 0;
    frame();
    EXPECT_EQ(undo_count(), 1u);
    EXPECT_EQ(GROUND[300], 300);
    key[KEY_LCONTROL] = 1;
    EXPECT_TRUE(frame_with_key(KEY_Z));
    key[KEY_LCONTROL] = 0;
    EXPECT_EQ(GROUND[200], 600);
    EXPECT_EQ(GROUND[300], 600);
}

// Out of memory the history and the save say so and the editor goes on;
// the edit stays, and joins the history once there is memory again
TEST_F(Editor, OutOfMemoryIsReportedAndTheEditorGoesOn)
{
    editor_open("map.zkm", "map.zkm");
    EXPECT_TRUE(frame_with_key(KEY_S));
    std::vector<unsigned char> before, after;
    ASSERT_EQ(dk_read_file("map.zkm", before, MAP_FILE_MAX, nullptr), 0);
    GROUND[200000] = 111; // a first edit, kept in the history
    ASSERT_TRUE(undo_commit());
    // a long stroke of rough rock: its step and the packed map take
    // hundreds of kilobytes
    for (int x = 0; x < 100000; x++)
        GROUND[x] = (short)(300 + x * 7919 % 200);
    edit_touched = true;
    size_t refused = large_allocations_refused();
    {
        LargeAllocationsFail full(64 << 10);
        EXPECT_TRUE(frame());
        EXPECT_EQ(editor_status(), "Out of memory: this edit cannot be undone on its own");
        EXPECT_EQ(undo_count(), 1u);
        // undoing the first edit would lose the stroke: refused
        key[KEY_LCONTROL] = 1;
        EXPECT_TRUE(frame_with_key(KEY_Z));
        key[KEY_LCONTROL] = 0;
        EXPECT_EQ(editor_status(), "Out of memory: nothing undone");
        EXPECT_EQ(GROUND[500], (short)(300 + 500 * 7919 % 200));
        EXPECT_EQ(GROUND[200000], 111);
        EXPECT_TRUE(frame_with_key(KEY_S));
        EXPECT_EQ(editor_status(), "Cannot save: out of memory (map.zkm)");
    }
    EXPECT_GT(large_allocations_refused(), refused);
    ASSERT_EQ(dk_read_file("map.zkm", after, MAP_FILE_MAX, nullptr), 0);
    EXPECT_TRUE(after == before);
    EXPECT_TRUE(editor_unsaved());

    key[KEY_LCONTROL] = 1;
    EXPECT_TRUE(frame_with_key(KEY_Z));
    EXPECT_EQ(editor_status(), "Undone");
    EXPECT_EQ(GROUND[500], 600);
    EXPECT_EQ(GROUND[200000], 111);
    EXPECT_TRUE(frame_with_key(KEY_Z));
    key[KEY_LCONTROL] = 0;
    EXPECT_EQ(GROUND[200000], 600);
    EXPECT_FALSE(editor_unsaved());
}

TEST_F(Editor, UndoBringsBackEnemiesTextsAndPositions)
{
    three_types();
    SELECTED_MODE = MODE_NMES;
    pass(100, 300, 1);
    pass(100, 300, 0);
    undo_commit();
    TEVENTS[3].active = true;
    std::strcpy(TEVENTS[3].string, "hello");
    PLAYER_START[0] = 777;
    LEVEL_ENDING = 9000;
    undo_commit();
    press(KEY_DEL);
    undo_commit();
    ASSERT_EQ(undo_count(), 3u);

    undo_step();
    EXPECT_TRUE(GROUND_NMES[0].alive);
    undo_step();
    EXPECT_FALSE(TEVENTS[3].active);
    EXPECT_EQ(PLAYER_START[0], 0.0);
    EXPECT_EQ(LEVEL_ENDING, DEFAULT_LEVEL_ENDING);
    EXPECT_TRUE(GROUND_NMES[0].alive);
    undo_step();
    EXPECT_FALSE(GROUND_NMES[0].alive);
    redo_step();
    redo_step();
    EXPECT_STREQ(TEVENTS[3].string, "hello");
    EXPECT_EQ(LEVEL_ENDING, 9000);
}

// each step of a mixed session, undone and redone, gives back the map image
// that stood at that point, byte for byte
TEST_F(Editor, UndoAndRedoGiveBackTheExactMapImages)
{
    three_types();
    std::vector<std::vector<unsigned char>> images(1);
    build_map_image(images[0]);
    auto step = [&](void (*edit)(Editor &), Editor &t) {
        edit(t);
        ASSERT_TRUE(undo_commit()) << "step " << images.size();
        images.emplace_back();
        build_map_image(images.back());
    };
    Editor &t = *this;
    step([](Editor &t) { // a line of ground
        SELECTED_MODE = MODE_LINE;
        t.pass(100, 500, 0);
        t.pass(100, 500, 1);
        t.pass(400, 350, 1);
        t.pass(400, 350, 0);
    }, t);
    step([](Editor &t) { // an enemy, marked as an objective
        SELECTED_MODE = MODE_NMES;
        t.pass(600, 300, 1);
        t.pass(600, 300, 0);
        t.press(KEY_O);
    }, t);
    step([](Editor &t) { // a stop of its route (left of the panel)
        SELECTED_MODE = MODE_WAYPOINTS;
        t.pass(680, 300, 1);
        t.pass(680, 300, 0);
    }, t);
    step([](Editor &t) { // start and goal
        SELECTED_MODE = MODE_POSITIONS;
        t.pass(150, 200, 1);
        t.pass(150, 200, 0);
        t.pass(900, 250, 2);
        t.pass(900, 250, 0);
    }, t);
    step([](Editor &) { // a label and the end of the map
        TEVENTS[7].active = true;
        std::strcpy(TEVENTS[7].string, "fly low");
        TEVENTS[7].position = 300;
        TEVENTS[7].py = 100;
        LEVEL_ENDING = 5000;
    }, t);
    ASSERT_EQ(undo_count(), 5u);
    for (size_t i = 1; i < images.size(); i++)
        ASSERT_NE(images[i], images[i - 1]) << "step " << i << " changed nothing";

    std::vector<unsigned char> now;
    for (int i = 4; i >= 0; i--)
    {
        ASSERT_TRUE(undo_step());
        build_map_image(now);
        EXPECT_EQ(now, images[i]) << "undone to " << i;
    }
    EXPECT_FALSE(undo_step());
    for (int i = 1; i <= 5; i++)
    {
        ASSERT_TRUE(redo_step());
        build_map_image(now);
        EXPECT_EQ(now, images[i]) << "redone to " << i;
    }
}

TEST_F(Editor, HundredStepsOfALongMapStaySmall)
{
    // a full-length cave of varied rock
    for (int x = 0; x < TERRAIN_COLUMNS; x++)
    {
        GROUND[x] = (short)(550 + 60 * std::sin(x / 97.0) + (x * 7919 % 13));
        CEIL[x] = (short)(80 + 50 * std::sin(x / 131.0));
    }
    LEVEL_ENDING = MAX_LEVEL_ENDING;
    undo_reset();
    for (int i = 0; i < 100; i++)
    {
        for (int x = 0; x < 200; x++)
            GROUND[i * 2500 + x] = (short)(300 + i);
        ASSERT_TRUE(undo_commit());
    }
    EXPECT_EQ(undo_count(), 100u);
    // a step of 200 columns is about one kilobyte, not the 2 MB map
    EXPECT_LT(undo_bytes(), 100u * 4096);
    for (int i = 0; i < 100; i++)
        ASSERT_TRUE(undo_step());
    EXPECT_FALSE(undo_step());
    EXPECT_EQ(GROUND[0], 550);
    EXPECT_EQ(GROUND[99 * 2500 + 10], (short)(550 + 60 * std::sin((99 * 2500 + 10) / 97.0) + ((99 * 2500 + 10) * 7919 % 13)));
}

TEST_F(Editor, TheOldestStepsGoPastTheLimit)
{
    for (int i = 0; i < UNDO_STEPS_MAX + 5; i++)
    {
        GROUND[i] = 1;
        undo_commit();
    }
    EXPECT_EQ(undo_count(), (size_t)UNDO_STEPS_MAX);
}

/*
==============================================================================

WHOLE PASSES

==============================================================================
*/

// a map path is a regular file or nothing yet; anything else is refused
// with the reason before the editor opens it
TEST_F(Editor, AMapPathThatIsNoRegularFileIsRefused)
{
    dk_write_file("real.zkm", "x");
    fs::create_symlink("real.zkm", "link.zkm");
    fs::create_symlink("loop.zkm", "loop.zkm");
    fs::create_symlink("gone.zkm", "dangling.zkm");
    fs::create_directory("folder.zkm");
    ASSERT_EQ(mkfifo("pipe.zkm", 0600), 0);
    struct Case { const char *path, *why; };
    const Case cases[] = {
        {"real.zkm", ""},
        {"link.zkm", ""},
        {"new.zkm", ""},
        {"dangling.zkm", ""}, // a new map, written where the link points
        {"loop.zkm", "Too many levels of symbolic links"},
        {"pipe.zkm", "it is a named pipe, not a map file"},
        {"folder.zkm", "it is a folder, not a map file"},
        {"/dev/null", "it is a device, not a map file"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(editor_map_refusal(c.path), c.why) << c.path;
}

TEST_F(Editor, EscapeLeavesAMapWithoutChanges)
{
    editor_open("map.zkm", "map.zkm");
    EXPECT_EQ(editor_status(), "New map map.zkm");
    EXPECT_TRUE(frame());
    key[KEY_ESC] = 1;
    EXPECT_FALSE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
}

TEST_F(Editor, EscapeAsksBeforeChangesAreLost)
{
    editor_open("map.zkm", "map.zkm");
    SELECTED_MODE = MODE_PIXEL;
    pass(10, 300, 1);
    mouse_b = 0;
    EXPECT_TRUE(editor_unsaved());

    key[KEY_ESC] = 1;
    EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_LEAVE);
    EXPECT_TRUE(frame()); // Escape still held: not yet an answer
    key[KEY_ESC] = 0;
    EXPECT_TRUE(frame());
    // Escape again: go back to editing
    key[KEY_ESC] = 1;
    EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    key[KEY_ESC] = 0;
    EXPECT_TRUE(frame());
    EXPECT_EQ(GROUND[10], 300);

    // Escape, then N: leave without saving
    key[KEY_ESC] = 1;
    EXPECT_TRUE(frame());
    key[KEY_ESC] = 0;
    key[KEY_N] = 1;
    EXPECT_FALSE(frame());
    EXPECT_FALSE(fs::exists("map.zkm"));
}

TEST_F(Editor, SaveAndLeaveWritesTheMap)
{
    editor_open("map.zkm", "map.zkm");
    GROUND[40] = 444;
    sys_close_requested = 1; // the window's close button
    EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_LEAVE);
    // a click on the first button
    mouse_x = SCREEN_W_PX / 2;
    mouse_y = 190 + 90 + 20;
    mouse_b = 1;
    EXPECT_FALSE(frame());
    ASSERT_TRUE(fs::exists("map.zkm"));
    GROUND[40] = 600;
    ASSERT_EQ(load_map_file("map.zkm", nullptr), 0);
    EXPECT_EQ(GROUND[40], 444);
}

TEST_F(Editor, SaveShowsTheStatusAndClearsTheChanges)
{
    editor_open("map.zkm", "map.zkm");
    GROUND[40] = 444;
    EXPECT_TRUE(frame_with_key(KEY_S));
    EXPECT_EQ(editor_status(), "Saved map.zkm");
    EXPECT_FALSE(editor_unsaved());
    key[KEY_ESC] = 1;
    EXPECT_FALSE(frame());
}

TEST_F(Editor, SaveAndLoadActEveryPassTheKeyIsHeld)
{
    editor_open("map.zkm", "map.zkm");
    GROUND[40] = 444;
    key[KEY_S] = 1;
    EXPECT_TRUE(frame());
    ASSERT_TRUE(fs::exists("map.zkm"));
    fs::remove("map.zkm");
    EXPECT_TRUE(frame()); // still held: saved again
    EXPECT_TRUE(fs::exists("map.zkm"));
    key[KEY_S] = 0;
    fs::remove("map.zkm");
    EXPECT_TRUE(frame());
    EXPECT_FALSE(fs::exists("map.zkm"));

    // L held: the map is read again in every pass
    ASSERT_EQ(save_map_file("map.zkm", nullptr), 0);
    key[KEY_L] = 1;
    EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE); // nothing changed: no question
    GROUND[40] = 500; // a change between two passes: the question comes first
    EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_LOAD);
    key[KEY_L] = 0;
}

TEST_F(Editor, AFailedSaveSaysWhyAndKeepsTheEditorOpen)
{
    // the reason first; a long path loses its middle, so the line keeps
    // its start and the file's name on the screen
    const std::string deep = "gone-" + std::string(150, 'a') + "/" + std::string(150, 'b') + "/map.zkm";
    editor_open(deep, deep);
    GROUND[40] = 444;
    EXPECT_TRUE(frame_with_key(KEY_S));
    const std::string said = editor_status();
    const std::string start = "Cannot save: No such file or directory (gone-aaaa";
    EXPECT_EQ(said.compare(0, start.size(), start), 0) << said;
    EXPECT_EQ(said.substr(said.size() - 16), "bbbbbbb/map.zkm)") << said;
    EXPECT_NE(said.find("a...b"), std::string::npos) << said;
    EXPECT_LE(alfont_text_length(DKFONTSM, said.c_str()), SCREEN_W_PX - 20) << said;
    EXPECT_GT(alfont_text_length(DKFONTSM, said.c_str()), SCREEN_W_PX - 80) << said;

    fs::create_directory("locked");
    editor_open("locked/gone/map.zkm", "locked/gone/map.zkm");
    GROUND[40] = 444;
    EXPECT_TRUE(frame_with_key(KEY_S));
    EXPECT_EQ(editor_status(), "Cannot save: No such file or directory (locked/gone/map.zkm)");
    // save and leave: the save fails, so the editor stays
    key[KEY_ESC] = 1;
    EXPECT_TRUE(frame());
    key[KEY_ESC] = 0;
    key[KEY_S] = 1;
    EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    EXPECT_EQ(GROUND[40], 444);
}

TEST_F(Editor, LoadAsksThenReloadsOnlyTheFilesEnemies)
{
    three_types();
    editor_open("map.zkm", "map.zkm");
    SELECTED_MODE = MODE_NMES;
    pass(100, 300, 1);
    pass(100, 300, 0);
    EXPECT_TRUE(frame_with_key(KEY_S));
    ASSERT_TRUE(GROUND_NMES[0].alive);

    // a second enemy, not saved
    press(KEY_RIGHT);
    pass(400, 300, 1);
    pass(400, 300, 0);
    EXPECT_TRUE(GROUND_NMES[1].alive);
    key[KEY_L] = 1;
    EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_LOAD);
    key[KEY_L] = 0;
    key[KEY_N] = 1;
    EXPECT_TRUE(frame());
    key[KEY_N] = 0;
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    EXPECT_EQ(editor_status(), "Loaded map.zkm");
    EXPECT_TRUE(GROUND_NMES[0].alive);
    EXPECT_FALSE(GROUND_NMES[1].alive);
    EXPECT_FALSE(editor_unsaved());
    EXPECT_EQ(undo_count(), 0u);
}

// a map file that cannot be read is remembered: a notice says so until
// Enter hides it, and S asks before it writes over the file
TEST_F(Editor, AnUnreadableMapIsNeverOverwrittenUnasked)
{
    dk_write_file("bad.zkm", "this is no map");
    editor_open("bad.zkm", "bad.zkm");
    const std::string notice = "Cannot load: not a compressed map (bad.zkm)";
    EXPECT_EQ(editor_notice(), notice);
    EXPECT_TRUE(editor_file_unreadable());
    EXPECT_FALSE(editor_unsaved());
    EXPECT_EQ(GROUND[40], FLAT_GROUND_ROW); // the flat cave of a new map
    auto notice_ink = [&] {
        clear_to_color(BACKBUFFER, dk_white());
        frame();
        return dk_count_not(BACKBUFFER, dk_white(), 0, SCREEN_H_PX - 130, 500, SCREEN_H_PX - 60);
    };
    EXPECT_GT(notice_ink(), 200);

    // S asks; N is no answer here; Escape goes back, the file untouched
    GROUND[40] = 444;
    EXPECT_TRUE(frame_with_key(KEY_S));
    EXPECT_EQ(EDITOR_ASKING, ASK_OVERWRITE);
    EXPECT_TRUE(frame_with_key(KEY_N));
    EXPECT_EQ(EDITOR_ASKING, ASK_OVERWRITE);
    EXPECT_TRUE(frame_with_key(KEY_ESC));
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    std::vector<unsigned char> bytes;
    ASSERT_EQ(dk_read_file("bad.zkm", bytes, 100, nullptr), 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "this is no map");

    // Enter hides the notice; S still asks, and S then saves over the file
    EXPECT_TRUE(frame_with_key(KEY_ENTER));
    EXPECT_EQ(editor_notice(), "");
    EXPECT_LT(notice_ink(), 10);
    EXPECT_TRUE(frame_with_key(KEY_S));
    EXPECT_EQ(EDITOR_ASKING, ASK_OVERWRITE);
    EXPECT_TRUE(frame_with_key(KEY_S));
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    EXPECT_EQ(editor_status(), "Saved bad.zkm");
    EXPECT_FALSE(editor_file_unreadable());
    GROUND[40] = 600;
    ASSERT_EQ(load_map_file("bad.zkm", nullptr), 0);
    EXPECT_EQ(GROUND[40], 444);
}

// a load that fails leaves the map in memory and its history as they were
TEST_F(Editor, AFailedLoadKeepsTheMapAndItsHistory)
{
    three_types();
    editor_open("map.zkm", "map.zkm");
    EXPECT_TRUE(frame_with_key(KEY_S));
    SELECTED_MODE = MODE_NMES;
    mouse_x = 300;
    mouse_b = 1;
    frame();
    mouse_b = 0;
    frame();
    SELECTED_MODE = MODE_PIXEL;
    mouse_x = 10;
    mouse_y = 300;
    mouse_b = 1;
    frame();
    mouse_b = 0;
    frame();
    ASSERT_EQ(undo_count(), 2u);
    ASSERT_TRUE(GROUND_NMES[0].alive);

    dk_write_file("map.zkm", "damaged");
    EXPECT_TRUE(frame_with_key(KEY_L));
    EXPECT_EQ(EDITOR_ASKING, ASK_LOAD);
    EXPECT_TRUE(frame_with_key(KEY_N)); // load without saving: it fails
    EXPECT_EQ(editor_notice(), "Cannot load: not a compressed map (map.zkm)");
    EXPECT_TRUE(GROUND_NMES[0].alive);
    EXPECT_EQ(GROUND_NMES[0].position, 300.0);
    EXPECT_EQ(GROUND[10], 300);
    EXPECT_EQ(undo_count(), 2u);
    EXPECT_TRUE(editor_unsaved());
    key[KEY_LCONTROL] = 1;
    EXPECT_TRUE(frame_with_key(KEY_Z));
    key[KEY_LCONTROL] = 0;
    EXPECT_EQ(GROUND[10], 600);
    EXPECT_TRUE(GROUND_NMES[0].alive);
}

// a label sunk in the ground and an enemy past the end of a map made
// shorter (5024 columns): what the checks before saving find
static void two_problems()
{
    LEVEL_ENDING = 4000;
    PLAYER_FINISH[0] = 3000;
    Tevent &t = TEVENTS[0];
    t.active = true;
    t.position = 500;
    t.py = 590;
    std::strcpy(t.string, "ROCK");
    GROUND_NMES[3] = GROUND_NMES_DATABASE[palette_find("gun")];
    GROUND_NMES[3].alive = true;
    GROUND_NMES[3].position = 6000;
}

TEST_F(Editor, SaveChecksFirstAndWritesNothingUntilTheMapMakerChooses)
{
    three_types();
    editor_open("map.zkm", "map.zkm");
    two_problems();
    const std::string enemy_line = "enemy 3 (gun) at x 6000 is outside the map (0..5023)";

    // S held, repeating as the keyboard repeats it: asked once, never
    // answered by S
    key[KEY_S] = 1;
    EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_PROBLEMS);
    ASSERT_EQ(editor_problems().size(), 2u);
    EXPECT_EQ(editor_problems()[0], enemy_line);
    EXPECT_EQ(editor_problems()[1].rfind("text 0 \"ROCK\": text box (x ", 0), 0u) << editor_problems()[1];
    EXPECT_NE(editor_problems()[1].find("runs into the ground"), std::string::npos);
    for (int i = 0; i < 6; i++)
    {
        key[KEY_S] = i % 2;
        EXPECT_TRUE(frame());
    }
    EXPECT_EQ(EDITOR_ASKING, ASK_PROBLEMS);
    EXPECT_FALSE(fs::exists("map.zkm"));
    // the list is on the page, under its heading
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), CHECK_X0 + 10, CHECK_LIST_Y, CHECK_X1 - 10,
                           CHECK_LIST_Y + 2 * CHECK_LINE_H),
              300);

    // Escape goes back: nothing written, the map as it was
    key[KEY_S] = 0;
    EXPECT_TRUE(frame_with_key(KEY_ESC));
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    EXPECT_FALSE(fs::exists("map.zkm"));
    EXPECT_TRUE(TEVENTS[0].active);
    EXPECT_TRUE(editor_unsaved());

    // S again, then Enter: saved anyway, S still held asks no more
    key[KEY_S] = 1;
    EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_PROBLEMS);
    key[KEY_ENTER] = 1;
    EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    ASSERT_TRUE(fs::exists("map.zkm"));
    EXPECT_EQ(editor_status(), "Saved map.zkm");
    EXPECT_FALSE(editor_unsaved());
    key[KEY_ENTER] = 0;
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    key[KEY_S] = 0;
    EXPECT_TRUE(frame());
    TEVENTS[0].active = false;
    ASSERT_EQ(load_map_file("map.zkm", nullptr), 0);
    EXPECT_TRUE(TEVENTS[0].active);
    EXPECT_EQ(TEVENTS[0].py, 590.0);

    // fixed: S saves at once
    TEVENTS[0].py = 300;
    GROUND_NMES[3].alive = false;
    EXPECT_TRUE(frame_with_key(KEY_S));
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    EXPECT_EQ(editor_status(), "Saved map.zkm");
    EXPECT_TRUE(editor_problems().empty());
    ASSERT_EQ(load_map_file("map.zkm", nullptr), 0);
    EXPECT_EQ(TEVENTS[0].py, 300.0);
    EXPECT_FALSE(GROUND_NMES[3].alive);
}

TEST_F(Editor, SavingOnTheWayOutChecksToo)
{
    three_types();
    editor_open("map.zkm", "map.zkm");
    two_problems();
    // Escape, then S (save and leave): the list asks; Escape stays
    EXPECT_TRUE(frame_with_key(KEY_ESC));
    EXPECT_EQ(EDITOR_ASKING, ASK_LEAVE);
    EXPECT_TRUE(frame_with_key(KEY_S));
    EXPECT_EQ(EDITOR_ASKING, ASK_PROBLEMS);
    EXPECT_FALSE(fs::exists("map.zkm"));
    EXPECT_TRUE(frame_with_key(KEY_ESC));
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    EXPECT_FALSE(fs::exists("map.zkm"));

    // again, and the button "Save anyway": saved, and the editor ends
    EXPECT_TRUE(frame_with_key(KEY_ESC));
    EXPECT_TRUE(frame_with_key(KEY_S));
    EXPECT_EQ(EDITOR_ASKING, ASK_PROBLEMS);
    mouse_x = SCREEN_W_PX / 2;
    mouse_y = CHECK_BUTTON_Y(0) + 10;
    mouse_b = 1;
    EXPECT_FALSE(frame());
    EXPECT_TRUE(fs::exists("map.zkm"));
}

TEST_F(Editor, F7ListsTheProblemsAtAnyTime)
{
    three_types();
    editor_open("map.zkm", "map.zkm");
    EXPECT_TRUE(frame_with_key(KEY_F7));
    EXPECT_EQ(EDITOR_ASKING, ASK_CHECKED);
    EXPECT_TRUE(editor_problems().empty());
    EXPECT_TRUE(frame_with_key(KEY_ESC));
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);

    two_problems();
    EXPECT_TRUE(frame_with_key(KEY_F7));
    EXPECT_EQ(EDITOR_ASKING, ASK_CHECKED);
    EXPECT_EQ(editor_problems().size(), 2u);
    // Enter and S close it without saving; the editor goes on
    EXPECT_TRUE(frame_with_key(KEY_S));
    EXPECT_EQ(EDITOR_ASKING, ASK_CHECKED);
    EXPECT_TRUE(frame_with_key(KEY_ENTER));
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    EXPECT_FALSE(fs::exists("map.zkm"));
    EXPECT_TRUE(editor_unsaved());
}

// a stand-in for the game: its arguments into args.txt, a copy of the map
// it is given into flown.zkm, then the exit status asked for
static std::string fake_game(int status)
{
    dk_write_file("fakegame", "#!/bin/sh\nprintf '%s\\n' \"$@\" > args.txt\ncp \"$2\" flown.zkm\nexit " +
                                  std::to_string(status) + "\n");
    fs::permissions("fakegame", fs::perms::owner_all);
    return (fs::current_path() / "fakegame").string();
}

TEST_F(Editor, F5FliesTheMapInTheGameAndTheEditorComesBackAsItWas)
{
    DkEnv tmp("TMPDIR", fs::current_path().c_str());
    EDITOR_GAME = fake_game(0);
    editor_open("map.zkm", "map.zkm");
    SELECTED_MODE = MODE_PIXEL;
    pass(40, 444, 1);
    pass(40, 444, 0);
    frame();
    size_t steps = undo_count();
    std::vector<unsigned char> before;
    build_map_image(before);
    ASSERT_TRUE(editor_unsaved());

    EXPECT_TRUE(frame_with_key(KEY_F5));
    // map.zkm in a folder of its own in $TMPDIR, made for the flight
    const std::string scratch = fly_scratch_path();
    const fs::path scratch_folder = fs::path(scratch).parent_path();
    EXPECT_EQ(scratch_folder.parent_path(), fs::current_path());
    EXPECT_EQ(scratch_folder.filename().string().rfind("davovaz-flight-", 0), 0u) << scratch;
    EXPECT_EQ(fs::path(scratch).filename(), "map.zkm");
    EXPECT_EQ(fs::status(scratch_folder).permissions() & fs::perms::all, fs::perms::owner_all);
    // Escape and the close button while the game flies do not end the
    // editor; F5 let go in the game's window stays down in the key table
    key[KEY_ESC] = 1;
    key[KEY_F5] = 1;
    sys_close_requested = 1;
    for (int i = 0; i < 2000 && flying(); i++)
    {
        EXPECT_TRUE(frame());
        usleep(10000);
    }
    ASSERT_FALSE(flying());
    // the Escape that ended the game is no command: the editor never saw
    // it let go, and its first repeat may come a while after the game ends
    EXPECT_TRUE(frame());
    key[KEY_ESC] = 1;
    EXPECT_TRUE(frame());
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    key[KEY_ESC] = 0;
    for (int i = 0; i < 300 && keys_settling; i++)
    {
        EXPECT_TRUE(frame());
        usleep(10000);
    }
    EXPECT_FALSE(keys_settling);
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);

    std::vector<unsigned char> args;
    ASSERT_EQ(dk_read_file("args.txt", args, 10000, nullptr), 0);
    EXPECT_EQ(std::string(args.begin(), args.end()), "--fly\n" + scratch + "\n");
    std::vector<unsigned char> flown;
    ASSERT_EQ(read_map_file("flown.zkm", flown, nullptr), 0);
    EXPECT_EQ(flown, before);
    EXPECT_FALSE(fs::exists(scratch));
    EXPECT_FALSE(fs::exists(scratch_folder));
    EXPECT_FALSE(fs::exists("map.zkm"));
    EXPECT_EQ(editor_status(), "Back from the flight");
    // the editor as it was: the map, its history, unsaved, the mode
    std::vector<unsigned char> after;
    build_map_image(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(undo_count(), steps);
    EXPECT_TRUE(editor_unsaved());
    EXPECT_EQ(SELECTED_MODE, MODE_PIXEL);

    // a game that fails says so; no game, or one that cannot start
    EDITOR_GAME = fake_game(3);
    EXPECT_TRUE(frame_with_key(KEY_F5));
    for (int i = 0; i < 2000 && flying(); i++)
    {
        frame();
        usleep(10000);
    }
    EXPECT_EQ(editor_status(), "The game ended with status 3 (its messages are on the terminal)");
    for (int i = 0; i < 300 && keys_settling; i++)
    {
        frame();
        usleep(10000);
    }
    EDITOR_GAME = "";
    EXPECT_TRUE(frame_with_key(KEY_F5));
    EXPECT_FALSE(flying());
    EXPECT_EQ(editor_status(), "Cannot fly the map: no game program (davovaz or game) beside the editor");
    fs::permissions("fakegame", fs::perms::owner_read | fs::perms::owner_write);
    EDITOR_GAME = (fs::current_path() / "fakegame").string();
    EXPECT_TRUE(frame_with_key(KEY_F5));
    EXPECT_FALSE(flying());
    EXPECT_EQ(editor_status(), "Cannot start the game " + EDITOR_GAME + ": Permission denied");
    EXPECT_FALSE(fs::exists(fly_scratch_path()));
    EXPECT_FALSE(fs::exists(fs::path(fly_scratch_path()).parent_path()));

    EDITOR_GAME = "";
}

// the name typed into the box, then Enter
static int type_name(const std::string &name)
{
    for (unsigned char c : name)
        mission_key(c, 0);
    return mission_key('\r', KEY_ENTER);
}

TEST_F(Editor, F6SavesTheMapAsANewMissionTheGameLists)
{
    const std::string user = (fs::current_path() / "user").string();
    DkEnv xdg("XDG_DATA_HOME", user.c_str());
    three_types();
    editor_open("map.zkm", "map.zkm");
    place_at("gun", 300);
    place_at("box", 600);
    GROUND_NMES[0].istarget = GROUND_NMES[1].istarget = true;
    frame();
    std::vector<unsigned char> image;
    build_map_image(image);

    EXPECT_TRUE(frame_with_key(KEY_F6));
    ASSERT_TRUE(mission_naming());
    EXPECT_EQ(type_name("Cave 1"), TYPING_ENDED);
    EXPECT_FALSE(mission_naming());
    const std::string folder = user + "/davovaz/Maps/Cave 1";
    EXPECT_EQ(editor_status(), "Saved as the mission Cave 1 in " + folder);
    std::vector<unsigned char> saved, bri, dbri;
    ASSERT_EQ(read_map_file(folder + "/map.zkm", saved, nullptr), 0);
    EXPECT_EQ(saved, image);
    ASSERT_EQ(dk_read_file(folder + "/mission.bri", bri, 10000, nullptr), 0);
    EXPECT_EQ(std::string(bri.begin(), bri.end()),
              "// Cave 1: the briefing.  One line a row; rows 0 to 13 show.\nCave 1\n\n"
              "Destroy the 2 objectives, then fly into the goal circle.\n");
    ASSERT_EQ(dk_read_file(folder + "/mission.dbri", dbri, 10000, nullptr), 0);
    EXPECT_EQ(std::string(dbri.begin(), dbri.end()),
              "// Cave 1: the debriefing.  One line a row; rows 0 to 13 show.\nCave 1: DONE\n\nThe mission is flown.\n");
    // the editor's own file is neither written nor counted as saved
    EXPECT_FALSE(fs::exists("map.zkm"));
    EXPECT_TRUE(editor_unsaved());

    // the game's list of single missions shows it, as the user's
    perform_search_for_maps();
    int listed = -1;
    for (int i = 0; i < MAPSNB; i++)
        if (!std::strcmp(MAPS[i], "Cave 1"))
            listed = i;
    ASSERT_GE(listed, 0);
    EXPECT_TRUE(MAPS_MINE[listed]);

    // refused names: the box stays open and says why; nothing is made
    fs::create_directories("Maps/Doodle"); // a shipped mission of the data folder
    struct Case { const char *name, *why; };
    const Case cases[] = {
        {"", "Type a name for the mission"},
        {"sixteen_bytes_xx", "A mission's name holds at most 15 bytes"},
        {".hidden", "A mission's name may not begin with a dot"},
        {" Cave", "A mission's name may not begin or end with a space"},
        {"Cave ", "A mission's name may not begin or end with a space"},
        {"a/b", "A mission's name may not hold /, \\ or :"},
        {"a:b", "A mission's name may not hold /, \\ or :"},
        {"Cave 1", "A mission named Cave 1 exists already"},
        {"Doodle", "A mission named Doodle exists already"},
    };
    for (const Case &c : cases)
    {
        mission_begin();
        EXPECT_EQ(type_name(c.name), TYPING_GOES_ON) << c.name;
        EXPECT_TRUE(mission_naming());
        EXPECT_EQ(mission_name_refusal(c.name).empty(), std::string(c.why).find("exists") != std::string::npos);
        std::string where, why;
        EXPECT_EQ(save_as_mission(c.name, &where, &why), -1);
        EXPECT_EQ(why, c.why) << c.name;
        mission_key(27, KEY_ESC);
        EXPECT_FALSE(mission_naming());
    }
    std::set<std::string> made;
    for (const auto &e : fs::directory_iterator(user + "/davovaz/Maps"))
        made.insert(e.path().filename().string());
    EXPECT_EQ(made, std::set<std::string>{"Cave 1"});
    // 15 bytes of UTF-8 are a name; Backspace takes a whole character
    mission_begin();
    EXPECT_EQ(mission_key(0xE9, 0), TYPING_GOES_ON);
    mission_key(8, KEY_BACKSPACE);
    for (int cp : {0xE9, 0xE9, 0xE9, 0xE9, 0xE9, 0xE9, 0xE9})
        mission_key(cp, 0);
    EXPECT_EQ(mission_key('x', KEY_X), TYPING_GOES_ON);
    EXPECT_EQ(mission_key('\r', KEY_ENTER), TYPING_ENDED);
    EXPECT_TRUE(fs::is_regular_file(user + "/davovaz/Maps/\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x/map.zkm"));
}

// F6 runs the checks as S does: their list first, Enter goes on to the
// name, Escape goes back; a mission of the user's own is offered for update
TEST_F(Editor, F6ChecksFirstAndUpdatesAMissionOfYourOwn)
{
    const std::string user = (fs::current_path() / "user").string();
    DkEnv xdg("XDG_DATA_HOME", user.c_str());
    three_types();
    editor_open("map.zkm", "map.zkm");
    two_problems();
    frame();

    // the list; Escape goes back: nothing named, nothing made
    EXPECT_TRUE(frame_with_key(KEY_F6));
    EXPECT_EQ(EDITOR_ASKING, ASK_MISSION);
    EXPECT_EQ(editor_problems().size(), 2u);
    EXPECT_FALSE(mission_naming());
    EXPECT_TRUE(frame_with_key(KEY_ESC));
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    EXPECT_FALSE(mission_naming());
    EXPECT_FALSE(fs::exists(user + "/davovaz/Maps"));
    // Enter goes on to the name
    EXPECT_TRUE(frame_with_key(KEY_F6));
    ASSERT_EQ(EDITOR_ASKING, ASK_MISSION);
    EXPECT_TRUE(frame_with_key(KEY_ENTER));
    EXPECT_EQ(EDITOR_ASKING, ASK_NONE);
    ASSERT_TRUE(mission_naming());
    EXPECT_EQ(type_name("Rocky"), TYPING_ENDED);
    const std::string folder = user + "/davovaz/Maps/Rocky";
    EXPECT_EQ(editor_status(), "Saved as the mission Rocky in " + folder + "; 2 problems (F7 lists them)");
    std::vector<unsigned char> bri_before, bri_after, image, saved;
    ASSERT_EQ(dk_read_file(folder + "/mission.bri", bri_before, 10000, nullptr), 0);

    // changed, F6 again: the box starts with Rocky; the first Enter offers
    // to update it, the second writes the map over Rocky's, texts kept
    GROUND[100] = 450;
    build_map_image(image);
    frame(); // a pass with no key held
    EXPECT_TRUE(frame_with_key(KEY_F6));
    EXPECT_TRUE(frame_with_key(KEY_ENTER));
    ASSERT_TRUE(mission_naming());
    EXPECT_EQ(mission_key('\r', KEY_ENTER), TYPING_GOES_ON);
    EXPECT_TRUE(mission_naming());
    EXPECT_EQ(mission_key('\r', KEY_ENTER), TYPING_ENDED);
    EXPECT_EQ(editor_status(), "Updated the mission Rocky in " + folder + "; 2 problems (F7 lists them)");
    ASSERT_EQ(read_map_file(folder + "/map.zkm", saved, nullptr), 0);
    EXPECT_EQ(saved, image);
    ASSERT_EQ(dk_read_file(folder + "/mission.bri", bri_after, 10000, nullptr), 0);
    EXPECT_EQ(bri_after, bri_before);

    // a name changed after the offer is offered again, not updated
    mission_begin("Rocky");
    EXPECT_EQ(mission_key('\r', KEY_ENTER), TYPING_GOES_ON);
    mission_key(8, KEY_BACKSPACE);
    mission_key('y', KEY_Y);
    EXPECT_EQ(mission_key('\r', KEY_ENTER), TYPING_GOES_ON);
    EXPECT_TRUE(mission_naming());
    mission_key(27, KEY_ESC);

    // the mission offered: the one whose map is edited, else the last made
    std::string where, why;
    ASSERT_EQ(save_as_mission("Other", &where, &why), 0) << why;
    EXPECT_EQ(mission_offered(folder + "/map.zkm"), "Rocky");
    EXPECT_EQ(mission_offered("map.zkm"), "Other");
    // a shipped mission is no mission of the user's: refused, not offered
    fs::create_directories("Maps/Doodle");
    EXPECT_EQ(user_mission_folder("Doodle"), "");
    mission_begin("Doodle");
    EXPECT_EQ(mission_key('\r', KEY_ENTER), TYPING_GOES_ON);
    EXPECT_EQ(mission_key('\r', KEY_ENTER), TYPING_GOES_ON);
    mission_key(27, KEY_ESC);
    EXPECT_FALSE(fs::exists(user + "/davovaz/Maps/Doodle"));
}

TEST_F(Editor, UndoKeysInTheFrame)
{
    editor_open("map.zkm", "map.zkm");
    SELECTED_MODE = MODE_PIXEL;
    pass(10, 300, 1);
    mouse_b = 0;
    frame(); // the edit is finished: one step
    EXPECT_EQ(undo_count(), 1u);
    key[KEY_LCONTROL] = 1;
    EXPECT_TRUE(frame_with_key(KEY_Z));
    EXPECT_EQ(GROUND[10], 600);
    EXPECT_EQ(editor_status(), "Undone");
    EXPECT_TRUE(frame_with_key(KEY_Y));
    EXPECT_EQ(GROUND[10], 300);
    EXPECT_EQ(editor_status(), "Redone");
    EXPECT_TRUE(frame_with_key(KEY_Y));
    EXPECT_EQ(editor_status(), "Nothing to redo");
    // Ctrl+Shift+Z redoes too
    EXPECT_TRUE(frame_with_key(KEY_Z));
    key[KEY_LSHIFT] = 1;
    EXPECT_TRUE(frame_with_key(KEY_Z));
    key[KEY_LSHIFT] = 0;
    EXPECT_EQ(GROUND[10], 300);
    EXPECT_EQ(editor_status(), "Redone");
    key[KEY_LCONTROL] = 0;
    // Z alone is no command
    EXPECT_TRUE(frame_with_key(KEY_Z));
    EXPECT_EQ(GROUND[10], 300);
}

TEST_F(Editor, KeysTypedIntoATextAreNoCommands)
{
    editor_open("map.zkm", "map.zkm");
    SELECTED_MODE = MODE_TEXT;
    typing_begin(0);
    typing_key('1', KEY_1);
    typing_key('\r', KEY_ENTER);
    // the 1 still held when the text ends does not choose a mode
    key[KEY_1] = 1;
    frame();
    frame();
    EXPECT_EQ(SELECTED_MODE, MODE_TEXT);
    key[KEY_1] = 0;
    frame();
    key[KEY_1] = 1;
    frame();
    EXPECT_EQ(SELECTED_MODE, MODE_PIXEL);
    EXPECT_EQ(undo_count(), 1u); // the typed text is one step
}

TEST_F(Editor, FramePaintsHeaderTerrainAndModeLabel)
{
    editor_open("map.zkm", "map.zkm");
    frame();
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 0, 5, 400, 90), 200);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 0, 596, 1023, 610), 1000);
    // the level end marker: with the camera 500 short of the end
    CAMERA_POSITION = LEVEL_ENDING - 500;
    frame();
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 498, 300, 505, 500), 150);
    // the camera stops with the tables' last column at the page's right
    // edge, and at the start
    CAMERA_POSITION = 300000;
    frame();
    EXPECT_EQ(CAMERA_POSITION, TERRAIN_COLUMNS - SCREEN_W_PX);
    CAMERA_POSITION = 10;
    key[KEY_4_PAD] = 1;
    frame();
    EXPECT_EQ(CAMERA_POSITION, 0);
    frame();
    EXPECT_EQ(CAMERA_POSITION, 0);
    key[KEY_4_PAD] = 0;
}

// placed enemies and text events lie over the panel of the mode
TEST_F(Editor, EnemiesAndLabelsLieOverThePanel)
{
    three_types();
    editor_open("map.zkm", "map.zkm");
    SELECTED_MODE = MODE_TEXT;
    for (int x = 760; x < 840; x++)
        GROUND[x] = 300; // a shelf inside the panel
    GROUND_NMES[3] = GROUND_NMES_DATABASE[0];
    GROUND_NMES[3].position = 800;
    TEVENTS[4].active = true;
    TEVENTS[4].position = 900;
    TEVENTS[4].py = 150;
    std::strcpy(TEVENTS[4].string, "WWW");
    frame();
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 770, 250, 830, 299), 30);
    EXPECT_GT(dk_count_not(BACKBUFFER, dk_white(), 860, 150, 940, 175), 30);
}

} // namespace
