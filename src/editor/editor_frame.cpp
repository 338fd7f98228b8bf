// editor_frame.cpp -- one pass of the editor.
//
// A pass edits (mode keys, S, L, undo and redo, camera, the current mode),
// or, while a text event is typed or a question is open, only draws the
// map and reads the keys of that.  Every finished edit (the buttons up
// again) becomes one step of the history.
#include "editor/editor_frame.h"

#include <allegro.h>

#include <filesystem>
#include <new>
#include <vector>

#include "dkversion.h"
#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "editor/editor_check.h"
#include "editor/editor_fly.h"
#include "editor/editor_mission.h"
#include "editor/editor_modes.h"
#include "editor/editor_palette.h"
#include "editor/editor_saveas.h"
#include "editor/editor_undo.h"
#include "editor/editor_view.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "platform/dkfile.h"
#include "platform/sysfolders.h"
#include "platform/sysclock.h"
#include "tevent.h"

int EDITOR_ASKING = ASK_NONE;

static std::string map_path = "map.zkm";
static std::string map_shown = "map.zkm";
static std::vector<unsigned char> clean_image; // as last saved or loaded
static const char *last_label = " Line ";
static int ask_last_buttons;
static int after_save = ASK_NONE; // the question a save that found problems came from
static int settle_until_ms; // keys held before this count as held over (after a flight)
static std::string unreadable; // why the map file could not be read
static bool notice_shown;

/*
==============================================================================

STATUS LINE

==============================================================================
*/

// a line in the large font, or in the small one when it is too wide for
// that, broken into as many lines as it needs: they grow upwards from y, so
// the last stands where a single line would
static void draw_line(BITMAP *page, const std::string &s, int y)
{
    if (alfont_text_length(testfont, s.c_str()) < SCREEN_W_PX - 20)
    {
        drelk_text(page, testfont, s.c_str(), 10, y);
        return;
    }
    int lines = (int)drelk_wrap(DKFONTSM, s, SCREEN_W_PX - 20).size();
    drelk_text_wrapped(page, DKFONTSM, s, 10, y - (lines - 1) * alfont_text_height(DKFONTSM), SCREEN_W_PX - 20);
}

// Under the map, from the bottom up (above the overview strip when it is
// shown): the text being typed (two lines), the status line, and the notice
// of a map file that could not be read.
static void draw_messages(BITMAP *page)
{
    int bottom = view_page_bottom();
    int y = typing_active() ? bottom - 110 : bottom - 50;
    const std::string &s = editor_status();
    if (!s.empty())
        draw_line(page, s, y);
    if (notice_shown)
    {
        draw_line(page, unreadable, y - 80);
        drelk_text(page, DKFONTSM, "Enter hides this; S asks before writing over the file", 10, y - 40);
    }
}

static bool fits_line(const std::string &s)
{
    return alfont_text_length(DKFONTSM, s.c_str()) <= SCREEN_W_PX - 20;
}

// the bytes of the first and the last character of a UTF-8 text
static size_t first_char(const std::string &s)
{
    size_t n = s.empty() ? 0 : 1;
    while (n < s.size() && ((unsigned char)s[n] & 0xC0) == 0x80)
        n++;
    return n;
}

static size_t last_char(const std::string &s)
{
    size_t n = s.size();
    while (n > 0 && ((unsigned char)s[--n] & 0xC0) == 0x80)
        ;
    return s.size() - n;
}

// "HEAD: REASON (PATH)": the reason first, the path shortened in its
// middle until the line fits the status line
static std::string reason_line(const std::string &head, const std::string &reason, const std::string &path)
{
    std::string line = head + ": " + reason + " (" + path + ")";
    if (fits_line(line))
        return line;
    size_t half = path.size() / 2;
    while (half < path.size() && ((unsigned char)path[half] & 0xC0) == 0x80)
        half++;
    std::string front = path.substr(0, half), back = path.substr(half);
    // no status line holds more than a few hundred bytes of it
    while (front.size() > 200)
        front.resize(front.size() - last_char(front));
    while (back.size() > 200)
        back.erase(0, first_char(back));
    for (bool from_front = true; !front.empty() || !back.empty(); from_front = !from_front)
    {
        if ((from_front && !front.empty()) || back.empty())
            front.resize(front.size() - last_char(front));
        else
            back.erase(0, first_char(back));
        line = head + ": " + reason + " (" + front + "..." + back + ")";
        if (fits_line(line))
            break;
    }
    return line;
}

