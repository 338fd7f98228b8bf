// sysscreen.cpp -- the window and the monitors, through Xlib on the
// display connection Allegro opened.  Every call holds Allegro's X lock:
// its input thread talks to the same connection.
//
// The monitors come from the Xinerama extension, which the X server answers
// from its RandR outputs on any current desktop.  Its client library is
// opened when first needed rather than linked: a machine without it still
// plays, on the whole desktop.
#include "platform/sysscreen.h"

#include <allegro.h>
#include <xalleg.h>

#include <X11/keysym.h>
#include <dlfcn.h>

#include <climits>

// Xinerama's answer, one record per monitor, as its client library lays
// it out (XineramaScreenInfo)
struct XineramaHead
{
    int screen_number;
    short x_org, y_org, width, height;
};

typedef int (*XineramaIsActiveFn)(Display *);
typedef XineramaHead *(*XineramaQueryScreensFn)(Display *, int *);

static XineramaIsActiveFn xinerama_active;
static XineramaQueryScreensFn xinerama_screens;

static bool xinerama_loaded()
{
    static bool tried;
    if (!tried)
    {
        tried = true;
        void *lib = dlopen("libXinerama.so.1", RTLD_NOW | RTLD_LOCAL);
        if (lib)
        {
            xinerama_active = (XineramaIsActiveFn)dlsym(lib, "XineramaIsActive");
            xinerama_screens = (XineramaQueryScreensFn)dlsym(lib, "XineramaQueryScreens");
        }
    }
    return xinerama_active && xinerama_screens;
}

static bool have_window()
{
    return _xwin.display && _xwin.wm_window != None;
}

int sys_monitor_holding(const SysMonitor *m, int count, int px, int py)
{
    int best = -1;
    long long best_d = LLONG_MAX;
    for (int i = 0; i < count; i++)
    {
        // the distance from the point to the monitor's rectangle, squared
        long long dx = px < m[i].x ? m[i].x - px : px >= m[i].x + m[i].w ? px - (m[i].x + m[i].w - 1) : 0;
        long long dy = py < m[i].y ? m[i].y - py : py >= m[i].y + m[i].h ? py - (m[i].y + m[i].h - 1) : 0;
        long long d = dx * dx + dy * dy;
        if (d < best_d)
        {
            best_d = d;
            best = i;
        }
    }
    return best;
}

bool sys_monitor_of_window(SysMonitor *out)
{
    int dw = 0, dh = 0;
    if (!_xwin.display || get_desktop_resolution(&dw, &dh) != 0 || dw <= 0 || dh <= 0)
        return false;
    SysMonitor desktop = {0, 0, dw, dh};

    SysMonitor heads[SYS_MONITORS];
    int count = 0;
    int cx = dw / 2, cy = dh / 2;
    XLOCK();
    if (xinerama_loaded() && xinerama_active(_xwin.display))
    {
        int n = 0;
        XineramaHead *h = xinerama_screens(_xwin.display, &n);
        for (int i = 0; h && i < n && count < SYS_MONITORS; i++)
            if (h[i].width > 0 && h[i].height > 0)
                heads[count++] = SysMonitor{h[i].x_org, h[i].y_org, h[i].width, h[i].height};
        if (h)
            XFree(h);
    }
    if (have_window())
    {
        Window child;
        XWindowAttributes a;
        int x, y;
        if (XGetWindowAttributes(_xwin.display, _xwin.wm_window, &a) &&
            XTranslateCoordinates(_xwin.display, _xwin.wm_window, DefaultRootWindow(_xwin.display), 0, 0, &x,
                                  &y, &child))
        {
            cx = x + a.width / 2;
            cy = y + a.height / 2;
        }
    }
    XUNLOCK();

    int i = sys_monitor_holding(heads, count, cx, cy);
    *out = i >= 0 ? heads[i] : desktop;
    return true;
}

// The window's outermost ancestor below the root window: the frame a
// window manager put around it (its title bar, its borders), or the window
// itself without one.
static Window top_level(Display *d, Window w)
{
    for (int depth = 0; depth < 16; depth++)
    {
        Window root, parent;
        Window *kids = nullptr;
        unsigned int n;
        if (!XQueryTree(d, w, &root, &parent, &kids, &n))
            break;
        if (kids)
            XFree(kids);
        if (parent == root || parent == None)
            break;
        w = parent;
    }
    return w;
}

