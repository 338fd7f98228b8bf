// editor_view.cpp -- moving round the map, the pointer's line, the grid,
// the key page and the overview strip.
//
// The view is CAMERA_POSITION alone: every key and button here moves it or
// changes what is shown over the map, never the map itself, so nothing of
// this file makes a step of the history.  The keys are told from their own
// held state of the pass before (not key_event), so that a key a mode also
// reads is seen by both.
#include "editor/editor_view.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "editor/editor_modes.h"
#include "editor/editor_palette.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/sysclock.h"
#include "tevent.h"

ViewState VIEW;
long MINIMAP_REDRAWS;

#define VIEW_LAST EDITOR_VIEW_LAST     // the drawing keeps the view's left edge within 0 .. this
#define END_AT (SCREEN_W_PX * 3 / 4)   // End shows the map's end this far into the page
#define INFO_Y 96                      // the pointer's line, under the header
#define INFO_STEP 22                   // ... and the mode's state under that
#define STATE_MARK "  |  "             // between the two in view_pointer_line
#define STATE_MARGIN 3                 // white round the two lines, for the pencil's wander
#define NAME_BYTES 32                  // of a type name in the pointer's line
#define HELP_X0 40
#define HELP_X1 (SCREEN_W_PX - 40)
#define HELP_Y0 100
#define HELP_LINE 24

static bool held_before[KEY_MAX]; // each key as the last pass saw it
static int last_mouse_x;
static int last_mouse_z;
static bool mouse_z_known;
static int last_buttons;
static bool dragging;   // the view follows the pointer (middle button, or Space and the left)
static bool strip_held; // the left button went down on the strip and is held

void view_reset()
{
    VIEW = ViewState{};
    std::memset(held_before, 0, sizeof held_before);
    mouse_z_known = false;
    last_buttons = 0;
    dragging = false;
    strip_held = false;
}

/*
==============================================================================

MOVING THE VIEW

==============================================================================
*/

// a press: held now, not in the pass before (asked once per key a pass)
static bool pressed(int k)
{
    bool now = key[k] != 0;
    bool was = held_before[k];
    held_before[k] = now;
    return now && !was;
}

// the enemy and route modes choose slots with Left and Right
static bool mode_uses_arrows(int mode)
{
    return mode == MODE_NMES || mode == MODE_WAYPOINTS;
}

static void keep_view_on_map()
{
    if (CAMERA_POSITION < 0)
        CAMERA_POSITION = 0;
    if (CAMERA_POSITION > VIEW_LAST)
        CAMERA_POSITION = VIEW_LAST;
}

// the view with map x in its middle
static void centre_on(double x)
{
    if (x != x) // a position that is no number stays where it is
        return;
    if (x < -1e9)
        x = -1e9;
    if (x > 1e9)
        x = 1e9;
    CAMERA_POSITION = (int)x - SCREEN_W_PX / 2;
}

static void arrow_keys()
{
    int dir = 0;
    if (!mode_uses_arrows(SELECTED_MODE))
        dir = (key[KEY_RIGHT] ? 1 : 0) - (key[KEY_LEFT] ? 1 : 0);
    if (dir != 0)
    {
        if (dir == VIEW.direction && VIEW.speed > 0)
        {
            VIEW.speed *= PAN_GROWTH;
            if (VIEW.speed > PAN_TOP_SPEED)
                VIEW.speed = PAN_TOP_SPEED;
        }
        else
            VIEW.speed = PAN_START_SPEED;
        VIEW.direction = dir;
        VIEW.released = 0;
        CAMERA_POSITION += dir * (int)VIEW.speed;
    }
    else if (VIEW.speed > 0 && ++VIEW.released >= PAN_KEEP_PASSES)
    {
        VIEW.speed = 0;
        VIEW.direction = 0;
    }
}

