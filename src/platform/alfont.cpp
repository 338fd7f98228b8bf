// alfont.cpp -- TrueType text on Allegro bitmaps, drawn with FreeType.
//
// Each font keeps one glyph set per pixel size it has been used at.  A glyph
// is rendered once, monochrome, and kept as horizontal runs of ink relative
// to the pen and the top of the line box; drawing it is one memset per run on
// 8-bit memory bitmaps and one hline per run elsewhere.  Code points below 256
// sit in a fixed table, the rest in a map filled on first use.
#include "platform/alfont.h"

#include <allegro.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dkfile.h"

namespace {

const int AF_DEFAULT_SIZE = 8;    // a font's size until alfont_set_font_size
const int AF_MAX_SIZE = 1024;     // larger requests are refused
const int AF_MAX_GLYPH_DIM = 4096; // FreeType bitmaps beyond this are dropped

// one run of ink: row below the line top, first column right of the pen
struct af_span
{
    int y, x, len;
};

struct af_glyph
{
    bool ready;
    FT_UInt index;      // glyph index in the face, for kerning
    int advance;        // 26.6 pixels
    int first, count;   // runs in the glyph set's pool
    int x0, y0, x1, y1; // ink box relative to pen and line top, x1/y1 exclusive
};

struct af_size
{
    int size;
    int asc;    // rows from the line top to the baseline
    int height; // rows of the line box
    af_glyph low[256];
    af_glyph notdef; // every code point above 255 the face does not map
    std::unordered_map<uint32_t, af_glyph> high;
    std::vector<af_span> spans;
    af_size *next;
};

}

struct ALFONT_FONT
{
    FT_Face face;    // null once alfont_exit has released the face
    FT_UInt missing; // glyph drawn for code points the face lacks
    int size;        // current pixel size, 0 draws nothing
    int face_size;   // size the face is set to, 0 for none yet
    af_size *cur;    // glyph set of `size`, null for size 0
    af_size *sizes;  // every glyph set made so far
    ALFONT_FONT *fallback; // the face that draws what this one lacks, or null
    ALFONT_FONT *prev, *next; // live fonts, released by alfont_exit
};

namespace {

FT_Library af_library;
bool af_ready;
ALFONT_FONT *af_fonts;

// ---------------------------------------------------------------------------
// UTF-8

// Decodes the code point at *p and moves *p past it.  Malformed sequences
// (stray continuation bytes, overlong forms, surrogates, values past U+10FFFF,
// a sequence cut short) give U+FFFD and consume one byte.  A continuation
// byte is never NUL, so the terminator is never stepped over.
uint32_t af_next_utf8(const unsigned char **p)
{
    const unsigned char *s = *p;
    uint32_t c = s[0];
    if (c < 0x80) {
        *p = s + 1;
        return c;
    }
    int extra;
    uint32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1; min = 0x80; c &= 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2; min = 0x800; c &= 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3; min = 0x10000; c &= 0x07;
    } else {
        *p = s + 1;
        return 0xFFFD;
    }
    for (int i = 1; i <= extra; i++) {
        if ((s[i] & 0xC0) != 0x80) {
            *p = s + 1;
            return 0xFFFD;
        }
        c = (c << 6) | (s[i] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        *p = s + 1;
        return 0xFFFD;
    }
    *p = s + 1 + extra;
    return c;
}

// ---------------------------------------------------------------------------
// glyph cache

int af_ceil_px(FT_Pos v26_6) { return (int)((v26_6 + 63) >> 6); }

// Turns the glyph slot's bitmap into runs, keeping only rows inside the line
// box so text always stays in [y, y + height).
void af_make_runs(af_size *set, FT_GlyphSlot slot, af_glyph *g)
{
    const FT_Bitmap &bm = slot->bitmap;
    g->first = (int)set->spans.size();
    g->count = 0;
    g->x0 = g->y0 = INT_MAX;
    g->x1 = g->y1 = INT_MIN;
    bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && bm.pixel_mode != FT_PIXEL_MODE_GRAY)
        return;
    if (!bm.buffer || (int)bm.width > AF_MAX_GLYPH_DIM || (int)bm.rows > AF_MAX_GLYPH_DIM)
        return;
    if (slot->bitmap_left < -AF_MAX_GLYPH_DIM || slot->bitmap_left > AF_MAX_GLYPH_DIM
        || slot->bitmap_top < -AF_MAX_GLYPH_DIM || slot->bitmap_top > AF_MAX_GLYPH_DIM)
        return;
    int w = (int)bm.width, rows = (int)bm.rows;
    int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
    for (int r = 0; r < rows; r++) {
        int y = set->asc - slot->bitmap_top + r;
        if (y < 0 || y >= set->height)
            continue;
        const unsigned char *row = bm.buffer + (bm.pitch >= 0 ? r : rows - 1 - r) * pitch;
        int c = 0;
        while (c < w) {
            while (c < w && !(mono ? (row[c >> 3] >> (7 - (c & 7))) & 1 : row[c] >= 128))
                c++;
            int start = c;
            while (c < w && (mono ? (row[c >> 3] >> (7 - (c & 7))) & 1 : row[c] >= 128))
                c++;
            if (c == start)
                break;
            af_span s = {y, slot->bitmap_left + start, c - start};
            set->spans.push_back(s);
            g->count++;
            if (s.x < g->x0) g->x0 = s.x;
            if (s.x + s.len > g->x1) g->x1 = s.x + s.len;
            if (y < g->y0) g->y0 = y;
            if (y + 1 > g->y1) g->y1 = y + 1;
        }
    }
}

