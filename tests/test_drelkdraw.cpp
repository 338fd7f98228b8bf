// Jittered pencil strokes, outlines, text and the page wipe.
#include <gtest/gtest.h>

#include <allegro.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "platform/alfont.h"
#include "testutil.h"

namespace {

// pixels in which two bitmaps of the same size differ
int differing(BITMAP *a, BITMAP *b)
{
    // Only a's width and height are walked, so b must be at least as large; the result is a pixel
    // count, not a colour distance.
    int n = 0;
    for (int y = 0; y < a->h; y++)
        for (int x = 0; x < a->w; x++)
            if (getpixel(a, x, y) != getpixel(b, x, y))
                n++;
    return n;
}

// rand() draws consumed by f, found by locating the next value of the
// generator in the sequence of the same seed
template <class F>
int draws_used(unsigned seed, F f)
{
    // The value rand() gives right after f is where f left the generator; reseeding and counting
    // draws until that value appears again gives how many f used. For example, if f takes 4 draws,
    // next is the fifth value of the seed and is found at k = 4.
    srand(seed);
    f();
    int next = rand();
    srand(seed);
    for (int k = 0; k < 100000; k++)
        if (rand() == next)
            return k;
    // Nothing matched within 100000 draws.
    return -1;
}

// Equal red, green and blue; at 8-bit depth this is whatever palette entry makecol picks, which is
// what drelk_grey is checked against.
int grey(int v) { return makecol(v, v, v); }

class Drelk : public ::testing::Test
{
protected:
    // The code under test draws on page; ref gets the same figure drawn with plain library calls,
    // and the two are compared pixel by pixel.
    BITMAP *page = nullptr;
    BITMAP *ref = nullptr;

