// Text events: clearing the table, the visible range and the drawing.
#include <gtest/gtest.h>

#include <cstring>

#include "drawing/camera.h"
#include "game/gamemain.h"
#include "platform/alfont.h"
#include "testutil.h"
#include "tevent.h"

namespace {

// Fixture that saves the small font, `drelk_text_error` and `drelk_grafitti` before each test and
// puts them back afterwards. It also empties every text-event slot, puts the camera at 5000, and
// clears both the back buffer and a screen-sized `expect` page to white so the two can be compared
// pixel for pixel.
struct TextEvents : ::testing::Test
{
    ALFONT_FONT *oldfont = nullptr;
    int oldtexterror = 0, oldgrafitti = 0;
    BITMAP *expect = nullptr;
    int white = 0;

    static ALFONT_FONT *small_font()
    {
        // Loaded only once and never destroyed, so every test shares it; a failed load leaves it
        // null, and the next call tries again.
        static ALFONT_FONT *f = nullptr;
        if (!f)
        {
            alfont_init();
            f = alfont_load_font(DK_SOURCE_DIR "/data/fonts/test.ttf");
            if (f)
                alfont_set_font_size(f, 20);
        }
        return f;
    }

    void SetUp() override
    {
        dk_test_allegro();
        white = dk_white();
        oldfont = DKFONTSM;
        oldtexterror = drelk_text_error;
        oldgrafitti = drelk_grafitti;
        DKFONTSM = small_font();
        ASSERT_NE(DKFONTSM, nullptr);
        drelk_text_error = 1; // text lands exactly where it is put
        drelk_grafitti = 0;
        // Resets every slot so events left by an earlier test cannot draw into this one.
        for (int i = 0; i < MAX_TEVENTS; i++)
            TEVENTS[i] = Tevent();
        // A camera away from zero shows that the screen x is the position minus the camera: 5000 +
        // 500.7 lands at 500.
        CAMERA_POSITION = 5000;
        clear_to_color(BACKBUFFER, white);
        // Receives the same text drawn by `center_drelk_text`, so that `same_pages` can demand an
        // exact match.
        expect = create_bitmap(SCREEN_W_PX, SCREEN_H_PX);
        clear_to_color(expect, white);
    }
    void TearDown() override
    {
        DKFONTSM = oldfont;
        drelk_text_error = oldtexterror;
        drelk_grafitti = oldgrafitti;
        CAMERA_POSITION = 0;
        if (expect)
            destroy_bitmap(expect);
        // Emptied again so that later tests start with no active event.
        for (int i = 0; i < MAX_TEVENTS; i++)
            TEVENTS[i] = Tevent();
    }

