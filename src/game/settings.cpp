// settings.cpp -- the settings page: its lines, the keys and clicks that
// change them, the wait for a play key's new key, the preview, and the
// writing of the user's config.ini.
#include "game/settings.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "drawing/drelkdraw.h"
#include "game/config.h"
#include "game/dksfx.h"
#include "game/GameMenu.h"
#include "game/gamemain.h"
#include "keypress.h"
#include "platform/alfont.h"
#include "platform/sysclock.h"
#include "radio/radio.h"
#include "wiredata/wiredata.h"

int SETTINGS_LINE;
bool SETTINGS_WAITING;
bool SETTINGS_UNKEPT;
char SETTINGS_SAYS[SETTINGS_SAYS_CHARS];

// the page's own state between frames
static bool failed;           // the last write failed: no more autosave until the next change
static bool warned;           // a try to leave failed to write: the next leaves all the same
static bool close_tried;      // written as the window closes since the last change
static int rested;            // frames since the last change
static int held[4];           // frames Up, Down, Left, Right have been held
static char was_down[KEY_MAX]; // key[] of the frame before, for the wait
static bool mouse_was_down;

static const char *const NAMES[SET_KEY_FIRST] = {"Screen",    "Window scale",  "Effects volume", "Radio volume",
                                                 "Grey step", "Stroke jitter", "Text jitter"};

static void say(const std::string &text)
{
    copy_text(SETTINGS_SAYS, sizeof SETTINGS_SAYS, text);
}

void settings_open()
{
    menu_goto(MENU_SETTINGS);
    SETTINGS_LINE = 0;
    SETTINGS_WAITING = false;
    SETTINGS_SAYS[0] = 0;
    warned = false;
    rested = 0;
    memset(held, 0, sizeof held);
    for (int k = 0; k < KEY_MAX; k++)
        was_down[k] = key[k] != 0;
    mouse_was_down = (mouse_b & 1) != 0;
    menu_left_presses(); // the click that opened the page is none on it
}

/*
==============================================================================

THE LINES

==============================================================================
*/

static bool shown_full()
{
    return SCREEN_OPEN ? SCREEN_FULL : screen_mode_full(CONFIG_SCREEN_MODE);
}

const char *settings_name(int line)
{
    if (line >= 0 && line < SET_KEY_FIRST)
        return NAMES[line];
    return play_bit_name(line - SET_KEY_FIRST);
}

static void percent(char *out, int size, int v)
{
    if (v <= 0)
        snprintf(out, size, "Off");
    else
        snprintf(out, size, "%d%%", v);
}

void settings_value(int line, char *out, int size)
{
    switch (line)
    {
    case SET_SCREEN: snprintf(out, size, "%s", shown_full() ? "Full screen" : "Window"); return;
    case SET_WINDOW_SCALE:
        if (WINDOW_SCALE == 0)
            snprintf(out, size, "Largest that fits");
        else
            snprintf(out, size, "%dx", WINDOW_SCALE);
        return;
    case SET_EFFECTS: percent(out, size, EFFECTS_VOLUME); return;
    case SET_RADIO:
        percent(out, size, radio_volume());
        if (RADIO_MUTED && radio_volume() > 0)
            snprintf(out + strlen(out), size - strlen(out), ", muted (M)");
        return;
    case SET_GREY: snprintf(out, size, "%d", drelk_grafitti); return;
    case SET_STROKE: snprintf(out, size, "%d", drelk_error); return;
    case SET_TEXT: snprintf(out, size, "%d", drelk_text_error); return;
    }
    int bit = line - SET_KEY_FIRST;
    if (bit < 0 || bit >= PLAY_KEYS_BOUND)
        snprintf(out, size, "%s", "");
    else if (SETTINGS_WAITING && line == SETTINGS_LINE)
        snprintf(out, size, "press a key");
    else
        snprintf(out, size, "%s", play_key_name(bit));
}

