// pageview.cpp -- the page on the screen: the scale and its arithmetic,
// the scaler, the switch between window and full screen, the toggle keys
// and the mouse read through the scale.
#include "drawing/pageview.h"

#include <allegro.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "drawing/pages.h"
#include "platform/sysclock.h"
#include "platform/sysscreen.h"

PageView PAGE_VIEW = {SCREEN_W_PX, SCREEN_H_PX, 0, 0, SCREEN_W_PX, SCREEN_H_PX, 1};
int WINDOW_SCALE = 1;
bool SCREEN_FULL;
bool SCREEN_OPEN;
volatile int screen_toggle_wanted;
int (*screen_mode_hook)(bool fullscreen, int w, int h);
bool (*screen_monitor_hook)(int *w, int *h);
void (*screen_message_hook)(const char *text);
int (*screen_clock)(void) = sys_clock_ms;
bool (*screen_focus_hook)(void);

/*
==============================================================================

THE SCALE

==============================================================================
*/

// the largest whole factor whose page fits w x h, within the tables
static int whole_fit(int w, int h)
{
    int f = w / SCREEN_W_PX < h / SCREEN_H_PX ? w / SCREEN_W_PX : h / SCREEN_H_PX;
    int most = PAGE_VIEW_MAX_W / SCREEN_W_PX < PAGE_VIEW_MAX_H / SCREEN_H_PX ? PAGE_VIEW_MAX_W / SCREEN_W_PX
                                                                            : PAGE_VIEW_MAX_H / SCREEN_H_PX;
    return f < most ? f : most;
}

PageView page_view_full(int mw, int mh)
{
    if (mw < 1 || mh < 1)
        return page_view_window(1);
    PageView v = {mw, mh, 0, 0, 0, 0, 0};
    int f = whole_fit(mw, mh);
    if (f >= 2)
    {
        v.w = SCREEN_W_PX * f;
        v.h = SCREEN_H_PX * f;
        v.factor = f;
    }
    else if ((long long)mh * 4 <= (long long)mw * 3)
    {
        // the height decides: bars at the sides
        v.h = mh;
        v.w = (int)((long long)mh * 4 / 3);
    }
    else
    {
        // a monitor narrower than 4:3: bars above and below
        v.w = mw;
        v.h = (int)((long long)mw * 3 / 4);
    }
    if (v.w == SCREEN_W_PX && v.h == SCREEN_H_PX)
        v.factor = 1;
    v.x = (mw - v.w) / 2;
    v.y = (mh - v.h) / 2;
    return v;
}

int window_factor(int window_scale, int mw, int mh)
{
    int fits = whole_fit(mw, mh);
    if (fits < 1)
        fits = 1;
    return window_scale < 1 || window_scale > fits ? fits : window_scale;
}

PageView page_view_window(int f)
{
    if (f < 1)
        f = 1;
    return PageView{SCREEN_W_PX * f, SCREEN_H_PX * f, 0, 0, SCREEN_W_PX * f, SCREEN_H_PX * f, f};
}

// the page pixel whose middle is nearest the middle of screen pixel d of
// a run of n screen pixels showing page pixels 0 .. page - 1
static int page_at(int d, int n, int page)
{
    return (int)(((long long)d * 2 + 1) * page / ((long long)n * 2));
}

