// TrueType text: loading, measuring, drawing, clipping and the glyph cache.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/alfont.h"
#include "testutil.h"

namespace {

const char *FONT_PATH = DK_SOURCE_DIR "/data/fonts/test.ttf";
const int INK = 9;   // palette index used for text
const int BACK = 14; // palette index used for filled backgrounds
const char *REPLACEMENT = "\xEF\xBF\xBD"; // U+FFFD

struct InkBox
{
    int count = 0;
    int wrong = 0; // changed pixels that are not the ink colour
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
};

// pixels of bmp that differ from bg
InkBox ink_of(BITMAP *bmp, int bg, int ink)
{
    InkBox b;
    for (int y = 0; y < bmp->h; y++)
        for (int x = 0; x < bmp->w; x++) {
            int c = getpixel(bmp, x, y);
            if (c == bg)
                continue;
            b.count++;
            if (c != ink)
                b.wrong++;
            if (x < b.x0) b.x0 = x;
            if (x > b.x1) b.x1 = x;
            if (y < b.y0) b.y0 = y;
            if (y > b.y1) b.y1 = y;
        }
    return b;
}

bool same_pixels(BITMAP *a, BITMAP *b)
{
    if (a->w != b->w || a->h != b->h)
        return false;
    for (int y = 0; y < a->h; y++)
        if (std::memcmp(a->line[y], b->line[y], a->w) != 0)
            return false;
    return true;
}

class Alfont : public ::testing::Test
{
protected:
    ALFONT_FONT *font = nullptr;
    BITMAP *page = nullptr;