// v moved one step in dir within lo .. hi; a value already past the end
// it moves toward stays
static int stepped(int v, int dir, int step, int lo, int hi)
{
    int n = v + dir * step;
    if (n < lo)
        n = lo;
    if (n > hi)
        n = hi;
    if ((dir > 0 && n < v) || (dir < 0 && n > v))
        n = v;
    return n;
}

// the window scales in the order of the line: 1x .. the largest whole
// factor that fits, then "largest that fits" (0)
static int scale_stepped(int scale, int dir)
{
    int fits = window_fits();
    int at = scale == 0 ? fits : scale > fits ? fits - 1 : scale - 1;
    at = stepped(at, dir, 1, 0, fits);
    return at == fits ? 0 : at + 1;
}

// Changes the chosen line one step in dir and applies it; false when it
// does not change (at an end, or a play key's line).
static bool change(int line, int dir)
{
    switch (line)
    {
    case SET_SCREEN:
    {
        bool full = dir > 0;
        if (full == shown_full())
            return false;
        if (SCREEN_OPEN && !screen_switch(full, WINDOW_SCALE))
            return false; // refused: screen_switch said so, and the screen is as it was
        CONFIG_SCREEN_MODE = screen_mode_for(CONFIG_SCREEN_MODE, full);
        return true;
    }
    case SET_WINDOW_SCALE:
    {
        int scale = scale_stepped(WINDOW_SCALE, dir);
        if (scale == WINDOW_SCALE)
            return false;
        WINDOW_SCALE = scale;
        if (SCREEN_OPEN && !SCREEN_FULL)
            screen_switch(false, WINDOW_SCALE);
        return true;
    }
    case SET_EFFECTS:
    {
        int v = stepped(EFFECTS_VOLUME, dir, 5, 0, VOLUME_MOST);
        if (v == EFFECTS_VOLUME)
            return false;
        EFFECTS_VOLUME = v;
        dksfx_play(MGUNSFX, 128, 128, 1000, 0); // heard at the new volume
        return true;
    }
    case SET_RADIO:
    {
        int v = stepped(radio_volume(), dir, 5, 0, VOLUME_MOST);
        if (v == radio_volume())
            return false;
        radio_set_volume(v);
        return true;
    }
    case SET_GREY:
    {
        int v = stepped(drelk_grafitti, dir, 4, 0, GREY_STEP_MOST);
        bool changed = v != drelk_grafitti;
        drelk_grafitti = v;
        return changed;
    }
    case SET_STROKE:
    {
        int v = stepped(drelk_error, dir, 1, 1, STROKE_JITTER_MOST);
        bool changed = v != drelk_error;
        drelk_error = v;
        return changed;
    }
    case SET_TEXT:
    {
        int v = stepped(drelk_text_error, dir, 1, 1, TEXT_JITTER_MOST);
        bool changed = v != drelk_text_error;
        drelk_text_error = v;
        return changed;
    }
    }
    return false;
}

static void changed()
{
    SETTINGS_UNKEPT = true;
    failed = warned = close_tried = false;
    rested = 0;
}

// writes the settings of now; false, and why said on the page, when the
// file cannot be written (the change stays marked)
static bool save()
{
    std::string where, why;
    if (config_save(settings_now(), &where, &why) != 0)
    {
        failed = true;
        say("Your settings cannot be kept: " + why);
        return false;
    }
    SETTINGS_UNKEPT = failed = false;
    say("Kept in " + where);
    return true;
}

// back to the main page, the settings written first.  A write that fails
// keeps the page, saying that leaving now leaves them unkept; the next try
// to leave writes once more and goes whatever comes of it.
static void leave()
{
    if (SETTINGS_UNKEPT && !save() && !warned)
    {
        warned = true;
        say(std::string(SETTINGS_SAYS) + ". Escape or Back again leaves without keeping them");
        return;
    }
    menu_goto(MENU_MAIN);
}

/*
==============================================================================

KEYS AND CLICKS

==============================================================================
*/