/*
==============================================================================

THE MAP FILE

==============================================================================
*/

// the map as it is now counts as saved; out of memory nothing does, so the
// editor asks before changes could be lost
static void remember_clean()
{
    try
    {
        build_map_image(clean_image);
    }
    catch (const std::bad_alloc &)
    {
        clean_image.clear();
    }
}

// ... and begins the history
static void mark_clean()
{
    remember_clean();
    undo_reset();
}

static void file_readable()
{
    unreadable.clear();
    notice_shown = false;
}

std::string editor_map_refusal(const std::string &path)
{
    std::error_code ec;
    std::filesystem::file_status st = std::filesystem::status(path, ec);
    // a path that names nothing (a link to nothing too) is a new map
    if (st.type() == std::filesystem::file_type::not_found)
        return "";
    if (ec)
        return ec.message(); // a loop of links, a folder that cannot be searched
    switch (st.type())
    {
    case std::filesystem::file_type::regular: return "";
    case std::filesystem::file_type::directory: return "it is a folder, not a map file";
    case std::filesystem::file_type::fifo: return "it is a named pipe, not a map file";
    case std::filesystem::file_type::socket: return "it is a socket, not a map file";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character: return "it is a device, not a map file";
    default: return "it is not a regular file";
    }
}

void editor_open(const std::string &path, const std::string &shown)
{
    map_path = path;
    map_shown = shown;
    settle_until_ms = 0;
    file_readable();
    // a new map, and what a file that cannot be read leaves: the flat cave
    // a refused load gives, with its start and goal
    kill_all_GNMEs();
    load_map_image(nullptr, 0, nullptr);
    mark_clean();
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        editor_load();
    else
        editor_say("New map " + map_shown);
}

const std::string &editor_map_path()
{
    return map_path;
}

bool editor_file_unreadable()
{
    return !unreadable.empty();
}

const std::string &editor_notice()
{
    static const std::string none;
    return notice_shown ? unreadable : none;
}


// what the status line says of a save that failed: the reason with the
// object it concerns (a folder is named; the map itself is shown by the
// name it is shown by)
static void say_not_saved(const std::string &why, const std::string &shown)
{
    size_t colon = why.rfind(": ");
    std::string reason = why.find("the folder ") != std::string::npos ? why
                         : colon == std::string::npos               ? why
                                                                    : why.substr(colon + 2);
    editor_say_failure(reason_line("Cannot save", reason, shown));
}

int editor_save()
{
    std::string why;
    // the owner made the file read-only: it is left as it is, and a new
    // path is asked for
    if (dk_read_only(map_path))
    {
        editor_say(map_shown + " is read-only: type a new path to save as, or Escape to leave it unsaved");
        save_as_begin(map_path, map_shown);
        return -1;
    }
    if (save_map_file(map_path, &why) != 0)
    {
        say_not_saved(why, map_shown);
        return -1;
    }
    file_readable(); // the file is the editor's now
    remember_clean();
    editor_say("Saved " + map_shown);
    return 0;
}

int editor_save_as(const std::string &typed, std::string *why)
{
    std::string path = sys_home_long(typed);
    if (path.empty() || path.back() == '/')
    {
        *why = "Type the path of the new map file";
        return -1;
    }
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
    {
        *why = "Something stands at " + sys_home_short(path) + " already: type a new path";
        return -1;
    }
    std::string reason;
    if (save_map_file(path, &reason) != 0)
    {
        *why = "Cannot save: " + reason;
        return -1;
    }
    map_path = path;
    map_shown = sys_home_short(path);
    file_readable();
    remember_clean();
    editor_say("Saved as " + map_shown);
    return 0;
}

