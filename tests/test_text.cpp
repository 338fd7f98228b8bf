// Text as shown: a text broken into lines of a width (breaks, kept spacing,
// paths and words shortened in the middle, the pixel version on the game's
// font, the message boxes' lines), and the letters the handwriting lacks
// drawn from the fallback font.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "drawing/drelkdraw.h"
#include "drawing/pages.h"
#include "platform/alfont.h"
#include "platform/sysmessage.h"
#include "platform/textwrap.h"
#include "testutil.h"

namespace {

// one unit per character (UTF-8 continuation bytes take none)
int chars(const std::string &s)
{
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

typedef std::vector<std::string> Lines;

struct WrapCase
{
    const char *text;
    int width;
    Lines lines;
};

TEST(TextWrap, BreaksAtSpacesAndShortensWhatCannotBreak)
{
    const WrapCase cases[] = {
        {"", 10, {""}},
        {"short", 10, {"short"}},
        {"one two three four", 9, {"one two", "three", "four"}},
        // spaces inside a line stay, those at a break go
        {"F2: grid    F1: keys    Esc: leave", 30, {"F2: grid    F1: keys", "Esc: leave"}},
        // a line that must break does so at a wider gap, so a group of
        // words stays whole
        {"F2: grid    F1: keys    Esc: leave", 20, {"F2: grid", "F1: keys", "Esc: leave"}},
        {"S: check and save    Escape: leave", 28, {"S: check and save", "Escape: leave"}},
        {"a\n\nb", 10, {"a", "", "b"}},
        {"  indent one two", 10, {"  indent", "one two"}},
        {"trailing   ", 10, {"trailing"}},
        // a path too wide for a line loses whole folders from its middle
        {"Cannot save: /home/a/very/deep/folders/map.zkm.tmp123", 24,
         {"Cannot save:", "/home/.../map.zkm.tmp123"}},
        {"/home/someone/Maps/a/b/c/d/e/f/map.zkm: No space left on device", 26,
         {"/home/.../c/d/e/f/map.zkm:", "No space left on device"}},
        // a word with no folders, or a name too long itself, loses characters
        {"abcdefghijklmnopqrstuvwxyz", 11, {"abcd...wxyz"}},
        {"/a/averyveryverylongname.zkm", 12, {"/a/a...e.zkm"}},
        {"é€ü€é€ü€é€ü€", 7, {"é€...ü€"}},
        // not even the first folder fits beside the name: the name alone
        {"/home/a/b/map.zkm", 13, {"/.../map.zkm"}},
        // nothing fits: one character stands for the word
        {"wide", 2, {"w"}},
    };
    for (const WrapCase &c : cases) {
        Lines got = text_wrap(c.text, c.width, chars);
        EXPECT_EQ(got, c.lines) << '"' << c.text << "\" at " << c.width;
        for (const std::string &l : got)
            EXPECT_LE(chars(l), c.width > 1 ? c.width : 1) << l;
    }
}

TEST(TextWrap, ShortensInTheMiddleOnlyWhatIsTooWide)
{
    EXPECT_EQ(text_shorten_middle("/home/a/map.zkm", 20, chars), "/home/a/map.zkm");
    EXPECT_EQ(text_shorten_middle("/home/a/b/c/map.zkm", 17, chars), "/home/.../map.zkm");
    EXPECT_EQ(text_shorten_middle("/home/a/b/c/map.zkm", 18, chars), "/home/.../map.zkm");
    EXPECT_EQ(text_shorten_middle(std::string(5000, 'x') + "/map.zkm", 20, chars).size(), 20u);
}

// the pixel version: every line of a long reason fits the width in the
// game's font, and the lines hold every word
TEST(TextWrap, PixelLinesFitTheFont)
{
    dk_test_allegro();
    ALFONT_FONT *f = alfont_load_font(DK_SOURCE_DIR "/data/fonts/test.ttf");
    ASSERT_NE(f, nullptr);
    alfont_set_font_size(f, 30);
    std::string text = "Cannot write the progress: the file /home/player/.local/share/davovaz/"
                       "progress.txt.damaged-1 could not be made: No space left on device";
    Lines lines = drelk_wrap(f, text, 500);
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (const std::string &l : lines) {
        EXPECT_LE(alfont_text_length(f, l.c_str()), 500) << l;
        joined += l + " ";
    }
    EXPECT_NE(joined.find("No space left on device"), std::string::npos) << joined;
    EXPECT_NE(joined.find("progress.txt.damaged-1"), std::string::npos) << joined;
    EXPECT_NE(joined.find(" /home/"), std::string::npos) << joined;
    EXPECT_NE(joined.find(TEXT_GAP "/progress.txt.damaged-1 could not"), std::string::npos) << joined;

    BITMAP *page = create_bitmap_ex(8, 600, 400);
    clear_to_color(page, 255);
    int rows = drelk_text_wrapped(page, f, text, 10, 10, 500);
    EXPECT_EQ(rows, (int)lines.size() * alfont_text_height(f));
    destroy_bitmap(page);
    alfont_destroy_font(f);
}

// a long message box text: every line within the box's columns, every word
// kept but the middle of a path too long for a line
TEST(TextWrap, MessageBoxLinesHoldTheWholeText)
{
    std::string path = "/home/player/.local/share/davovaz/" + std::string(120, 'd') + "/progress.txt.damaged-1";
    std::string text = "The progress file could not be read, so it was set aside as " + path +
                       ", and the game starts from nothing: No space left on device\n";
    std::vector<std::string> lines = sys_message_lines(text);
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (const std::string &l : lines) {
        EXPECT_LE(chars(l), SYS_MESSAGE_COLUMNS) << l;
        joined += l + " ";
    }
    EXPECT_EQ(joined, "The progress file could not be read, so it was set aside as "
                      "/home/player/.local/share/davovaz/" TEXT_GAP "/progress.txt.damaged-1, and the game "
                      "starts from nothing: No space left on device ")
        << joined;
}

/*
==============================================================================

THE FALLBACK FONT

==============================================================================
*/

// the pixels of a text drawn alone at 40 pixels
std::vector<unsigned char> drawn(ALFONT_FONT *f, const std::string &s)
{
    BITMAP *b = create_bitmap_ex(8, 160, 120);
    clear_to_color(b, 0);
    alfont_textout_ex(b, f, s.c_str(), 20, 10, 1, -1);
    std::vector<unsigned char> px;
    for (int y = 0; y < b->h; y++)
        px.insert(px.end(), b->line[y], b->line[y] + b->w);
    destroy_bitmap(b);
    return px;
}

// the code points of a UTF-8 text, each as its own text
std::vector<std::string> letters(const std::string &s)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        while (i + n < s.size() && ((unsigned char)s[i + n] & 0xC0) == 0x80)
            n++;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

const char *const WIDE_TEXT = "ÄÖÜäöüßéèêëçñåøæœ" // accented Latin
                              "ΑΒΓΔΘΛΞΠΣΦΨΩαβγδλμπσω" // Greek
                              "БГДЖЗИЛПФЦЧШЩЫЭЮЯбжзилфцшщыэюя" // Cyrillic
                              "€";

// every letter of the text draws a glyph of its own: ink, and neither the
// handwriting's "?" nor the replacement character
void expect_every_letter_drawn(ALFONT_FONT *f, const char *what)
{
    std::vector<unsigned char> question = drawn(f, "?"), replacement = drawn(f, "\xEF\xBF\xBD"), none = drawn(f, "");
    for (const std::string &l : letters(WIDE_TEXT)) {
        std::vector<unsigned char> d = drawn(f, l);
        EXPECT_NE(d, none) << what << ": " << l << " draws nothing";
        EXPECT_NE(d, question) << what << ": " << l << " draws the \"?\"";
        EXPECT_NE(d, replacement) << what << ": " << l << " draws the replacement character";
    }
}

TEST(FallbackFont, LettersTheHandwritingLacksAreDrawnFromIt)
{
    dk_test_allegro();
    const char *path = nullptr;
    ALFONT_FONT *fallback = load_fallback_font(&path);
    ASSERT_NE(fallback, nullptr) << "no fallback font: install fonts-dejavu-core";
    ALFONT_FONT *f = alfont_load_font(DK_TEST_FONT);
    ASSERT_NE(f, nullptr);
    alfont_set_font_size(f, 40);
    std::vector<unsigned char> h_alone = drawn(f, "H");
    // the handwriting itself lacks them: "ö" is its "?"
    EXPECT_EQ(drawn(f, "ö"), drawn(f, "?"));

    alfont_set_fallback(f, fallback);
    expect_every_letter_drawn(f, path);
    // what the handwriting has stays its own, in the same line box
    EXPECT_EQ(drawn(f, "H"), h_alone);
    EXPECT_GT(alfont_text_length(f, "Höhle"), alfont_text_length(f, "Hhle"));
    // at another size too, and the five euros are five signs
    alfont_set_font_size(f, 20);
    expect_every_letter_drawn(f, path);
    EXPECT_EQ(alfont_text_length(f, "€€€€€"), 5 * alfont_text_length(f, "€"));

    // the fallback destroyed: the font goes back to its own "?"
    alfont_destroy_font(fallback);
    alfont_set_font_size(f, 40);
    EXPECT_EQ(drawn(f, "ö"), drawn(f, "?"));
    alfont_destroy_font(f);
}

// the fonts the programs load take the fallback
TEST(FallbackFont, TheProgramsFontsTakeIt)
{
    dk_test_allegro();
    DkScratch scratch;
    ASSERT_EQ(scratch.enter("dkfonts"), "");
    std::filesystem::create_directory("fonts");
    std::filesystem::copy_file(DK_TEST_FONT, "fonts/test.ttf");
    ALFONT_FONT *big = DKFONT, *small = DKFONTSM;
    DKFONT = DKFONTSM = nullptr;
    EXPECT_EQ(load_fonts(), 0);
    ASSERT_NE(DKFONT, nullptr);
    ASSERT_NE(DKFONTSM, nullptr);
    expect_every_letter_drawn(DKFONT, "the large font");
    expect_every_letter_drawn(DKFONTSM, "the small font");
    alfont_destroy_font(DKFONT);
    alfont_destroy_font(DKFONTSM);
    DKFONT = big;
    DKFONTSM = small;
    scratch.leave();
}

}