static void view_keys(bool act)
{
    // every key is asked every pass, so that one held while keys do not
    // act is no press when they act again
    bool home = pressed(KEY_HOME), end = pressed(KEY_END), page_up = pressed(KEY_PGUP),
         page_down = pressed(KEY_PGDN), start = pressed(KEY_A), goal = pressed(KEY_G), tab = pressed(KEY_TAB),
         f2 = pressed(KEY_F2), f1 = pressed(KEY_F1);
    if (!act)
        return;
    arrow_keys();
    if (page_up)
        CAMERA_POSITION -= SCREEN_W_PX;
    if (page_down)
        CAMERA_POSITION += SCREEN_W_PX;
    if (home)
        CAMERA_POSITION = 0;
    if (end)
        CAMERA_POSITION = LEVEL_ENDING - END_AT;
    if (start)
        centre_on(PLAYER_START[0]);
    if (goal)
        centre_on(PLAYER_FINISH[0]);
    if (tab)
        VIEW.minimap = !VIEW.minimap;
    if (f2)
        VIEW.grid = !VIEW.grid;
    if (f1)
        VIEW.help = !VIEW.help;
}

void view_typed(int ch)
{
    if (ch == '?')
        VIEW.help = !VIEW.help;
}

bool view_escape(bool pressed_now)
{
    if (pressed_now && VIEW.help)
    {
        VIEW.help = false;
        return false;
    }
    return pressed_now;
}

// what the view saw of the pointer, the wheel and the buttons, kept in a
// pass that does not edit (a question open, a text typed) so that nothing
// of it acts later
static void view_follow(int mx, int buttons)
{
    last_mouse_z = mouse_z;
    mouse_z_known = true;
    last_mouse_x = mx;
    last_buttons = buttons;
    dragging = false;
    strip_held = false;
}

void view_input(bool keys, bool editing)
{
    int mx = page_mouse_x(), my = page_mouse_y();
    int buttons = mouse_b;
    if (!editing)
    {
        view_keys(false); // a key pressed meanwhile is no press afterwards
        view_follow(mx, buttons);
        return;
    }
    view_keys(keys);
    // the characters typed while no text is: '?' shows the key page
    if (keyboard_driver)
        while (keypressed())
        {
            int ch = ureadkey(nullptr);
            if (keys)
                view_typed(ch);
        }

    // the wheel: away from the user goes back toward the map's start
    int z = mouse_z;
    if (!mouse_z_known)
    {
        last_mouse_z = z;
        mouse_z_known = true;
    }
    CAMERA_POSITION -= (z - last_mouse_z) * WHEEL_STEP;
    last_mouse_z = z;

    // the page follows the pointer as paper pulled by hand
    bool space_drag = key[KEY_SPACE] && (buttons & 1);
    bool drag = (buttons & 4) || space_drag;
    if (drag && dragging)
        CAMERA_POSITION += last_mouse_x - mx;
    dragging = drag;
    if (space_drag)
        edit_ignore_mouse();

    // the strip: the left button pressed on it moves the view there, and
    // keeps moving it while held
    if (!(buttons & 1))
        strip_held = false;
    else if (!(last_buttons & 1) && VIEW.minimap && my >= MINIMAP_Y0 && !space_drag)
        strip_held = true;
    if (strip_held)
    {
        centre_on(minimap_map_x(mx));
        edit_ignore_mouse();
    }
    // the strip covers the map's bottom rows: no button edits through it,
    // and a stroke that wanders onto it ends there
    if (VIEW.minimap && my >= MINIMAP_Y0 && (buttons & 3))
        edit_ignore_mouse();

    // a click closes the key page and edits nothing
    if (VIEW.help && (buttons & 3) && !(last_buttons & 3))
    {
        VIEW.help = false;
        edit_ignore_mouse();
    }

    keep_view_on_map();
    last_mouse_x = mx;
    last_buttons = buttons;
}

int view_page_bottom()
{
    return VIEW.minimap ? MINIMAP_Y0 : SCREEN_H_PX;
}

/*
==============================================================================

WHERE THE POINTER IS

==============================================================================
*/

static int clamp_slot(int v, int count)
{
    return v < 0 ? 0 : v >= count ? count - 1 : v;
}

// at most NAME_BYTES bytes of a name, cut between characters
static std::string short_name(const char *name)
{
    std::string s(name, strnlen(name, GNME_NAME));
    if (s.size() <= NAME_BYTES)
        return s;
    size_t n = NAME_BYTES;
    while (n > 0 && ((unsigned char)s[n] & 0xC0) == 0x80)
        n--;
    return s.substr(0, n) + "...";
}

static int route_stops(const ground_nme &e)
{
    int n = 0;
    for (int i = 0; i < NME_WAYPOINTS; i++)
        if (e.waypoints[i].px > 0)
            n++;
    return n;
}