int save_as_key(int ch, int scancode)
{
    if (!save_as_open())
        return TYPING_ENDED;
    int r = save_as_edit(ch, scancode);
    if (r == TYPING_CANCELLED)
        editor_say("Not saved: " + map_shown + " is read-only");
    if (r != TYPING_ENDED)
        return r;
    std::string why;
    if (editor_save_as(save_as_typed(), &why) != 0)
    {
        save_as_refused(why);
        return TYPING_GOES_ON;
    }
    save_as_close();
    return TYPING_ENDED;
}

void save_as_read_keys()
{
    // without a keyboard (headless) the buffer is never filled
    if (!keyboard_driver)
        return;
    while (save_as_open() && keypressed())
    {
        int scancode = 0;
        int ch = ureadkey(&scancode);
        save_as_key(ch, scancode);
    }
}

void editor_load()
{
    std::string why;
    std::vector<unsigned char> image;
    if (read_map_file(map_path, image, &why) != 0)
    {
        // the map in memory and its history stay as they were
        unreadable = reason_line("Cannot load", why, map_shown);
        notice_shown = true;
        return;
    }
    file_readable();
    // the file's enemies only: slots it does not name stay empty
    kill_all_GNMEs();
    load_map_image(image.data(), image.size(), nullptr, palette_spawn);
    mark_clean();
    std::string unknown = unknown_types_report();
    editor_say("Loaded " + map_shown + (unknown.empty() ? "" : "; " + unknown));
}

bool editor_unsaved()
{
    static std::vector<unsigned char> now;
    try
    {
        build_map_image(now);
    }
    catch (const std::bad_alloc &)
    {
        return true;
    }
    return now != clean_image;
}

