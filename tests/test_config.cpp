// Reading commented text files and config.ini.
#include <gtest/gtest.h>

#include <climits>

#include <string>

#include "drawing/drelkdraw.h"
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