    void SetUp() override
    {
        dk_test_allegro();
        ASSERT_EQ(alfont_init(), 0);
        font = alfont_load_font(FONT_PATH);
        ASSERT_NE(font, nullptr);
        ASSERT_EQ(alfont_set_font_size(font, 20), 0);
        page = create_bitmap_ex(8, 400, 200);
        clear_to_color(page, dk_white());
    }
    void TearDown() override
    {
        alfont_destroy_font(font);
        if (page)
            destroy_bitmap(page);
    }
};

TEST_F(Alfont, LoadsTheFontThroughEitherSeparator)
{
    ALFONT_FONT *f = alfont_load_font(DK_SOURCE_DIR "\\data\\fonts\\test.ttf");
    ASSERT_NE(f, nullptr);
    alfont_set_font_size(f, 20);
    EXPECT_EQ(alfont_text_length(f, "Hello"), alfont_text_length(font, "Hello"));
    EXPECT_GT(alfont_text_length(f, "Hello"), 0);
    alfont_destroy_font(f);
    alfont_destroy_font(nullptr); // harmless
}

TEST_F(Alfont, BadFilesGiveNullOrAHarmlessFont)
{
    std::string real;
    {
        FILE *in = std::fopen(FONT_PATH, "rb");
        ASSERT_NE(in, nullptr);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
            real.append(buf, n);
        std::fclose(in);
    }
    ASSERT_GT(real.size(), 4000u);
    dk_write_file("alfont/empty.ttf", "");
    dk_write_file("alfont/garbage.ttf", "this is not a font at all\n\x01\x02\x03");
    std::string header = real.substr(0, 12) + std::string(400, '\xff');
    dk_write_file("alfont/header.ttf", header);
    dk_write_file("alfont/cut.ttf", real.substr(0, real.size() / 3));

    const char *must_fail[] = {"alfont/missing.ttf", "alfont/empty.ttf", "alfont/garbage.ttf",
                               "alfont", "alfont\\header.ttf", ""};
    for (const char *path : must_fail)
        EXPECT_EQ(alfont_load_font(path), nullptr) << path;
    EXPECT_EQ(alfont_load_font(nullptr), nullptr);

    // a cut file may open (its tables are read lazily) but must stay harmless
    ALFONT_FONT *cut = alfont_load_font("alfont/cut.ttf");
    if (cut) {
        alfont_set_font_size(cut, 20);
        int w = alfont_text_length(cut, "The quick brown fox");
        EXPECT_GE(w, 0);
        alfont_textout_ex(page, cut, "The quick brown fox", 10, 10, INK, -1);
        InkBox b = ink_of(page, dk_white(), INK);
        EXPECT_EQ(b.wrong, 0);
        alfont_destroy_font(cut);
    }
}

TEST_F(Alfont, SizeDrivesHeightAndLength)
{
    const int sizes[] = {10, 20, 40, 80};
    int last_h = 0, last_w = 0;
    for (int s : sizes) {
        ASSERT_EQ(alfont_set_font_size(font, s), 0);
        int h = alfont_text_height(font), w = alfont_text_length(font, "Mission");
        EXPECT_GE(h, s) << s;
        EXPECT_LE(h, s * 3 / 2) << s;
        EXPECT_GT(h, last_h) << s;
        EXPECT_GT(w, last_w) << s;
        last_h = h;
        last_w = w;
    }
    // twice the size is about twice as wide
    alfont_set_font_size(font, 20);
    int w20 = alfont_text_length(font, "Mission complete");
    alfont_set_font_size(font, 40);
    int w40 = alfont_text_length(font, "Mission complete");
    EXPECT_NEAR(w40, 2 * w20, w20 / 10);

    // size 0 measures 0 and draws nothing; refused sizes keep the old one
    EXPECT_EQ(alfont_set_font_size(font, 0), 0);
    EXPECT_EQ(alfont_text_height(font), 0);
    EXPECT_EQ(alfont_text_length(font, "Mission"), 0);
    alfont_textout_ex(page, font, "Mission", 10, 10, INK, BACK);
    EXPECT_EQ(dk_count_not(page, dk_white()), 0);
    ASSERT_EQ(alfont_set_font_size(font, 20), 0);
    int h20 = alfont_text_height(font);
    EXPECT_NE(alfont_set_font_size(font, -3), 0);
    EXPECT_NE(alfont_set_font_size(font, 100000), 0);
    EXPECT_EQ(alfont_text_height(font), h20);
    EXPECT_EQ(alfont_text_length(font, "Mission complete"), w20);
    EXPECT_NE(alfont_set_font_size(nullptr, 20), 0);
}

TEST_F(Alfont, LengthIsTheSumOfTheParts)
{
    EXPECT_EQ(alfont_text_length(font, ""), 0);
    EXPECT_EQ(alfont_text_length(font, nullptr), 0);
    EXPECT_EQ(alfont_text_length(nullptr, "abc"), 0);
    EXPECT_EQ(alfont_text_height(nullptr), 0);

    const char *parts[][2] = {{"Hello", " world"}, {"Enemie", " overload"}, {"W", "i"}, {"12", "345"}};
    for (auto &p : parts) {
        std::string whole = std::string(p[0]) + p[1];
        EXPECT_NEAR(alfont_text_length(font, whole.c_str()),
                    alfont_text_length(font, p[0]) + alfont_text_length(font, p[1]), 1)
            << whole;
    }
    EXPECT_GT(alfont_text_length(font, "WWWW"), alfont_text_length(font, "iiii"));
    EXPECT_GT(alfont_text_length(font, " "), 0);
}

TEST_F(Alfont, TextSitsInItsBoxInTheGivenColour)
{
    struct Case { const char *s; int size, x, y; };
    const Case cases[] = {
        {"Hello", 20, 100, 50}, {"HUD 100%", 20, 5, 5}, {"Briefing", 40, 30, 100},
        {"gypsy jog", 40, 150, 20}, {"Wq", 10, 300, 150},
    };
    for (const Case &c : cases) {
        clear_to_color(page, dk_white());
        alfont_set_font_size(font, c.size);
        int h = alfont_text_height(font), w = alfont_text_length(font, c.s);
        alfont_textout_ex(page, font, c.s, c.x, c.y, INK, -1);
        InkBox b = ink_of(page, dk_white(), INK);
        EXPECT_GT(b.count, 0) << c.s;
        EXPECT_EQ(b.wrong, 0) << c.s;
        EXPECT_GE(b.y0, c.y) << c.s;
        EXPECT_LT(b.y1, c.y + h) << c.s;
        EXPECT_LE(b.y0, c.y + h / 3) << c.s; // capitals and ascenders start near the top
        EXPECT_NEAR(b.x0, c.x, 1 + c.size / 5) << c.s;
        EXPECT_LE(b.x1, c.x + w + c.size / 5) << c.s;
        EXPECT_GE(b.x1, c.x + w - c.size / 2) << c.s;
    }
}

TEST_F(Alfont, GlyphsMatchFreeTypeMonochromeRendering)
{
    // FreeType itself is the reference: each glyph's pixels, where it stands
    // against the pen and the baseline, and the advance
    FT_Library lib;
    ASSERT_EQ(FT_Init_FreeType(&lib), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(lib, FONT_PATH, 0, &face), 0);
    for (int size : {13, 20, 40}) {
        ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, size), 0);
        alfont_set_font_size(font, size);
        // the line box starts at the ascender, which this face's glyphs stay below
        int baseline = 40 + (int)((face->size->metrics.ascender + 63) >> 6);
        int pen = 0;
        for (char ch : std::string("HgW.j?q")) {
            ASSERT_EQ(FT_Load_Char(face, (FT_ULong)ch, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO), 0);
            const FT_Bitmap &bm = face->glyph->bitmap;
            char s[2] = {ch, 0};
            clear_to_color(page, dk_white());
            alfont_textout_ex(page, font, s, 50, 40, INK, -1);
            int set = 0;
            for (int r = 0; r < (int)bm.rows; r++)
                for (int c = 0; c < (int)bm.width; c++) {
                    bool on = (bm.buffer[r * bm.pitch + (c >> 3)] >> (7 - (c & 7))) & 1;
                    int px = 50 + face->glyph->bitmap_left + c, py = baseline - face->glyph->bitmap_top + r;
                    set += on;
                    ASSERT_EQ(getpixel(page, px, py) == INK, on) << size << " " << ch << " " << c << "," << r;
                }
            EXPECT_EQ(dk_count_not(page, dk_white()), set) << size << " " << ch;
            EXPECT_EQ(alfont_text_length(font, s), (int)((face->glyph->advance.x + 32) >> 6)) << ch;
            pen += (int)((face->glyph->advance.x + 32) >> 6);
        }
        EXPECT_EQ(alfont_text_length(font, "HgW.j?q"), pen) << size; // the face has no kerning
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
}

