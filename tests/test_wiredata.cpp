// Outline files, the aircraft record, collision figures and the exhaust trail.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/flight.h"
#include "game/gamemain.h"
#include "maps/cavedata.h"
#include "testutil.h"
#include "wiredata/wiredata.h"

namespace {

// an outline whose every slot holds a marker value, to see what a load wrote
struct Outline
{
    // 7 and 123.0 are markers, so `untouched` can show that a failed load wrote nothing at all.
    int vertnb = 7;
    double X[SHAPE_POINTS];
    double Y[SHAPE_POINTS];
    Outline()
    {
        for (int i = 0; i < SHAPE_POINTS; i++)
            X[i] = Y[i] = 123.0;
    }
    bool untouched() const
    {
        if (vertnb != 7)
            return false;
        for (int i = 0; i < SHAPE_POINTS; i++)
            if (X[i] != 123.0 || Y[i] != 123.0)
                return false;
        return true;
    }
    // Returns 0 on a load and 1 on a refusal or a missing file, as the cases below expect.
    int load(const std::string &folder) { return Load_WireData(&vertnb, X, Y, folder); }
};

// writes folder/mesh.2d and returns the folder as the game names it
std::string mesh(const std::string &folder, const std::string &text)
{
    dk_write_file(folder + "/mesh.2d", text);
    // Turns "wdtest/tri" into "wdtest\tri\" with a trailing separator, the form the load calls
    // here are given.
    std::string name = folder + "/";
    for (char &c : name)
        if (c == '/')
            c = '\\';
    return name;
}

// Writes a count line, then x = i + 0.5 and y = −i for each point, at most 60 pairs, and none for
// a negative n. For n = 2 the text is "2\n0.5\n0\n1.5\n-1\n".
std::string points_file(int n)
{
    std::string t = std::to_string(n) + "\n";
    for (int i = 0; i < n && i < 60; i++)
        t += std::to_string(i) + ".5\n" + std::to_string(-i) + "\n";
    return t;
}

TEST(WireDataLoad, PointCountLimits)
{
    struct Case { int n; int result; };
    // Counts 0 to 49 load; 50 and above, and any negative count, are refused with result 1.
    const Case cases[] = {{0, 0}, {1, 0}, {49, 0}, {50, 1}, {55, 1}, {-1, 1}, {-49, 1}};
    for (const Case &c : cases)
    {
        Outline o;
        std::string folder = mesh("wdtest/count" + std::to_string(c.n), points_file(c.n));
        EXPECT_EQ(o.load(folder), c.result) << c.n;
        // A refused count must leave every marker in place.
        if (c.result == 1)
        {
            EXPECT_TRUE(o.untouched()) << c.n;
            continue;
        }
        EXPECT_EQ(o.vertnb, c.n);
        for (int i = 0; i < c.n; i++)
        {
            EXPECT_DOUBLE_EQ(o.X[i], i + 0.5);
            EXPECT_DOUBLE_EQ(o.Y[i], -i);
        }
        // closed back to point 0 (n = 0 closes onto the untouched slot 0)
        EXPECT_EQ(o.X[c.n], o.X[0]);
        EXPECT_EQ(o.Y[c.n], o.Y[0]);
    }
}

TEST(WireDataLoad, ThreePointTriangle)
{
    Outline o;
    // Three points plus a closing copy of point 0 in slot 3; slot 4 still holds the marker.
    ASSERT_EQ(o.load(mesh("wdtest/tri", "3\n0\n0\n10\n0\n0\n10\n")), 0);
    const double ex[] = {0, 10, 0, 0};
    const double ey[] = {0, 0, 10, 0};
    EXPECT_EQ(o.vertnb, 3);
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(o.X[i], ex[i]) << i;
        EXPECT_EQ(o.Y[i], ey[i]) << i;
    }
    EXPECT_EQ(o.X[4], 123.0); // nothing beyond the closing slot
}

TEST(WireDataLoad, CommentsAnywhereIndentedSlashesReadZero)
{
    Outline o;
    // Lines starting with "//" are skipped wherever they stand, but an indented one counts as a
    // value and reads 0. "5.25 px" reads as 5.25, which gives points (5.25, −6) and (0, 7), closed
    // back to (5.25, −6).
    std::string text = "// a head comment\n2\n5.25 px\n// between x and y\n-6\n"
                       "  // indented: a value line\n7\n// tail\n";
    ASSERT_EQ(o.load(mesh("wdtest/comments", text)), 0);
    EXPECT_EQ(o.vertnb, 2);
    EXPECT_EQ(o.X[0], 5.25);
    EXPECT_EQ(o.Y[0], -6);
    EXPECT_EQ(o.X[1], 0);
    EXPECT_EQ(o.Y[1], 7);
    EXPECT_EQ(o.X[2], 5.25);
    EXPECT_EQ(o.Y[2], -6);
}