void af_render_face(FT_Face face, af_size *set, FT_UInt index, af_glyph *g)
{
    g->ready = true;
    g->index = index;
    g->advance = 0;
    g->first = 0;
    g->count = 0;
    g->x0 = g->y0 = g->x1 = g->y1 = 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO))
        return;
    FT_GlyphSlot slot = face->glyph;
    g->advance = (int)slot->advance.x;
    if (g->advance < 0 || g->advance > AF_MAX_GLYPH_DIM * 64)
        g->advance = 0;
    af_make_runs(set, slot, g);
    if (g->count == 0)
        g->x0 = g->y0 = g->x1 = g->y1 = 0;
}

void af_render(ALFONT_FONT *f, af_size *set, FT_UInt index, af_glyph *g)
{
    af_render_face(f->face, set, index, g);
}

// Code point c from the fallback face at f's size, on f's baseline: true
// when the fallback has it.  Its glyph index means nothing in f's face, so
// the glyph takes no kerning (index 0).
bool af_render_fallback(ALFONT_FONT *f, af_size *set, uint32_t c, af_glyph *g)
{
    ALFONT_FONT *b = f->fallback;
    if (!b || !b->face)
        return false;
    FT_UInt index = FT_Get_Char_Index(b->face, c);
    if (!index)
        return false;
    if (b->face_size != f->size) {
        if (FT_Set_Pixel_Sizes(b->face, 0, (FT_UInt)f->size))
            return false;
        b->face_size = f->size;
    }
    af_render_face(b->face, set, index, g);
    g->index = 0;
    return true;
}

// the plain mark a typographic one stands for, drawn where the face lacks
// it (the game's font has no dashes or curly quotes): 0 for any other
static uint32_t af_plain_mark(uint32_t c)
{
    if ((c >= 0x2010 && c <= 0x2015) || c == 0x2212)
        return '-';
    if (c == 0x2018 || c == 0x2019 || c == 0x201A || c == 0x2032)
        return '\'';
    if (c == 0x201C || c == 0x201D || c == 0x201E || c == 0x2033)
        return '"';
    return 0;
}

