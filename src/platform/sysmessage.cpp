// sysmessage.cpp -- the programs' message boxes: xmessage, the text broken
// into lines, kept above the program's window.
//
// The box is looked for on a display connection of its own, so nothing here
// waits on Allegro's X lock while its input thread runs: the box's top
// window carries a class name made for this one box (WM_CLASS, from
// xmessage's -name), found under the root or under a window manager's frame.
#include "platform/sysmessage.h"

#include <allegro.h>
#include <xalleg.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "platform/textwrap.h"

extern char **environ;

static std::string program_name = "davovaz";

static int columns(const std::string &s)
{
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

std::vector<std::string> sys_message_lines(const std::string &text)
{
    std::string t = text;
    while (!t.empty() && (t.back() == '\n' || t.back() == ' '))
        t.pop_back();
    return text_wrap(t, SYS_MESSAGE_COLUMNS, columns);
}

// the top-level window (a child of the root, or of a frame the window
// manager put there) whose class name is `name`
static Window find_named(Display *d, Window w, const char *name, int depth)
{
    XClassHint hint;
    if (XGetClassHint(d, w, &hint)) {
        bool same = hint.res_name && !strcmp(hint.res_name, name);
        if (hint.res_name)
            XFree(hint.res_name);
        if (hint.res_class)
            XFree(hint.res_class);
        if (same)
            return w;
    }
    if (depth == 0)
        return None;
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    Window found = None;
    if (XQueryTree(d, w, &root, &parent, &kids, &n)) {
        for (unsigned i = 0; i < n && found == None; i++)
            found = find_named(d, kids[i], name, depth - 1);
        if (kids)
            XFree(kids);
    }
    return found;
}

// the box belongs to the program's window and stays above it: the transient
// hint keeps it over its owner in every window manager that honours it,
// the state "above" in those that follow the desktop hints (set as a
// property for one that takes the box on later, asked of one that has it)
static void hold_above(Display *d, Window box, Window owner)
{
    XSetTransientForHint(d, box, owner);
    Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    Atom above = XInternAtom(d, "_NET_WM_STATE_ABOVE", False);
    XChangeProperty(d, box, state, XA_ATOM, 32, PropModeAppend, (unsigned char *)&above, 1);
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = box;
    e.xclient.message_type = state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1; // add
    e.xclient.data.l[1] = (long)above;
    e.xclient.data.l[3] = 1; // from a normal program
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XRaiseWindow(d, box);
    XFlush(d);
}

static void show_box(const std::string &text)
{
    static int boxes;
    char name[64];
    snprintf(name, sizeof name, "davovaz-message-%d-%d", (int)getpid(), ++boxes);
    std::string title = program_name;
    // a text that begins with "-" would be read as an option: the line
    // break at its end, as Allegro's own box has it, keeps it a text
    std::string body = text + "\n";
    const char *argv[] = {"xmessage", "-buttons", "OK:101", "-default", "OK", "-center", "-name", name,
                          "-title", title.c_str(), body.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xmessage", nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return; // said on stderr already
    Window owner = _xwin.display ? _xwin.wm_window : None;
    Display *d = owner != None ? XOpenDisplay(nullptr) : nullptr;
    bool held = false;
    for (;;) {
        int status;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR))
            break;
        if (d && !held) {
            Window box = find_named(d, DefaultRootWindow(d), name, 3);
            if (box != None) {
                hold_above(d, box, owner);
                held = true;
            }
        }
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    if (d)
        XCloseDisplay(d);
}

static void message(const char *msg)
{
    std::vector<std::string> lines = sys_message_lines(msg ? msg : "");
    std::string text;
    for (size_t i = 0; i < lines.size(); i++)
        text += (i ? "\n" : "") + lines[i];
    std::string plain = msg ? msg : "";
    while (!plain.empty() && plain.back() == '\n')
        plain.pop_back();
    fprintf(stderr, "%s: %s\n", program_name.c_str(), plain.c_str());
    fflush(stderr);
    show_box(text);
}

void sys_note(const std::string &text)
{
    fprintf(stderr, "%s: %s\n", program_name.c_str(), text.c_str());
    fflush(stderr);
}

void sys_message_install(const char *program)
{
    program_name = program;
    // only the X11 system has a box to show; the others keep their own
    if (system_driver && system_driver->id == SYSTEM_XWINDOWS)
        system_driver->message = message;
}