// a press of an arrow key, or its repeat while held
static bool arrow(int k, int slot)
{
    if (!key[k])
    {
        held[slot] = 0;
        return false;
    }
    int n = ++held[slot];
    return n == 1 || (n > SETTINGS_REPEAT_DELAY && (n - SETTINGS_REPEAT_DELAY) % SETTINGS_REPEAT_EVERY == 0);
}

// The wait for a play key's new key: the first key that went down since
// the frame before.  Escape keeps the key; a refused key is said and the
// wait goes on.  The key taken is no press for the menu after it.
static void wait_for_key()
{
    int bit = SETTINGS_LINE - SET_KEY_FIRST;
    for (int k = 1; k < KEY_MAX; k++)
    {
        if (!key[k] || was_down[k])
            continue;
        if (k < KEYSW_COUNT)
            keysw[k] = true;
        if (k == KEY_ESC)
        {
            SETTINGS_WAITING = false;
            say(std::string(play_bit_name(bit)) + " stays " + play_key_name(bit));
            return;
        }
        std::string why;
        if (!set_play_key(bit, k, &why))
        {
            say(why + ": press another key, or Escape to keep " + play_key_name(bit));
            return;
        }
        SETTINGS_WAITING = false;
        say(std::string(play_bit_name(bit)) + " is now " + play_key_name(bit));
        changed();
        return;
    }
}

static int line_y(int line)
{
    return SETTINGS_TOP + line * SETTINGS_STEP;
}

// a click: the line under it is chosen; on an arrow it changes the line,
// on a play key's key it waits for the new key.  A click while waiting
// keeps the key.
static void click(int x, int y)
{
    if (SETTINGS_WAITING)
    {
        SETTINGS_WAITING = false;
        say("");
        return;
    }
    if (x < SETTINGS_NAME_X - 10 || x > SETTINGS_MORE_X + 20 || y < line_y(0) - 3)
        return;
    int line = (y - line_y(0) + 3) / SETTINGS_STEP;
    if (line >= SETTINGS_LINES)
        return;
    SETTINGS_LINE = line;
    if (line >= SET_KEY_FIRST)
    {
        if (x >= SETTINGS_LESS_X - 10)
        {
            SETTINGS_WAITING = true;
            say("");
        }
        return;
    }
    int dir = x <= SETTINGS_LESS_X + 15 && x >= SETTINGS_LESS_X - 15   ? -1
              : x >= SETTINGS_MORE_X - 15 && x <= SETTINGS_MORE_X + 15 ? 1
                                                                       : 0;
    if (dir && change(line, dir))
        changed();
}

static void keys_and_clicks(bool pressed)
{
    if (SETTINGS_WAITING)
        wait_for_key();
    else
    {
        if (key_event(KEY_ESC))
        {
            leave();
            return;
        }
        if (arrow(KEY_UP, 0) && SETTINGS_LINE > 0)
            SETTINGS_LINE--;
        if (arrow(KEY_DOWN, 1) && SETTINGS_LINE < SETTINGS_LINES - 1)
            SETTINGS_LINE++;
        int dir = (arrow(KEY_RIGHT, 3) ? 1 : 0) - (arrow(KEY_LEFT, 2) ? 1 : 0);
        if (dir && change(SETTINGS_LINE, dir))
            changed();
        bool enter = key_event(KEY_ENTER) | key_event(KEY_ENTER_PAD);
        if (enter && SETTINGS_LINE >= SET_KEY_FIRST)
        {
            SETTINGS_WAITING = true;
            say("");
        }
    }
    if (pressed)
        click(page_mouse_x(), page_mouse_y());
}

/*
==============================================================================

DRAWING

==============================================================================
*/