TEST_F(Alfont, DescendersStayInsideTheLineBox)
{
    // every glyph of the face, at several sizes, stays in [y, y + height)
    std::string all;
    for (int c = 0x21; c < 0x7F; c++)
        all += (char)c;
    const int sizes[] = {7, 13, 20, 33, 40};
    for (int s : sizes) {
        alfont_set_font_size(font, s);
        int h = alfont_text_height(font);
        for (size_t i = 0; i < all.size(); i += 10) {
            std::string piece = all.substr(i, 10);
            clear_to_color(page, dk_white());
            alfont_textout_ex(page, font, piece.c_str(), 20, 60, INK, -1);
            InkBox b = ink_of(page, dk_white(), INK);
            EXPECT_GE(b.y0, 60) << s << " " << piece;
            EXPECT_LT(b.y1, 60 + h) << s << " " << piece;
        }
    }
}

TEST_F(Alfont, BackgroundIsLeftOrFilled)
{
    // a patterned page: transparent text changes ink pixels only
    BITMAP *before = create_bitmap_ex(8, page->w, page->h);
    for (int y = 0; y < page->h; y++)
        for (int x = 0; x < page->w; x++)
            putpixel(page, x, y, 16 + ((x * 7 + y * 3) % 200));
    blit(page, before, 0, 0, 0, 0, page->w, page->h);
    alfont_textout_ex(page, font, "Retry?", 40, 30, INK, -1);
    int changed = 0;
    for (int y = 0; y < page->h; y++)
        for (int x = 0; x < page->w; x++)
            if (getpixel(page, x, y) != getpixel(before, x, y)) {
                changed++;
                EXPECT_EQ(getpixel(page, x, y), INK);
            }
    EXPECT_GT(changed, 20);

    // a background colour fills exactly the box of the text first
    int w = alfont_text_length(font, "Retry?"), h = alfont_text_height(font);
    blit(before, page, 0, 0, 0, 0, page->w, page->h);
    alfont_textout_ex(page, font, "Retry?", 40, 30, INK, BACK);
    int ink = 0;
    for (int y = 0; y < page->h; y++)
        for (int x = 0; x < page->w; x++) {
            int c = getpixel(page, x, y);
            bool in_box = x >= 40 && x < 40 + w && y >= 30 && y < 30 + h;
            if (in_box) {
                EXPECT_TRUE(c == INK || c == BACK) << x << "," << y;
                ink += c == INK;
            } else if (c != getpixel(before, x, y)) {
                EXPECT_EQ(c, INK) << x << "," << y; // only overhanging ink
            }
        }
    EXPECT_GT(ink, 20);
    destroy_bitmap(before);
}