    void SetUp() override
    {
        // Every global below is set to a known value so each test starts the same way: grey step
        // 64 per stroke, jitter range 5, text range 2, bow -0.05, the wipe line at the right edge
        // of a 1024 wide page, moving 5 columns per step.
        dk_test_allegro();
        select_palette(default_palette);
        drelk_colour_reset();
        drelk_grafitti = 64;
        drelk_error = 5;
        drelk_text_error = 2;
        drelk_curv = -0.05;
        clear_line_X = 1024;
        clear_step = 5;
        CAMERA_POSITION = 0;
        page = create_bitmap(200, 400);
        ref = create_bitmap(200, 400);
        clear_to_color(page, dk_white());
        clear_to_color(ref, dk_white());
    }
    // The globals go back to neutral values: no grey step, and a range of 1, so rand() % 1 gives
    // no jitter.
    void TearDown() override
    {
        destroy_bitmap(page);
        destroy_bitmap(ref);
        drelk_grafitti = 0;
        drelk_error = 1;
        drelk_text_error = 1;
        drelk_curv = 0;
        clear_line_X = 0;
        clear_step = 0;
    }
};

// ---------------------------------------------------------------- greys

TEST_F(Drelk, GreyIsExactlyWhatMakecolGivesAlsoOutsideTheTable)
{
    // 256 wraps to black in the library's 8-bit mapping; the cache must agree
    EXPECT_EQ(drelk_grey(256), grey(256));
    // The wrap itself: 256 lands on the same colour as 0.
    EXPECT_EQ(drelk_grey(256), grey(0));
    // Levels far below 0 and far above 255, in steps of 7, checked twice so both the first
    // computation and the cached answer are compared.
    for (int pass = 0; pass < 2; pass++) // second pass answers from the cache
        for (int v = -1100; v <= 4200; v += 7)
            ASSERT_EQ(drelk_grey(v), grey(v)) << "level " << v << " pass " << pass;
    // The extremes of int must not overflow inside the cache lookup.
    EXPECT_EQ(drelk_grey(INT_MAX), grey(INT_MAX));
    EXPECT_EQ(drelk_grey(-100000), grey(-100000));
}

TEST_F(Drelk, GreyFollowsPaletteAfterResetAndColourDepthByItself)
{
    // The default palette's answer, used to check that resets bring it back.
    int before = drelk_grey(128);
    // a palette whose only greys are near white: 128 must map elsewhere
    PALETTE pal;
    // Every entry is one of the eight 6-bit levels 56 to 63, so a mid grey can only land on a
    // near-white entry.
    for (int i = 0; i < PAL_SIZE; i++)
        pal[i].r = pal[i].g = pal[i].b = 63 - (i % 8);
    select_palette(pal);
    // The reset after select_palette is what drops cached answers; without it drelk_grey(128)
    // would still give the old palette's entry.
    drelk_colour_reset();
    EXPECT_EQ(drelk_grey(128), grey(128));
    EXPECT_NE(drelk_grey(128), before);
    select_palette(default_palette);
    drelk_colour_reset();
    EXPECT_EQ(drelk_grey(128), before);

    // Changing the colour depth needs no reset: the 16-bit answer must match makecol at once, and
    // going back to 8-bit gives the palette answer again.
    set_color_depth(16);
    EXPECT_EQ(drelk_grey(128), grey(128));
    set_color_depth(8);
    EXPECT_EQ(drelk_grey(128), before);
}

// ---------------------------------------------------------------- strokes

enum Prim { LINES, RECTS, CIRCLES };

// Circles take centre and radius from a, b and c; d is unused for them.
void draw_prim(Prim p, BITMAP *bmp, int a, int b, int c, int d, int n)
{
    if (p == LINES)
        drelk_lines(bmp, a, b, c, d, n);
    else if (p == RECTS)
        drelk_rectangles(bmp, a, b, c, d, n);
    else
        drelk_circles(bmp, a, b, c, n);
}

// the library figure each stroke should be, offsets taken from rand() in
// the documented order
void reference_prim(Prim p, BITMAP *bmp, int a, int b, int c, int d, int n)
{
    // The expected stroke sequence: stroke t has grey level drelk_grafitti * t, so the first is
    // black, and takes offsets in [0, r) from rand(): x, y and radius for a circle, both ends for
    // a line or rectangle. With grafitti 64 and 5 strokes the levels are 0, 64, 128, 192 and 256.
    int r = drelk_error;
    for (int t = 0; t < n; t++)
    {
        int col = grey(drelk_grafitti * t);
        int o1 = rand() % r;
        int o2 = rand() % r;
        int o3 = rand() % r;
        if (p == CIRCLES)
        {
            circle(bmp, a + o1, b + o2, c + o3, col);
            continue;
        }
        int o4 = rand() % r;
        if (p == LINES)
            line(bmp, a + o1, b + o2, c + o3, d + o4, col);
        else
            rect(bmp, a + o1, b + o2, c + o3, d + o4, col);
    }
}

TEST_F(Drelk, StrokesMatchLibraryFiguresWithOffsetsInOrder)
{
    struct Case { Prim p; int a, b, c, d, n, grafitti, error, draws; };
    // The last column is the expected draw count: 4 per stroke for lines and rectangles, 3 per
    // stroke for circles, e.g. 10 circles take 30.
    const Case cases[] = {
        {LINES, 10, 20, 150, 90, 5, 64, 5, 20},
        {LINES, 10, 20, 150, 90, 10, 64, 5, 40},
        {LINES, 30, 30, 30, 30, 3, 40, 9, 12},
        {LINES, 5, 150, 190, 160, 20, 13, 4, 80},
        {RECTS, 20, 30, 120, 200, 10, 64, 5, 40},
        {RECTS, 20, 30, 120, 200, 1, 64, 3, 4},
        {CIRCLES, 100, 100, 40, 0, 2, 64, 5, 6},
        {CIRCLES, 100, 100, 40, 0, 10, 25, 7, 30},
    };
    for (const Case &k : cases)
        for (unsigned seed : {1u, 77u, 4242u})
        {
            drelk_grafitti = k.grafitti;
            drelk_error = k.error;
            clear_to_color(page, dk_white());
            clear_to_color(ref, dk_white());
            // The same seed before each drawing, so both see the same offsets.
            srand(seed);
            draw_prim(k.p, page, k.a, k.b, k.c, k.d, k.n);
            srand(seed);
            reference_prim(k.p, ref, k.a, k.b, k.c, k.d, k.n);
            EXPECT_EQ(differing(page, ref), 0) << "prim " << k.p << " strokes " << k.n << " seed " << seed;
            EXPECT_GT(dk_count_not(page, dk_white()), 0);
            // draws_used reseeds on its own, so drawing again over page does not matter.
            EXPECT_EQ(draws_used(seed, [&] { draw_prim(k.p, page, k.a, k.b, k.c, k.d, k.n); }), k.draws);
        }
}

TEST_F(Drelk, DrawsInterleaveWithRandLikeRandItself)
{
    // long runs of draws between plain rand() calls, the sequence unbroken
    Shape ring{};
    // 49 vertices plus the closing copy at index 49, which is point 0 again since cos and sin of a
    // full turn return to the start.
    ring.vertnb = 49;
    for (int i = 0; i <= 49; i++)
    {
        ring.X[i] = 30 * cos(i * 2 * M_PI / 49);
        ring.Y[i] = 30 * sin(i * 2 * M_PI / 49);
    }
    // Each round: 49 edges × 10 strokes × 4 draws = 1960 for drelk_shape_inv, 1 plain rand(), 4
    // for the one-stroke line, so 1965; 20 rounds give 39300, well inside the 100000 searched by
    // draws_used.
    EXPECT_EQ(draws_used(17, [&] {
                  for (int k = 0; k < 20; k++)
                  {
                      drelk_shape_inv(page, ring, 100, 200);
                      rand();
                      drelk_lines(page, 10, 10, 20, 20, 1);
                  }
              }),
              20 * (49 * 10 * 4 + 1 + 4));
}

TEST_F(Drelk, ProfileIsTheSameAsOneStrokeLinesOneByOne)
{
    // Heights between 160 and 240; 60 entries, since 55 segments with step 5 read up to h[59].
    short h[60];
    for (int i = 0; i < 60; i++)
        h[i] = (short)(200 + 40 * sin(i * 0.3));
    srand(5);
    drelk_profile(page, h, 55, 5);
    // Where the generator stands after the profile, to compare with the one-stroke lines below.
    int after_profile = rand();
    srand(5);
    for (int c = 0; c < 55; c++)
        drelk_lines(ref, c, h[c], c + 5, h[c + 5], 1);
    // Same number of draws as 55 one-stroke lines, 4 each.
    EXPECT_EQ(rand(), after_profile);
    EXPECT_EQ(differing(page, ref), 0);
    EXPECT_GT(dk_count_not(page, dk_white()), 55);
    // A count of zero segments takes no draws.
    EXPECT_EQ(draws_used(9, [&] { drelk_profile(page, h, 0, 5); }), 0);
}

TEST_F(Drelk, StrokesFollowWhateverGeneratorTheLibraryUses)
{
    // a generator set up with initstate of another size draws other numbers;
    // the strokes must still take exactly what rand() gives
    static char small[8], large[256];
    // Both buffer sizes give rand() a generator other than the default one; the buffers are static
    // so the state stays valid while in use.
    for (char *buf : {small, large})
    {
        size_t size = buf == small ? sizeof(small) : sizeof(large);
        // initstate hands back the previous state so it can be restored.
        char *old = initstate(1, buf, size);
        for (unsigned seed : {2u, 3u})
        {
            clear_to_color(page, dk_white());
            clear_to_color(ref, dk_white());
            srand(seed);
            drelk_lines(page, 10, 20, 150, 90, 10);
            srand(seed);
            reference_prim(LINES, ref, 10, 20, 150, 90, 10);
            EXPECT_EQ(differing(page, ref), 0) << size;
            // 10 strokes × 4 draws, whichever generator is in place.
            EXPECT_EQ(draws_used(seed, [&] { drelk_lines(page, 10, 20, 150, 90, 10); }), 40) << size;
        }
        // Restores the previous generator so later tests see the usual sequences.
        setstate(old);
    }
}

TEST_F(Drelk, CountZeroOrLessDrawsNothingAndDrawsNoRandom)
{
    // Zero and negative counts, for every stroke routine and the curved one.
    for (Prim p : {LINES, RECTS, CIRCLES})
        for (int n : {0, -1, -50})
        {
            EXPECT_EQ(draws_used(5, [&] { draw_prim(p, page, 10, 10, 50, 50, n); }), 0);
            EXPECT_EQ(draws_used(5, [&] { drelk_curved_lines(page, 10, 10, 50, 50, n); }), 0);
        }
    // None of the calls left a pixel on the page.
    EXPECT_EQ(dk_count_not(page, dk_white()), 0);
}

TEST_F(Drelk, WithErrorOneStrokesCoincideAndOnlyTheLightestShows)
{
    // grafitti is the grey step and n the stroke count; the last stroke's level is grafitti × (n −
    // 1).
    struct Case { int grafitti, n; };
    const Case cases[] = {{64, 1}, {64, 2}, {64, 4}, {40, 3}, {64, 5}, {64, 10}, {0, 10}};
    // Range 1 makes every offset 0, so all strokes fall on the same pixels and the last, lightest
    // one covers the rest.
    drelk_error = 1;
    for (const Case &k : cases)
    {
        drelk_grafitti = k.grafitti;
        clear_to_color(page, dk_white());
        drelk_lines(page, 10, 50, 60, 50, k.n);
        int last = grey(k.grafitti * (k.n - 1));
        // The line from x 10 to 60 on row 50 is 51 pixels, all in the last stroke's grey. With 64
        // × 4 = 256 that is black by the wrap; with {0, 10} every stroke is black.
        EXPECT_EQ(dk_count_not(page, last), page->w * page->h - 51) << k.grafitti << " x " << k.n;
        EXPECT_EQ(getpixel(page, 10, 50), last);
        EXPECT_EQ(getpixel(page, 60, 50), last);
    }
}

TEST_F(Drelk, GrafittiZeroDrawsEveryStrokeBlack)
{
    drelk_grafitti = 0;
    drelk_error = 5;
    srand(3);
    drelk_lines(page, 10, 10, 150, 300, 10);
    drelk_circles(page, 100, 100, 30, 10);
    drelk_rectangles(page, 20, 20, 80, 90, 10);
    drelk_curved_lines(page, 10, 380, 190, 380, 10);
    // The white pixels left; together with the black ones they must fill the bitmap, so no pixel
    // of any stroke is another grey.
    int drawn = page->w * page->h - dk_count_not(page, dk_white());
    EXPECT_GT(drawn, 0);
    int black = page->w * page->h - dk_count_not(page, grey(0));
    EXPECT_EQ(drawn + black, page->w * page->h);
}

TEST_F(Drelk, JitterMovesEndsOnlyRightAndDownWithinTheRange)
{
    // A 16 × 16 bitmap: with ends at 3 and offsets at most 4, nothing may reach column or row 8.
    BITMAP *small = create_bitmap(16, 16);
    int seen_min = 99, seen_max = -1;
    drelk_error = 5;
    for (unsigned seed = 1; seed <= 300; seed++)
    {
        clear_to_color(small, dk_white());
        srand(seed);
        // The four offsets the stroke will take for this seed, drawn in the same order: first end
        // x, y, then second end x, y.
        int o[4];
        for (int &v : o)
            v = rand() % 5;
        srand(seed);
        // A one-stroke line of zero length: only its jittered ends decide where it goes.
        drelk_lines(small, 3, 3, 3, 3, 1);
        for (int v : o)
        {
            seen_min = std::min(seen_min, v);
            seen_max = std::max(seen_max, v);
        }
        EXPECT_NE(getpixel(small, 3 + o[0], 3 + o[1]), dk_white()) << seed;
        EXPECT_NE(getpixel(small, 3 + o[2], 3 + o[3]), dk_white()) << seed;
        // nothing outside the box of the two jittered ends
        int x0 = 3 + std::min(o[0], o[2]), x1 = 3 + std::max(o[0], o[2]);
        int y0 = 3 + std::min(o[1], o[3]), y1 = 3 + std::max(o[1], o[3]);
        EXPECT_EQ(dk_count_not(small, dk_white()), dk_count_not(small, dk_white(), x0, y0, x1, y1)) << seed;
        // Rows 0 to 2 and columns 0 to 2 stay empty, so offsets never move an end left or up.
        EXPECT_EQ(dk_count_not(small, dk_white(), 0, 0, 15, 2), 0);
        EXPECT_EQ(dk_count_not(small, dk_white(), 0, 0, 2, 15), 0);
        EXPECT_EQ(dk_count_not(small, dk_white(), 8, 0, 15, 15), 0);
        EXPECT_EQ(dk_count_not(small, dk_white(), 0, 8, 15, 15), 0);
    }
    // Over 300 seeds every offset from 0 to 4 turned up.
    EXPECT_EQ(seen_min, 0);
    EXPECT_EQ(seen_max, 4);
    destroy_bitmap(small);
}

TEST_F(Drelk, RangeBelowOneNeverDividesByZeroAndNegativeActsAsItsSize)
{
    // 0 is treated as 1: no jitter at all
    drelk_error = 0;
    srand(9);
    drelk_lines(page, 10, 50, 60, 50, 3);
    drelk_error = 1;
    srand(9);
    drelk_lines(ref, 10, 50, 60, 50, 3);
    EXPECT_EQ(differing(page, ref), 0);

    // -5 jitters exactly like 5
    drelk_error = -5;
    srand(11);
    drelk_lines(page, 20, 80, 150, 200, 10);
    drelk_circles(page, 100, 250, 30, 10);
    drelk_curved_line(page, 10, 300, 190, 330, -0.05, 0, -5);
    drelk_error = 5;
    srand(11);
    drelk_lines(ref, 20, 80, 150, 200, 10);
    drelk_circles(ref, 100, 250, 30, 10);
    drelk_curved_line(ref, 10, 300, 190, 330, -0.05, 0, 5);
    EXPECT_EQ(differing(page, ref), 0);

    drelk_error = 0;
    // Even with range 0 the curve takes one draw per control coordinate, 8, and two circles take 3
    // each.
    EXPECT_EQ(draws_used(1, [&] { drelk_curved_line(page, 0, 0, 50, 50, -0.05, 0, 0); }), 8);
    EXPECT_EQ(draws_used(1, [&] { drelk_circles(page, 50, 50, 10, 2); }), 6);
}

TEST_F(Drelk, FiguresBeyondTheBitmapAreClippedAndHugeStepsStayDefined)
{
    drelk_error = 5;
    srand(2);
    drelk_lines(page, -5000, -300, 5000, 900, 5);
    drelk_rectangles(page, -10, -10, 500, 800, 3);
    drelk_circles(page, 0, 0, 3000, 2);
    drelk_curved_lines(page, -400, 200, 900, 250, 3);
    EXPECT_GT(dk_count_not(page, dk_white()), 0);

    // With three strokes the level of the last would be 2 × INT_MAX; it must come out as INT_MAX.
    drelk_grafitti = INT_MAX; // grey levels saturate instead of overflowing
    drelk_error = 1;
    clear_to_color(page, dk_white());
    drelk_lines(page, 10, 50, 60, 50, 3);
    EXPECT_EQ(getpixel(page, 30, 50), grey(INT_MAX));
}

// ---------------------------------------------------------------- curves

TEST_F(Drelk, CurvedStrokeBowsByDistOfTheChord)
{
    // no jitter: control points are the ends and the bow point twice
    struct Case { int x1, y1, x2, y2; double dist; int bx, by; };
    // The bow point traced from the table: (mid x − dist × dy, mid y + dist × dx), truncated. For
    // (0,100)-(100,100): 50 − 0, 100 − 0.05 × 100 = 95. Reversing the ends flips dx and the bow
    // goes to 105.
    const Case cases[] = {
        {0, 100, 100, 100, -0.05, 50, 95},   // left to right bows up
        {100, 100, 0, 100, -0.05, 50, 105},  // right to left bows down
        {20, 20, 20, 180, -0.05, 28, 100},   // downwards bows right
        {40, 60, 40, 60, -0.05, 40, 60},     // equal ends: bow on the point
        {10, 10, 13, 10, 0.3, 11, 10},       // 11.5 and 10.9 truncate
        {100, 100, 97, 110, 0.25, 96, 104},  // 98.5 - 2.5, 105 - 0.75: the half counts
        {100, 100, 97, 150, 0.25, 86, 124},  // 98.5 - 12.5, 125 - 0.75
    };
    for (const Case &k : cases)
    {
        clear_to_color(page, dk_white());
        clear_to_color(ref, dk_white());
        // One draw per control coordinate, 8, even though range 1 makes every offset zero.
        EXPECT_EQ(draws_used(1, [&] { drelk_curved_line(page, k.x1, k.y1, k.x2, k.y2, k.dist, 0, 1); }), 8);
        // Ends and the bow point twice, drawn in colour 0 like the call above.
        int p[8] = {k.x1, k.y1, k.bx, k.by, k.bx, k.by, k.x2, k.y2};
        spline(ref, p, 0);
        EXPECT_EQ(differing(page, ref), 0) << k.x1 << "," << k.y1 << " -> " << k.x2 << "," << k.y2;
    }

    // the examples of a 100 pixel chord: upward bow for left to right
    clear_to_color(page, dk_white());
    drelk_curved_line(page, 0, 100, 100, 100, -0.05, 0, 1);
    // Nothing below the chord, and the bow shows in rows 90 to 97.
    EXPECT_EQ(dk_count_not(page, dk_white(), 0, 101, 199, 399), 0);
    EXPECT_GT(dk_count_not(page, dk_white(), 0, 90, 199, 97), 0);
    clear_to_color(page, dk_white());
    drelk_curved_line(page, 100, 100, 0, 100, -0.05, 0, 1);
    EXPECT_EQ(dk_count_not(page, dk_white(), 0, 0, 199, 99), 0);
    EXPECT_GT(dk_count_not(page, dk_white(), 0, 103, 199, 110), 0);
}

TEST_F(Drelk, CurvedStrokeOffsetsComeInTheirOrder)
{
    for (unsigned seed : {3u, 31u, 313u})
    {
        clear_to_color(page, dk_white());
        clear_to_color(ref, dk_white());
        srand(seed);
        int o[8];
        // The eight offsets in the order they are applied: start x, y, the bow point's x, y twice,
        // end x, y.
        for (int &v : o)
            v = rand() % 7;
        // bow of (10,100)-(190,140), dist -0.05: (100 + 2, 120 - 9)
        int p[8] = {10 + o[0], 100 + o[1], 102 + o[2], 111 + o[3], 102 + o[4], 111 + o[5], 190 + o[6], 140 + o[7]};
        // Colour 200 here matches the colour passed to drelk_curved_line.
        spline(ref, p, 200);
        srand(seed);
        drelk_curved_line(page, 10, 100, 190, 140, -0.05, 200, 7);
        EXPECT_EQ(differing(page, ref), 0) << seed;
    }
}

TEST_F(Drelk, CurvedStrokesUseCurvErrorAndGreySteps)
{
    drelk_error = 1;
    drelk_grafitti = 64;
    drelk_curv = 0.1;
    // Three curves of 8 draws each, with drelk_curv as their bow.
    EXPECT_EQ(draws_used(8, [&] { drelk_curved_lines(page, 0, 100, 100, 100, 3); }), 24);
    // With range 1 the three curves coincide and the last, at grey 2 × 64 = 128, is all that
    // shows.
    drelk_curved_line(ref, 0, 100, 100, 100, 0.1, grey(128), 1);
    EXPECT_EQ(differing(page, ref), 0);
}

// ---------------------------------------------------------------- line walkers

TEST_F(Drelk, LineWalkersPlotGreyOrDottedColourAndSkipOffBitmapPoints)
{
    // A 10 × 3 bitmap; the lines run from x -4 to 13, so most of their points are off it.
    BITMAP *small = create_bitmap(10, 3);
    clear_to_color(small, dk_white());
    // Used as do_line callbacks: drelk_line plots grey(d), cut_line plots d itself on every other
    // point.
    do_line(small, -4, 0, 13, 0, 128, drelk_line);
    do_line(small, -4, 1, 13, 1, 200, cut_line);
    for (int x = 0; x < 10; x++)
    {
        EXPECT_EQ(getpixel(small, x, 0), grey(128)) << x;
        EXPECT_EQ(getpixel(small, x, 1), x % 2 == 0 ? 200 : dk_white()) << x;
    }
    // Points left of, right of and below the bitmap must be skipped without writing anything into
    // row 2.
    drelk_line(small, -1, 2, 0);
    drelk_line(small, 10, 2, 0);
    drelk_line(small, 0, 3, 0);
    cut_line(small, -2, 2, 0);
    cut_line(small, 4, -1, 0);
    cut_line(small, 4, 3, 0);
    EXPECT_EQ(dk_count_not(small, dk_white(), 0, 2, 9, 2), 0);
    destroy_bitmap(small);
}

// ---------------------------------------------------------------- outlines

Shape make_shape(std::vector<std::pair<double, double>> pts)
{
    // vertnb counts the points; X[vertnb] and Y[vertnb] repeat point 0 so edge i always runs from
    // point i to point i + 1.
    Shape s{};
    s.vertnb = (int)pts.size();
    for (size_t i = 0; i < pts.size(); i++)
    {
        s.X[i] = pts[i].first;
        s.Y[i] = pts[i].second;
    }
    s.X[pts.size()] = pts[0].first; // closing copy
    s.Y[pts.size()] = pts[0].second;
    return s;
}

struct Seg { int x1, y1, x2, y2; };

// Exact, unjittered segments in black, to compare with strokes drawn at range 1 and grafitti 0.
void draw_segs(BITMAP *bmp, const std::vector<Seg> &segs)
{
    for (const Seg &s : segs)
        line(bmp, s.x1, s.y1, s.x2, s.y2, grey(0));
}

enum ShapeRoutine { PLAIN, INV, INVD, MIRROR, MIRRORD, SIZE1, SIZE2 };

// SIZE1 and SIZE2 are the scaled routine at factors 1 and 2.
void draw_shape(ShapeRoutine r, BITMAP *bmp, const Shape &s, int x, int y)
{
    switch (r)
    {
    case PLAIN: drelk_shape(bmp, s, x, y); break;
    case INV: drelk_shape_inv(bmp, s, x, y); break;
    case INVD: drelk_shape_invd(bmp, s, x, y); break;
    case MIRROR: drelk_shape_inv_mirror(bmp, s, x, y); break;
    case MIRRORD: drelk_shape_inv_mirrord(bmp, s, x, y); break;
    case SIZE1: drelk_shape_inv_size(bmp, s, x, y, 1.0); break;
    case SIZE2: drelk_shape_inv_size(bmp, s, x, y, 2.0); break;
    }
}

TEST_F(Drelk, ShapeFamilyPlacesTheTriangleEdges)
{
    // triangle (0,0) (10,0) (0,10) at origin (100,300), strokes exact
    drelk_error = 1;
    drelk_grafitti = 0;
    Shape tri = make_shape({{0, 0}, {10, 0}, {0, 10}});
    struct Case { ShapeRoutine r; std::vector<Seg> segs; int draws; };
    // Traced from the table: drelk_shape keeps y downwards with 5 strokes per edge; the inv forms
    // turn y upwards with 10; the d forms draw only every other edge; the mirror forms flip x;
    // size 2 doubles every offset.
    const Case cases[] = {
        {PLAIN, {{100, 300, 110, 300}, {110, 300, 100, 310}, {100, 310, 100, 300}}, 3 * 5 * 4},
        {INV, {{100, 300, 110, 300}, {110, 300, 100, 290}, {100, 290, 100, 300}}, 3 * 10 * 4},
        {INVD, {{100, 300, 110, 300}, {100, 290, 100, 300}}, 2 * 10 * 4},
        {MIRROR, {{100, 300, 90, 300}, {90, 300, 100, 290}, {100, 290, 100, 300}}, 3 * 10 * 4},
        {MIRRORD, {{100, 300, 90, 300}, {100, 290, 100, 300}}, 2 * 10 * 4},
        {SIZE1, {{100, 300, 110, 300}, {110, 300, 100, 290}, {100, 290, 100, 300}}, 3 * 10 * 4},
        {SIZE2, {{100, 300, 120, 300}, {120, 300, 100, 280}, {100, 280, 100, 300}}, 3 * 10 * 4},
    };
    for (const Case &k : cases)
    {
        clear_to_color(page, dk_white());
        clear_to_color(ref, dk_white());
        EXPECT_EQ(draws_used(4, [&] { draw_shape(k.r, page, tri, 100, 300); }), k.draws) << k.r;
        draw_segs(ref, k.segs);
        EXPECT_EQ(differing(page, ref), 0) << "routine " << k.r;
    }
}

TEST_F(Drelk, ShapeFamilyTruncatesTowardZeroAndEmptyOutlineDrawsNothing)
{
    drelk_error = 1;
    drelk_grafitti = 0;
    // -2.7 -> -2 and 3.9 -> 3 on both axes; y is turned upwards
    Shape s = make_shape({{-2.7, 3.9}, {3.9, -2.7}});
    drelk_shape_inv(page, s, 100, 300);
    draw_segs(ref, {{98, 297, 103, 302}});
    EXPECT_EQ(differing(page, ref), 0);

    // vertnb 0 must draw no edge and take no draws; the closing copy of point 0 is never reached.
    Shape none = make_shape({{1, 1}});
    none.vertnb = 0;
    for (ShapeRoutine r : {PLAIN, INV, INVD, MIRROR, MIRRORD, SIZE1})
        EXPECT_EQ(draws_used(2, [&] { draw_shape(r, page, none, 50, 50); }), 0);
}

TEST_F(Drelk, OddOutlineKeepsItsClosingEdgeInTheBrokenForms)
{
    drelk_error = 1;
    drelk_grafitti = 0;
    // five points: edges 0, 2 and 4 (the closing one)
    Shape s = make_shape({{0, 0}, {20, 0}, {20, 20}, {10, 30}, {0, 20}});
    drelk_shape_invd(page, s, 50, 100);
    draw_segs(ref, {{50, 100, 70, 100}, {70, 80, 60, 70}, {50, 80, 50, 100}});
    EXPECT_EQ(differing(page, ref), 0);
}

TEST_F(Drelk, ScaledShapeStartAndEndOfAJointMayDifferByOnePixel)
{
    drelk_error = 1;
    drelk_grafitti = 0;
    // point 0 at x -2.5: edge 0 starts at 97, the closing edge 2 ends at 98
    Shape s = make_shape({{-2.5, 0}, {-2.5, 20}, {10, 20}});
    drelk_shape_inv_size(page, s, 100, 300, 1.0);
    draw_segs(ref, {{97, 300, 98, 280}, {97, 280, 110, 280}, {110, 280, 98, 300}});
    EXPECT_EQ(differing(page, ref), 0);
    // Start pixels at 97 are drawn and 96 stays white, on both rows.
    EXPECT_EQ(getpixel(page, 97, 300), grey(0));
    EXPECT_EQ(getpixel(page, 96, 300), dk_white());
    EXPECT_EQ(getpixel(page, 97, 280), grey(0));
    EXPECT_EQ(getpixel(page, 96, 280), dk_white());
}

TEST_F(Drelk, BrokenOutlineValuesStayOffThePage)
{
    // a broken outline file: NaN and enormous values stay off the page
    Shape bad = make_shape({{NAN, 0}, {1e300, -1e300}, {5, 5}});
    // Three edges still take 5 strokes × 4 draws each, whatever the coordinates hold.
    EXPECT_EQ(draws_used(6, [&] { drelk_shape(page, bad, 50, 50); }), 3 * 5 * 4);
}

TEST_F(Drelk, ShipIsDrawnAtItsPlacedOutlineLessTheCamera)
{
    drelk_error = 1;
    drelk_grafitti = 0;
    Ship ship{};
    ship.graph = make_shape({{0, 0}, {10, 0}, {0, 10}});
    // The placed outline, with its closing copy at index 3; fractions truncate, 5010.7 to 5010 and
    // 310.9 to 310.
    const double cx[] = {5000.0, 5010.7, 5000.2, 5000.0};
    const double cy[] = {300.0, 300.4, 310.9, 300.0};
    for (int i = 0; i < 4; i++)
    {
        ship.graph.CX[i] = cx[i];
        ship.graph.CY[i] = cy[i];
    }
    // Subtracting the camera's 4900 from x puts the triangle at origin (100, 300), as in the
    // drelk_shape case.
    CAMERA_POSITION = 4900;
    EXPECT_EQ(draws_used(12, [&] { drelk_ship(page, ship); }), 3 * 5 * 4);
    draw_segs(ref, {{100, 300, 110, 300}, {110, 300, 100, 310}, {100, 310, 100, 300}});
    EXPECT_EQ(differing(page, ref), 0);

    // An empty outline takes no draws here either.
    ship.graph.vertnb = 0;
    EXPECT_EQ(draws_used(12, [&] { drelk_ship(page, ship); }), 0);
}

// ---------------------------------------------------------------- pointer

TEST_F(Drelk, MouseInRectIncludesAllFourBounds)
{
    struct Case { int mx, my, in; };
    // The rectangle is 724..1004 by 100..400; points on each bound count as inside, one past them
    // as outside.
    const Case cases[] = {
        {724, 100, 1}, {1004, 400, 1}, {800, 250, 1}, {724, 400, 1}, {1004, 100, 1},
        {723, 250, 0}, {800, 99, 0}, {800, 401, 0}, {1005, 250, 0}, {0, 0, 0},
    };
    for (const Case &k : cases)
    {
        mouse_x = k.mx;
        mouse_y = k.my;
        EXPECT_EQ(mouse_in_rect(724, 100, 1004, 400), k.in) << k.mx << "," << k.my;
    }
    // The pointer globals go back to 0 for later tests.
    mouse_x = 0;
    mouse_y = 0;
}

// ---------------------------------------------------------------- page wipe

class DrelkWipe : public Drelk
{
protected:
    BITMAP *oldp = nullptr;
    BITMAP *newp = nullptr;
    int newc = 0;