// "enemy 3: tank, 2 stops, objective", or "enemy 3: empty"
static std::string slot_line()
{
    int slot = clamp_slot(SELECTED_GNME, MAX_GNMES);
    const ground_nme &e = GROUND_NMES[slot];
    std::string s = "enemy " + std::to_string(slot) + ": ";
    if (!e.alive)
        return s + "empty";
    int stops = route_stops(e);
    s += short_name(e.name) + ", " + std::to_string(stops) + (stops == 1 ? " stop" : " stops");
    if (e.istarget)
        s += ", objective";
    return s;
}

static std::string mode_state()
{
    char text[128];
    switch (SELECTED_MODE)
    {
    case MODE_END: return "map end " + std::to_string(LEVEL_ENDING);
    case MODE_NMES:
    {
        std::string places = SELECTED_GNME_TYPE >= 0 && SELECTED_GNME_TYPE <= LAST_NME
                                 ? short_name(GROUND_NMES_DATABASE[SELECTED_GNME_TYPE].name)
                                 : std::string("nothing");
        return slot_line() + "; places " + places;
    }
    case MODE_WAYPOINTS: return slot_line() + "; sets stop " + std::to_string(SELECTED_WAYPOINT);
    case MODE_POSITIONS:
        std::snprintf(text, sizeof text, "start %.0f,%.0f  goal %.0f,%.0f", PLAYER_START[0], PLAYER_START[1],
                      PLAYER_FINISH[0], PLAYER_FINISH[1]);
        return text;
    case MODE_TEXT:
    {
        int slot = clamp_slot(CURRENT_TEVENT, MAX_TEVENTS);
        const Tevent &t = TEVENTS[slot];
        std::string s = "text " + std::to_string(slot) + ": ";
        return t.active ? s + "\"" + short_name(t.string) + "\"" : s + "empty";
    }
    default: return "";
    }
}

std::string view_pointer_line()
{
    int x = page_mouse_x() + CAMERA_POSITION;
    int col = terrain_col(x);
    char text[128];
    std::snprintf(text, sizeof text, "x %d  y %d  ground %d  ceiling %d", x, page_mouse_y(), GROUND[col], CEIL[col]);
    std::string state = mode_state();
    return state.empty() ? std::string(text) : std::string(text) + STATE_MARK + state;
}

/*
==============================================================================

THE GRID AND THE HEADER

==============================================================================
*/

void view_draw_grid(BITMAP *page)
{
    if (!VIEW.grid)
        return;
    keep_view_on_map();
    int faint = drelk_grey(215), label = drelk_grey(150);
    int first = (CAMERA_POSITION + GRID_STEP - 1) / GRID_STEP * GRID_STEP;
    for (int x = first; x < CAMERA_POSITION + SCREEN_W_PX; x += GRID_STEP)
    {
        vline(page, x - CAMERA_POSITION, 0, SCREEN_H_PX - 1, faint);
        if (x % (5 * GRID_STEP) == 0)
            alfont_textout_ex(page, DKFONTSM, std::to_string(x).c_str(), x - CAMERA_POSITION + 3, 146, label, -1);
    }
    for (int y = GRID_STEP; y < SCREEN_H_PX; y += GRID_STEP)
    {
        hline(page, 0, y, SCREEN_W_PX - 1, faint);
        if (y > INFO_Y + 2 * INFO_STEP) // not over the lines under the header
            alfont_textout_ex(page, DKFONTSM, std::to_string(y).c_str(), 3, y + 1, label, -1);
    }
}

// a line of the small font cut short of room pixels
static std::string fitted(std::string line, int room)
{
    while (line.size() > 1 && alfont_text_length(DKFONTSM, line.c_str()) > room)
    {
        line.pop_back();
        while (!line.empty() && ((unsigned char)line.back() & 0xC0) == 0x80)
            line.pop_back();
    }
    return line;
}