// a few pencil strokes and a word, drawn with the pencil of now
static void preview(BITMAP *bmp)
{
    int x0 = SETTINGS_PREVIEW_X0, y0 = SETTINGS_PREVIEW_Y0, x1 = SETTINGS_PREVIEW_X1, y1 = SETTINGS_PREVIEW_Y1;
    drelk_rectangles(bmp, x0, y0, x1, y1, 2);
    drelk_lines(bmp, x0 + 30, y0 + 60, x1 - 30, y0 + 60, 4);
    drelk_lines(bmp, x0 + 30, y0 + 200, x0 + 140, y0 + 110, 4);
    drelk_circles(bmp, x1 - 80, y0 + 160, 40, 4);
    drelk_curved_lines(bmp, x0 + 40, y0 + 240, x1 - 40, y0 + 250, 4);
    center_drelk_text(bmp, DKFONT, "Pencil", (x0 + x1) / 2, y0 + 280);
}

// what the page says, on two lines when it is wider than the page (a
// reason with a long path): cut at the last blank where the first fits
static void says(BITMAP *bmp)
{
    std::string text = SETTINGS_SAYS;
    if (text.empty())
        return;
    int room = SCREEN_W_PX - 2 * SETTINGS_PREVIEW_X0;
    size_t cut = std::string::npos;
    if (alfont_text_length(DKFONTSM, text.c_str()) > room)
        for (size_t i = text.rfind(' '); i != std::string::npos && i > 0; i = text.rfind(' ', i - 1))
            if (alfont_text_length(DKFONTSM, text.substr(0, i).c_str()) <= room)
            {
                cut = i;
                break;
            }
    drelk_text(bmp, DKFONTSM, text.substr(0, cut).c_str(), SETTINGS_PREVIEW_X0, SETTINGS_SAYS_Y);
    if (cut != std::string::npos)
        drelk_text(bmp, DKFONTSM, text.substr(cut + 1).c_str(), SETTINGS_PREVIEW_X0, SETTINGS_SAYS_Y + 22);
}

static void draw_lines(BITMAP *bmp)
{
    for (int line = 0; line < SETTINGS_LINES; line++)
    {
        int y = line_y(line);
        char value[96];
        settings_value(line, value, sizeof value);
        drelk_text(bmp, DKFONTSM, settings_name(line), SETTINGS_NAME_X, y);
        center_drelk_text(bmp, DKFONTSM, value, SETTINGS_VALUE_X, y);
        if (line < SET_KEY_FIRST)
        {
            center_drelk_text(bmp, DKFONTSM, "<", SETTINGS_LESS_X, y);
            center_drelk_text(bmp, DKFONTSM, ">", SETTINGS_MORE_X, y);
        }
    }
    int y = line_y(SETTINGS_LINE);
    drelk_rectangles(bmp, SETTINGS_NAME_X - 12, y - 4, SETTINGS_MORE_X + 22, y + SETTINGS_STEP - 4, 2);
    says(bmp);
}

// A press of the left button this frame: seen down now and not the frame
// before, or pressed since (the mouse's watch sees a release and a new
// press between two frames)
static bool left_pressed()
{
    bool down = (mouse_b & 1) != 0;
    int presses = menu_left_presses(); // taken every frame: none is counted twice
    bool pressed = (down && !mouse_was_down) || presses > 0;
    mouse_was_down = down;
    return pressed && BUTTONS_ARMED;
}

void settings_page(BITMAP *bmp)
{
    bool pressed = left_pressed();
    keys_and_clicks(pressed);
    if (MENUMODE != MENU_SETTINGS)
        return;
    // written after a rest, or at once as the window closes; a failed
    // write is tried again at the next change, at leaving, and once more as
    // the window closes
    bool closing = sys_close_requested != 0;
    if (SETTINGS_UNKEPT && (closing ? !close_tried : !failed && ++rested >= SETTINGS_SAVE_FRAMES))
    {
        close_tried = closing;
        save();
    }

    preview(bmp);
    draw_lines(bmp);
    // a click on "Back" leaves once, however long it is held; a button
    // that answers with the mouse's button up was pressed otherwise (a pad)
    if (drelk_button(bmp, SCREEN_W_PX / 5, (int)(SCREEN_H_PX / 5.0), "Back") && (pressed || !(mouse_b & 1)))
        leave();

    for (int k = 0; k < KEY_MAX; k++)
        was_down[k] = key[k] != 0;
}
