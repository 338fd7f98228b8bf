// editor_modes.cpp -- the editing modes.
//
// Positions along the map are the pointer's x plus the camera; heights are
// the pointer's row, stored as they are.  Buttons act in every pass while
// held, so a drag keeps editing; the editing keys act once per press.
#include "editor/editor_modes.h"

#include <allegro.h>

#include <cstdio>
#include <cstring>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "editor/editor_palette.h"
#include "editor/editor_select.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/sysclock.h"
#include "tevent.h"

int SELECTED_MODE = MODE_LINE;
int SELECTED_WAYPOINT;
int edOldX, edOldY, edX, edY;
ALFONT_FONT *testfont;
bool edit_touched;

#define PANEL_TEXT_X (SCREEN_W_PX - 299)
#define PREVIEW_X (SCREEN_W_PX - 160)
#define PREVIEW_Y 250
#define PREVIEW_SIZE 100.0 // every type is previewed about this large
#define MARKER_RADIUS 10

static bool mouse_ignored; // until every button is up again
static int last_buttons;   // buttons of the previous pass

/*
==============================================================================

STATUS LINE

==============================================================================
*/

static std::string status_text;
static int status_since;

static bool status_stays;          // a failure, shown until the next key
static char status_held[KEY_MAX]; // keys down when it was said, or since
static int status_buttons;        // mouse buttons likewise

void editor_say(const std::string &text)
{
    status_text = text;
    status_since = sys_clock_ms();
    status_stays = false;
}

void editor_say_failure(const std::string &text)
{
    editor_say(text);
    status_stays = true;
    // the key that made it (F5 still down, Enter of a typed name) is not
    // the next one
    for (int k = 0; k < KEY_MAX; k++)
        status_held[k] = key[k] ? 1 : 0;
    status_buttons = mouse_b;
}

const std::string &editor_status()
{
    static const std::string none;
    if (status_stays)
    {
        for (int k = 0; k < KEY_MAX; k++)
        {
            if (key[k] && !status_held[k])
                status_stays = false;
            status_held[k] = key[k] ? 1 : 0;
        }
        if (mouse_b & ~status_buttons)
            status_stays = false;
        status_buttons = mouse_b;
        if (status_stays)
            return status_text;
        status_since = sys_clock_ms() - STATUS_MS; // gone with the key
    }
    return sys_clock_ms() - status_since < STATUS_MS ? status_text : none;
}

/*
==============================================================================

MODE SELECTION

==============================================================================
*/

const char *mode_label(int mode)
{
    switch (mode)
    {
    case MODE_PIXEL: return " 1 Pixel";
    case MODE_LINE: return " Line ";
    case MODE_END: return " End of Map";
    case MODE_NMES: return " Ground NMES ";
    case MODE_WAYPOINTS: return " Waypoints ";
    case MODE_POSITIONS: return " Player Positions";
    case MODE_TEXT: return " Onscreen Text ";
    default: return nullptr;
    }
}

void select_mode_keys()
{
    // when several are held, the last one tested wins
    static const int keys[][2] = {{KEY_1, MODE_PIXEL}, {KEY_2, MODE_LINE},      {KEY_0, MODE_END},
                                  {KEY_3, MODE_NMES},  {KEY_9, MODE_WAYPOINTS}, {KEY_4, MODE_POSITIONS},
                                  {KEY_5, MODE_TEXT}};
    for (const auto &k : keys)
        if (key[k[0]])
            SELECTED_MODE = k[1];
}

/*
==============================================================================

INPUT

==============================================================================
*/

struct EditKeys
{
    bool down, up, del, left, right;
    bool objective; // O: the selected enemy an objective or not
    bool copy;     // Ctrl+D: a copy of the selected enemy
    bool backspace; // the selected route stop out of the route
};

// every editing key is asked in every pass, whatever the mode, so that a
// key released in another mode is ready again here
static EditKeys read_edit_keys()
{
    EditKeys k;
    k.down = key_event(KEY_DOWN);
    k.up = key_event(KEY_UP);
    k.del = key_event(KEY_DEL);
    k.left = key_event(KEY_LEFT);
    k.right = key_event(KEY_RIGHT);
    k.objective = key_event(KEY_O);
    bool d = key_event(KEY_D);
    k.copy = d && (key[KEY_LCONTROL] || key[KEY_RCONTROL]);
    k.backspace = key_event(KEY_BACKSPACE);
    return k;
}

void edit_ignore_mouse()
{
    mouse_ignored = true;
}

