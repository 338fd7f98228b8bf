// alfont.h -- TrueType text on Allegro bitmaps, drawn with FreeType.
//
// Strings are UTF-8.  A malformed byte (a stray continuation byte, an
// overlong or cut-short sequence, a surrogate, a value past U+10FFFF) stands
// for U+FFFD and decoding resumes at the next byte, never past the NUL, so a
// Latin-1 accented letter reads as one U+FFFD.  Code points the face lacks,
// U+FFFD included, draw the face's U+FFFD, or its "?" when it has none, so
// bad text stays visible.  A font given a fallback (alfont_set_fallback)
// draws the letters it lacks from that one first.  Control characters (below 0x20, and 0x7F) take no
// room and draw nothing: a stray "\r" from a text file leaves no mark.
//
// Glyphs are rendered once per font and pixel size and kept in a cache;
// drawing copies cached runs of ink into the bitmap.  Text is not
// anti-aliased: the game draws in palette colours on an 8-bit page.
//
// A line of text occupies the rows [y, y + alfont_text_height): y is the top
// of the line box, which holds the face's ascender, descender and bounding
// box at the current size.  Its width is alfont_text_length, the sum of the
// advances (with the face's kerning).  Drawing clips to the bitmap's clip
// rectangle.  A null font or string draws nothing and measures 0, as does a
// font at size 0.  alfont_load_font needs alfont_init first and returns null
// for a missing or unreadable file.  alfont_exit releases every font still
// loaded: their records stay valid but empty (they measure 0 and draw
// nothing) until alfont_destroy_font.
#ifndef ALFONT_H
#define ALFONT_H

struct BITMAP;
struct ALFONT_FONT;

int alfont_init(void);                                  // 0 on success
void alfont_exit(void);

ALFONT_FONT *alfont_load_font(const char *filepathname); // null on failure
void alfont_destroy_font(ALFONT_FONT *f);

// Letters f lacks are drawn from fallback, when it has them, at f's size on
// f's baseline: a face of wide coverage behind a face of few letters.  The
// fallback then serves only as that (its face takes the sizes of the fonts
// it stands behind); destroying it takes it from them.  Null takes it away.
void alfont_set_fallback(ALFONT_FONT *f, ALFONT_FONT *fallback);

// pixel size 0 .. 1024 (a font starts at 8); 0 on success, -1 leaves it unchanged
int alfont_set_font_size(ALFONT_FONT *f, int h);
int alfont_text_height(ALFONT_FONT *f);
int alfont_text_length(ALFONT_FONT *f, const char *str);

// colour is a ready colour value of bmp; backg -1 leaves the background
void alfont_textout_ex(BITMAP *bmp, ALFONT_FONT *f, const char *s, int x, int y, int color, int backg);
void alfont_textout_centre_ex(BITMAP *bmp, ALFONT_FONT *f, const char *s, int x, int y, int color, int backg);

#endif