// the lines under the header, each on a white box of its own: a high
// ceiling or a shelf of ground passes behind them.  The boxes come first,
// so that no box covers a letter of the line above.
static void state_lines(BITMAP *page, const std::string *lines, int count)
{
    for (int i = 0; i < count; i++)
    {
        int y = INFO_Y + i * INFO_STEP, w = alfont_text_length(DKFONTSM, lines[i].c_str());
        rectfill(page, 5 - STATE_MARGIN, y - STATE_MARGIN, 5 + w + STATE_MARGIN, y + INFO_STEP - 1,
                 makecol(255, 255, 255));
    }
    for (int i = 0; i < count; i++)
        drelk_text(page, DKFONTSM, lines[i].c_str(), 5, INFO_Y + i * INFO_STEP);
}

void view_draw(BITMAP *page)
{
    // at the right of the mode's line: the map's name fills the title's
    static const char *const keys_note = "F1: keys";
    drelk_text(page, DKFONTSM, keys_note, SCREEN_W_PX - 12 - alfont_text_length(DKFONTSM, keys_note), 62);

    // where the pointer is, then the mode's state under it, both short of
    // the panel of the modes that have one
    std::string line = view_pointer_line();
    int room = SELECTED_MODE == MODE_NMES || SELECTED_MODE == MODE_WAYPOINTS || SELECTED_MODE == MODE_TEXT
                   ? PANEL_X0 - 15
                   : SCREEN_W_PX - 15;
    size_t bar = line.find(STATE_MARK);
    std::string lines[2] = {fitted(line.substr(0, bar), room)};
    if (bar != std::string::npos)
        lines[1] = fitted(line.substr(bar + std::strlen(STATE_MARK)), room);
    state_lines(page, lines, bar != std::string::npos ? 2 : 1);

    if (VIEW.minimap)
        minimap_draw(page);
}

/*
==============================================================================

THE KEY PAGE

==============================================================================
*/

std::vector<std::string> view_help_lines(int mode)
{
    std::vector<std::string> l;
    switch (mode)
    {
    case MODE_PIXEL:
        l.push_back("Left button: the ground of the column at the pointer");
        l.push_back("Right button: the ceiling of the column at the pointer");
        break;
    case MODE_LINE:
        l.push_back("Left button held: the ground follows the pointer");
        l.push_back("Right button held: the ceiling follows the pointer");
        break;
    case MODE_END: l.push_back("Left button: the map ends at the pointer"); break;
    case MODE_NMES:
        l.push_back("Left button on an enemy: select it; drag: move it (route and objective kept)");
        l.push_back("Left button on open ground: the chosen type into the lowest free slot");
        l.push_back("Up / Down: the type to place    Left / Right: the slot    Ctrl+D: copy it");
        l.push_back("Del: empties the slot    O: objective on or off");
        break;
    case MODE_WAYPOINTS:
        l.push_back("Left button on a stop's label: pick it; drag: move it    on an enemy: select it");
        l.push_back("Left button on open ground: the chosen stop of the slot's route, at the pointer");
        l.push_back("Up / Down: the stop    Left / Right: the slot    Backspace: take the stop out");
        l.push_back("Del: empties the slot");
        break;
    case MODE_POSITIONS:
        l.push_back("Left button: the aircraft's start    Right button: the goal");
        break;
    case MODE_TEXT:
        l.push_back("Left button on a text: select it; drag: move it    on open ground: place it");
        l.push_back("Right button: type it, from its own text (Enter keeps it, Escape puts it back)");
        l.push_back("Up / Down: the text slot    Del: removes the text");
        break;
    default: break;
    }
    if (mode_uses_arrows(mode))
        l.push_back("Keypad 4 / 6, Page Up / Page Down: move the view");
    else
        l.push_back("Left / Right (faster while held), keypad 4 / 6, Page Up / Down: move the view");
    l.push_back("Wheel, middle button drag, Space + left drag: move the view");
    l.push_back("Home / End: the start / the end of the map");
    l.push_back("A: the aircraft's start    G: the goal");
    l.push_back("Tab: the whole map along the bottom (click it to go there)");
    l.push_back("F2: grid    F1 or ?: this page (a click or Escape closes it)");
    l.push_back("1 pixel  2 line  0 end  3 enemies  9 routes  4 start & goal  5 texts");
    l.push_back("S: check and save    L: load again    Ctrl+Z: undo    Ctrl+Y: redo    Escape: leave");
    l.push_back("F7: the checks' problems    F5: fly it in the game    F6: save as a mission");
    return l;
}

