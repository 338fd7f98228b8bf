// The map checks the editor, mapcheck and mapbuild share (maps/mapcheck.h):
// where the start and the goal may stand, the label boxes as the game draws
// them, the enemies' types, the placeholder text and the narrowest gap.
#include <gtest/gtest.h>

#include "maps/mapcheck.h"
#include "testutil.h"

namespace {

namespace fs = std::filesystem;

// a cave 4000 columns long (5024 with the screen after its end), ceiling at
// row 100 and ground at row 600, start (100, 350) and goal (3000, 350), no
// enemy and no label; the working folder is the source's data folder,
// where the enemy types are
struct MapCheck : ::testing::Test
{
    fs::path before;
    void SetUp() override
    {
        dk_reset_world();
        deactivate_tevents();
        before = fs::current_path();
        fs::current_path(DK_SOURCE_DIR "/data");
        LEVEL_ENDING = 4000;
        for (int c = 0; c < map_columns(); c++)
        {
            GROUND[c] = 600;
            CEIL[c] = 100;
        }
        PLAYER_START[0] = 100;
        PLAYER_START[1] = 350;
        PLAYER_FINISH[0] = 3000;
        PLAYER_FINISH[1] = 350;
    }
    void TearDown() override
    {
        fs::current_path(before);
        dk_reset_world();
        deactivate_tevents();
    }
    std::vector<std::string> texts(double aircraft = 32)
    {
        std::vector<std::string> out;
        for (const MapProblem &p : map_check(DKFONTSM, aircraft, nullptr))
            out.push_back(p.text);
        return out;
    }
};

// A start or a goal is in the open cave strictly between the ceiling row and
// the ground row of its column (the column its x falls in), inside the map:
// on either row, or past either end, it is reported.
TEST_F(MapCheck, StartAndGoalOnTheCeilingOrGroundRowAreReported)
{
    CEIL[200] = 250; // one column of another room, for a fractional x
    GROUND[200] = 260;
    const struct { double x, y; bool reported; } cases[] = {
        {100, 100, true},  {100, 101, false}, {100, 600, true},    {100, 599, false},
        {100, 99, true},   {100, 601, true},  {200.7, 250, true},  {200.7, 251, false},
        {200.7, 260, true}, {200.7, 259, false}, {199.9, 255, false}, {-0.5, 350, true},
        {0, 350, false},   {5023.9, 350, false}, {5024, 350, true},
    };
    for (const auto &c : cases)
        for (int goal = 0; goal < 2; goal++)
        {
            SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + (goal ? " goal" : " start"));
            double *at = goal ? PLAYER_FINISH : PLAYER_START;
            double keep[2] = {at[0], at[1]};
            at[0] = c.x;
            at[1] = c.y;
            std::vector<MapProblem> found = map_check(nullptr, 0, nullptr);
            at[0] = keep[0];
            at[1] = keep[1];
            if (!c.reported)
            {
                EXPECT_TRUE(found.empty()) << found[0].text;
                continue;
            }
            ASSERT_EQ(found.size(), 1u);
            EXPECT_EQ(found[0].kind, goal ? PROBLEM_GOAL : PROBLEM_START);
            EXPECT_EQ(found[0].slot, -1);
            char want[100];
            snprintf(want, sizeof want, "%s (%g, %g) is not inside the open cave", goal ? "goal" : "start", c.x, c.y);
            EXPECT_EQ(found[0].text, want);
        }
}