TEST(WireDataLoad, MissingFileAndMissingLines)
{
    Outline missing;
    EXPECT_EQ(missing.load("wdtest\\no such folder\\"), 1);
    EXPECT_TRUE(missing.untouched());

    Outline shortfile;
    // A file holding fewer values than its count still loads: the missing values read as 0, which
    // gives (1, 2), (0, 0), (0, 0), closed by (1, 2).
    ASSERT_EQ(shortfile.load(mesh("wdtest/short", "3\n1\n2\n")), 0);
    EXPECT_EQ(shortfile.vertnb, 3);
    const double ex[] = {1, 0, 0, 1};
    const double ey[] = {2, 0, 0, 2};
    for (int i = 0; i < 4; i++)
    {
        EXPECT_EQ(shortfile.X[i], ex[i]) << i;
        EXPECT_EQ(shortfile.Y[i], ey[i]) << i;
    }
}

const char *SQUARE = "4\n-10\n-10\n10\n-10\n10\n10\n-10\n10\n";

// `Load_Ship` reads the outline from wiredata/ships/<name> and sets the start values: position
// (100, 200), angle 0, mass 10, zero speeds and thrusts, life 1000, energy 100, recovery 0.001,
// `cpnb` 0 and `mpnb` 50. The weapon shares keep the values set before, and every trail particle
// is freed.
TEST(WireDataLoad, ShipGetsStartingValuesAndKeepsWeaponShares)
{
    mesh("wiredata/ships/wdtest", SQUARE);
    static Ship s;
    s.alive = false;
    s.angle = 2;
    s.px = s.py = s.vx = s.vy = s.ax = s.ay = s.tx = s.ty = 9;
    s.mass = 1;
    s.life = 3;
    s.energy = s.menergy = 1;
    s.recoverate = 0.5;
    s.cpnb = 17;
    s.mpnb = 99;
    s.MGUN_PERCENTAGE = 0.07;
    s.BOMB_PERCENTAGE = 0.3;
    s.graph.mirror = true;
    for (Particle &p : s.tparticles)
        p.life = 5;

    Load_Ship(s, "wdtest");
    EXPECT_TRUE(s.alive);
    EXPECT_EQ(s.px, 100.0);
    EXPECT_EQ(s.py, 200.0);
    EXPECT_EQ(s.angle, 0.0);
    EXPECT_EQ(s.mass, 10.0);
    const double zeros[] = {s.vx, s.vy, s.ax, s.ay, s.tx, s.ty};
    for (double z : zeros)
        EXPECT_EQ(z, 0.0);
    EXPECT_EQ(s.life, 1000.0);
    EXPECT_EQ(s.energy, 100.0);
    EXPECT_EQ(s.menergy, 100.0);
    EXPECT_EQ(s.recoverate, 0.001);
    EXPECT_EQ(s.cpnb, 0);
    EXPECT_EQ(s.mpnb, 50);
    EXPECT_EQ(s.MGUN_PERCENTAGE, 0.07);
    EXPECT_EQ(s.BOMB_PERCENTAGE, 0.3);
    for (const Particle &p : s.tparticles)
        ASSERT_EQ(p.life, 0);

    // The working copy `CX`/`CY` equals the model in all five slots, closing copy included.
    // `minradius2` is 10² + 10² = 200, the squared distance of a corner.
    const Shape &g = s.graph;
    ASSERT_EQ(g.vertnb, 4);
    for (int i = 0; i <= 4; i++)
    {
        EXPECT_EQ(g.CX[i], g.X[i]);
        EXPECT_EQ(g.CY[i], g.Y[i]);
    }
    EXPECT_EQ(g.X[4], -10.0);
    EXPECT_FALSE(g.mirror);
    EXPECT_EQ(g.minradius2, 200.0);

    // a missing aircraft file still resets the values, the outline stays
    s.life = 1;
    // A missing file still resets the values, while the outline from the earlier load stays: 4
    // points with X[1] = 10.
    s.px = 5;
    Load_Ship(s, "wdtest_missing");
    EXPECT_EQ(s.life, 1000.0);
    EXPECT_EQ(s.px, 100.0);
    EXPECT_EQ(s.graph.vertnb, 4);
    EXPECT_EQ(s.graph.X[1], 10.0);
}