    void SetUp() override
    {
        Drelk::SetUp();
        // Full 1024 × 768 pages, the width the wipe line starts from.
        oldp = create_bitmap(1024, 768);
        newp = create_bitmap(1024, 768);
        // Red is never a grey, so any red pixel on the old page came from the new page.
        newc = makecol(255, 0, 0); // no stroke is ever this colour
        clear_to_color(oldp, dk_white());
        clear_to_color(newp, newc);
    }
    void TearDown() override
    {
        destroy_bitmap(oldp);
        destroy_bitmap(newp);
        Drelk::TearDown();
    }
};

TEST_F(DrelkWipe, FirstStepAtTheRightEdgeCopiesNothing)
{
    // From 1024 the line moves by clear_step to 1019, and nothing right of it lies on the page
    // yet.
    EXPECT_EQ(drelk_clear(oldp, newp), 0);
    EXPECT_EQ(dk_count_not(oldp, dk_white()), 0);
    EXPECT_EQ(clear_line_X, 1019);
}

TEST_F(DrelkWipe, StepCopiesRightOfTheStrokesAndLeavesThemVisible)
{
    clear_line_X = 500;
    // Each step takes 20 draws for its strokes.
    EXPECT_EQ(draws_used(21, [&] { drelk_clear(oldp, newp); }), 20);
    clear_line_X = 500;
    clear_to_color(oldp, dk_white());
    EXPECT_EQ(drelk_clear(oldp, newp), 0);
    EXPECT_EQ(clear_line_X, 495);
    // Everything from 505 rightwards is the new page, left of 500 is untouched, and the strokes
    // sit in the five columns 500 to 504, as wide as drelk_error.
    EXPECT_EQ(dk_count_not(oldp, newc, 505, 0, 1023, 767), 0);
    EXPECT_EQ(dk_count_not(oldp, dk_white(), 0, 0, 499, 767), 0);
    // the strokes: somewhere in 500..504 on every row, never the new page
    int strokes = 0;
    for (int y = 0; y < 768; y++)
    {
        bool row = false;
        for (int x = 500; x <= 504; x++)
        {
            int c = getpixel(oldp, x, y);
            EXPECT_NE(c, newc);
            if (c != dk_white())
                row = true;
        }
        strokes += row;
    }
    EXPECT_EQ(strokes, 768);
}

TEST_F(DrelkWipe, SweepTakes206StepsAndTheNextCallStartsAgain)
{
    for (int i = 1; i <= 205; i++)
        ASSERT_EQ(drelk_clear(oldp, newp), 0) << "step " << i;
    // 205 steps of 5 from 1024 leave the line at 1024 − 1025 = −1.
    EXPECT_EQ(clear_line_X, -1);
    // The next call finds the line past the edge, returns 1 and puts it back at 1024.
    EXPECT_EQ(drelk_clear(oldp, newp), 1);
    EXPECT_EQ(clear_line_X, 1024);
    // the whole page but its leftmost drelk_error - 1 columns is the new one
    EXPECT_EQ(dk_count_not(oldp, newc, 4, 0, 1023, 767), 0);
    // The leftmost columns 0 to 3 still hold strokes.
    EXPECT_GT(dk_count_not(oldp, newc, 0, 0, 3, 767), 0);

    // A call after completion starts a new sweep at once.
    EXPECT_EQ(drelk_clear(oldp, newp), 0);
    EXPECT_EQ(clear_line_X, 1019);
}

TEST_F(DrelkWipe, LineReachingTheLeftEdgeExactlyCompletesTheSweep)
{
    clear_step = 4;
    clear_line_X = 4;
    // A line at 4 still steps, reaching exactly 0 and returning 0.
    EXPECT_EQ(drelk_clear(oldp, newp), 0);
    EXPECT_EQ(clear_line_X, 0);
    // A call finding the line at 0 or left of it finishes the sweep.
    EXPECT_EQ(drelk_clear(oldp, newp), 1);
    EXPECT_EQ(clear_line_X, 1024);
    clear_line_X = -7; // passed the edge with another step
    EXPECT_EQ(drelk_clear(oldp, newp), 1);
    EXPECT_EQ(clear_line_X, 1024);
}

TEST_F(DrelkWipe, InterruptedSweepResumesWhereItStopped)
{
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(drelk_clear(oldp, newp), 0);
    // 100 steps of 5 from 1024 leave the line at 524.
    EXPECT_EQ(clear_line_X, 524);
    for (int i = 1; i <= 105; i++)
        ASSERT_EQ(drelk_clear(newp, oldp), 0) << "step " << i;
    EXPECT_EQ(drelk_clear(newp, oldp), 1);
}

// ---------------------------------------------------------------- text

class DrelkText : public Drelk
{
protected:
    // Loaded once for the whole suite; the tests needing it assert it is not null, and the last
    // one also runs without it.
    static ALFONT_FONT *font;