// the cached glyph of code point c in the current size of f
const af_glyph *af_glyph_of(ALFONT_FONT *f, uint32_t c)
{
    af_size *set = f->cur;
    af_glyph *g;
    if (c < 256) {
        g = &set->low[c];
        if (!g->ready) {
            // control characters (a stray "\r" from a text file) take no room
            if (c < 0x20 || c == 0x7F) {
                std::memset(g, 0, sizeof *g);
                g->ready = true;
            } else {
                FT_UInt index = FT_Get_Char_Index(f->face, c);
                if (index || !af_render_fallback(f, set, c, g))
                    af_render(f, set, index ? index : f->missing, g);
            }
        }
        return g;
    }
    auto it = set->high.find(c);
    if (it != set->high.end())
        return &it->second;
    FT_UInt index = FT_Get_Char_Index(f->face, c);
    if (index == 0 && !af_plain_mark(c) && f->fallback) {
        g = &set->high[c];
        g->ready = true;
        if (af_render_fallback(f, set, c, g))
            return g;
        set->high.erase(c);
    }
    if (index == 0 && af_plain_mark(c))
        return af_glyph_of(f, af_plain_mark(c));
    if (index == 0) {
        // unmapped code points share one entry so the map cannot grow past
        // the face's own character map
        g = &set->notdef;
    } else {
        g = &set->high[c];
        g->ready = false;
    }
    if (!g->ready)
        af_render(f, set, index ? index : f->missing, g);
    return g;
}

af_size *af_size_set(ALFONT_FONT *f, int h)
{
    for (af_size *s = f->sizes; s; s = s->next)
        if (s->size == h)
            return s;
    af_size *s = new af_size;
    s->size = h;
    std::memset(s->low, 0, sizeof s->low);
    std::memset(&s->notdef, 0, sizeof s->notdef);
    // the line box holds the face's ascender and descender and its bounding
    // box, which handwriting faces overshoot below the descender
    const FT_Size_Metrics &m = f->face->size->metrics;
    FT_Pos asc = m.ascender, desc = -m.descender;
    FT_Pos bbtop = FT_MulFix(f->face->bbox.yMax, m.y_scale);
    FT_Pos bbbottom = -FT_MulFix(f->face->bbox.yMin, m.y_scale);
    if (bbtop > asc) asc = bbtop;
    if (bbbottom > desc) desc = bbbottom;
    if (asc < 0) asc = 0;
    if (desc < 0) desc = 0;
    s->asc = af_ceil_px(asc);
    s->height = s->asc + af_ceil_px(desc);
    if (s->height > 4 * AF_MAX_SIZE) // absurd metrics in a broken face
        s->height = 4 * AF_MAX_SIZE;
    if (s->asc > s->height)
        s->asc = s->height;
    s->next = f->sizes;
    f->sizes = s;
    return s;
}

void af_release(ALFONT_FONT *f)
{
    while (f->sizes) {
        af_size *n = f->sizes->next;
        delete f->sizes;
        f->sizes = n;
    }
    f->cur = nullptr;
    if (f->face)
        FT_Done_Face(f->face);
    f->face = nullptr;
    f->size = 0;
    f->face_size = 0;
}

void af_unlink(ALFONT_FONT *f)
{
    if (f->prev)
        f->prev->next = f->next;
    else if (af_fonts == f)
        af_fonts = f->next;
    if (f->next)
        f->next->prev = f->prev;
    f->prev = f->next = nullptr;
}

// ---------------------------------------------------------------------------
// measuring and drawing

// width of s in 26.6 pixels; calls draw(glyph, pen) for every glyph if given
template <typename Fn>
long long af_walk(ALFONT_FONT *f, const char *s, Fn draw)
{
    const unsigned char *p = (const unsigned char *)s;
    bool kern = FT_HAS_KERNING(f->face);
    af_size *set = f->cur;
    FT_UInt prev = 0;
    long long pen = 0;
    while (*p) {
        // ASCII already in the cache, the common case, without the calls
        const af_glyph *g;
        if (*p < 0x80 && set->low[*p].ready)
            g = &set->low[*p++];
        else
            g = af_glyph_of(f, af_next_utf8(&p));
        if (kern && prev && g->index) {
            FT_Vector d;
            if (!FT_Get_Kerning(f->face, prev, g->index, FT_KERNING_DEFAULT, &d))
                pen += d.x;
        }
        draw(g, pen);
        pen += g->advance;
        prev = g->index;
    }
    return pen;
}