void view_draw_help(BITMAP *page)
{
    if (!VIEW.help)
        return;
    // a line too wide for the box goes on over as many as it needs
    std::vector<std::string> lines;
    for (const std::string &l : view_help_lines(SELECTED_MODE))
        for (const std::string &w : drelk_wrap(DKFONTSM, l, HELP_X1 - HELP_X0 - 40))
            lines.push_back(w);
    int y1 = HELP_Y0 + 60 + (int)lines.size() * HELP_LINE + 10;
    rectfill(page, HELP_X0, HELP_Y0, HELP_X1, y1, makecol(255, 255, 255));
    drelk_rectangles(page, HELP_X0, HELP_Y0, HELP_X1, y1, 2);
    const char *label = mode_label(SELECTED_MODE);
    std::string title = std::string("Keys of the mode") + (label ? std::string(":") + label : std::string());
    drelk_text(page, testfont, title.c_str(), HELP_X0 + 20, HELP_Y0 + 10);
    for (size_t i = 0; i < lines.size(); i++)
        drelk_text(page, DKFONTSM, lines[i].c_str(), HELP_X0 + 20, HELP_Y0 + 60 + (int)i * HELP_LINE);
}

/*
==============================================================================

THE OVERVIEW STRIP

The picture is kept in its own bitmap with what it shows: each pass
compares the map with that (the terrain byte for byte, about a megabyte
for a full-length map) and draws it again only when they differ; the
outline of the view is drawn over it every pass.

==============================================================================
*/

static BITMAP *strip;
static std::vector<short> shown_ground, shown_ceil;
static std::vector<unsigned char> shown_marks; // end, start, goal, enemies, texts

// columns the strip stands for: the map and its last screen, or as far as
// the view is when that is farther
static int minimap_span()
{
    long span = (long)(LEVEL_ENDING > CAMERA_POSITION ? LEVEL_ENDING : CAMERA_POSITION) + SCREEN_W_PX;
    if (span < SCREEN_W_PX)
        span = SCREEN_W_PX;
    if (span > TERRAIN_COLUMNS)
        span = TERRAIN_COLUMNS;
    return (int)span;
}

int minimap_map_x(int strip_x)
{
    return (int)((long long)strip_x * minimap_span() / SCREEN_W_PX);
}

// a place on the strip, at its edge when off it (a value that is no
// number at the left or top)
static int strip_x(double map_x, int span)
{
    double x = map_x * SCREEN_W_PX / span;
    return !(x >= 0) ? 0 : x > SCREEN_W_PX - 1 ? SCREEN_W_PX - 1 : (int)x;
}

static int strip_y(double row)
{
    double y = row * MINIMAP_H / SCREEN_H_PX;
    return !(y >= 0) ? 0 : y > MINIMAP_H - 1 ? MINIMAP_H - 1 : (int)y;
}

static void put(std::vector<unsigned char> &v, const void *p, size_t n)
{
    v.insert(v.end(), (const unsigned char *)p, (const unsigned char *)p + n);
}

static void marks_of_map(std::vector<unsigned char> &m, int span)
{
    m.clear();
    put(m, &span, sizeof span);
    put(m, &LEVEL_ENDING, sizeof LEVEL_ENDING);
    put(m, PLAYER_START, sizeof PLAYER_START);
    put(m, PLAYER_FINISH, sizeof PLAYER_FINISH);
    for (const ground_nme &e : GROUND_NMES)
    {
        unsigned char flags = (e.alive ? 1 : 0) | (e.istarget ? 2 : 0);
        put(m, &flags, 1);
        put(m, &e.position, sizeof e.position);
    }
    for (const Tevent &t : TEVENTS)
    {
        unsigned char on = t.active ? 1 : 0;
        put(m, &on, 1);
        put(m, &t.position, sizeof t.position);
        put(m, &t.py, sizeof t.py);
    }
}

