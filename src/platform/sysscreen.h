// sysscreen.h -- what the X server knows of the program's window and the
// monitors around it: which monitor the window stands on, where the window
// is, asking the window manager for the full screen, and the keyboard
// focus.  Allegro opens the window (set_gfx_mode); everything here works on
// the window it opened, and does nothing without one (the headless tests).
#ifndef SYSSCREEN_H
#define SYSSCREEN_H

struct BITMAP;

#define SYS_MONITORS 16 // monitors looked at; a desktop of more uses the first sixteen

struct SysMonitor
{
    int x, y; // top-left corner on the desktop
    int w, h;
};

// The index of the monitor that holds the point (px, py); a point on none of
// them (in a gap between monitors, or off the desktop) belongs to the
// nearest.  -1 for an empty list.
int sys_monitor_holding(const SysMonitor *m, int count, int px, int py);

// The monitor the middle of the program's window stands on (as the X
// server's Xinerama answer lists them), or the whole desktop when the
// server lists none.  False, and *m untouched, without a display.
bool sys_monitor_of_window(SysMonitor *m);

// where the top-left corner of the window's frame (the title bar and
// borders a window manager draws around it; the window's own corner
// without one) stands on the desktop; false without a window
bool sys_window_origin(int *x, int *y);

// moves the frame's top-left corner there: sys_window_move at the place
// sys_window_origin gave leaves the window where it was
void sys_window_move(int x, int y);

// Asks the window manager to show the window full screen, without frame or
// panels, or to stop.  Without a window manager nothing answers: the
// window, placed on its monitor at the monitor's size, has no frame there
// to begin with.
void sys_window_fullscreen(bool on);

// whether the window has the keyboard focus, and giving it back (a change
// of screen mode hides the window for a moment, and the focus goes with it)
bool sys_window_focused();
void sys_window_focus();

// Where the X pointer stands on the desktop; false without a window.
bool sys_pointer_spot(int *x, int *y);

// The pointer after a change of screen mode, for a first click that lands
// where the page shows it.  When it still stands at (rx, ry) on the
// desktop, where sys_pointer_spot saw it before the switch (known), it is
// put on point (x, y) of the new window's picture, the page point it
// showed before; when the player moved it meanwhile it stays where it
// went.  Allegro is told where it stands (position_mouse; (x, y) while it
// stands off the window, until it comes in) and reads its next moves as
// places on the window again: without a hardware cursor position_mouse
// leaves it reading them as steps from the last place it saw, one of the
// screen before the switch, and later moves the X pointer to where it
// believes it to be.  Call with Allegro's own pointer hidden
// (show_mouse(nullptr)).  Without a window: position_mouse(x, y).
void sys_pointer_settle(bool known, int rx, int ry, int x, int y);

// the bitmap Allegro draws its own mouse pointer on (show_mouse), or null
BITMAP *sys_mouse_shown_on();

// Whether the X server has the key down now: F11 and the two Enter keys
// (Allegro scancodes) are known, every other key reads false, and so does
// every key without a display.  Allegro lets go of every key when the
// window loses the focus, as it does for a moment at a change of screen
// mode: this tells such a release from the player's.  Called on Allegro's
// input thread, which holds the X lock already.
bool sys_key_down_now(int scancode);

#endif