/*
==============================================================================

THE QUESTION

Hand-drawn buttons over the map: save first, go on without saving, or go
back to editing.  S, N and Escape answer too.  Over a map file that could
not be read, S asks too: save over it, or go back.

Every save runs the map's checks first (editor_check.h).  When they find
problems nothing is written: the list is shown, and Enter (or its button)
saves anyway, Escape goes back to editing.  S is no answer there, so a
held or repeating S never answers the question it asked.  F7 shows the
list at any time, until Escape or Enter.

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

// the button of an answer, or null when the question has none
static const char *answer_label(int asking, int answer)
{
    static const char *const problems[] = {"(Enter) Save anyway", nullptr, "(Esc) Go back"};
    static const char *const checked[] = {nullptr, nullptr, "(Esc) Back"};
    static const char *const mission[] = {"(Enter) Make the mission anyway", nullptr, "(Esc) Go back"};
    if (asking == ASK_PROBLEMS)
        return problems[answer];
    if (asking == ASK_MISSION)
        return mission[answer];
    if (asking == ASK_CHECKED)
        return checked[answer];
    static const char *const leave[] = {"(S) Save and leave", "(N) Leave without saving", "(Esc) Go back"};
    static const char *const load[] = {"(S) Save, then load", "(N) Load without saving", "(Esc) Go back"};
    static const char *const overwrite[] = {"(S) Save over it", nullptr, "(Esc) Go back"};
    return asking == ASK_LOAD ? load[answer] : asking == ASK_OVERWRITE ? overwrite[answer] : leave[answer];
}

// the questions that show the checks' list
static bool asking_list()
{
    return EDITOR_ASKING == ASK_PROBLEMS || EDITOR_ASKING == ASK_CHECKED || EDITOR_ASKING == ASK_MISSION;
}

static void centred_line(BITMAP *page, const std::string &s, int y)
{
    ALFONT_FONT *f = alfont_text_length(testfont, s.c_str()) < ASK_X1 - ASK_X0 - 20 ? testfont : DKFONTSM;
    center_drelk_text(page, f, s.c_str(), SCREEN_W_PX / 2, y);
}

// the button of answer i: where it stands on the page; false when none
static bool answer_rect(int answer, int *x0, int *y0, int *x1, int *y1)
{
    if (!answer_label(EDITOR_ASKING, answer))
        return false;
    bool listed = asking_list();
    // the list's box has two rows of buttons: going back is the second
    int row = listed ? (answer == ANSWER_BACK ? 1 : 0) : answer;
    *x0 = listed ? CHECK_BUTTON_X0 : BUTTON_X0;
    *x1 = listed ? CHECK_BUTTON_X1 : BUTTON_X1;
    *y0 = listed ? CHECK_BUTTON_Y(row) : BUTTON_Y(row);
    *y1 = *y0 + (listed ? CHECK_BUTTON_H : BUTTON_H);
    return true;
}

static void draw_question(BITMAP *page)
{
    if (asking_list())
    {
        size_t n = editor_problems().size();
        std::string count = std::to_string(n) + (n == 1 ? " problem" : " problems");
        const char *labels[2] = {answer_label(EDITOR_ASKING, ANSWER_SAVE), answer_label(EDITOR_ASKING, ANSWER_BACK)};
        draw_check_box(page,
                       EDITOR_ASKING == ASK_PROBLEMS   ? count + ": " + map_shown + " is not saved yet"
                       : EDITOR_ASKING == ASK_MISSION ? count + ": no mission made yet"
                                                      : count + " in " + map_shown,
                       labels);
        return;
    }
    rectfill(page, ASK_X0, ASK_Y0, ASK_X1, ASK_Y1, makecol(255, 255, 255));
    drelk_rectangles(page, ASK_X0, ASK_Y0, ASK_X1, ASK_Y1, 3);
    if (EDITOR_ASKING == ASK_OVERWRITE)
        centred_line(page, map_shown + " could not be read", ASK_Y0 + 12);
    else
        centred_line(page, map_shown + " has unsaved changes", ASK_Y0 + 12);
    // saving would write over a file that could not be read: say so
    if (EDITOR_ASKING == ASK_OVERWRITE)
        center_drelk_text(page, DKFONTSM, "Saving over it loses whatever it holds", SCREEN_W_PX / 2, ASK_Y0 + 55);
    else if (!unreadable.empty())
        center_drelk_text(page, DKFONTSM, "It could not be read when loaded: saving writes over it",
                          SCREEN_W_PX / 2, ASK_Y0 + 55);
    for (int i = 0; i < 3; i++)
    {
        const char *label = answer_label(EDITOR_ASKING, i);
        if (!label)
            continue;
        int y = BUTTON_Y(i);
        drelk_rectangles(page, BUTTON_X0, y, BUTTON_X1, y + BUTTON_H, 2);
        center_drelk_text(page, testfont, label, SCREEN_W_PX / 2, y + 10);
    }
}

static int read_answer()
{
    int answer = ANSWER_NONE;
    // each key is asked every pass, so each press answers once
    bool s = key_event(KEY_S), n = key_event(KEY_N), esc = key_event(KEY_ESC);
    bool enter = key_event(KEY_ENTER), enter_pad = key_event(KEY_ENTER_PAD), f7 = key_event(KEY_F7);
    if (asking_list())
    {
        // not S: the S that saves may still be held, or come again
        if (enter || enter_pad)
            answer = EDITOR_ASKING == ASK_CHECKED ? ANSWER_BACK : ANSWER_SAVE;
        else if (esc || (f7 && EDITOR_ASKING == ASK_CHECKED))
            answer = ANSWER_BACK;
    }
    else if (s)
        answer = ANSWER_SAVE;
    else if (n)
        answer = ANSWER_DISCARD;
    else if (esc)
        answer = ANSWER_BACK;

    int b = mouse_b & 1;
    int x0, y0, x1, y1;
    if (b && !ask_last_buttons)
        for (int i = 0; i < 3; i++)
            if (answer_rect(i, &x0, &y0, &x1, &y1) && mouse_in_rect(x0, y0, x1, y1))
                answer = i;
    if (answer != ANSWER_NONE && !answer_label(EDITOR_ASKING, answer))
        answer = ANSWER_NONE;
    ask_last_buttons = b;
    sys_close_requested = 0; // the close button while asking: still asking
    return answer;
}

static void ask(int what);

// what follows a question once the map is saved, or not to be saved:
// false when the editor is to end
static bool go_on_after(int asked)
{
    if (asked == ASK_LEAVE)
        return false;
    if (asked == ASK_LOAD)
        editor_load();
    return true;
}

enum
{
    SAVE_DONE,
    SAVE_FAILED, // the status line says why
    SAVE_ASKED,  // problems found: nothing written, the list asks
};

// the checks, then the save when they find nothing; then names the
// question the save answers (ASK_NONE for S itself)
static int checked_save(int then)
{
    if (editor_check_map() > 0)
    {
        after_save = then;
        ask(ASK_PROBLEMS);
        return SAVE_ASKED;
    }
    return editor_save() == 0 ? SAVE_DONE : SAVE_FAILED;
}

// carries out an answer; false when the editor is to end
static bool answered(int answer)
{
    int asked = EDITOR_ASKING;
    EDITOR_ASKING = ASK_NONE;
    edit_ignore_mouse(); // the click that answered edits nothing
    if (asked == ASK_MISSION)
    {
        keys_settling = true;
        if (answer == ANSWER_SAVE)
            mission_begin(mission_offered(map_path));
        return true;
    }
    if (asked == ASK_PROBLEMS || asked == ASK_CHECKED)
    {
        // the keys that asked and answered act as no command until let go
        keys_settling = true;
        int then = after_save;
        after_save = ASK_NONE;
        if (asked == ASK_CHECKED || answer != ANSWER_SAVE || editor_save() != 0)
            return true;
        return go_on_after(then);
    }
    if (answer == ANSWER_BACK)
        return true;
    if (answer == ANSWER_SAVE && checked_save(asked) != SAVE_DONE)
        return true; // the list asks, or the status line says why; the map stays open
    return go_on_after(asked);
}

static void ask(int what)
{
    EDITOR_ASKING = what;
    ask_last_buttons = mouse_b & 1;
}

// Escape, the close button or L: ask first when changes would be lost
static bool request(int what)
{
    if (editor_unsaved())
    {
        ask(what);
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
    static const int keys[] = {KEY_0, KEY_1,   KEY_2,     KEY_3,     KEY_4,     KEY_5,         KEY_9,
                               KEY_S, KEY_L,   KEY_Z,     KEY_Y,     KEY_ESC,   KEY_4_PAD,     KEY_6_PAD,
                               KEY_ENTER, KEY_ENTER_PAD, KEY_F5,    KEY_F6,    KEY_F7};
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
    {
        if (unreadable.empty())
        {
            if (checked_save(ASK_NONE) == SAVE_ASKED)
                return true;
        }
        else
        {
            ask(ASK_OVERWRITE);
            keysw[KEY_S] = true; // the S that asked is no answer
            return true;
        }
    }
    if (key[KEY_L] && !request(ASK_LOAD))
        return false;

    // Enter hides the notice of a file that could not be read
    bool enter = key_event(KEY_ENTER), enter_pad = key_event(KEY_ENTER_PAD);
    if (enter || enter_pad)
        notice_shown = false;

    // F5: the map flown in the game; the editor waits for it
    if (key_event(KEY_F5) && fly_start())
        return true;

    // F6: the map saved as a mission, under a name typed now; the checks
    // first, as for S
    if (key_event(KEY_F6))
    {
        if (editor_check_map() > 0)
            ask(ASK_MISSION);
        else
            mission_begin(mission_offered(map_path));
        return true;
    }

    // F7: the problems the checks find, shown until closed
    if (key_event(KEY_F7))
    {
        editor_check_map();
        ask(ASK_CHECKED);
        return true;
    }

    bool z = key_event(KEY_Z), y = key_event(KEY_Y);
    bool shift = key[KEY_LSHIFT] || key[KEY_RSHIFT];
    if (ctrl_held() && (y || (z && shift)))
        editor_say(redo_step() ? "Redone" : undo_short_of_memory() ? "Out of memory: nothing redone" : "Nothing to redo");
    else if (ctrl_held() && z)
        editor_say(undo_step() ? "Undone" : undo_short_of_memory() ? "Out of memory: nothing undone" : "Nothing to undo");
    camera_control();
    return true;
}

// While the game flies the map the page keeps its picture, with a note
// over it, and nothing is read: the editor's window may still have the
// keyboard.  When the game ends, the keys held then (the Escape that ended
// the flight) act as nothing until let go.  The editor never saw them
// pressed: the first it hears of one may be the keyboard's repeat, up to
// a second later, so for that second every key counts as held over.
#define FLIGHT_SETTLE_MS 1000

static void flying_pass(BITMAP *page)
{
    if (fly_poll())
    {
        // keys let go in the game's window were never seen let go here
        for (int k = 0; k < KEY_MAX; k++)
            key[k] = 0;
        clear_keybuf();
        keysw[KEY_ESC] = true;
        keys_settling = true;
        settle_until_ms = sys_clock_ms() + FLIGHT_SETTLE_MS;
        edit_ignore_mouse();
        return;
    }
    sys_close_requested = 0; // the editor ends after the game, not under it
    static const char *const lines[] = {"Flying the map in the game",
                                        "The editor comes back when the game ends (Escape there)"};
    // the note on as many lines as it needs, the box around them all
    int width = ASK_X1 - ASK_X0 - 20;
    int rows = (int)drelk_wrap(DKFONTSM, lines[1], width).size() * alfont_text_height(DKFONTSM);
    int y1 = ASK_Y0 + 80 + rows + 10 > ASK_Y0 + 130 ? ASK_Y0 + 80 + rows + 10 : ASK_Y0 + 130;
    rectfill(page, ASK_X0, ASK_Y0, ASK_X1, y1, makecol(255, 255, 255));
    rect(page, ASK_X0, ASK_Y0, ASK_X1, y1, makecol(0, 0, 0));
    centred_line(page, lines[0], ASK_Y0 + 12);
    drelk_text_wrapped(page, DKFONTSM, lines[1], SCREEN_W_PX / 2, ASK_Y0 + 80, width, true);
}

bool editor_frame(BITMAP *page)
{
    if (flying())
    {
        flying_pass(page);
        if (flying())
            return true;
    }
    bool typing = typing_active() || mission_naming() || save_as_open();
    if (typing_active())
        typing_read_keys();
    if (mission_naming())
        mission_read_keys();
    if (save_as_open())
        save_as_read_keys();
    bool asking = EDITOR_ASKING != ASK_NONE;
    bool editing = !typing && !asking;

    // keys held over from a text, an answer or a flight act as nothing
    // until let go
    if (keys_settling && !command_key_held() && sys_clock_ms() >= settle_until_ms)
        keys_settling = false;
    // Escape closes the key page first
    if (editing && (view_escape(!keys_settling && key_event(KEY_ESC)) || sys_close_requested))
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

    if (editing && !keys_settling && !command_keys())
        return false;
    view_input(!keys_settling, editing);

    if (const char *label = mode_label(SELECTED_MODE))
        last_label = label;
    // the label follows "Mode:" however wide the font draws it
    int label_x = 5 + alfont_text_length(testfont, "Mode:");
    drelk_text(page, testfont, last_label, label_x > 90 ? label_x : 90, 50);

    view_draw_grid(page);
    Draw_Ground_editor(page);
    Draw_CEIL(page);
    if (editing && EDITOR_ASKING == ASK_NONE)
        Edit_Level(page);
    else
        edit_draw(page);
    draw_gnmes(page);
    manage_tevents(page);
    view_draw(page);
    typing_draw(page, view_page_bottom());
    draw_messages(page);
    view_draw_help(page);
    mission_draw(page);
    save_as_draw(page);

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
        if (!undo_commit() && undo_short_of_memory())
            editor_say_failure("Out of memory: this edit cannot be undone on its own");
    }
    return true;
}