    static void SetUpTestSuite()
    {
        alfont_init();
        // Size 20 is set only when loading worked.
        font = alfont_load_font(DK_SOURCE_DIR "/data/fonts/test.ttf");
        if (font)
            alfont_set_font_size(font, 20);
    }
    static void TearDownTestSuite()
    {
        if (font)
            alfont_destroy_font(font);
        font = nullptr;
    }
};
ALFONT_FONT *DrelkText::font = nullptr;

TEST_F(DrelkText, TwoPassesBlackThenOneStepLighterAtTheirOffsets)
{
    ASSERT_NE(font, nullptr);
    for (bool centred : {false, true})
        for (int err : {1, 2, 4})
            for (unsigned seed : {1u, 99u})
            {
                drelk_text_error = err;
                clear_to_color(page, dk_white());
                clear_to_color(ref, dk_white());
                srand(seed);
                int o[4];
                for (int &v : o)
                    v = rand() % err;
                // The first pass is black, the second one grafitti step lighter, grey 64.
                const int cols[2] = {grey(0), grey(64)};
                for (int t = 0; t < 2; t++)
                {
                    // Pass t takes offsets o[2t] and o[2t + 1]; the -1 background leaves the page
                    // around the glyphs as it was.
                    if (centred)
                        alfont_textout_centre_ex(ref, font, "Pencil", 100 + o[2 * t], 50 + o[2 * t + 1], cols[t], -1);
                    else
                        alfont_textout_ex(ref, font, "Pencil", 20 + o[2 * t], 50 + o[2 * t + 1], cols[t], -1);
                }
                auto draw = [&] {
                    if (centred)
                        center_drelk_text(page, font, "Pencil", 100, 50);
                    else
                        drelk_text(page, font, "Pencil", 20, 50);
                };
                // Two passes of two offsets each take 4 draws.
                EXPECT_EQ(draws_used(seed, draw), 4);
                srand(seed);
                draw();
                EXPECT_GT(dk_count_not(page, dk_white()), 0);
                EXPECT_EQ(differing(page, ref), 0) << "centred " << centred << " error " << err;
            }
}

TEST_F(DrelkText, WithErrorOneOnlyTheGreyPassShows)
{
    ASSERT_NE(font, nullptr);
    // Range 1 puts both passes on the same pixels, so the grey one covers the black.
    drelk_text_error = 1;
    drelk_text(page, font, "Briefing", 20, 50);
    int drawn = dk_count_not(page, dk_white());
    EXPECT_GT(drawn, 0);
    // Every drawn pixel is grey 64.
    EXPECT_EQ(page->w * page->h - dk_count_not(page, grey(64)), drawn);

    // With grafitti 0 both passes are black, so every non-white pixel is black.
    drelk_grafitti = 0; // both passes black
    clear_to_color(page, dk_white());
    center_drelk_text(page, font, "Briefing", 100, 50);
    EXPECT_EQ(page->w * page->h - dk_count_not(page, grey(0)), dk_count_not(page, dk_white()));
}

TEST_F(DrelkText, ErrorBelowOneAndMissingFontAreHarmless)
{
    // Range 0 must act as 1: both passes coincide and the result equals one grey pass.
    drelk_text_error = 0;
    if (font)
    {
        srand(5);
        drelk_text(page, font, "x", 20, 50);
        drelk_text_error = 1;
        alfont_textout_ex(ref, font, "x", 20, 50, grey(64), -1);
        EXPECT_EQ(differing(page, ref), 0);
    }
    // A null font or a null text draws nothing and takes no draws.
    EXPECT_EQ(draws_used(5, [&] { drelk_text(page, nullptr, "x", 20, 50); }), 0);
    EXPECT_EQ(draws_used(5, [&] { center_drelk_text(page, font, nullptr, 20, 50); }), 0);
}

} // namespace