// A label's box, as the game draws "HELLO" (61 columns wide, 22 rows high
// in the small font) centred on x 1000 with its top on row 300: columns
// 970..1030 of its advances and one more for the text jitter, rows 300..321
// and one more.  A fractional x may be drawn from either column, so the box
// takes in both.  One column or row of rock just outside is clear; on its
// edge it is reported, with the box and where it touches.
TEST_F(MapCheck, ALabelsBoxReachesItsJitterAndBothColumnsOfAFractionalX)
{
    ASSERT_EQ(alfont_text_length(DKFONTSM, "HELLO"), 61);
    ASSERT_EQ(alfont_text_height(DKFONTSM), 22);
    const struct { double x; int column; short ceil, ground; const char *why; } cases[] = {
        // one column of ceiling down to the text's top row
        {1000, 969, 300, 600, nullptr},
        {1000, 970, 300, 600, "text box (x 970..1031, rows 300..322) runs into the ceiling at x 970 (ceiling row 300)"},
        {1000, 1031, 300, 600, "text box (x 970..1031, rows 300..322) runs into the ceiling at x 1031 (ceiling row 300)"},
        {1000, 1032, 300, 600, nullptr},
        {1000.5, 1032, 300, 600, "text box (x 971..1032, rows 300..322) runs into the ceiling at x 1032 (ceiling row 300)"},
        {1000.5, 969, 300, 600, nullptr},
        {1000.5, 1033, 300, 600, nullptr},
        {999.5, 969, 300, 600, "text box (x 969..1030, rows 300..322) runs into the ceiling at x 969 (ceiling row 300)"},
        // the ceiling one row above the top; the ground one row below the
        // jitter's last row, and on it
        {1000, 1000, 299, 600, nullptr},
        {1000, 1000, 100, 323, nullptr},
        {1000, 1000, 100, 322, "text box (x 970..1031, rows 300..322) runs into the ground at x 1000 (ground row 322)"},
        // at the map's ends: its first column, its last, and none past it
        {10, 0, 300, 600, "text box (x -20..41, rows 300..322) runs into the ceiling at x 0 (ceiling row 300)"},
        {5020, 5023, 300, 600, "text box (x 4990..5051, rows 300..322) runs into the ceiling at x 5023 (ceiling row 300)"},
        {5020, 5024, 300, 600, nullptr},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + " column " + std::to_string(c.column));
        CEIL[c.column] = c.ceil;
        GROUND[c.column] = c.ground;
        std::string why;
        bool clear = label_clear(DKFONTSM, "HELLO", c.x, 300, &why);
        CEIL[c.column] = 100;
        GROUND[c.column] = 600;
        EXPECT_EQ(clear, c.why == nullptr) << why;
        if (c.why)
        {
            EXPECT_EQ(why, c.why);
        }
    }
}

// An enemy of a type the data folder does not hold (no folder, no data.nme
// or no mesh.2d in it, or no name at all), or whose outline could not be
// read, is reported once, an objective said so; the summary counts it.
// Shipped types pass.
TEST_F(MapCheck, AnEnemyOfATypeThatDoesNotExistIsReported)
{
    create_genemy_game("radar", 2000, 1, 0);
    GROUND_NMES[0].istarget = true;
    create_genemy_game("tank", 2500, 1, 1);
    MapSummary sum;
    EXPECT_TRUE(map_check(nullptr, 0, &sum).empty());
    EXPECT_EQ(sum.enemies, 2);
    EXPECT_EQ(sum.objectives, 1);

    // types the data folder lacks: each one kept by its name, as the
    // editor and mapcheck keep them
    const char *gone = " is of a type that does not exist: ";
    const struct { const char *name; bool objective; std::string said; } cases[] = {
        {"nosuch", true, std::string("enemy 4 (nosuch), an objective,") + gone + "no wiredata/gnmes/nosuch/data.nme in the data folder"},
        {"nosuch", false, std::string("enemy 4 (nosuch)") + gone + "no wiredata/gnmes/nosuch/data.nme in the data folder"},
        {"", true, std::string("enemy 4, an objective,") + gone + "it has no type name"},
        {"nomesh", true, std::string("enemy 4 (nomesh), an objective,") + gone + "no wiredata/gnmes/nomesh/mesh.2d in the data folder"},
    };
    DkScratch scratch;
    ASSERT_EQ(scratch.enter("davovaz-mapcheck-"), "");
    fs::create_directories("wiredata/gnmes/nomesh");
    fs::copy_file(DK_SOURCE_DIR "/data/wiredata/gnmes/radar/data.nme", "wiredata/gnmes/nomesh/data.nme");
    fs::create_directories("wiredata/gnmes/radar");
    fs::copy_file(DK_SOURCE_DIR "/data/wiredata/gnmes/radar/data.nme", "wiredata/gnmes/radar/data.nme");
    fs::copy_file(DK_SOURCE_DIR "/data/wiredata/gnmes/radar/mesh.2d", "wiredata/gnmes/radar/mesh.2d");
    fs::create_directories("wiredata/gnmes/tank/mesh.2d"); // a folder, not a file
    fs::copy_file(DK_SOURCE_DIR "/data/wiredata/gnmes/tank/data.nme", "wiredata/gnmes/tank/data.nme");
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.said);
        ground_nme &e = GROUND_NMES[4];
        e = GROUND_NMES[0];
        copy_text(e.name, sizeof e.name, c.name);
        e.istarget = c.objective;
        e.position = 1500;
        std::vector<MapProblem> found = map_check(nullptr, 0, &sum);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found[0].kind, PROBLEM_ENEMY);
        EXPECT_EQ(found[0].slot, 1);
        EXPECT_EQ(found[0].text, std::string("enemy 1 (tank)") + gone + "no wiredata/gnmes/tank/mesh.2d in the data folder");
        EXPECT_EQ(found[1].kind, PROBLEM_ENEMY);
        EXPECT_EQ(found[1].slot, 4);
        EXPECT_EQ(found[1].text, c.said);
        EXPECT_EQ(sum.enemies, 3);
        EXPECT_EQ(sum.objectives, 1 + c.objective);
    }
    scratch.leave();
    GROUND_NMES[4].alive = false;

    // a type that is there, but whose outline the game refused
    GROUND_NMES[1].graph.vertnb = 0;
    std::vector<MapProblem> found = map_check(nullptr, 0, nullptr);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "enemy 1 (tank): the outline of its type (mesh.2d) could not be read");
}

