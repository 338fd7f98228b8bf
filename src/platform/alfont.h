// alfont.h -- TrueType text on Allegro bitmaps, drawn with FreeType.
//
// Strings are UTF-8.  Glyphs are rendered once per font and pixel size and
// kept in a cache; drawing copies cached spans into the bitmap.  Text is not
// anti-aliased: the game draws in palette colours on an 8-bit page.
#ifndef ALFONT_H
#define ALFONT_H

struct BITMAP;
struct ALFONT_FONT;

int alfont_init(void);                                  // 0 on success
void alfont_exit(void);

ALFONT_FONT *alfont_load_font(const char *filepathname); // null on failure
void alfont_destroy_font(ALFONT_FONT *f);

int alfont_set_font_size(ALFONT_FONT *f, int h);        // 0 on success
int alfont_text_height(ALFONT_FONT *f);
int alfont_text_length(ALFONT_FONT *f, const char *str);

// colour is a ready colour value of bmp; backg -1 leaves the background
void alfont_textout_ex(BITMAP *bmp, ALFONT_FONT *f, const char *s, int x, int y, int color, int backg);
void alfont_textout_centre_ex(BITMAP *bmp, ALFONT_FONT *f, const char *s, int x, int y, int color, int backg);

#endif