bool af_usable(ALFONT_FONT *f) { return f && f->face && f->cur && f->size > 0; }

int af_px(long long pen26_6)
{
    long long v = (pen26_6 + 32) >> 6;
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
}

struct af_clip
{
    long long l, t, r, b; // drawable columns [l, r), rows [t, b)
};

void af_draw_glyph(BITMAP *bmp, const af_clip &cl, bool direct, const af_size *set,
                   const af_glyph *g, long long gx, long long gy, int color)
{
    if (g->count == 0 || gx + g->x1 <= cl.l || gx + g->x0 >= cl.r
        || gy + g->y1 <= cl.t || gy + g->y0 >= cl.b)
        return;
    const af_span *sp = set->spans.data() + g->first;
    const af_span *end = sp + g->count;
    bool inside = gx + g->x0 >= cl.l && gx + g->x1 <= cl.r && gy + g->y0 >= cl.t && gy + g->y1 <= cl.b;
    if (direct && inside) {
        int x = (int)gx, y = (int)gy;
        for (; sp < end; sp++)
            std::memset(bmp->line[y + sp->y] + x + sp->x, color, sp->len);
        return;
    }
    for (; sp < end; sp++) {
        long long y = gy + sp->y;
        if (y < cl.t || y >= cl.b)
            continue;
        long long x0 = gx + sp->x, x1 = x0 + sp->len;
        if (x0 < cl.l) x0 = cl.l;
        if (x1 > cl.r) x1 = cl.r;
        if (x0 >= x1)
            continue;
        if (direct)
            std::memset(bmp->line[y] + x0, color, (size_t)(x1 - x0));
        else
            hline(bmp, (int)x0, (int)y, (int)x1 - 1, color);
    }
}

void af_textout(BITMAP *bmp, ALFONT_FONT *f, const char *s, long long x, long long y,
                int color, int backg)
{
    if (!bmp || !s || !af_usable(f))
        return;
    af_clip cl = {0, 0, bmp->w, bmp->h};
    if (bmp->clip) {
        if (bmp->cl > cl.l) cl.l = bmp->cl;
        if (bmp->ct > cl.t) cl.t = bmp->ct;
        if (bmp->cr < cl.r) cl.r = bmp->cr;
        if (bmp->cb < cl.b) cl.b = bmp->cb;
    }
    if (cl.l >= cl.r || cl.t >= cl.b)
        return;
    const af_size *set = f->cur;
    if (backg >= 0) {
        long long w = (af_walk(f, s, [](const af_glyph *, long long) {}) + 32) >> 6;
        long long x0 = x > cl.l ? x : cl.l, x1 = x + w < cl.r ? x + w : cl.r;
        long long y0 = y > cl.t ? y : cl.t, y1 = y + set->height < cl.b ? y + set->height : cl.b;
        if (x0 < x1 && y0 < y1)
            rectfill(bmp, (int)x0, (int)y0, (int)x1 - 1, (int)y1 - 1, backg);
    }
    // a line entirely above or below the clip rectangle draws nothing
    if (y + set->height <= cl.t || y >= cl.b)
        return;
    bool direct = is_memory_bitmap(bmp) && bitmap_color_depth(bmp) == 8;
    af_walk(f, s, [&](const af_glyph *g, long long pen) {
        af_draw_glyph(bmp, cl, direct, set, g, x + ((pen + 32) >> 6), y, color);
    });
}

}

// ---------------------------------------------------------------------------
// interface