TEST_F(Alfont, CentringPutsTheInkAroundX)
{
    const char *texts[] = {"Play", "Campaigns", "Mission complete", "x"};
    BITMAP *other = create_bitmap_ex(8, page->w, page->h);
    for (const char *s : texts) {
        clear_to_color(page, dk_white());
        alfont_textout_centre_ex(page, font, s, 200, 80, INK, -1);
        InkBox b = ink_of(page, dk_white(), INK);
        ASSERT_GT(b.count, 0) << s;
        EXPECT_NEAR((b.x0 + b.x1) / 2.0, 200, 5) << s;
        // the same as drawing at x - length / 2
        clear_to_color(other, dk_white());
        alfont_textout_ex(other, font, s, 200 - alfont_text_length(font, s) / 2, 80, INK, -1);
        EXPECT_TRUE(same_pixels(page, other)) << s;
    }
    destroy_bitmap(other);
}

TEST_F(Alfont, ClipsAtEveryEdge)
{
    // a 40x30 sub-bitmap inside a parent with a white border of 80 pixels:
    // drawing into the sub-bitmap must match the unclipped text within it and
    // leave the border alone
    BITMAP *parent = create_bitmap_ex(8, 200, 190);
    BITMAP *full = create_bitmap_ex(8, 200, 190);
    BITMAP *sub = create_sub_bitmap(parent, 80, 80, 40, 30);
    const int xs[] = {-200, -30, -5, 0, 15, 30, 39, 40, 60};
    const int ys[] = {-100, -20, -10, 0, 10, 25, 29, 30, 60};
    const char *s = "Wiggly";
    for (int x : xs)
        for (int y : ys) {
            clear_to_color(parent, dk_white());
            clear_to_color(full, dk_white());
            alfont_textout_ex(sub, font, s, x, y, INK, BACK);
            alfont_textout_ex(full, font, s, x + 80, y + 80, INK, BACK);
            for (int py = 0; py < parent->h; py++)
                for (int px = 0; px < parent->w; px++) {
                    bool inside = px >= 80 && px < 120 && py >= 80 && py < 110;
                    int want = inside ? getpixel(full, px, py) : dk_white();
                    ASSERT_EQ(getpixel(parent, px, py), want) << x << "," << y << " at " << px << "," << py;
                }
        }

    // a clip rectangle on a plain bitmap, and positions far away
    clear_to_color(parent, dk_white());
    set_clip_rect(parent, 50, 40, 99, 79);
    for (int x : {-1000, 30, 60, 90, 5000, INT_MIN, INT_MAX - 3})
        for (int y : {-1000, 30, 50, 75, 5000, INT_MIN, INT_MAX - 3}) {
            alfont_textout_ex(parent, font, s, x, y, INK, BACK);
            alfont_textout_centre_ex(parent, font, s, x, y, INK, -1);
        }
    EXPECT_EQ(dk_count_not(parent, dk_white(), 0, 0, 199, 39), 0);
    EXPECT_EQ(dk_count_not(parent, dk_white(), 0, 80, 199, 189), 0);
    EXPECT_EQ(dk_count_not(parent, dk_white(), 0, 40, 49, 79), 0);
    EXPECT_EQ(dk_count_not(parent, dk_white(), 100, 40, 199, 79), 0);
    EXPECT_GT(dk_count_not(parent, dk_white(), 50, 40, 99, 79), 0);

    destroy_bitmap(sub);
    destroy_bitmap(full);
    destroy_bitmap(parent);
}

TEST_F(Alfont, OtherDepthsDrawTheSameShapes)
{
    // a 32-bit bitmap goes through the library's line routine, not memset
    BITMAP *deep = create_bitmap_ex(32, 120, 60);
    BITMAP *flat = create_bitmap_ex(8, 120, 60);
    int white32 = makecol_depth(32, 255, 255, 255), ink32 = makecol_depth(32, 10, 20, 30);
    for (int x : {-10, 5, 90}) {
        clear_to_color(deep, white32);
        clear_to_color(flat, dk_white());
        alfont_textout_ex(deep, font, "Gauge", x, 10, ink32, -1);
        alfont_textout_ex(flat, font, "Gauge", x, 10, INK, -1);
        int ink = 0;
        for (int y = 0; y < 60; y++)
            for (int px = 0; px < 120; px++) {
                bool d = getpixel(deep, px, y) == ink32, f = getpixel(flat, px, y) == INK;
                EXPECT_EQ(d, f) << px << "," << y;
                ink += d;
            }
        EXPECT_GT(ink, 0);
    }
    destroy_bitmap(deep);
    destroy_bitmap(flat);
}