bool sys_window_origin(int *x, int *y)
{
    if (!have_window())
        return false;
    XLOCK();
    XWindowAttributes a;
    bool ok = XGetWindowAttributes(_xwin.display, top_level(_xwin.display, _xwin.wm_window), &a);
    if (ok)
    {
        *x = a.x;
        *y = a.y;
    }
    XUNLOCK();
    return ok;
}

// A window manager takes the move of a window it manages as one of its
// frame (the window's gravity is the default, the top-left corner): the
// frame's corner goes there, the window inside it lower by the title bar.
void sys_window_move(int x, int y)
{
    if (!have_window())
        return;
    XLOCK();
    XMoveWindow(_xwin.display, _xwin.wm_window, x, y);
    XFlush(_xwin.display);
    XUNLOCK();
}

// the window manager's answer to the desktop standards (EWMH): a client
// message to the root window that adds or removes a state of the window
void sys_window_fullscreen(bool on)
{
    if (!have_window())
        return;
    XLOCK();
    Display *d = _xwin.display;
    XEvent e = {};
    e.xclient.type = ClientMessage;
    e.xclient.window = _xwin.wm_window;
    e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
    e.xclient.data.l[1] = (long)XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    e.xclient.data.l[2] = 0;
    e.xclient.data.l[3] = 1; // asked by an application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(d);
    XUNLOCK();
}

bool sys_window_focused()
{
    if (!have_window())
        return false;
    Window focus;
    int revert;
    XLOCK();
    XGetInputFocus(_xwin.display, &focus, &revert);
    XUNLOCK();
    return focus == _xwin.wm_window || focus == _xwin.window;
}

void sys_window_focus()
{
    if (!have_window())
        return;
    XLOCK();
    XWindowAttributes a;
    // only a window on the screen can take the focus
    if (XGetWindowAttributes(_xwin.display, _xwin.wm_window, &a) && a.map_state == IsViewable)
        XSetInputFocus(_xwin.display, _xwin.wm_window, RevertToParent, CurrentTime);
    XFlush(_xwin.display);
    XUNLOCK();
}

bool sys_pointer_spot(int *x, int *y)
{
    if (!have_window() || _xwin.window == None)
        return false;
    Window root, child;
    int wx, wy;
    unsigned int buttons;
    XLOCK();
    bool ok = XQueryPointer(_xwin.display, _xwin.window, &root, &child, x, y, &wx, &wy, &buttons);
    XUNLOCK();
    return ok;
}

void sys_pointer_settle(bool known, int rx, int ry, int x, int y)
{
    if (!have_window() || _xwin.window == None)
    {
        position_mouse(x, y);
        return;
    }
    // Allegro's input thread waits on the X lock: no motion event is read
    // between the look, the warp and Allegro's new place; the server grab
    // keeps other clients' pointer moves (xdotool's) out of the same moment
    XLOCK();
    Display *d = _xwin.display;
    XGrabServer(d);
    Window root, child;
    int qx, qy, wx, wy;
    unsigned int buttons;
    bool on = XQueryPointer(d, _xwin.window, &root, &child, &qx, &qy, &wx, &wy, &buttons) && wx >= 0 &&
              wy >= 0 && wx < _xwin.window_width && wy < _xwin.window_height;
    if (on && known && qx == rx && qy == ry)
    {
        XWarpPointer(d, None, _xwin.window, 0, 0, 0, 0, x, y);
        wx = x;
        wy = y;
    }
    XUngrabServer(d);
    XFlush(d);
    position_mouse(on ? wx : x, on ? wy : y);
    // out of the mode position_mouse leaves Allegro in
    _xwin.mouse_warped = 0;
    XUNLOCK();
}

BITMAP *sys_mouse_shown_on()
{
    return _mouse_screen;
}

bool sys_key_down_now(int scancode)
{
    if (!_xwin.display)
        return false;
    KeySym sym = scancode == KEY_F11 ? XK_F11 : scancode == KEY_ENTER ? XK_Return
                                            : scancode == KEY_ENTER_PAD ? XK_KP_Enter : NoSymbol;
    if (sym == NoSymbol)
        return false;
    KeyCode code = XKeysymToKeycode(_xwin.display, sym);
    char keys[32];
    if (!code || !XQueryKeymap(_xwin.display, keys))
        return false;
    return (keys[code / 8] >> (code % 8)) & 1;
}
