// The cave: flat reset, profile drawing, camera clamps, screen tests and the
// editor's line tool callbacks.
#include <gtest/gtest.h>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/gamemain.h"
#include "maps/cavedata.h"
#include "testutil.h"

namespace {

struct CaveData : ::testing::Test
{
    int white = 0;
    void SetUp() override
    {
        dk_test_allegro();
        white = dk_white();
        clear_to_color(BACKBUFFER, white);
        drelk_error = 1; // strokes land exactly unless a test asks for jitter
        drelk_grafitti = 0;
        Set_Ground_Level(600);
        for (int x = MAX_LEVEL_ENDING; x < TERRAIN_COLUMNS; x++)
        {
            GROUND[x] = 600;
            CEIL[x] = 0;
        }
    }
    void TearDown() override
    {
        CAMERA_POSITION = 0;
        drelk_error = 1;
        key[KEY_4_PAD] = key[KEY_6_PAD] = 0;
    }
    int ink(int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
    {
        return dk_count_not(BACKBUFFER, white, x0, y0, x1, y1);
    }
    // every screen column from x0 on has ink somewhere in rows y0..y1
    bool every_column_inked(int x0, int y0, int y1)
    {
        for (int x = x0; x < SCREEN_W_PX; x++)
            if (ink(x, y0, x, y1) == 0)
                return false;
        return true;
    }
};

TEST_F(CaveData, SetGroundLevelMakesAFlatCave)
{
    GROUND[0] = GROUND[MAX_LEVEL_ENDING - 1] = 17;
    CEIL[0] = CEIL[MAX_LEVEL_ENDING - 1] = 17;
    GROUND[MAX_LEVEL_ENDING] = 123;
    CEIL[TERRAIN_COLUMNS - 1] = 45;
    CAMERA_POSITION = 77;
    LEVEL_ENDING = 5;

    Set_Ground_Level(600);
    EXPECT_EQ(GROUND[0], 600);
    EXPECT_EQ(GROUND[MAX_LEVEL_ENDING - 1], 600);
    EXPECT_EQ(CEIL[0], 0);
    EXPECT_EQ(CEIL[MAX_LEVEL_ENDING - 1], 0);
    EXPECT_EQ(GROUND[MAX_LEVEL_ENDING], 123); // beyond the longest level: untouched
    EXPECT_EQ(CEIL[TERRAIN_COLUMNS - 1], 45);
    EXPECT_EQ(CAMERA_POSITION, 0);
    EXPECT_EQ(LEVEL_ENDING, 261120);
}

TEST_F(CaveData, FlatCaveDrawsFloorAt600AndCeilingAtTheTop)
{
    const int cams[] = {0, 123457, DEFAULT_LEVEL_ENDING};
    for (int cam : cams)
    {
        clear_to_color(BACKBUFFER, white);
        CAMERA_POSITION = cam;
        Draw_Ground(BACKBUFFER);
        Draw_CEIL(BACKBUFFER);
        EXPECT_EQ(CAMERA_POSITION, cam);
        EXPECT_EQ(ink(0, 600, -1, 600), SCREEN_W_PX) << cam;
        EXPECT_EQ(ink(0, 0, -1, 0), SCREEN_W_PX) << cam;
        EXPECT_EQ(ink(), 2 * SCREEN_W_PX) << cam;
    }

    // with jitter the strokes stay within the jitter range below the line,
    // and overlap into an unbroken line (the first columns may be missed
    // when the first strokes are pushed right)
    drelk_error = 5;
    clear_to_color(BACKBUFFER, white);
    Draw_Ground(BACKBUFFER);
    Draw_CEIL(BACKBUFFER);
    EXPECT_TRUE(every_column_inked(4, 600, 604));
    EXPECT_TRUE(every_column_inked(4, 0, 4));
    EXPECT_EQ(ink(), ink(0, 600, -1, 604) + ink(0, 0, -1, 4));
}

TEST_F(CaveData, SteepRiseIsOneStrokeFromTheColumnBefore)
{
    CAMERA_POSITION = 3000;
    for (int x = 3505; x < 4100; x++)
        GROUND[x] = 500;
    Draw_Ground(BACKBUFFER);
    // strokes starting at screen columns 500..504 (row 600) climb to row 500
    // five columns on; nothing else crosses the rows between
    EXPECT_GT(ink(501, 520, 504, 580), 0);
    EXPECT_GT(ink(505, 520, 508, 580), 0);
    EXPECT_EQ(ink(0, 520, 500, 580), 0);
    EXPECT_EQ(ink(509, 520, -1, 580), 0);
    EXPECT_EQ(ink(509, 500, -1, 500), SCREEN_W_PX - 509);
}

TEST_F(CaveData, GameCameraStaysInsideTheLevel)
{
    struct Case { int level_end, cam, after; };
    const Case cases[] = {
        {5000, 9000, 5000}, {5000, 5000, 5000}, {5000, 4999, 4999}, {5000, -30, 0}, {0, 10, 0},
    };
    for (const Case &c : cases)
    {
        LEVEL_ENDING = c.level_end;
        CAMERA_POSITION = c.cam;
        Draw_Ground(BACKBUFFER);
        EXPECT_EQ(CAMERA_POSITION, c.after) << c.level_end << " " << c.cam;
    }
    // the ceiling has no clamp of its own
    CAMERA_POSITION = 9000;
    Draw_CEIL(BACKBUFFER);
    EXPECT_EQ(CAMERA_POSITION, 9000);
}

// the editor's view reaches the last column the tables hold
TEST_F(CaveData, EditorCameraIsBoundedByTheLastColumn)
{
    struct Case { int cam, after; };
    const Case cases[] = {{9000, 9000}, {-5, 0}, {261120, 261120}, {262143, 262143}, {262144, 262144},
                          {300000, 262144}};
    ASSERT_EQ(262144 + SCREEN_W_PX, TERRAIN_COLUMNS);
    LEVEL_ENDING = 5000;
    for (const Case &c : cases)
    {
        clear_to_color(BACKBUFFER, white);
        CAMERA_POSITION = c.cam;
        Draw_Ground_editor(BACKBUFFER);
        EXPECT_EQ(CAMERA_POSITION, c.after) << c.cam;
        // no end marker, only the floor
        EXPECT_EQ(ink(), SCREEN_W_PX) << c.cam;
    }
}

TEST_F(CaveData, EditorMarksTheLevelEndOnlyStrictlyInsideTheView)
{
    LEVEL_ENDING = 5000;
    CAMERA_POSITION = 4500;
    Draw_Ground_editor(BACKBUFFER);
    EXPECT_EQ(ink(500, 0, 500, SCREEN_H_PX - 1), SCREEN_H_PX);
    EXPECT_EQ(ink(), SCREEN_W_PX + SCREEN_H_PX - 1);

    const int no_marker[] = {5000, 3976};
    for (int cam : no_marker)
    {
        clear_to_color(BACKBUFFER, white);
        CAMERA_POSITION = cam;
        Draw_Ground_editor(BACKBUFFER);
        EXPECT_EQ(ink(), SCREEN_W_PX) << cam;
    }

    // the game draws no marker
    clear_to_color(BACKBUFFER, white);
    CAMERA_POSITION = 4500;
    Draw_Ground(BACKBUFFER);
    EXPECT_EQ(ink(500, 0, 500, SCREEN_H_PX - 1), 1);
}

TEST_F(CaveData, ReadsPastTheTableEndSeeTheLastColumn)
{
    LEVEL_ENDING = MAX_LEVEL_ENDING;
    GROUND[TERRAIN_COLUMNS - 1] = 300;
    CEIL[TERRAIN_COLUMNS - 1] = 100;
    CAMERA_POSITION = MAX_LEVEL_ENDING + 5000;
    Draw_Ground(BACKBUFFER);
    ASSERT_EQ(CAMERA_POSITION, MAX_LEVEL_ENDING);
    Draw_CEIL(BACKBUFFER);
    // the last screen column is the table's last column; strokes starting
    // in the last five columns end on it
    EXPECT_GT(ink(1019, 310, 1023, 590), 0);
    EXPECT_GT(ink(1023, 300, 1023, 300), 0);
    EXPECT_GT(ink(1019, 10, 1023, 90), 0);
    EXPECT_EQ(ink(0, 310, 1017, 590), 0);
    EXPECT_EQ(ink(1019, 101, 1023, 299), 0); // nothing read from beyond

    // a ceiling drawn before any clamp, with the camera left of the map
    clear_to_color(BACKBUFFER, white);
    CAMERA_POSITION = -3000;
    Draw_CEIL(BACKBUFFER);
    EXPECT_EQ(ink(0, 0, -1, 0), SCREEN_W_PX);
}

TEST_F(CaveData, ScreenTests)
{
    struct Case { int cam; double x, error; bool expect; };
    const Case with_margin[] = {
        {0, 1100, 100, true},   {0, -100.5, 100, false}, {0, -100, 100, true},
        {0, 1124, 100, true},   {0, 1124.01, 100, false}, {500, 499, 0, false},
        {500, 1524, 0, true},   {500, 450, 50, true},
    };
    for (const Case &c : with_margin)
    {
        CAMERA_POSITION = c.cam;
        EXPECT_EQ(position_on_screen_error(c.x, c.error), c.expect) << c.cam << " " << c.x;
    }
    const Case plain[] = {
        {2000, 2000, 0, true}, {2000, 3024, 0, true}, {2000, 1999.9, 0, false},
        {2000, 3024.5, 0, false},
    };
    for (const Case &c : plain)
    {
        CAMERA_POSITION = c.cam;
        EXPECT_EQ(position_on_screen(c.x), c.expect) << c.cam << " " << c.x;
    }
}

TEST_F(CaveData, LineToolCallbacksSetTheProfile)
{
    CAMERA_POSITION = 2000;
    GROUND_LINE(BACKBUFFER, 10, 400, 0);
    EXPECT_EQ(GROUND[2010], 400);
    EXPECT_EQ(GROUND[2009], 600);
    CEIL_LINE(BACKBUFFER, 10, 44, 0);
    EXPECT_EQ(CEIL[2010], 44);

    // walked with the library's line walker, a line becomes the profile
    do_line(BACKBUFFER, 0, 500, 100, 450, 0, GROUND_LINE);
    EXPECT_EQ(GROUND[2000], 500);
    EXPECT_NEAR(GROUND[2050], 475, 1);
    EXPECT_EQ(GROUND[2100], 450);
    EXPECT_EQ(GROUND[2101], 600);
    EXPECT_EQ(ink(), 0); // nothing drawn

    // columns outside the tables are ignored
    CAMERA_POSITION = 0;
    GROUND_LINE(BACKBUFFER, -3, 100, 0);
    CEIL_LINE(BACKBUFFER, -1, 100, 0);
    EXPECT_EQ(GROUND[0], 600);
    EXPECT_EQ(CEIL[0], 0);
    CAMERA_POSITION = TERRAIN_COLUMNS - 5;
    GROUND_LINE(BACKBUFFER, 4, 111, 0);
    GROUND_LINE(BACKBUFFER, 5, 222, 0);
    CEIL_LINE(BACKBUFFER, 1000, 222, 0);
    EXPECT_EQ(GROUND[TERRAIN_COLUMNS - 1], 111);
    EXPECT_EQ(CEIL[TERRAIN_COLUMNS - 1], 0);
}

} // namespace