static int held_buttons()
{
    int b = mouse_b & 3;
    if (mouse_ignored)
    {
        if (b)
            return 0;
        mouse_ignored = false;
    }
    return b;
}

static int clamp(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

// the map column under the pointer
static int pointer_col()
{
    return terrain_col((double)page_mouse_x() + CAMERA_POSITION);
}

static bool in_panel()
{
    return mouse_in_rect(PANEL_X0, PANEL_Y0, PANEL_X1, PANEL_Y1) != 0;
}

static void select_slot_keys(const EditKeys &k)
{
    if (k.del)
        GROUND_NMES[clamp(SELECTED_GNME, 0, MAX_GNMES - 1)].alive = false;
    if (k.left)
        SELECTED_GNME--;
    if (k.right)
        SELECTED_GNME++;
}

// the left button's press, not its holding
static bool left_pressed(int buttons)
{
    return (buttons & 1) && !(last_buttons & 1);
}

static void say_enemy(const char *what, int slot)
{
    const ground_nme &n = GROUND_NMES[slot];
    editor_say(std::string(what) + " enemy " + std::to_string(slot) + " (" + (n.name[0] ? n.name : "no type") +
               (n.istarget ? ", objective" : "") + ")");
}

// a press on a placed enemy selects it and grabs it; true when so
static bool pick_enemy(int x, int y)
{
    int hit = enemy_at(x, y, SELECTED_GNME);
    if (hit < 0)
        return false;
    if (hit != SELECTED_GNME)
        say_enemy("Selected", hit);
    SELECTED_GNME = hit;
    grab(GRAB_ENEMY, hit, 0, x, y);
    return true;
}

// a copy of the selected enemy into the next free slot, which is selected
static void copy_selected()
{
    int from = SELECTED_GNME;
    if (!GROUND_NMES[from].alive)
    {
        editor_say("Slot " + std::to_string(from) + " holds no enemy to copy");
        return;
    }
    int to = copy_enemy(from);
    if (to < 0)
    {
        editor_say("Every enemy slot is in use: no copy made");
        return;
    }
    SELECTED_GNME = to;
    editor_say("Copied enemy " + std::to_string(from) + " into slot " + std::to_string(to));
}

// the selected enemy made an objective, or no longer one; the status line
// names it, as it may stand off the screen
static void toggle_objective()
{
    int slot = SELECTED_GNME;
    ground_nme &n = GROUND_NMES[slot];
    if (!n.alive)
    {
        editor_say("Slot " + std::to_string(slot) + " holds no enemy to make an objective");
        return;
    }
    n.istarget = !n.istarget;
    editor_say("Enemy " + std::to_string(slot) + " (" + (n.name[0] ? n.name : "no type") + ") " +
               (n.istarget ? "is an objective" : "is no longer an objective"));
}

static void nmes_input(const EditKeys &k, int buttons)
{
    if (k.down)
        SELECTED_GNME_TYPE++;
    if (k.up)
        SELECTED_GNME_TYPE--;
    select_slot_keys(k);

    if (SELECTED_GNME_TYPE < 0)
        SELECTED_GNME_TYPE = 0;
    if (SELECTED_GNME_TYPE > LAST_NME)
        SELECTED_GNME_TYPE = LAST_NME;
    SELECTED_GNME = clamp(SELECTED_GNME, 0, MAX_GNMES - 1);
    if (k.objective)
        toggle_objective();
    if (k.copy)
        copy_selected();

    int x = page_mouse_x(), y = page_mouse_y();
    if (!left_pressed(buttons))
        return;
    // a press on a placed enemy picks it (one drawn over the panel too); on
    // open ground outside the panel it places the palette's type into the
    // lowest free slot.  An empty palette has nothing to place, and a map
    // could not keep some types.
    if (pick_enemy(x, y) || in_panel() || SELECTED_GNME_TYPE < 0)
        return;
    if (const char *why = palette_refusal(SELECTED_GNME_TYPE, false))
    {
        const char *name = GROUND_NMES_DATABASE[SELECTED_GNME_TYPE].name;
        editor_say_failure(std::string("Cannot place ") + (name[0] ? name : "this type") + ": " + why);
        return;
    }
    int slot = free_enemy_slot();
    if (slot < 0)
    {
        editor_say("Every enemy slot is in use: select one to move it, or Del one");
        return;
    }
    ground_nme &n = GROUND_NMES[slot];
    copy_ground_nme(GROUND_NMES_DATABASE[SELECTED_GNME_TYPE], n);
    n.position = (double)x + CAMERA_POSITION;
    SELECTED_GNME = slot;
    say_enemy("Placed", slot);
    grab(GRAB_ENEMY, slot, 0, x, y);
}

static void waypoints_input(const EditKeys &k, int buttons)
{
    if (k.down)
        SELECTED_WAYPOINT--;
    if (k.up)
        SELECTED_WAYPOINT++;
    select_slot_keys(k);
    SELECTED_WAYPOINT = clamp(SELECTED_WAYPOINT, 0, ROUTE_STOPS - 1);
    SELECTED_GNME = clamp(SELECTED_GNME, 0, MAX_GNMES - 1);
    ground_nme &nme = GROUND_NMES[SELECTED_GNME];
    if (k.backspace && remove_route_stop(nme.waypoints, SELECTED_WAYPOINT))
        editor_say("Stop " + std::to_string(SELECTED_WAYPOINT) + " of enemy " + std::to_string(SELECTED_GNME) +
                   " removed; the later stops moved down one");

    int x = page_mouse_x(), y = page_mouse_y();
    if (!left_pressed(buttons))
        return;
    // a stop's label picks the stop; an enemy picks the enemy (over the
    // panel too); open ground outside the panel puts the selected stop there
    int stop = stop_at(SELECTED_GNME, x, y);
    if (stop >= 0)
    {
        SELECTED_WAYPOINT = stop;
        grab(GRAB_STOP, SELECTED_GNME, stop, x, y);
        return;
    }
    if (pick_enemy(x, y) || in_panel())
        return;
    nme.waypoints[SELECTED_WAYPOINT].px = (double)x + CAMERA_POSITION;
    grab(GRAB_STOP, SELECTED_GNME, SELECTED_WAYPOINT, x, y);
}

static void text_input(const EditKeys &k, int buttons)
{
    if (k.down)
        CURRENT_TEVENT--;
    if (k.up)
        CURRENT_TEVENT++;
    if (k.del)
        TEVENTS[clamp(CURRENT_TEVENT, 0, MAX_TEVENTS - 1)].active = false;
    CURRENT_TEVENT = clamp(CURRENT_TEVENT, 0, MAX_TEVENTS - 1);

    int x = page_mouse_x(), y = page_mouse_y();
    bool left = left_pressed(buttons);
    bool right = (buttons & 2) && !(last_buttons & 2);
    // a press on a placed label selects it: the left button to move it, the
    // right one to edit its text
    int hit = left || right ? label_at(x, y, CURRENT_TEVENT) : -1;
    if (hit >= 0)
    {
        if (hit != CURRENT_TEVENT)
            editor_say("Selected text " + std::to_string(hit));
        CURRENT_TEVENT = hit;
        if (left)
            grab(GRAB_LABEL, hit, 0, x, y);
    }
    else if (left)
    {
        // open ground: the selected slot when it is empty, else the lowest
        // empty one
        if (TEVENTS[CURRENT_TEVENT].active)
        {
            int slot = free_label_slot();
            if (slot < 0)
            {
                editor_say("Every text slot is in use: select one to move it, or Del one");
                return;
            }
            CURRENT_TEVENT = slot;
            editor_say("Placed text " + std::to_string(slot));
        }
        Tevent &t = TEVENTS[CURRENT_TEVENT];
        // an empty slot keeps the text of the label deleted from it: the
        // new label starts as a fresh one does
        if (!t.active)
            std::memcpy(t.string, TEVENT_PLACEHOLDER, sizeof TEVENT_PLACEHOLDER);
        t.active = true;
        t.position = (double)x + CAMERA_POSITION;
        t.py = y;
        grab(GRAB_LABEL, CURRENT_TEVENT, 0, x, y);
    }
    // a press of the right button, not its holding, starts one text; on
    // open ground with an empty slot selected the text stands at the pointer
    if (right)
    {
        Tevent &t = TEVENTS[CURRENT_TEVENT];
        bool placed = t.active;
        typing_begin(CURRENT_TEVENT);
        if (!placed)
        {
            t.active = true;
            t.position = (double)x + CAMERA_POSITION;
            t.py = y;
        }
    }
}

// the map keeps its terrain up to 1023 columns past its end: rock drawn
// beyond that is in memory but no file holds it, which the user is told
static void check_past_end(int screen_x)
{
    long last = (long)LEVEL_ENDING + 1023;
    if ((long)screen_x + CAMERA_POSITION > last)
        editor_say("Drawn past the map's last column " + std::to_string(last) + ": not saved");
}

static void mode_input(const EditKeys &k, int buttons)
{
    switch (SELECTED_MODE)
    {
    case MODE_PIXEL:
        if (buttons & 1)
            GROUND[pointer_col()] = (short)page_mouse_y();
        if (buttons & 2)
            CEIL[pointer_col()] = (short)page_mouse_y();
        if (buttons & 3)
            check_past_end(page_mouse_x());
        break;
    case MODE_LINE:
        edOldX = edX;
        edOldY = edY;
        edX = page_mouse_x();
        edY = page_mouse_y();
        if (buttons & 1)
            do_line(nullptr, edOldX, edOldY, edX, edY, 0, GROUND_LINE);
        if (buttons & 2)
            do_line(nullptr, edOldX, edOldY, edX, edY, 0, CEIL_LINE);
        if (buttons & 3)
            check_past_end(edX > edOldX ? edX : edOldX);
        break;
    case MODE_END:
        if (buttons & 1)
        {
            LEVEL_ENDING = page_mouse_x() + CAMERA_POSITION;
            if (LEVEL_ENDING > MAX_LEVEL_ENDING)
            {
                LEVEL_ENDING = MAX_LEVEL_ENDING;
                editor_say("Map waaaay too big!");
            }
        }
        break;
    case MODE_NMES: nmes_input(k, buttons); break;
    case MODE_WAYPOINTS: waypoints_input(k, buttons); break;
    case MODE_POSITIONS:
        if (buttons & 1)
        {
            PLAYER_START[0] = (double)page_mouse_x() + CAMERA_POSITION;
            PLAYER_START[1] = page_mouse_y();
        }
        if (buttons & 2)
        {
            PLAYER_FINISH[0] = (double)page_mouse_x() + CAMERA_POSITION;
            PLAYER_FINISH[1] = page_mouse_y();
        }
        break;
    case MODE_TEXT: text_input(k, buttons); break;
    default: break;
    }
}

/*
==============================================================================

DRAWING

==============================================================================
*/

static void draw_panel(BITMAP *bmp)
{
    rectfill(bmp, PANEL_X0, PANEL_Y0, PANEL_X1, PANEL_Y1, makecol(255, 255, 255));
    rect(bmp, PANEL_X0, PANEL_Y0, PANEL_X1, PANEL_Y1, makecol(0, 0, 0));
}

// a text of the panel; one too wide for it in the large font takes the
// small one, so that its end stays on the screen
static void panel_text(BITMAP *bmp, const char *text, int y)
{
    bool fits = alfont_text_length(testfont, text) <= PANEL_X1 - PANEL_TEXT_X;
    drelk_text(bmp, fits ? testfont : DKFONTSM, text, PANEL_TEXT_X, y);
}

static void panel_number(BITMAP *bmp, const char *format, int value, int y)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    panel_text(bmp, text, y);
}