static void draw_strip(int span)
{
    int white = makecol(255, 255, 255), rock = drelk_grey(200), edge = drelk_grey(90), ink = makecol(0, 0, 0);
    clear_to_color(strip, white);
    int last_g = -1, last_c = -1;
    for (int i = 0; i < SCREEN_W_PX; i++)
    {
        int a = (int)((long long)i * span / SCREEN_W_PX), b = (int)((long long)(i + 1) * span / SCREEN_W_PX);
        if (b <= a)
            b = a + 1;
        short g = GROUND[a], c = CEIL[a];
        for (int x = a + 1; x < b; x++)
        {
            if (GROUND[x] < g)
                g = GROUND[x];
            if (CEIL[x] > c)
                c = CEIL[x];
        }
        int gy = strip_y(g), cy = strip_y(c);
        vline(strip, i, gy, MINIMAP_H - 1, rock);
        vline(strip, i, 0, cy, rock);
        line(strip, i - 1, last_g < 0 ? gy : last_g, i, gy, edge);
        line(strip, i - 1, last_c < 0 ? cy : last_c, i, cy, edge);
        last_g = gy;
        last_c = cy;
    }
    int end = strip_x(LEVEL_ENDING, span);
    vline(strip, end, 0, MINIMAP_H - 1, ink);
    vline(strip, end > 0 ? end - 1 : end, 0, MINIMAP_H - 1, ink);

    for (const Tevent &t : TEVENTS)
        if (t.active)
        {
            int x = strip_x(t.position, span), y = strip_y(t.py);
            hline(strip, x - 3, y, x + 3, edge);
            vline(strip, x, y - 2, y + 2, edge);
        }
    for (const ground_nme &e : GROUND_NMES)
        if (e.alive)
        {
            int x = strip_x(e.position, span), y = strip_y(GROUND[terrain_col(e.position)]);
            rectfill(strip, x - 1, y - 4, x + 1, y - 1, ink);
            if (e.istarget)
                circle(strip, x, y - 3, 5, ink);
        }
    int sx = strip_x(PLAYER_START[0], span), sy = strip_y(PLAYER_START[1]);
    circle(strip, sx, sy, 3, ink);
    textout_ex(strip, font, "S", sx + 5, sy - 4, ink, -1);
    int gx = strip_x(PLAYER_FINISH[0], span), gy = strip_y(PLAYER_FINISH[1]);
    circle(strip, gx, gy, 4, ink);
    circle(strip, gx, gy, 2, ink);
    textout_ex(strip, font, "G", gx - 13, gy - 4, ink, -1);
    hline(strip, 0, 0, SCREEN_W_PX - 1, ink);
}

void minimap_draw(BITMAP *page)
{
    if (!strip)
    {
        strip = create_bitmap_ex(8, SCREEN_W_PX, MINIMAP_H);
        if (!strip)
            return; // out of memory: no strip, the map is still edited
        shown_marks.clear();
    }
    int span = minimap_span();
    static std::vector<unsigned char> marks;
    marks_of_map(marks, span);
    bool same = marks == shown_marks && (int)shown_ground.size() == span &&
                std::memcmp(shown_ground.data(), GROUND, span * sizeof(short)) == 0 &&
                std::memcmp(shown_ceil.data(), CEIL, span * sizeof(short)) == 0;
    if (!same)
    {
        draw_strip(span);
        MINIMAP_REDRAWS++;
        shown_marks = marks;
        shown_ground.assign(GROUND, GROUND + span);
        shown_ceil.assign(CEIL, CEIL + span);
    }
    blit(strip, page, 0, 0, 0, MINIMAP_Y0, SCREEN_W_PX, MINIMAP_H);
    // the view, outlined
    int x0 = strip_x(CAMERA_POSITION, span), x1 = strip_x((double)CAMERA_POSITION + SCREEN_W_PX, span);
    if (x1 < x0 + 4)
        x1 = x0 + 4;
    drelk_rectangles(page, x0, MINIMAP_Y0 + 1, x1, SCREEN_H_PX - 2, 2);
}

/*
==============================================================================

THE TITLE SCREENS

==============================================================================
*/

bool title_skip_wanted()
{
    if (sys_close_requested || (mouse_b & 7))
        return true;
    // Shift, Ctrl or Alt alone do not: Alt begins the Alt+Enter of the
    // full screen
    for (int k = 1; k < KEY_MODIFIERS; k++)
        if (key[k])
            return true;
    return keyboard_driver && keypressed();
}

void title_skipped()
{
    if (keyboard_driver)
        clear_keybuf();
    keys_settling = true;
    edit_ignore_mouse();
    // a view key held to skip is no press either
    for (int k = 0; k < KEY_MAX; k++)
        held_before[k] = key[k] != 0;
}
