// Reading commented text files and config.ini.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include <string>

#include "drawing/drelkdraw.h"
#include "game/config.h"
#include "game/dksfx.h"
#include "game/gamemain.h"
#include "radio/radio.h"
#include "testutil.h"
#include "wiredata/wiredata.h"

namespace {

// a stream holding text, read back with read_uncommented until it is spent
struct TextStream
{
    FILE *f;
    explicit TextStream(const std::string &text)
    {
        f = tmpfile();
        fwrite(text.data(), 1, text.size(), f);
        rewind(f);
    }
    ~TextStream() { fclose(f); }
    std::string next() { return read_uncommented(f); }
};

TEST(ReadUncommented, SkipsCommentLinesAnywhere)
{
    TextStream s("// head\n// more\n0\n20\n// between\n2\n");
    EXPECT_EQ(s.next(), "0");
    EXPECT_EQ(s.next(), "20");
    EXPECT_EQ(s.next(), "2");
    EXPECT_EQ(s.next(), "");
    EXPECT_EQ(s.next(), "");
}

TEST(ReadUncommented, OnlyTwoSlashesAtTheVeryStartMakeAComment)
{
    TextStream s("3 // remark\n//3\n // indented\nlast\n");
    EXPECT_EQ(s.next(), "3 // remark");
    EXPECT_EQ(s.next(), " // indented"); // "//3" was skipped
    EXPECT_EQ(line_int(" // indented"), 0);
    EXPECT_EQ(line_int("3 // remark"), 3);
    EXPECT_EQ(s.next(), "last");
}

// a byte-order mark some editors write first: skipped, so a count on the
// first line reads as the count (and only a mark at the very start is)
TEST(ReadUncommented, AByteOrderMarkBeforeTheFirstLineIsSkipped)
{
    TextStream s("\xEF\xBB\xBF" "6\n\xEF\xBB\xBFx\n");
    std::string first = s.next();
    EXPECT_EQ(first, "6");
    EXPECT_EQ(line_int(first), 6);
    EXPECT_EQ(s.next(), "\xEF\xBB\xBFx");
    TextStream comment("\xEF\xBB\xBF// a comment first\n7\n");
    EXPECT_EQ(comment.next(), "7");
    TextStream shorter("\xEF\xBB");
    EXPECT_EQ(shorter.next(), "\xEF\xBB");
    TextStream empty("");
    EXPECT_EQ(empty.next(), "");
}

TEST(ReadUncommented, CrLfEndingsAreNotPartOfTheLine)
{
    TextStream s("// c\r\n12\r\n\r\nabc\r\n");
    EXPECT_EQ(s.next(), "12");
    EXPECT_EQ(s.next(), "");
    EXPECT_EQ(s.next(), "abc");
}

TEST(ReadUncommented, EndOfStreamWhileSkippingComments)
{
    // no final line break: the comment itself comes back
    TextStream a("1\n// tail");
    EXPECT_EQ(a.next(), "1");
    EXPECT_EQ(a.next(), "// tail");
    EXPECT_EQ(a.next(), "");
    // with a final line break: empty text
    TextStream b("1\n// tail\n");
    EXPECT_EQ(b.next(), "1");
    EXPECT_EQ(b.next(), "");
}

TEST(ReadUncommented, OverlongLineIsCutAndEndsTheStream)
{
    std::string longline(1500, 'x');
    TextStream s(longline + "\n5\n");
    EXPECT_EQ(s.next(), std::string(1023, 'x'));
    EXPECT_EQ(s.next(), "");
    EXPECT_EQ(s.next(), "");

    // exactly 1023 characters is a normal line, also with CR LF
    std::string full(1023, 'y');
    TextStream t(full + "\r\n7\n");
    EXPECT_EQ(t.next(), full);
    EXPECT_EQ(t.next(), "7");
}

TEST(ReadUncommented, NullStreamReadsEmpty)
{
    EXPECT_EQ(read_uncommented(nullptr), "");
}

TEST(LeadingNumbers, IntAndDecimalRules)
{
    struct Case { const char *line; int i; double d; };
    const Case cases[] = {
        {"42", 42, 42.0},        {"  -7 trailing", -7, -7.0}, {"300.7", 300, 300.7},
        {"abc", 0, 0.0},         {"", 0, 0.0},                {"+5x", 5, 5.0},
        {"1e2", 1, 100.0},       {"65536", 65536, 65536.0},
        // past the range of int: its nearer end, never wrapped
        {"3000000000", INT_MAX, 3e9}, {"-3000000000", INT_MIN, -3e9},
        {"99999999999999999999999", INT_MAX, 1e23},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(line_int(c.line), c.i) << c.line;
        EXPECT_DOUBLE_EQ(line_double(c.line), c.d) << c.line;
    }
}

struct ConfigTest : ::testing::Test
{
    int mode = 0;
    void load(const std::string &text)
    {
        FILE *f = tmpfile();
        fwrite(text.data(), 1, text.size(), f);
        rewind(f);
        mode = read_config(f);
        fclose(f);
    }
};

TEST_F(ConfigTest, PositionalValuesWithComments)
{
    load("// Davovaz settings\n// screen mode\n0\n20\n2 // jitter\n2\n// stations\n1\n"
         "http://radio.example/stream  // remark kept\n");
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(drelk_grafitti, 20);
    EXPECT_EQ(drelk_error, 2);
    EXPECT_EQ(drelk_text_error, 2);
    EXPECT_DOUBLE_EQ(drelk_curv, -0.05);
    ASSERT_EQ(MAX_URL, 1);
    EXPECT_STREQ(URLS[0], "http://radio.example/stream  // remark kept");
}

TEST_F(ConfigTest, CommentBetweenStationsIsNotAStation)
{
    load("1\n64\n5\n2\n2\nhttp://a\n// not a station\nhttp://b\n");
    EXPECT_EQ(mode, 1);
    ASSERT_EQ(MAX_URL, 2);
    EXPECT_STREQ(URLS[0], "http://a");
    EXPECT_STREQ(URLS[1], "http://b");
}

TEST_F(ConfigTest, MissingFileReadsAsZeros)
{
    mode = read_config(nullptr);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(drelk_grafitti, 0);
    EXPECT_EQ(MAX_URL, 0);
    // the jitter ranges are divisors: never below 1
    EXPECT_EQ(drelk_error, 1);
    EXPECT_EQ(drelk_text_error, 1);
}

TEST_F(ConfigTest, FaultyValuesAreGuarded)
{
    struct Case { const char *text; int error, text_error, stations; };
    const Case cases[] = {
        {"0\n10\n0\n-3\n1\nhttp://x\n", 1, 1, 1},
        {"0\n10\n-9\n0\n-4\n", 1, 1, 0},
        {"0\n10\n3\n4\n300\n", 3, 4, 256},
    };
    for (const Case &c : cases)
    {
        load(c.text);
        EXPECT_EQ(drelk_error, c.error) << c.text;
        EXPECT_EQ(drelk_text_error, c.text_error) << c.text;
        EXPECT_EQ(MAX_URL, c.stations) << c.text;
    }
}

// Every value but the screen mode is held within the page's range, a
// number past the range of int too, and what was brought within its range
// is listed for the user
TEST_F(ConfigTest, ValuesPastThePagesRangesAreClampedAndListed)
{
    struct Case
    {
        const char *text;
        int mode, grey, stroke, text_jitter, stations, scale, effects, radio;
        const char *clamped;
    };
    const Case cases[] = {
        {"1\n300\n1000\n2\n0\n1\n100\n25\n", 1, 255, 30, 2, 0, 1, 100, 25,
         "grey step 300 is 255, stroke jitter 1000 is 30"},
        {"0\n-1\n0\n13\n-2\n9\n3000000000\n-3000000000\n", 0, 0, 1, 12, 0, 8, 100, 0,
         "grey step -1 is 0, stroke jitter 0 is 1, text jitter 13 is 12, number of radio stations -2 is 0, "
         "window scale 9 is 8, effects volume 3000000000 is 100, radio volume -3000000000 is 0"},
        {"1\n64\n5\n2\n0\n0\n99999999999999999999\n", 1, 64, 5, 2, 0, 0, 100, 25,
         "effects volume 9999999999999... is 100"},
        // at the ends of the ranges, and values missing: nothing to say
        {"1\n255\n30\n12\n0\n8\n0\n100\n", 1, 255, 30, 12, 0, 8, 0, 100, ""},
        {"1\n0\n1\n1\n", 1, 0, 1, 1, 0, 1, 100, 25, ""},
        // the screen mode is refused later, as it is
        {"7\n64\n5\n2\n0\n", 7, 64, 5, 2, 0, 1, 100, 25, ""},
    };
    for (const Case &c : cases)
    {
        FILE *f = tmpfile();
        fwrite(c.text, 1, strlen(c.text), f);
        rewind(f);
        std::string clamped = "left over";
        mode = read_config(f, &clamped);
        fclose(f);
        EXPECT_EQ(mode, c.mode) << c.text;
        EXPECT_EQ(drelk_grafitti, c.grey) << c.text;
        EXPECT_EQ(drelk_error, c.stroke) << c.text;
        EXPECT_EQ(drelk_text_error, c.text_jitter) << c.text;
        EXPECT_EQ(MAX_URL, c.stations) << c.text;
        EXPECT_EQ(WINDOW_SCALE, c.scale) << c.text;
        EXPECT_EQ(EFFECTS_VOLUME, c.effects) << c.text;
        EXPECT_EQ(radio_volume(), c.radio) << c.text;
        EXPECT_EQ(clamped, c.clamped) << c.text;
    }
    WINDOW_SCALE = 1;
    EFFECTS_VOLUME = 100;
    radio_set_volume(RADIO_VOLUME);
}

// an empty or binary user's file is no settings file
TEST(ConfigUsable, EmptyBinaryAndShortFilesAreNoSettings)
{
    struct Case
    {
        std::string text;
        const char *why;
    };
    const Case cases[] = {
        {"1\n64\n5\n2\n0\n", ""},
        {"\xEF\xBB\xBF// head\r\n1\r\n// between\r\n64\r\n5\r\n2\r\n1\r\nhttp://a\r\n", ""},
        {"", "it is empty"},
        {" \n\r\n\t\n", "it is empty"},
        {std::string("1\n64\n5\n2\n0\n\0\0\x89", 14), "it is not a text file"},
        {"\x89PNG\r\n\x1a\n", "it holds no number for the screen mode"},
        {"// only comments\n// here\n", "it holds no number for the screen mode"},
        {"1\n64\nfive\n2\n0\n", "it holds no number for the stroke jitter"},
        {"1\n64\n5\n2", "it holds no number for the number of radio stations"},
        {"1\n64\n5\n2\n\n", "it holds no number for the number of radio stations"},
    };
    for (const Case &c : cases)
    {
        std::string why = "left over";
        EXPECT_EQ(config_usable(c.text, &why), !*c.why) << c.why;
        if (*c.why)
        {
            EXPECT_EQ(why, c.why);
        }
    }
}

// which driver each mode opens is checked where it matters, on a real X
// server (the end-to-end tests); here only that no other value opens one
TEST(ScreenModes, ValuesOutsideZeroToFourHaveNoDriver)
{
    for (int mode : {-1, 5, 9, INT_MIN, INT_MAX})
        EXPECT_EQ(screen_mode_driver(mode), -1) << mode;
    for (int mode = 0; mode <= 4; mode++)
        EXPECT_NE(screen_mode_driver(mode), -1) << mode;
}

} // namespace