// an outline scaled to about the same size whatever its type
static void draw_preview(BITMAP *bmp, const Shape &graph)
{
    double scale = graph.minradius > 0 ? PREVIEW_SIZE / graph.minradius : 1.0;
    drelk_shape_inv_size(bmp, graph, PREVIEW_X, PREVIEW_Y, scale);
}

// one circle stroke round the slot being edited, alive or not
static void draw_selection(BITMAP *bmp)
{
    const ground_nme &nme = GROUND_NMES[clamp(SELECTED_GNME, 0, MAX_GNMES - 1)];
    if (!gnme_on_screen(nme))
        return;
    int x = (int)(nme.position - CAMERA_POSITION);
    int g = GROUND[terrain_col(nme.position)];
    drelk_circles(bmp, x, g, (int)nme.graph.minradius, 1);
}

static void draw_nmes_mode(BITMAP *bmp)
{
    draw_panel(bmp);
    if (SELECTED_GNME_TYPE >= 0 && SELECTED_GNME_TYPE <= LAST_NME)
    {
        const ground_nme &entry = GROUND_NMES_DATABASE[SELECTED_GNME_TYPE];
        draw_preview(bmp, entry.graph);
        panel_text(bmp, entry.name, PANEL_Y0 + 1);
        // a type a map cannot keep is struck through, with the reason
        if (const char *why = palette_refusal(SELECTED_GNME_TYPE, true))
        {
            int w = alfont_text_length(testfont, entry.name);
            drelk_lines(bmp, PANEL_TEXT_X, PANEL_Y0 + 22, PANEL_TEXT_X + (w < 270 ? w : 270), PANEL_Y0 + 22, 3);
            drelk_text(bmp, DKFONTSM, why, PANEL_TEXT_X, PANEL_Y0 + 38);
        }
    }
    else
        panel_text(bmp, "No enemy types", PANEL_Y0 + 1);
    panel_number(bmp, "NME#: %d ", SELECTED_GNME, 350);
    if (GROUND_NMES[clamp(SELECTED_GNME, 0, MAX_GNMES - 1)].istarget)
        panel_text(bmp, "Is Objective", 310);
    draw_selection(bmp);
}