TEST_F(Alfont, Utf8IsDecodedAndBadBytesAreSafe)
{
    // the face has no U+FFFD, no accented letters: they all show as "?"
    int fffd = alfont_text_length(font, REPLACEMENT);
    ASSERT_GT(fffd, 0);
    EXPECT_EQ(fffd, alfont_text_length(font, "?"));
    BITMAP *mark = create_bitmap_ex(8, page->w, page->h);
    clear_to_color(mark, dk_white());
    alfont_textout_ex(page, font, "\xC3\xA9", 50, 50, INK, -1);
    alfont_textout_ex(mark, font, "?", 50, 50, INK, -1);
    EXPECT_TRUE(same_pixels(page, mark));
    EXPECT_GT(dk_count_not(page, dk_white()), 0);
    destroy_bitmap(mark);
    int a = alfont_text_length(font, "a");
    struct Case { const char *s; int width; };
    const Case cases[] = {
        {"\xC3\xA9", fffd},                     // one code point, not two bytes
        {"\xC3\x9F" "a", fffd + a},             // the face has no sharp s either
        {"\xE4\xB8\xAD", fffd},                 // a CJK ideograph, three bytes
        {"\xF0\x9F\x98\x80", fffd},             // four bytes
        {"a\xC3", a + fffd},                    // cut short by the end
        {"\xE2\x82" "a", fffd + fffd + a},      // cut short by a plain byte
        {"\x80\xBF", 2 * fffd},                 // stray continuation bytes
        {"\xC0\xAF", 2 * fffd},                 // overlong slash
        {"\xED\xA0\x80", 3 * fffd},             // surrogate
        {"\xF4\x90\x80\x80", 4 * fffd},         // past U+10FFFF
        {"\xFF" "a\xFE", fffd + a + fffd},
        {"a\r\n\tb", a + alfont_text_length(font, "b")}, // controls take no room
    };
    for (const Case &c : cases) {
        EXPECT_EQ(alfont_text_length(font, c.s), c.width) << c.s;
        // exactly sized copies: a read past the end shows under the sanitizer
        std::vector<char> exact(c.s, c.s + std::strlen(c.s) + 1);
        clear_to_color(page, dk_white());
        alfont_textout_ex(page, font, exact.data(), 50, 50, INK, -1);
        alfont_textout_centre_ex(page, font, exact.data(), 200, 100, INK, -1);
        InkBox b = ink_of(page, dk_white(), INK);
        EXPECT_EQ(b.wrong, 0);
        if (b.count) {
            EXPECT_GE(b.y0, 50);
            EXPECT_LT(b.y1, 100 + alfont_text_height(font));
        }
    }
    // a code point above 255 that the face has goes through its own glyph
    EXPECT_NE(alfont_text_length(font, "\xE2\x82\xAC"), fffd);
    EXPECT_GT(alfont_text_length(font, "\xE2\x82\xAC"), 0);
    std::vector<char> lone = {'\xF0', '\0'};
    EXPECT_EQ(alfont_text_length(font, lone.data()), fffd);
}

// The face has no typographic dashes or curly quotes: they are drawn as
// the plain marks they stand for, not as "?" (the radio line's "no station
// answers \xE2\x80\x94 see config.ini" among them).
TEST_F(Alfont, DashesAndCurlyQuotesTheFaceLacksAreDrawnPlain)
{
    BITMAP *plain = create_bitmap_ex(8, page->w, page->h);
    struct Case { const char *typographic, *plain; } cases[] = {
        {"a\xE2\x80\x94" "b", "a-b"},   // em dash
        {"a\xE2\x80\x93" "b", "a-b"},   // en dash
        {"\xE2\x88\x92" "1", "-1"},     // minus sign
        {"it\xE2\x80\x99s", "it's"},   // right single quote
        {"\xE2\x80\x9C" "x\xE2\x80\x9D", "\"x\""},
    };
    for (const Case &c : cases) {
        clear_to_color(page, dk_white());
        clear_to_color(plain, dk_white());
        alfont_textout_ex(page, font, c.typographic, 50, 50, INK, -1);
        alfont_textout_ex(plain, font, c.plain, 50, 50, INK, -1);
        EXPECT_TRUE(same_pixels(page, plain)) << c.plain;
        EXPECT_EQ(alfont_text_length(font, c.typographic), alfont_text_length(font, c.plain)) << c.plain;
    }
    // and not as the face's mark for what it lacks
    clear_to_color(page, dk_white());
    clear_to_color(plain, dk_white());
    alfont_textout_ex(page, font, "\xE2\x80\x94", 50, 50, INK, -1);
    alfont_textout_ex(plain, font, "?", 50, 50, INK, -1);
    EXPECT_FALSE(same_pixels(page, plain));
    destroy_bitmap(plain);
}