int alfont_init(void)
{
    if (af_ready)
        return 0;
    if (FT_Init_FreeType(&af_library))
        return -1;
    af_ready = true;
    return 0;
}

// Releases every face and glyph cache.  Fonts not destroyed yet stay as empty
// records: they measure 0 and draw nothing until alfont_destroy_font.
void alfont_exit(void)
{
    while (af_fonts) {
        ALFONT_FONT *f = af_fonts;
        af_unlink(f);
        af_release(f);
    }
    if (af_ready)
        FT_Done_FreeType(af_library);
    af_ready = false;
}

ALFONT_FONT *alfont_load_font(const char *filepathname)
{
    if (!af_ready || !filepathname)
        return nullptr;
    FT_Face face;
    if (FT_New_Face(af_library, dk_path(filepathname).c_str(), 0, &face))
        return nullptr;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    if (!face->charmap && face->num_charmaps > 0)
        FT_Set_Charmap(face, face->charmaps[0]); // symbol faces have no Unicode map
    ALFONT_FONT *f = new ALFONT_FONT;
    f->face = face;
    // a lacking character shows as the face's U+FFFD, else as "?", else as
    // its missing-glyph shape (often empty in hand-made faces)
    f->missing = FT_Get_Char_Index(face, 0xFFFD);
    if (!f->missing)
        f->missing = FT_Get_Char_Index(face, '?');
    f->size = 0;
    f->face_size = 0;
    f->cur = nullptr;
    f->sizes = nullptr;
    f->fallback = nullptr;
    f->prev = nullptr;
    f->next = af_fonts;
    if (af_fonts)
        af_fonts->prev = f;
    af_fonts = f;
    if (alfont_set_font_size(f, AF_DEFAULT_SIZE)) {
        alfont_destroy_font(f);
        return nullptr;
    }
    return f;
}

void alfont_destroy_font(ALFONT_FONT *f)
{
    if (!f)
        return;
    for (ALFONT_FONT *o = af_fonts; o; o = o->next)
        if (o->fallback == f)
            alfont_set_fallback(o, nullptr);
    af_unlink(f);
    af_release(f);
    delete f;
}

int alfont_set_font_size(ALFONT_FONT *f, int h)
{
    if (!f || !f->face || h < 0 || h > AF_MAX_SIZE)
        return -1;
    if (h == 0) {
        f->size = 0;
        f->cur = nullptr;
        return 0;
    }
    if (f->face_size != h) {
        if (FT_Set_Pixel_Sizes(f->face, 0, (FT_UInt)h))
            return -1;
        f->face_size = h;
    }
    f->size = h;
    f->cur = af_size_set(f, h);
    return 0;
}

void alfont_set_fallback(ALFONT_FONT *f, ALFONT_FONT *fallback)
{
    if (!f || f == fallback || f->fallback == fallback)
        return;
    f->fallback = fallback;
    // glyphs drawn with the replacement before stay no longer
    for (af_size *s = f->sizes; s; s = s->next) {
        std::memset(s->low, 0, sizeof s->low);
        std::memset(&s->notdef, 0, sizeof s->notdef);
        s->high.clear();
        s->spans.clear();
    }
}

int alfont_text_height(ALFONT_FONT *f)
{
    return af_usable(f) ? f->cur->height : 0;
}

int alfont_text_length(ALFONT_FONT *f, const char *str)
{
    if (!str || !af_usable(f))
        return 0;
    return af_px(af_walk(f, str, [](const af_glyph *, long long) {}));
}

void alfont_textout_ex(BITMAP *bmp, ALFONT_FONT *f, const char *s, int x, int y, int color, int backg)
{
    af_textout(bmp, f, s, x, y, color, backg);
}

void alfont_textout_centre_ex(BITMAP *bmp, ALFONT_FONT *f, const char *s, int x, int y, int color, int backg)
{
    if (!s || !af_usable(f))
        return;
    af_textout(bmp, f, s, (long long)x - alfont_text_length(f, s) / 2, y, color, backg);
}