TEST(WireDataLoad, ShapeStartsWithWorkingCopyEqualToModel)
{
    // `Load_Shape` reads from wiredata/Shapes/<name> and copies the model into `CX`/`CY`, but it
    // leaves `mirror` as it found it.
    mesh("wiredata/Shapes/wdtest", "3\n0\n0\n10\n0\n0\n10\n");
    static Shape s;
    s.mirror = true;
    s.bbxmax = -7; // no collision figures are computed for plain shapes
    for (int i = 0; i < SHAPE_POINTS; i++)
        s.CX[i] = s.CY[i] = 55;
    Load_Shape(s, "wdtest");
    ASSERT_EQ(s.vertnb, 3);
    for (int i = 0; i <= 3; i++)
    {
        EXPECT_EQ(s.CX[i], s.X[i]);
        EXPECT_EQ(s.CY[i], s.Y[i]);
    }
    EXPECT_EQ(s.X[1], 10.0);
    EXPECT_EQ(s.Y[2], 10.0);
    EXPECT_TRUE(s.mirror);
    EXPECT_EQ(s.bbxmax, -7);
}

TEST(WireDataLoad, RealCapsuleIsASmallAircraft)
{
    static Shape s;
    // Loads the shipped capsule outline from the source tree. A count from 3 to 49 and a length of
    // 20 to 30 pixels along x are expected.
    ASSERT_EQ(Load_WireData(&s.vertnb, s.X, s.Y, DK_SOURCE_DIR "/data/wiredata/ships/capsule/"), 0);
    EXPECT_GE(s.vertnb, 3);
    EXPECT_LE(s.vertnb, 49);
    calculate_shape_collision_data(s);
    double length = s.bbxmax - s.bbxmin;
    EXPECT_GE(length, 20);
    EXPECT_LE(length, 30);
    EXPECT_GT(s.bbxmax, 0); // the nose lies ahead of the centre
    EXPECT_LT(s.bbxmin, 0);
}

// Corners at ±10, closed by repeating point 0 in slot 4, as a load would do.
Shape square_shape()
{
    Shape s{};
    const double pts[4][2] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    s.vertnb = 4;
    for (int i = 0; i < 4; i++)
    {
        s.X[i] = pts[i][0];
        s.Y[i] = pts[i][1];
    }
    s.X[4] = s.X[0];
    s.Y[4] = s.Y[0];
    return s;
}

TEST(WireDataCollision, SquareFigures)
{
    Shape s = square_shape();
    s.mirror = true;
    // Computing the figures also clears `mirror`. The radius is √200 ≈ 14.142136, the distance to
    // a corner.
    calculate_shape_collision_data(s);
    EXPECT_FALSE(s.mirror);
    EXPECT_EQ(s.bbxmin, -10);
    EXPECT_EQ(s.bbxmax, 10);
    EXPECT_EQ(s.bbymin, -10);
    EXPECT_EQ(s.bbymax, 10);
    EXPECT_EQ(s.minradius2, 200);
    EXPECT_NEAR(s.minradius, 14.142136, 1e-6);
}

TEST(WireDataCollision, BoxAlwaysHoldsTheOrigin)
{
    Shape s{};
    s.vertnb = 2;
    s.X[0] = 5;
    s.Y[0] = 3;
    s.X[1] = 8;
    s.Y[1] = 12;
    // The box is stretched to hold (0, 0), so the minimums are 0 although no point is below 5 or
    // 3. `minradius2` is 8² + 12² = 208, the farthest point.
    s.X[2] = 5; // the closing copy does not count as a point of its own
    s.Y[2] = 3;
    s.X[3] = -50; // beyond the outline: ignored
    calculate_shape_collision_data(s);
    EXPECT_EQ(s.bbxmin, 0);
    EXPECT_EQ(s.bbymin, 0);
    EXPECT_EQ(s.bbxmax, 8);
    EXPECT_EQ(s.bbymax, 12);
    EXPECT_EQ(s.minradius2, 208);

    Shape empty{};
    empty.minradius = 9;
    // A shape with no points gets a zero radius and a zero box, whatever it held before.
    calculate_shape_collision_data(empty);
    EXPECT_EQ(empty.minradius, 0);
    EXPECT_EQ(empty.bbxmax, 0);
}