    // Fills a slot's fields directly; the string buffer beyond the copied text and its NUL keeps
    // whatever it held.
    static void put(int slot, double x, double y, const char *text)
    {
        TEVENTS[slot].active = true;
        TEVENTS[slot].position = x;
        TEVENTS[slot].py = y;
        strcpy(TEVENTS[slot].string, text);
    }
    static int width(const char *text) { return alfont_text_length(DKFONTSM, text); }
    int ink(BITMAP *b, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
    {
        return dk_count_not(b, white, x0, y0, x1, y1);
    }
    // Compares `SCREEN_W_PX` bytes of each row through the raw line pointers and stops at the
    // first row that differs.
    bool same_pages()
    {
        for (int y = 0; y < SCREEN_H_PX; y++)
            if (memcmp(BACKBUFFER->line[y], expect->line[y], SCREEN_W_PX) != 0)
                return false;
        return true;
    }
};

TEST_F(TextEvents, DeactivateWritesTestOverTheStartOfEverySlot)
{
    for (int i : {0, 42, 99})
        put(i, 100, 100, "Hello world");
    // Slots 0, 42 and 99 hold text beforehand; afterwards every slot must be inactive and read
    // "TEST". In slot 42, "TEST" and its NUL cover bytes 0 to 4 of "Hello world", and "world" with
    // its NUL is still at offset 6.
    deactivate_tevents();
    for (int i = 0; i < MAX_TEVENTS; i++)
    {
        EXPECT_FALSE(TEVENTS[i].active) << i;
        EXPECT_STREQ(TEVENTS[i].string, "TEST") << i;
    }
    // only "TEST" and its NUL are written; the rest of the buffer stays
    EXPECT_EQ(memcmp(TEVENTS[42].string + 6, "world", 6), 0);
}

TEST_F(TextEvents, VisibleRangeReachesHalfTheTextWidthPastTheView)
{
    const char *text = "Destroy the radar";
    // The text is centred on its position, so it reaches h pixels to either side of it.
    const double h = width(text) / 2.0;
    // Needs a real width from the font, or the non-empty cases would behave like the empty ones.
    ASSERT_GT(h, 20);
    const double cam = CAMERA_POSITION;
    struct
    {
        const char *text;
        double position;
        bool visible;
    } cases[] = {
        {text, cam - h, true}, // the right end just touches the left edge
        {text, cam - h - 0.25, false},
        {text, cam + 1024 + h, true},
        {text, cam + 1024 + h + 0.25, false},
        {text, cam + 512, true},
        // an empty text has no width: only the view itself counts
        {"", cam, true},
        {"", cam - 0.5, false},
        {"", cam + 1024, true},
        {"", cam + 1024.5, false},
    };
    for (auto &c : cases)
    {
        SCOPED_TRACE(std::string("'") + c.text + "' at " + std::to_string(c.position - cam));
        Tevent t = Tevent();
        t.active = true;
        t.position = c.position;
        strcpy(t.string, c.text);
        EXPECT_EQ(tevent_visible(t), c.visible);
    }
}

TEST_F(TextEvents, TextReachingIntoTheViewIsDrawnWhollyOutsideIsNot)
{
    const char *text = "Hold W to climb";
    const int w = width(text);
    const double cam = CAMERA_POSITION;
    // The centre sits at cam − w/2 + 30, so the right end reaches screen x 30 while most of the
    // text lies left of the view.
    put(0, cam - w / 2.0 + 30, 100, text);      // centre left of the view, 30 px in
    put(1, cam - w / 2.0 - 1, 300, text);       // wholly left
    put(2, cam + 1024 + w / 2.0 + 1, 300, text); // wholly right
    put(3, cam + 400, 500, text);
    TEVENTS[3].active = false; // in view but inactive
    manage_tevents(BACKBUFFER);

    // Ink near the left edge on rows 100 to 140, and none from column 45 on, below row 140 or
    // above row 100, means only slot 0 drew, and only its part inside the view.
    EXPECT_GT(ink(BACKBUFFER, 0, 100, 40, 140), 0);
    EXPECT_EQ(ink(BACKBUFFER, 45, 0), 0);
    EXPECT_EQ(ink(BACKBUFFER, 0, 141), 0);
    EXPECT_EQ(ink(BACKBUFFER, 0, 0, 1023, 99), 0);
}

TEST_F(TextEvents, DrawsCentredTextAtTheTruncatedScreenPosition)
{
    // Positions are truncated toward zero, not floored: 500.7 gives 500, 300.9 gives 300, −10.7
    // gives −10 (floor would give −11), and 600.2 gives 600.
    put(4, CAMERA_POSITION + 500.7, 300.9, "Destroy the radar");
    put(9, CAMERA_POSITION - 10.7, 600.2, "Bomb the fuel depots"); // -10.7 truncates to -10
    manage_tevents(BACKBUFFER);
    center_drelk_text(expect, DKFONTSM, "Destroy the radar", 500, 300);
    center_drelk_text(expect, DKFONTSM, "Bomb the fuel depots", -10, 600);
    // Guards against a false match in which both pages stayed blank.
    EXPECT_GT(ink(BACKBUFFER), 0);
    EXPECT_TRUE(same_pages());
}

TEST_F(TextEvents, AClearedSlotActivatedAgainShowsTest)
{
    put(7, 0, 0, "old text");
    // Deactivation leaves "TEST" in slot 7, so activating it again without writing a string draws
    // "TEST" at screen (300, 200).
    deactivate_tevents();
    TEVENTS[7].active = true;
    TEVENTS[7].position = CAMERA_POSITION + 300;
    TEVENTS[7].py = 200;
    manage_tevents(BACKBUFFER);
    center_drelk_text(expect, DKFONTSM, "TEST", 300, 200);
    EXPECT_GT(ink(BACKBUFFER), 0);
    EXPECT_TRUE(same_pages());
}

} // namespace