static void draw_waypoints_mode(BITMAP *bmp)
{
    const ground_nme &nme = GROUND_NMES[clamp(SELECTED_GNME, 0, MAX_GNMES - 1)];
    draw_panel(bmp);
    draw_preview(bmp, nme.graph);
    panel_number(bmp, "NME#: %d ", SELECTED_GNME, 350);
    panel_number(bmp, "WAY#: %d ", SELECTED_WAYPOINT, 300);

    for (int i = 0; i < ROUTE_STOPS; i++)
    {
        double px = nme.waypoints[i].px;
        if (!position_on_screen(px) || !(px > 0))
            continue;
        char text[16];
        std::snprintf(text, sizeof text, "W%d", i);
        int x = (int)(px - CAMERA_POSITION), g = GROUND[terrain_col(px)];
        center_drelk_text(bmp, testfont, text, x, g);
        // the selected stop is underlined
        if (i == SELECTED_WAYPOINT)
        {
            int half = alfont_text_length(testfont, text) / 2;
            drelk_lines(bmp, x - half, g + alfont_text_height(testfont) + 2, x + half,
                        g + alfont_text_height(testfont) + 2, 2);
        }
    }
    draw_selection(bmp);
}

static void draw_marker(BITMAP *bmp, const double *at, const char *text, int strokes)
{
    if (!position_on_screen(at[0]))
        return;
    int x = (int)(at[0] - CAMERA_POSITION);
    int y = (int)at[1];
    center_drelk_text(bmp, testfont, text, x, y);
    drelk_circles(bmp, x, y, MARKER_RADIUS, strokes);
}