TEST(WireDataCollision, PointInPlacedBox)
{
    Shape s = square_shape();
    // The placed box spans y from 300 − 10 to 300 + 4, that is 290 to 304, and x from 90 to 110,
    // edges included. So (110, 304) hits, while (100, 305), (100, 289.99) and (110.01, 300) miss.
    s.Y[0] = s.Y[1] = -4; // y upwards: 4 below, 10 above the origin
    calculate_shape_collision_data(s);
    s.mirror = true; // not consulted
    struct Case { double tx, ty; int hit; };
    const Case cases[] = {
        {90, 290, 1}, {110, 290, 1}, {100, 300, 1}, {110, 304, 1}, {89, 300, 0},
        {100, 305, 0}, {100, 289.99, 0}, {110.01, 300, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(calculate_shape_bbcollision(c.tx, c.ty, 100, 300, s), c.hit) << c.tx << "," << c.ty;

    Shape q = square_shape();
    calculate_shape_collision_data(q);
    const Case sq[] = {{90, 290, 1}, {110, 310, 1}, {100, 300, 1}, {89, 300, 0}, {100, 311, 0}};
    for (const Case &c : sq)
        EXPECT_EQ(calculate_shape_bbcollision(c.tx, c.ty, 100, 300, q), c.hit) << c.tx << "," << c.ty;
}

TEST(WireDataParticles, SpawnBoostsByATenthOfVx)
{
    for (unsigned seed = 1; seed <= 8; seed++)
    {
        // Reseeding repeats the two draws that `spaw_particle` will make. Each draw that comes out
        // 1 adds vx/10 to one speed: 4.0 becomes 4.4, and −1.0 becomes −0.6.
        srand(seed);
        int bx = rand() % 2;
        int by = rand() % 2;

        srand(seed);
        Particle p{};
        spaw_particle(p, 10.5, 20.25, 4.0, -1.0, 12);
        EXPECT_EQ(p.life, 12);
        EXPECT_EQ(p.px, 10.5);
        EXPECT_EQ(p.py, 20.25);
        EXPECT_DOUBLE_EQ(p.vx, bx ? 4.4 : 4.0) << seed;
        EXPECT_DOUBLE_EQ(p.vy, by ? -0.6 : -1.0) << seed;

        // no horizontal speed: the vertical speed is kept exactly
        srand(seed);
        spaw_particle(p, 0, 0, 0.0, -3.7, 10);
        EXPECT_EQ(p.vx, 0.0);
        EXPECT_EQ(p.vy, -3.7);
    }
}

struct WireDataTrail : ::testing::Test
{
    int white = 0;
    // Exact strokes, ground at row 600 and the camera at 0 keep the pixel counts below
    // predictable.
    void SetUp() override
    {
        dk_test_allegro();
        white = dk_white();
        clear_to_color(BACKBUFFER, white);
        drelk_error = 1; // strokes land exactly
        drelk_grafitti = 0;
        Set_Ground_Level(600);
        CAMERA_POSITION = 0;
    }
    void TearDown() override { CAMERA_POSITION = 0; }
    int ink() { return dk_count_not(BACKBUFFER, white); }
};

TEST_F(WireDataTrail, LastFrameMovesDrawsThenFrees)
{
    // The fields are in the order life, x, y, vx, vy. A life-1 particle moves by its speed to
    // (102, 299), loses 0.06 from vy, drops to life 0 and is then free; the life-0 slot is
    // skipped.
    Particle p[2] = {{1, 100, 300, 2, -1}, {0, 400, 300, 1, 1}};
    draw_particles(p, 2);
    EXPECT_EQ(p[0].life, 0);
    EXPECT_EQ(p[0].px, 102);
    EXPECT_EQ(p[0].py, 299);
    EXPECT_DOUBLE_EQ(p[0].vy, -1.06);
    EXPECT_EQ(p[1].px, 400); // a free slot is left alone
    // streak from (102, 299) back to (100, 300)
    int near = dk_count_not(BACKBUFFER, white, 100, 299, 102, 300);
    // All ink lies in the box between the old and the new position.
    EXPECT_GT(near, 0);
    EXPECT_EQ(ink(), near);

    clear_to_color(BACKBUFFER, white);
    // Once freed, the particle neither moves nor draws.
    draw_particles(p, 2);
    EXPECT_EQ(p[0].px, 102);
    EXPECT_EQ(ink(), 0);
}

TEST_F(WireDataTrail, BounceOffTheGroundAndAgain)
{
    CAMERA_POSITION = 5000; // off screen: no strokes draw random numbers
    bool seen[3] = {false, false, false};
    for (unsigned seed = 1; seed <= 12; seed++)
    {
        srand(seed);
        // These two draws pick the bounce factors −3, −2.5 or −2 that the two flips below will
        // use.
        int r1 = rand() % 3;
        int r2 = rand() % 3;
        seen[r1] = true;
        const double factor[] = {-3, -2.5, -2};

        srand(seed);
        // The ground test comes before the move: at row 605 vy flips to −0.75, the move gives
        // 604.25, and then 0.06 comes off, leaving −0.81.
        Particle p = {5, 100, 605, 2, 1};
        draw_particles(&p, 1);
        EXPECT_DOUBLE_EQ(p.vx, 2 * factor[r1]) << seed;
        EXPECT_DOUBLE_EQ(p.py, 604.25);
        EXPECT_DOUBLE_EQ(p.vy, -0.81);
        EXPECT_EQ(p.life, 4);

        // still below the ground line: it flips again
        draw_particles(&p, 1);
        // The second flip gives 0.81 × 0.75 = 0.6075, minus 0.06; vx is multiplied by a second
        // factor.
        EXPECT_DOUBLE_EQ(p.vx, 2 * factor[r1] * factor[r2]) << seed;
        EXPECT_DOUBLE_EQ(p.vy, 0.6075 - 0.06);
        EXPECT_EQ(p.life, 3);
    }
    // Over the seeds each of the three factors must turn up at least once.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);

    // exactly on the line is not below it
    Particle level = {5, 100, 600, 2, 0.5};
    // No flip happens, so the particle only moves: vx stays 2 and y goes 600 → 600.5.
    draw_particles(&level, 1);
    EXPECT_EQ(level.vx, 2);
    EXPECT_EQ(level.py, 600.5);
}

TEST_F(WireDataTrail, OnlyInsideTheScreenIsDrawn)
{
    CAMERA_POSITION = 1000;
    // each ends its move at the x given first
    Particle off[] = {
        {5, 999, 300, 1, 0},   // lands on the left edge column
        {5, 2023, 300, 1, 0},  // on the right edge, 1000 + 1024
        {5, 501, 300, -1, 0},  // far left
        {5, 3001, 300, -1, 0}, // far right
    };
    // With the camera at 1000, none of the four leaves ink, yet each still moves and loses one
    // life.
    draw_particles(off, 4);
    for (const Particle &p : off)
        EXPECT_EQ(p.life, 4);
    EXPECT_EQ(off[0].px, 1000);
    EXPECT_EQ(off[1].px, 2024);
    EXPECT_EQ(off[3].px, 3000);
    EXPECT_EQ(ink(), 0);

    Particle in = {5, 1499, 300, 1, 0};
    // This one ends at screen x 500 and draws next to its old position.
    draw_particles(&in, 1);
    EXPECT_GT(dk_count_not(BACKBUFFER, white, 499, 299, 500, 300), 0);
}

TEST_F(WireDataTrail, ColumnsOutsideTheTablesSkipTheBounce)
{
    // Columns outside 0 to `TERRAIN_COLUMNS` − 1, including −1, `TERRAIN_COLUMNS` itself and
    // ±1e300, skip the ground test even at row 10000. Each simply moves by 2 and loses 0.06 from
    // vy.
    Particle p[] = {
        {5, -50, 10000, 1, 2},
        {5, -1.0, 10000, 1, 2},
        {5, TERRAIN_COLUMNS + 100.0, 10000, 1, 2},
        {5, TERRAIN_COLUMNS, 10000, 1, 2},
        {5, 1e300, 10000, 1, 2},
        {5, -1e300, 10000, 1, 2},
    };
    draw_particles(p, 6);
    for (const Particle &q : p)
    {
        EXPECT_EQ(q.vx, 1);
        EXPECT_DOUBLE_EQ(q.vy, 1.94);
        EXPECT_EQ(q.py, 10002);
    }
    // the last column of the table still has ground
    Particle edge = {5, TERRAIN_COLUMNS - 0.5, 10000, 1, 2};
    // Before the move, x is `TERRAIN_COLUMNS` − 0.5, which falls in the last column. vy flips to
    // −1.5 and then loses 0.06.
    GROUND[TERRAIN_COLUMNS - 1] = 600;
    draw_particles(&edge, 1);
    EXPECT_DOUBLE_EQ(edge.vy, -1.5 - 0.06);
}

TEST_F(WireDataTrail, AbsurdSpeedsStillDrawAClippedStreak)
{
    // the streak reaches from row 300 far below the page; only the visible
    // part lands, and the conversion to pixels stays defined
    Particle p = {5, 499, 300, 1, 1e12};
    // The streak from row 300 downward puts one pixel in every row up to the bottom, `SCREEN_H_PX`
    // − 300 in all, and nothing elsewhere.
    draw_particles(&p, 1);
    EXPECT_EQ(p.px, 500);
    int visible = dk_count_not(BACKBUFFER, white, 499, 300, 500, SCREEN_H_PX - 1);
    EXPECT_EQ(visible, SCREEN_H_PX - 300);
    EXPECT_EQ(ink(), visible);
}

} // namespace