TEST_F(Alfont, CachedGlyphsDrawTheSameAgain)
{
    BITMAP *first = create_bitmap_ex(8, page->w, page->h);
    clear_to_color(first, dk_white());
    const char *s = "Objectives left: 3 \xC3\xA9 \xE2\x82\xAC"; // "é" and the euro sign
    alfont_textout_ex(first, font, s, 10, 40, INK, -1);
    // second draw, and again after the cache of another size was filled
    alfont_textout_ex(page, font, s, 10, 40, INK, -1);
    EXPECT_TRUE(same_pixels(first, page));
    alfont_set_font_size(font, 40);
    alfont_text_length(font, s);
    alfont_set_font_size(font, 20);
    clear_to_color(page, dk_white());
    alfont_textout_ex(page, font, s, 10, 40, INK, -1);
    EXPECT_TRUE(same_pixels(first, page));
    // a second font of the same file renders the same glyphs
    ALFONT_FONT *twin = alfont_load_font(FONT_PATH);
    alfont_set_font_size(twin, 20);
    clear_to_color(page, dk_white());
    alfont_textout_ex(page, twin, s, 10, 40, INK, -1);
    EXPECT_TRUE(same_pixels(first, page));
    alfont_destroy_font(twin);
    destroy_bitmap(first);
}

TEST_F(Alfont, NullArgumentsDrawNothing)
{
    alfont_textout_ex(page, nullptr, "abc", 10, 10, INK, BACK);
    alfont_textout_ex(page, font, nullptr, 10, 10, INK, BACK);
    alfont_textout_ex(nullptr, font, "abc", 10, 10, INK, BACK);
    alfont_textout_centre_ex(page, nullptr, "abc", 10, 10, INK, BACK);
    alfont_textout_centre_ex(page, font, nullptr, 10, 10, INK, BACK);
    alfont_textout_centre_ex(nullptr, font, "abc", 10, 10, INK, BACK);
    alfont_textout_ex(page, font, "", 10, 10, INK, BACK);
    EXPECT_EQ(dk_count_not(page, dk_white()), 0);
}

// Shutting the library down is checked in a child process so the fonts of
// other tests stay loaded.
TEST(AlfontExit, FontsLeftLoadedBecomeEmpty)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            dk_test_allegro();
            int bad = 0;
            alfont_exit(); // whatever state the process was in
            bad += alfont_load_font(FONT_PATH) != nullptr; // not started
            bad += alfont_init() != 0;
            bad += alfont_init() != 0; // twice is fine
            ALFONT_FONT *a = alfont_load_font(FONT_PATH);
            ALFONT_FONT *b = alfont_load_font(FONT_PATH);
            bad += !a || !b;
            alfont_set_font_size(b, 20);
            bad += alfont_text_length(b, "left over") <= 0;
            alfont_destroy_font(a);
            alfont_exit();
            BITMAP *bmp = create_bitmap_ex(8, 100, 50);
            clear_to_color(bmp, dk_white());
            alfont_textout_ex(bmp, b, "left over", 5, 5, INK, BACK);
            alfont_textout_centre_ex(bmp, b, "left over", 50, 5, INK, BACK);
            bad += dk_count_not(bmp, dk_white()) != 0;
            bad += alfont_text_length(b, "left over") != 0;
            bad += alfont_text_height(b) != 0;
            bad += alfont_set_font_size(b, 20) == 0;
            alfont_destroy_font(b);
            alfont_exit(); // twice is fine
            bad += alfont_init() != 0;
            ALFONT_FONT *c = alfont_load_font(FONT_PATH);
            bad += !c;
            alfont_set_font_size(c, 20);
            bad += alfont_text_length(c, "again") <= 0;
            alfont_destroy_font(c);
            destroy_bitmap(bmp);
            std::exit(bad);
        },
        ::testing::ExitedWithCode(0), "");
}

}
