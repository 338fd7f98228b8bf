// pageview.h -- how the 1024 x 768 page reaches the screen: in a window or
// full screen, scaled, with the switch between the two (F11, Alt+Enter) and
// the mouse read back through the scale.
//
// Every picture is still composed on the 1024 x 768 8-bit pages
// (drawing/pages.h); only show_page scales, at the moment a page is shown,
// so play, replays and their checksums never see the screen's size.
//
// Full screen is a window of the monitor's own size on the monitor the
// window stood on (the X server no longer changes its size for a program).
// The page fills the monitor's height with its 4:3 kept, centred, black
// bars beside it:
//   - below twice the page's size, the factor that fills it, sampled to the
//     nearest pixel: 1440 x 1080 on 1920 x 1080, the page itself on 1024 x 768;
//   - from 2048 x 1536 up, the largest whole factor that fits: 2x on
//     2048 x 1536 and on 3840 x 2160.
// A window is the page at a whole factor: 1x, 2x, ... at most what fits the
// monitor.
#ifndef PAGEVIEW_H
#define PAGEVIEW_H

struct BITMAP;

// the largest page on screen the scaler's tables hold; a larger monitor
// gets the largest whole factor within it
#define PAGE_VIEW_MAX_W 8192
#define PAGE_VIEW_MAX_H 6144

// where the page stands on the screen
struct PageView
{
    int screen_w, screen_h; // the screen: the monitor, or the window
    int x, y;               // the page's top-left corner on it
    int w, h;               // the page's size on it
    int factor;             // the whole factor, or 0 when w is not a whole
                            // multiple of 1024 (nearest-pixel sampling)
};

// the view show_page draws with and the mouse is read through; the page
// itself on a 1024 x 768 screen until a screen is opened
extern PageView PAGE_VIEW;

// The window's scale, a setting: 1, 2, ... (never more than fits the
// monitor), or 0 for the largest whole factor that fits it.  Read at every
// switch; the settings page sets it and calls screen_switch.
extern int WINDOW_SCALE;

// the screen is the full screen now (false: a window)
extern bool SCREEN_FULL;

// F11 or Alt+Enter, seen by the keyboard's thread and not yet carried out:
// the next show_page switches
extern volatile int screen_toggle_wanted;

// the full-screen view on a monitor of this size
PageView page_view_full(int monitor_w, int monitor_h);

// the whole factor of a window for the setting window_scale on a monitor of
// this size: at least 1, at most what fits
int window_factor(int window_scale, int monitor_w, int monitor_h);

// the largest whole factor of a window on the monitor the window stands on
// now (window_factor(0, ...)): 1 without a monitor to ask
int window_fits();

// the view of a window at a whole factor: the page fills it
PageView page_view_window(int factor);

// The page pixel shown at point (sx, sy) of the screen: the same nearest
// pixel the scaler samples there.  A point in the bars stands at the
// page's nearest edge, as a pointer held against the edge of a window does.
void view_to_page(const PageView &v, int sx, int sy, int *px, int *py);

// the screen point at the middle of the page pixel (px, py)
void page_to_view(const PageView &v, int px, int py, int *sx, int *sy);

// Draws the 1024 x 768 page scaled to v.w x v.h at the top-left corner of
// to (8-bit, at least that size): nearest-pixel sampling, each page row
// built once and copied for the screen rows that repeat it.
void scale_page(BITMAP *page, BITMAP *to, const PageView &v);

// the mouse on the page: mouse_x and mouse_y through PAGE_VIEW.  Every
// reader of the pointer of both programs asks here.
int page_mouse_x();
int page_mouse_y();

// Copies a whole page to the screen, scaled by PAGE_VIEW (nothing without
// a screen, as in the headless tests).  A switch asked for by the toggle
// keys is carried out first (screen_take_toggle).
void show_page(BITMAP *page);

// the two halves of show_page: the switch the toggle keys asked for, if
// any, and the page copied to the screen.  A program that hides Allegro's
// own pointer around the copy (scare_mouse) takes the switch before it:
// the pointer is shown again on the screen it was hidden from.
void screen_take_toggle();
void blit_page(BITMAP *page);

// Opens the screen as a window (at window_scale, see WINDOW_SCALE) or full
// screen on the monitor the window is on, with the palette, the last page
// shown and the page point under the mouse kept.  A mode the X server
// refuses brings back the mode before it, with a message that says so
// (when there was none before, nothing is shown and allegro_error says
// why), and returns false.
bool screen_switch(bool fullscreen, int window_scale);

// Takes F11 and Alt+Enter (either Enter key) from the keyboard before
// anything else reads it: they ask for a switch, and neither key[] nor the
// keyboard buffer sees them.  An Enter taken with Alt stays taken until it
// is let go, Alt or not.  Call once, after install_keyboard.
void screen_watch_keys();

// Whether the main Enter key, seen down in key[], is one the toggle keys
// took: held with Alt (or AltGr), or a repeat of an Enter taken with Alt,
// until it is let go.  The library marks a key in key[] a moment before
// the hook takes it back, and a busy machine can hold its input thread in
// that moment: a page that closes on Enter asks here too.
bool screen_enter_taken();

// the two keyboard hooks screen_watch_keys installs, for the tests:
// Allegro's low-level callback (a scancode, | 0x80 when let go; it runs
// just after the library marked the key in key[]) and its buffer filter
// (the key and its scancode both 0: the key is dropped)
void screen_key_event(int scancode);
int screen_key_filter(int key, int *scancode);

// The window losing the keyboard focus to another program, which pauses
// play.  Allegro tells of every focus change that leaves the window, also
// one that only moves the focus inside it: a loss counts when the window
// is still without the focus at the next look.  A switch of screen mode
// hides the window for a moment and the focus goes with it: a loss seen
// while a switch runs is the switch's own, and one seen within
// SCREEN_SWITCH_FOCUS_MS of its end is looked at once that time is over.  The watch asks
// Allegro to run on in the background (the radio plays on) and is kept
// across every switch.  Call once, after the first screen is open.
#define SCREEN_SWITCH_FOCUS_MS 1500
void screen_watch_focus();

// whether the focus was lost, not by a switch, since the last call or the
// last screen_focus_forget; a loss near a switch is answered only once the
// switch has settled
bool screen_focus_lost();
void screen_focus_forget();

// the display-switch callback screen_watch_focus installs (Allegro calls it
// on its input thread when the window loses the focus), for the tests
void screen_focus_out();

// the clock the focus watch reads (sys_clock_ms; the tests give their own)
// and the tests' stand-in for whether the window has the focus (null: the
// X server is asked)
extern int (*screen_clock)(void);
extern bool (*screen_focus_hook)(void);

// the tests' stand-ins: the mode request (0 when granted, as set_gfx_mode),
// the monitor's size, and where the messages go (null: Allegro's message box)
extern int (*screen_mode_hook)(bool fullscreen, int w, int h);
extern bool (*screen_monitor_hook)(int *w, int *h);
extern void (*screen_message_hook)(const char *text);

// true once a screen mode has been opened by screen_switch
extern bool SCREEN_OPEN;

#endif