static int clamp(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

void view_to_page(const PageView &v, int sx, int sy, int *px, int *py)
{
    if (v.w < 1 || v.h < 1)
    {
        *px = clamp(sx, 0, SCREEN_W_PX - 1);
        *py = clamp(sy, 0, SCREEN_H_PX - 1);
        return;
    }
    *px = page_at(clamp(sx - v.x, 0, v.w - 1), v.w, SCREEN_W_PX);
    *py = page_at(clamp(sy - v.y, 0, v.h - 1), v.h, SCREEN_H_PX);
}

void page_to_view(const PageView &v, int px, int py, int *sx, int *sy)
{
    px = clamp(px, 0, SCREEN_W_PX - 1);
    py = clamp(py, 0, SCREEN_H_PX - 1);
    *sx = v.x + (int)(((long long)px * 2 + 1) * v.w / (2 * SCREEN_W_PX));
    *sy = v.y + (int)(((long long)py * 2 + 1) * v.h / (2 * SCREEN_H_PX));
}

int page_mouse_x()
{
    int px, py;
    view_to_page(PAGE_VIEW, mouse_x, mouse_y, &px, &py);
    return px;
}

int page_mouse_y()
{
    int px, py;
    view_to_page(PAGE_VIEW, mouse_x, mouse_y, &px, &py);
    return py;
}

/*
==============================================================================

THE SCALER

The page column and row of every screen column and row are worked out once
per size.  A screen row is built from its page row through the column
table (at 2x, two bytes at a time); the rows that repeat the page row of
the row above are a copy of it.

==============================================================================
*/

static int col_of[PAGE_VIEW_MAX_W];
static int row_of[PAGE_VIEW_MAX_H];
static int tables_w, tables_h;

static void make_tables(int w, int h)
{
    if (w == tables_w && h == tables_h)
        return;
    for (int i = 0; i < w; i++)
        col_of[i] = page_at(i, w, SCREEN_W_PX);
    for (int i = 0; i < h; i++)
        row_of[i] = page_at(i, h, SCREEN_H_PX);
    tables_w = w;
    tables_h = h;
}

static void build_row(const uint8_t *s, uint8_t *d, int w, int factor)
{
    if (factor == 2)
    {
        for (int i = 0; i < SCREEN_W_PX; i++)
        {
            uint16_t two = (uint16_t)(s[i] * 0x0101u);
            memcpy(d + 2 * i, &two, 2);
        }
        return;
    }
    for (int i = 0; i < w; i++)
        d[i] = s[col_of[i]];
}

void scale_page(BITMAP *page, BITMAP *to, const PageView &v)
{
    if (!page || !to || v.w < 1 || v.h < 1 || v.w > PAGE_VIEW_MAX_W || v.h > PAGE_VIEW_MAX_H || to->w < v.w ||
        to->h < v.h)
        return;
    make_tables(v.w, v.h);
    for (int y = 0; y < v.h; y++)
    {
        uint8_t *d = to->line[y];
        if (y > 0 && row_of[y] == row_of[y - 1])
            memcpy(d, to->line[y - 1], v.w);
        else
            build_row(page->line[row_of[y]], d, v.w, v.factor);
    }
}

/*
==============================================================================

SHOWING A PAGE

==============================================================================
*/

static BITMAP *stage;           // the scaled page, blitted to the screen whole
static BITMAP *last_shown;      // shown again after a switch

void screen_take_toggle()
{
    if (screen_toggle_wanted)
    {
        screen_toggle_wanted = 0;
        screen_switch(!SCREEN_FULL, WINDOW_SCALE);
    }
}

void show_page(BITMAP *page)
{
    screen_take_toggle();
    blit_page(page);
}

void blit_page(BITMAP *page)
{
    if (!page)
        return;
    last_shown = page;
    if (!screen)
        return;
    const PageView &v = PAGE_VIEW;
    if (v.factor == 1)
    {
        blit(page, screen, 0, 0, v.x, v.y, SCREEN_W_PX, SCREEN_H_PX);
        return;
    }
    if (!stage || stage->w != v.w || stage->h != v.h)
    {
        if (stage)
            destroy_bitmap(stage);
        stage = create_bitmap_ex(8, v.w, v.h);
        if (!stage)
            return;
    }
    scale_page(page, stage, v);
    blit(stage, screen, 0, 0, v.x, v.y, v.w, v.h);
}

/*
==============================================================================

SWITCHING

==============================================================================
*/

static int set_mode(bool full, int w, int h)
{
    (void)full; // both are windows to Allegro: the full screen is one of the monitor's size
    if (screen_mode_hook)
        return screen_mode_hook(full, w, h);
    return set_gfx_mode(GFX_AUTODETECT_WINDOWED, w, h, 0, 0);
}

static void say(const char *text)
{
    if (screen_message_hook)
        screen_message_hook(text);
    else
        allegro_message("%s\n", text);
}

static void describe(char *out, size_t size, bool full, const PageView &v)
{
    if (full)
        snprintf(out, size, "the full screen (%dx%d)", v.screen_w, v.screen_h);
    else
        snprintf(out, size, "a window of %dx%d", v.screen_w, v.screen_h);
}

static bool switch_mode(bool full, int window_scale);

// the window's place before it went full screen, for its way back
static int window_x, window_y;
static bool window_placed;

static volatile int switching; // a switch runs: the focus it takes is its own
static void switch_done();

bool screen_switch(bool full, int window_scale)
{
    switching = 1;
    bool granted = switch_mode(full, window_scale);
    switch_done();
    return granted;
}

// the monitor the window stands on (the page's own size without one)
static SysMonitor monitor_now()
{
    SysMonitor mon = {0, 0, SCREEN_W_PX, SCREEN_H_PX};
    if (screen_monitor_hook)
        screen_monitor_hook(&mon.w, &mon.h);
    else
        sys_monitor_of_window(&mon);
    return mon;
}

int window_fits()
{
    SysMonitor mon = monitor_now();
    return window_factor(0, mon.w, mon.h);
}

static bool switch_mode(bool full, int window_scale)
{
    SysMonitor mon = monitor_now();
    PageView want = full ? page_view_full(mon.w, mon.h) : page_view_window(window_factor(window_scale, mon.w, mon.h));

    bool had = SCREEN_OPEN;
    bool was_full = SCREEN_FULL;
    PageView was = PAGE_VIEW;
    int px, py;
    view_to_page(was, mouse_x, mouse_y, &px, &py);
    PALETTE pal;
    get_palette(pal);
    BITMAP *pointer_on = sys_mouse_shown_on();
    if (pointer_on)
        show_mouse(nullptr);
    bool focused = sys_window_focused();
    int pointer_x = 0, pointer_y = 0;
    bool pointer_known = sys_pointer_spot(&pointer_x, &pointer_y);
    if (had && !was_full && full)
        window_placed = sys_window_origin(&window_x, &window_y);
    if (had && full)
        sys_window_move(mon.x, mon.y);

    bool granted = set_mode(full, want.screen_w, want.screen_h) == 0;
    if (!granted)
    {
        if (!had)
            return false;
        char asked[64], back[64], text[ALLEGRO_ERROR_SIZE + 200];
        describe(asked, sizeof asked, full, want);
        describe(back, sizeof back, was_full, was);
        snprintf(text, sizeof text, "The X server refused %s (%s): back to %s.", asked, allegro_error, back);
        if (set_mode(was_full, was.screen_w, was.screen_h) != 0)
        {
            snprintf(text, sizeof text, "The X server refused %s, and then %s: %s", asked, back, allegro_error);
            say(text);
            exit(-1);
        }
        say(text);
        full = was_full;
        want = was;
    }

    // the mode change puts back Allegro's default palette: the palette of
    // the screen before stays (a first screen keeps the default)
    if (had)
        set_palette(pal);
    SCREEN_OPEN = true;
    SCREEN_FULL = full;
    PAGE_VIEW = want;
    if (screen)
        clear_to_color(screen, makecol(0, 0, 0));
    if (mouse_driver)
    {
        set_mouse_range(0, 0, want.screen_w - 1, want.screen_h - 1);
        int sx, sy;
        page_to_view(want, px, py, &sx, &sy);
        // the X pointer too, unless the player moved it meanwhile: a first
        // click after the switch, moved or not, lands where the page shows
        // the pointer
        sys_pointer_settle(pointer_known, pointer_x, pointer_y, sx, sy);
    }
    if (pointer_on && screen)
        show_mouse(screen);
    if (screen && !screen_mode_hook)
    {
        sys_window_fullscreen(full);
        if (!full && window_placed && was_full)
            sys_window_move(window_x, window_y);
        if (focused)
            sys_window_focus();
    }
    if (last_shown)
        blit_page(last_shown);
    return granted;
}

/*
==============================================================================

THE TOGGLE KEYS

Both hooks run on Allegro's input thread, the low-level one just after the
library marked the key in key[] and before it puts it in the buffer: what
they take back never reaches a reader of either.

==============================================================================
*/

static volatile int f11_down;   // F11 held since its press
static volatile int enter_taken; // the Enter keys (scancodes) taken with Alt, until let go
static volatile int pad_taken;

static bool alt_held()
{
    return key[KEY_ALT] || key[KEY_ALTGR];
}

void screen_key_event(int scancode)
{
    int k = scancode & 0x7F;
    bool up = scancode & 0x80;
    if (k != KEY_F11 && k != KEY_ENTER && k != KEY_ENTER_PAD)
        return;
    // a release the library makes up when the window loses the focus (a
    // switch hides it for a moment) is no release: the key's repeats
    // would toggle again, or reach the page as a fresh Enter
    if (up && sys_key_down_now(k))
        return;
    if (k == KEY_F11)
    {
        if (!up && !f11_down)
            screen_toggle_wanted = 1;
        f11_down = !up;
        key[KEY_F11] = 0;
        return;
    }
    volatile int &taken = k == KEY_ENTER ? enter_taken : pad_taken;
    if (up)
    {
        taken = 0;
        return;
    }
    // a repeat of a taken Enter is taken too, Alt or not
    if (!taken && !alt_held())
        return;
    if (!taken)
        screen_toggle_wanted = 1;
    taken = 1;
    key[k] = 0;
}
END_OF_FUNCTION(screen_key_event)

bool screen_enter_taken()
{
    return enter_taken || alt_held();
}

int screen_key_filter(int c, int *scancode)
{
    int k = scancode ? *scancode : 0;
    if (k == KEY_F11 || (k == KEY_ENTER && enter_taken) || (k == KEY_ENTER_PAD && pad_taken))
    {
        // the library drops a key only when both are 0
        *scancode = 0;
        return 0;
    }
    return c;
}
END_OF_FUNCTION(screen_key_filter)

void screen_watch_keys()
{
    LOCK_FUNCTION(screen_key_event);
    LOCK_FUNCTION(screen_key_filter);
    LOCK_VARIABLE(screen_toggle_wanted);
    keyboard_lowlevel_callback = screen_key_event;
    keyboard_ucallback = screen_key_filter;
}

/*
==============================================================================

THE FOCUS

Allegro calls the switch-out callback on its input thread for every focus
change event that leaves the window, also when the focus only moves between
the window and its frame or the window inside it.  The callback only notes
when; the main thread judges the loss at its next look, when it knows
whether a switch of its own was near, by asking the X server whether the
window has the focus now.

==============================================================================
*/

static volatile int focus_out_seen; // a loss not yet judged
static volatile int focus_out_at;   // when it was seen (screen_clock)
static int switch_ended = -SCREEN_SWITCH_FOCUS_MS * 2;
static bool focus_watched;

void screen_focus_out()
{
    if (switching)
        return;
    focus_out_at = screen_clock();
    focus_out_seen = 1;
}
END_OF_FUNCTION(screen_focus_out)

// Allegro forgets its callbacks when the switch mode is set again (and a
// new screen mode may set it): both are set after every switch
static void install_focus_watch()
{
    if (!focus_watched)
        return;
    remove_display_switch_callback(screen_focus_out);
    set_display_switch_mode(SWITCH_BACKGROUND);
    set_display_switch_callback(SWITCH_OUT, screen_focus_out);
}

void screen_watch_focus()
{
    LOCK_FUNCTION(screen_focus_out);
    LOCK_VARIABLE(focus_out_seen);
    LOCK_VARIABLE(focus_out_at);
    LOCK_VARIABLE(switching);
    focus_watched = true;
    install_focus_watch();
}

static void switch_done()
{
    switch_ended = screen_clock();
    switching = 0;
    install_focus_watch();
}

static bool has_focus()
{
    if (screen_focus_hook)
        return screen_focus_hook();
    return sys_window_focused();
}

bool screen_focus_lost()
{
    if (!focus_out_seen)
        return false;
    int now = screen_clock();
    bool near_switch = focus_out_at - switch_ended < SCREEN_SWITCH_FOCUS_MS;
    if (near_switch && now - switch_ended < SCREEN_SWITCH_FOCUS_MS)
        return false; // judged once the switch has settled
    focus_out_seen = 0;
    return !has_focus();
}

void screen_focus_forget()
{
    focus_out_seen = 0;
}