void edit_draw(BITMAP *bmp)
{
    switch (SELECTED_MODE)
    {
    case MODE_NMES: draw_nmes_mode(bmp); break;
    case MODE_WAYPOINTS: draw_waypoints_mode(bmp); break;
    case MODE_POSITIONS:
        draw_marker(bmp, PLAYER_START, "Player Start", 1);
        draw_marker(bmp, PLAYER_FINISH, "Player Goal", 10);
        break;
    case MODE_TEXT:
        draw_panel(bmp);
        panel_number(bmp, "Text Event#: %d ", CURRENT_TEVENT, 350);
        break;
    default: break;
    }
}

void Edit_Level(BITMAP *bmp)
{
    EditKeys k = read_edit_keys();
    int buttons = held_buttons();
    if (SELECTED_MODE >= 0 && SELECTED_MODE <= MODE_TEXT && SELECTED_MODE != 2)
    {
        // what a press grabbed follows the pointer until the button is up,
        // in the mode it was grabbed in
        static int grab_mode = -1;
        if (!(buttons & 1) || SELECTED_MODE != grab_mode)
            release_grab();
        grab_mode = SELECTED_MODE;
        mode_input(k, buttons);
        if (grabbed() != GRAB_NONE)
            drag_to(page_mouse_x(), page_mouse_y());
        if (buttons || k.down || k.up || k.del || k.left || k.right || k.objective || k.copy || k.backspace)
            edit_touched = true;
        edit_draw(bmp);
    }
    last_buttons = buttons;
}

/*
==============================================================================

TYPING A TEXT EVENT

The slot's own text changes as keys come, so the map shows it where it
stands; the old text is kept to put back on Escape.

==============================================================================
*/

static int typing_slot = -1;
bool keys_settling;
static Tevent typing_before; // the slot as it was: Escape puts it back whole

bool typing_active()
{
    return typing_slot >= 0;
}

void typing_begin(int slot)
{
    if (slot < 0 || slot >= MAX_TEVENTS)
        return;
    typing_slot = slot;
    typing_before = TEVENTS[slot];
    // a placed label is edited from its text; an empty slot, or one that
    // still holds the placeholder, starts empty
    if (!TEVENTS[slot].active || !std::strcmp(TEVENTS[slot].string, TEVENT_PLACEHOLDER))
        TEVENTS[slot].string[0] = 0;
    clear_keybuf();
}

