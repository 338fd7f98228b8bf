// editor_saveas.cpp -- the map saved under a new path when its own file is
// read-only.
#include "editor/editor_saveas.h"

#include <allegro.h>

#include "drawing/drelkdraw.h"
#include "editor/editor_modes.h"
#include "keypress.h"
#include "platform/alfont.h"
#include "platform/sysfolders.h"

#define BOX_X0 92
#define BOX_X1 (SCREEN_W_PX - 92)
#define BOX_Y0 200
#define BOX_Y1 430
// The typed path holds at most this many bytes of UTF-8; the array has one byte more for the
// terminating zero, and utf8_append is given this limit.
#define PATH_TYPED_MAX 1024

static bool open_now;
static char typed[PATH_TYPED_MAX + 1];
static std::string said; // why the last Enter was refused
static std::string shown_as; // the map as the page shows it

// Puts "-copy" before the ending after the last dot: "maps/a.map" gives "maps/a-copy.map". With no
// dot, a dot inside a folder name ("d.x/f"), or a name that starts with its dot ("maps/.x"),
// "-copy" goes at the end instead.
std::string save_as_first_path(const std::string &path)
{
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path + "-copy";
    return path.substr(0, dot) + "-copy" + path.substr(dot);
}

bool save_as_open()
{
    return open_now;
}

void save_as_begin(const std::string &path, const std::string &shown)
{
    open_now = true;
    said.clear();
    shown_as = shown;
    typed[0] = 0;
    std::string first = save_as_first_path(path);
    // A first path longer than the buffer leaves the typed line empty rather than cut short.
    if (first.size() <= PATH_TYPED_MAX)
        snprintf(typed, sizeof typed, "%s", first.c_str());
    // Keys already waiting in the buffer, such as the one that opened the box, are dropped so they
    // are not typed into the path.
    clear_keybuf();
}

const char *save_as_typed()
{
    return typed;
}

void save_as_refused(const std::string &why)
{
    said = why;
}

void save_as_close()
{
    open_now = false;
    // The keys typed in the box may still be held, and must not act as editor commands.
    keys_settling = true;
}

int save_as_edit(int ch, int scancode)
{
    if (!open_now)
        return TYPING_ENDED;
    if (scancode == KEY_ESC || ch == 27)
    {
        save_as_close();
        keysw[KEY_ESC] = true; // this Escape does not also ask to leave
        return TYPING_CANCELLED;
    }
    // Enter leaves the box open with the typed path; the caller saves there or calls
    // save_as_refused.
    if (scancode == KEY_ENTER || scancode == KEY_ENTER_PAD || ch == '\r' || ch == '\n')
        return TYPING_ENDED;
    // Any other key clears the refusal, so the reason shows only until the path is edited.
    said.clear();
    if (scancode == KEY_BACKSPACE || ch == 8)
        utf8_drop_last(typed);
    else if (ch >= 32 && ch != 127 && !(ch >= 0xD800 && ch <= 0xDFFF) && ch <= 0x10FFFF)
        utf8_append(typed, PATH_TYPED_MAX, ch);
    return TYPING_GOES_ON;
}

// text in the small font, its start cut off (with "...") until it fits
static std::string fitting(const std::string &s, int width)
{
    std::string t = s;
    while (t.size() > 1 && alfont_text_length(DKFONTSM, ("..." + t).c_str()) > width)
    {
        size_t n = 1;
        // Continuation bytes (10xxxxxx) are dropped along with their lead byte, so a multi-byte
        // character is cut off whole and the rest stays valid UTF-8.
        while (n < t.size() && ((unsigned char)t[n] & 0xC0) == 0x80)
            n++;
        t.erase(0, n);
    }
    return t == s ? s : "..." + t;
}

void save_as_draw(BITMAP *bmp)
{
    if (!open_now)
        return;
    rectfill(bmp, BOX_X0, BOX_Y0, BOX_X1, BOX_Y1, makecol(255, 255, 255));
    drelk_rectangles(bmp, BOX_X0, BOX_Y0, BOX_X1, BOX_Y1, 3);
    int width = BOX_X1 - BOX_X0 - 60;
    center_drelk_text(bmp, testfont, "Save as", SCREEN_W_PX / 2, BOX_Y0 + 12);
    center_drelk_text(bmp, DKFONTSM, fitting(shown_as + " is read-only", width).c_str(), SCREEN_W_PX / 2,
                      BOX_Y0 + 60);
    // The trailing "_" marks the cursor; cutting from the start keeps the end being typed in view.
    std::string line = fitting(std::string(typed) + "_", width);
    drelk_text(bmp, DKFONTSM, line.c_str(), BOX_X0 + 30, BOX_Y0 + 100);
    std::string hint = said.empty() ? "Enter saves the map there, Escape leaves it unsaved" : said;
    center_drelk_text(bmp, DKFONTSM, fitting(hint, width).c_str(), SCREEN_W_PX / 2, BOX_Y0 + 150);
}