// A label still reading the text every new label starts with is reported,
// wherever it stands; a text typed is not, even one that begins alike.
TEST_F(MapCheck, ALabelStillReadingThePlaceholderIsReported)
{
    const struct { const char *text; double y; std::vector<std::string> said; } cases[] = {
        {TEVENT_PLACEHOLDER, 300, {"text 7 still reads \"TEST\", the text a new label starts with"}},
        {"TESTS", 300, {}},
        {"test", 300, {}},
        {"", 300, {}},
        {TEVENT_PLACEHOLDER, 590,
         {"text 7 still reads \"TEST\", the text a new label starts with",
          "text 7 \"TEST\": text box (x 976..1025, rows 590..612) runs into the ground at x 976 (ground row 600)"}},
    };
    ASSERT_STREQ(TEVENT_PLACEHOLDER, "TEST");
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.text);
        Tevent &t = TEVENTS[7];
        t.active = true;
        t.position = 1000;
        t.py = c.y;
        copy_text(t.string, sizeof t.string, c.text);
        MapSummary sum;
        std::vector<MapProblem> found = map_check(DKFONTSM, 0, &sum);
        EXPECT_EQ(sum.labels, 1);
        std::vector<std::string> said;
        for (const MapProblem &p : found)
        {
            EXPECT_EQ(p.kind, PROBLEM_TEXT);
            EXPECT_EQ(p.slot, 7);
            said.push_back(p.text);
        }
        EXPECT_EQ(said, c.said);
    }
}

// The narrowest room between ceiling and ground, its first column, against
// the aircraft's size: as wide as the aircraft passes, narrower is reported.
TEST_F(MapCheck, TheCaveMayNarrowToTheAircraftsSizeAndNoFurther)
{
    for (int c = 1500; c <= 1510; c++)
        CEIL[c] = 568;
    CEIL[1505] = 570; // narrower still, further on
    MapSummary sum;
    EXPECT_TRUE(map_check(nullptr, 30, &sum).empty());
    EXPECT_EQ(sum.gap, 30);
    EXPECT_EQ(sum.gap_at, 1505);
    std::vector<MapProblem> found = map_check(nullptr, 30.2, &sum);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].kind, PROBLEM_GAP);
    EXPECT_EQ(found[0].text, "the cave closes to 30 rows at x 1505, less than the aircraft's 31");
    CEIL[1505] = 568;
    EXPECT_EQ(narrowest_gap(nullptr), 32);
    int at = -1;
    narrowest_gap(&at);
    EXPECT_EQ(at, 1500);
    // the shipped aircraft
    EXPECT_NEAR(aircraft_size(), 32, 1);
}

} // namespace