int typing_key(int ch, int scancode)
{
    if (!typing_active())
        return TYPING_ENDED;
    char *text = TEVENTS[typing_slot].string;

    if (scancode == KEY_ESC || ch == 27)
    {
        TEVENTS[typing_slot] = typing_before;
        typing_slot = -1;
        keys_settling = true;
        keysw[KEY_ESC] = true; // this Escape does not also ask to leave
        return TYPING_CANCELLED;
    }
    if (scancode == KEY_ENTER || scancode == KEY_ENTER_PAD || ch == '\r' || ch == '\n')
    {
        // a text kept is on the map; an empty one is no label
        Tevent &t = TEVENTS[typing_slot];
        t.active = text[0] != 0;
        if (!t.active)
            editor_say("Text " + std::to_string(typing_slot) +
                       (typing_before.active ? " is empty: taken off the map" : " is empty: nothing placed"));
        typing_slot = -1;
        keys_settling = true;
        edit_touched = true;
        return TYPING_ENDED;
    }
    if (scancode == KEY_BACKSPACE || ch == 8)
        utf8_drop_last(text);
    else if (ch >= 32 && ch != 127)
    {
        // The X keyboard driver hands every character past U+FFFF (an
        // emoji) over as '^', on a key it could not place on its table
        // (numbered from KEY_ABNT_C1 up, or 0 when no number was left, and
        // 0 for what an input method sends): such a '^' is refused, not kept
        if (ch == '^' && (scancode == 0 || scancode >= KEY_ABNT_C1))
            editor_say("Left out a character the keyboard passes on as ^ (an emoji or the like)");
        else if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
            editor_say("Left out a code that is no character");
        else if (!utf8_append(text, TEVENT_BYTES_MAX, ch))
            editor_say("The text is full: " + std::to_string(TEVENT_BYTES_MAX) + " bytes");
    }
    return TYPING_GOES_ON;
}

void typing_read_keys()
{
    // without a keyboard (headless) the buffer is never filled
    if (!keyboard_driver)
        return;
    while (typing_active() && keypressed())
    {
        int scancode = 0;
        int ch = ureadkey(&scancode);
        typing_key(ch, scancode);
    }
}

void typing_draw(BITMAP *bmp, int bottom)
{
    if (!typing_active())
        return;
    char line[TEVENT_TEXT + 64];
    std::snprintf(line, sizeof line, "Text %d: %s_", typing_slot, TEVENTS[typing_slot].string);

    // the end of a long text stays in view: characters go from the front
    const char *shown = line;
    while (*shown && alfont_text_length(DKFONTSM, shown) > SCREEN_W_PX - 20)
    {
        shown++;
        while ((*shown & 0xC0) == 0x80)
            shown++;
    }
    drelk_text(bmp, DKFONTSM, "Enter keeps the text, Escape puts the old one back", 10, bottom - 60);
    drelk_text(bmp, DKFONTSM, shown, 10, bottom - 32);
}

/*
==============================================================================

UTF-8

==============================================================================
*/

bool utf8_append(char *text, size_t limit, int cp)
{
    unsigned char b[4];
    size_t n;
    if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    if (cp < 0x80)
    {
        b[0] = (unsigned char)cp;
        n = 1;
    }
    else if (cp < 0x800)
    {
        b[0] = (unsigned char)(0xC0 | cp >> 6);
        b[1] = (unsigned char)(0x80 | (cp & 0x3F));
        n = 2;
    }
    else if (cp < 0x10000)
    {
        b[0] = (unsigned char)(0xE0 | cp >> 12);
        b[1] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
        b[2] = (unsigned char)(0x80 | (cp & 0x3F));
        n = 3;
    }
    else
    {
        b[0] = (unsigned char)(0xF0 | cp >> 18);
        b[1] = (unsigned char)(0x80 | ((cp >> 12) & 0x3F));
        b[2] = (unsigned char)(0x80 | ((cp >> 6) & 0x3F));
        b[3] = (unsigned char)(0x80 | (cp & 0x3F));
        n = 4;
    }
    size_t len = std::strlen(text);
    if (len + n > limit)
        return false;
    std::memcpy(text + len, b, n);
    text[len + n] = 0;
    return true;
}

void utf8_drop_last(char *text)
{
    size_t len = std::strlen(text);
    if (len == 0)
        return;
    len--;
    while (len > 0 && ((unsigned char)text[len] & 0xC0) == 0x80)
        len--;
    text[len] = 0;
}
