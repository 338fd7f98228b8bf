// editor_frame.cpp -- one pass of the editor.
//
// A pass edits (mode keys, S, L, undo and redo, camera, the current mode),
// or, while a text event is typed or a question is open, only draws the
// map and reads the keys of that.  Every finished edit (the buttons up
// again) becomes one step of the history.
#include "editor/editor_frame.h"

#include <allegro.h>

#include <filesystem>
#include <vector>

#include "dkversion.h"
#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "editor/editor_modes.h"
#include "editor/editor_palette.h"
#include "editor/editor_undo.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/sysclock.h"
#include "tevent.h"

int EDITOR_ASKING = ASK_NONE;

static std::string map_path = "map.zkm";
static std::string map_shown = "map.zkm";
static std::vector<unsigned char> clean_image; // as last saved or loaded
static const char *last_label = " Line ";
static int ask_last_buttons;

/*
==============================================================================

STATUS LINE

==============================================================================
*/

static void draw_status(BITMAP *page)
{
    const std::string &s = editor_status();
    if (s.empty())
        return;
    ALFONT_FONT *f = alfont_text_length(testfont, s.c_str()) < SCREEN_W_PX - 20 ? testfont : DKFONTSM;
    drelk_text(page, f, s.c_str(), 10, SCREEN_H_PX - 50);
}

/*
==============================================================================

THE MAP FILE

==============================================================================
*/

static void mark_clean()
{
    build_map_image(clean_image);
    undo_reset();
}

void editor_open(const std::string &path, const std::string &shown)
{
    map_path = path;
    map_shown = shown;
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
    {
        editor_load();
        return;
    }
    // a new map: the flat cave a refused load gives, with its start and goal
    load_map_file(path, nullptr);
    mark_clean();
    editor_say("New map " + map_shown);
}

const std::string &editor_map_path()
{
    return map_path;
}

int editor_save()
{
    std::string why;
    if (save_map_file(map_path, &why) != 0)
    {
        editor_say("Cannot save map " + map_shown + ": " + why);
        return -1;
    }
    build_map_image(clean_image);
    editor_say("Saved " + map_shown);
    return 0;
}

void editor_load()
{
    std::string why;
    // the file's enemies only: slots it does not name stay empty
    kill_all_GNMEs();
    if (load_map_file(map_path, &why) != 0)
        editor_say("Cannot load map " + map_shown + ": " + why);
    else
        editor_say("Loaded " + map_shown);
    mark_clean();
}

bool editor_unsaved()
{
    static std::vector<unsigned char> now;
    build_map_image(now);
    return now != clean_image;
}

/*
==============================================================================

THE QUESTION

Three hand-drawn buttons over the map: save first, go on without saving,
or go back to editing.  S, N and Escape answer too.

==============================================================================
*/

#define ASK_X0 192
#define ASK_X1 (SCREEN_W_PX - 192)
#define ASK_Y0 190
#define BUTTON_X0 (ASK_X0 + 40)
#define BUTTON_X1 (ASK_X1 - 40)
#define BUTTON_H 64
#define BUTTON_GAP 24
#define BUTTON_Y(i) (ASK_Y0 + 90 + (i) * (BUTTON_H + BUTTON_GAP))
#define ASK_Y1 (BUTTON_Y(3) + 10)

enum
{
    ANSWER_SAVE,
    ANSWER_DISCARD,
    ANSWER_BACK,
    ANSWER_NONE,
};

static const char *answer_label(int asking, int answer)
{
    static const char *const leave[] = {"(S) Save and leave", "(N) Leave without saving", "(Esc) Go back"};
    static const char *const load[] = {"(S) Save, then load", "(N) Load without saving", "(Esc) Go back"};
    return asking == ASK_LOAD ? load[answer] : leave[answer];
}

static void draw_question(BITMAP *page)
{
    rectfill(page, ASK_X0, ASK_Y0, ASK_X1, ASK_Y1, makecol(255, 255, 255));
    drelk_rectangles(page, ASK_X0, ASK_Y0, ASK_X1, ASK_Y1, 3);
    std::string q = map_shown + " has unsaved changes";
    ALFONT_FONT *f = alfont_text_length(testfont, q.c_str()) < ASK_X1 - ASK_X0 - 20 ? testfont : DKFONTSM;
    center_drelk_text(page, f, q.c_str(), SCREEN_W_PX / 2, ASK_Y0 + 20);
    for (int i = 0; i < 3; i++)
    {
        int y = BUTTON_Y(i);
        drelk_rectangles(page, BUTTON_X0, y, BUTTON_X1, y + BUTTON_H, 2);
        center_drelk_text(page, testfont, answer_label(EDITOR_ASKING, i), SCREEN_W_PX / 2, y + 10);
    }
}

static int read_answer()
{
    int answer = ANSWER_NONE;
    // each key is asked every pass, so each press answers once
    bool s = key_event(KEY_S), n = key_event(KEY_N), esc = key_event(KEY_ESC);
    if (s)
        answer = ANSWER_SAVE;
    else if (n)
        answer = ANSWER_DISCARD;
    else if (esc)
        answer = ANSWER_BACK;

    int b = mouse_b & 1;
    if (b && !ask_last_buttons)
        for (int i = 0; i < 3; i++)
            if (mouse_in_rect(BUTTON_X0, BUTTON_Y(i), BUTTON_X1, BUTTON_Y(i) + BUTTON_H))
                answer = i;
    ask_last_buttons = b;
    sys_close_requested = 0; // the close button while asking: still asking
    return answer;
}

// carries out an answer; false when the editor is to end
static bool answered(int answer)
{
    int asked = EDITOR_ASKING;
    EDITOR_ASKING = ASK_NONE;
    edit_ignore_mouse(); // the click that answered edits nothing
    if (answer == ANSWER_BACK)
        return true;
    if (answer == ANSWER_SAVE && editor_save() != 0)
        return true; // the status line says why; the map stays open
    if (asked == ASK_LEAVE)
        return false;
    editor_load();
    return true;
}

// Escape, the close button or L: ask first when changes would be lost
static bool request(int what)
{
    if (editor_unsaved())
    {
        EDITOR_ASKING = what;
        ask_last_buttons = mouse_b & 1;
        return true;
    }
    if (what == ASK_LEAVE)
        return false;
    editor_load();
    return true;
}

/*
==============================================================================

THE PASS

==============================================================================
*/

// a key that acts as a command, held; keys that are no command (a letter
// the keyboard layout lacks may stay down in the key table) do not count
static bool command_key_held()
{
    static const int keys[] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_9,     KEY_S,
                               KEY_L, KEY_Z, KEY_Y, KEY_ESC, KEY_4_PAD, KEY_6_PAD};
    for (int k : keys)
        if (key[k])
            return true;
    return false;
}

void camera_control()
{
    if (key[KEY_6_PAD])
        CAMERA_POSITION += 20;
    if (key[KEY_4_PAD])
        CAMERA_POSITION -= 20;
}

static bool ctrl_held()
{
    return key[KEY_LCONTROL] || key[KEY_RCONTROL];
}

// S, L and the history keys; false when the editor is to end.  S and L act
// on the held state: holding S saves again in every pass, holding L
// reloads in every pass (after the question, when there are changes).
static bool command_keys()
{
    select_mode_keys();
    if (key[KEY_S])
        editor_save();
    if (key[KEY_L] && !request(ASK_LOAD))
        return false;

    bool z = key_event(KEY_Z), y = key_event(KEY_Y);
    bool shift = key[KEY_LSHIFT] || key[KEY_RSHIFT];
    if (ctrl_held() && (y || (z && shift)))
        editor_say(redo_step() ? "Redone" : "Nothing to redo");
    else if (ctrl_held() && z)
        editor_say(undo_step() ? "Undone" : "Nothing to undo");
    camera_control();
    return true;
}

bool editor_frame(BITMAP *page)
{
    bool typing = typing_active();
    if (typing)
        typing_read_keys();
    bool asking = EDITOR_ASKING != ASK_NONE;
    bool editing = !typing && !asking;

    if (editing && (key_event(KEY_ESC) || sys_close_requested))
    {
        sys_close_requested = 0;
        if (!request(ASK_LEAVE))
            return false;
        editing = EDITOR_ASKING == ASK_NONE;
    }

    clear_to_color(page, makecol(255, 255, 255));
    static const char *const title = "Davovaz Editor " DK_VERSION " by Tesmar:";
    drelk_text(page, testfont, title, 5, 10);
    drelk_text(page, testfont, "Mode:", 5, 50);
    // the map's name follows the title
    drelk_text(page, DKFONTSM, map_shown.c_str(), 20 + alfont_text_length(testfont, title), 22);

    if (keys_settling && !command_key_held())
        keys_settling = false;
    if (editing && !keys_settling && !command_keys())
        return false;

    if (const char *label = mode_label(SELECTED_MODE))
        last_label = label;
    // the label follows "Mode:" however wide the font draws it
    int label_x = 5 + alfont_text_length(testfont, "Mode:");
    drelk_text(page, testfont, last_label, label_x > 90 ? label_x : 90, 50);

    Draw_Ground_editor(page);
    Draw_CEIL(page);
    if (editing && EDITOR_ASKING == ASK_NONE)
        Edit_Level(page);
    else
        edit_draw(page);
    draw_gnmes(page);
    manage_tevents(page);
    typing_draw(page);
    draw_status(page);

    if (EDITOR_ASKING != ASK_NONE)
    {
        draw_question(page);
        int answer = read_answer();
        if (answer != ANSWER_NONE && !answered(answer))
            return false;
    }
    else if (!typing_active() && edit_touched && !(mouse_b & 3))
    {
        edit_touched = false;
        undo_commit();
    }
    return true;
}
