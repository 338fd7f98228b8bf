// GameMenu.cpp -- the menu pages, the title screens and the state between
// missions.
//
// The menu is drawn afresh every frame over the map in memory, which the
// camera pans slowly back and forth; its enemies go on acting behind it.
#include "game/GameMenu.h"

#include <allegro.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "dkversion.h"
#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "game/camp.h"
#include "game/gamepad.h"
#include "game/nmeupdate.h"
#include "game/progress.h"
#include "game/settings.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "platform/alfont.h"
#include "platform/dkmath.h"
#include "platform/sys.h"
#include "platform/sysclock.h"
#include "platform/sysfolders.h"
#include "platform/systhread.h"
#include "radio/radio.h"
#include "tevent.h"
#include "wiredata/wiredata.h"

int MENUMODE;
int MENU_PAGE;
bool INTRO_PLAYED;
int randx, randy;
int tdir;
bool BUTTONS_ARMED;
int MENU_FOCUS;
int RESTART_ASKED;
MenuText MENU_TEXT[MENU_TEXTS];
int MENU_TEXT_COUNT;
long (*title_clock)(void) = sys_calendar_seconds;

#define LOGO_SHAPES 10
#define TITLE_SECONDS 4 // each title screen stands this long before its wipe
#define LIST_X (SCREEN_W_PX / 2)
#define LIST_TOP 300
#define LIST_STEP 80
#define LIST_RIGHT (SCREEN_W_PX - 24) // no row of a list reaches further
#define LIST_GAP 24                   // between a row's button and what follows it
#define LIST_LEFT_OUT_Y 190           // the tops of the lines above and below the rows
#define LIST_ABOVE_Y (LIST_TOP - 70)
#define LIST_BELOW_Y (LIST_TOP + (MENU_LIST_ROWS - 1) * LIST_STEP + 45)
#define QUESTION_GAP 120 // "No" and "Yes" stand this far left and right of the middle

// x = width / 3 for the left-aligned lines, y from the bottom as
// height - 100 and so on
const TitleText TITLE_TEXT[TITLE_TEXTS] = {
    {TITLE_LOGO, false, false, SCREEN_W_PX / 3, SCREEN_H_PX - 100, "Quorvex Presents"},
    {TITLE_PAGE, false, false, SCREEN_W_PX / 2 - 100, SCREEN_H_PX - 500, " Davovaz  "},
    {TITLE_PAGE, false, false, SCREEN_W_PX / 3, SCREEN_H_PX - 400, "for all margin doodlers"},
    {TITLE_PAGE, false, false, SCREEN_W_PX / 3, SCREEN_H_PX - 100, "Coded By Tesmar"},
    {TITLE_BANNER, false, false, SCREEN_W_PX / 5 + 50, SCREEN_H_PX - 500, " 1st Allegro Contest Varnicon "},
    {TITLE_MENU, false, true, SCREEN_W_PX / 2, 20, "Davovaz " DK_VERSION},
    {TITLE_MENU, true, true, (int)(SCREEN_W_PX * 2.0 / 3.0), 60,
     "drawn and coded by hand, one pencil stroke at a time"},
};

void draw_title_texts(BITMAP *bmp, int screen)
{
    for (const TitleText &t : TITLE_TEXT)
    {
        if (t.screen != screen)
            continue;
        ALFONT_FONT *font = t.small ? DKFONTSM : DKFONT;
        if (t.centred)
            center_drelk_text(bmp, font, t.text, t.x, t.y);
        else
            drelk_text(bmp, font, t.text, t.x, t.y);
    }
}

/*
==============================================================================

TEXTS AND BUTTONS ON WHITE

The page is drawn over the cave behind it; each text and button is held
clear of the cave by a white box made just before it is drawn, so that no
stroke of the cave crosses a word of the page.

==============================================================================
*/

#define TEXT_MARGIN 3 // white round a text's strokes

static BITMAP *composed; // the page draw_menu is composing, null outside it

// how far one pass's strokes move right and down: up to one less than the
// jitter range
static int spread_of(int range)
{
    long long r = range < 0 ? -(long long)range : range;
    return r > 1 ? (int)(r - 1) : 0;
}

// a white box on the page being composed, and its entry in MENU_TEXT
static void hold_clear(BITMAP *bmp, ALFONT_FONT *font, const char *text, int left, int top, int x0, int y0,
                       int x1, int y1)
{
    if (!composed || bmp != composed)
        return;
    rectfill(bmp, x0, y0, x1, y1, drelk_grey(255));
    int i = MENU_TEXT_COUNT++;
    if (i >= MENU_TEXTS)
        return;
    MenuText &t = MENU_TEXT[i];
    t.font = font;
    t.left = left;
    t.top = top;
    t.x0 = x0;
    t.y0 = y0;
    t.x1 = x1;
    t.y1 = y1;
    copy_text(t.text, sizeof t.text, text);
}

// the text's box: its length and height, moved by up to the jitter
static void back_text(BITMAP *bmp, ALFONT_FONT *font, const char *text, int left, int top)
{
    int spread = spread_of(drelk_text_error);
    hold_clear(bmp, font, text, left, top, left - TEXT_MARGIN, top - TEXT_MARGIN,
               left + alfont_text_length(font, text) + spread + TEXT_MARGIN,
               top + alfont_text_height(font) + spread + TEXT_MARGIN);
}

/*
==============================================================================

BUTTONS

==============================================================================
*/

// Where the buttons of this frame stand, in the order they are drawn, and
// where those of the frame before stood: the pad's moves go by these.
#define MENU_SPOTS 16
#define HIGHLIGHT_GAP 8 // the highlight's frame stands this far round the button
struct MenuSpot
{
    int x, y;
};
static MenuSpot spots[MENU_SPOTS], shown_spots[MENU_SPOTS];
static int spot_count, shown_count;
static int pad_list_step; // a move past the last button of a list: scroll
static bool page_changed;  // menu_goto in this frame: its buttons are the old page's

int drelk_button(BITMAP *bmp, int x, int y, const char *string)
{
    int height = dk_trunc(1.5 * alfont_text_height(DKFONT));
    int width = dk_trunc(1.2 * alfont_text_length(DKFONT, string));
    int index = spot_count;
    if (spot_count < MENU_SPOTS)
        spots[spot_count++] = MenuSpot{x, y};
    bool lit = pad_present() && index == MENU_FOCUS;
    // the outline's strokes move right and down by up to the stroke jitter
    int around = lit ? HIGHLIGHT_GAP : 0, spread = spread_of(drelk_error);
    hold_clear(bmp, nullptr, string, x, y, x - width / 2 - around, y - height / 2 - around,
               x + width / 2 + around + spread, y + height / 2 + around + spread);
    drelk_rectangles(bmp, x - width / 2, y - height / 2, x + width / 2, y + height / 2, 10);
    if (lit)
        drelk_rectangles(bmp, x - width / 2 - HIGHLIGHT_GAP, y - height / 2 - HIGHLIGHT_GAP,
                         x + width / 2 + HIGHLIGHT_GAP, y + height / 2 + HIGHLIGHT_GAP, 3);
    center_drelk_text(bmp, DKFONT, string, x, y - height / 3);
    if (lit && pad_pressed(PAD_A))
        return 1;
    // held, not clicked: the caller's action repeats every frame it is held,
    // but not across a change of page
    return BUTTONS_ARMED && (mouse_b & 1) &&
           mouse_in_rect(x - width / 2, y - height / 2, x + width / 2, y + height / 2);
}

// The pad's direction newly taken moves the highlight to the nearest
// button that way (across counts twice as far as along); with none that
// way, an up or down move scrolls a list.
static void move_highlight()
{
    int dx = pad_moved_x(), dy = dx ? 0 : pad_moved_y();
    pad_list_step = 0;
    if ((!dx && !dy) || MENU_FOCUS < 0 || MENU_FOCUS >= shown_count)
        return;
    MenuSpot from = shown_spots[MENU_FOCUS];
    int best = -1, best_score = 0;
    for (int i = 0; i < shown_count; i++)
    {
        int along = dx ? (shown_spots[i].x - from.x) * dx : (shown_spots[i].y - from.y) * dy;
        int across = std::abs(dx ? shown_spots[i].y - from.y : shown_spots[i].x - from.x);
        if (i == MENU_FOCUS || along <= 0)
            continue;
        int score = along + 2 * across;
        if (best < 0 || score < best_score)
        {
            best = i;
            best_score = score;
        }
    }
    if (best >= 0)
        MENU_FOCUS = best;
    else
        pad_list_step = dy;
}

// A page changes between two frames while the button is still held: the new
// page's buttons wait until it has been let go, or one click would act on
// both pages.  A release and a new press quicker than a frame are seen
// through the library's mouse callback, on its input thread.
static volatile int left_released;
static std::atomic<int> left_presses;

static void note_release(int flags)
{
    if (flags & MOUSE_FLAG_LEFT_UP)
        left_released = 1;
    if (flags & MOUSE_FLAG_LEFT_DOWN)
        left_presses++;
}

int menu_left_presses()
{
    return left_presses.exchange(0);
}

void menu_watch_mouse()
{
    mouse_callback = note_release;
}

// the page's buttons change: they wait for the mouse button to be let go,
// and the pad's highlight begins on the first
static void page_turned()
{
    BUTTONS_ARMED = false;
    left_released = 0;
    MENU_FOCUS = 0;
    shown_count = 0;
    page_changed = true;
}

void menu_goto(int mode)
{
    MENUMODE = mode;
    RESTART_ASKED = 0;
    page_turned();
}

/*
==============================================================================

MENU PAGES

==============================================================================
*/

// the station name (or the buffering progress), copied whole under the
// lock: the radio thread writes it
static void draw_radio_label(BITMAP *bmp)
{
    char label[RADIO_NAME_CHARS + 16];
    sys_lock();
    snprintf(label, sizeof label, "Radio : %s", RADIO_NAME);
    sys_unlock();
    drelk_text(bmp, DKFONTSM, label, 10, SCREEN_H_PX - 50);
}

static void main_page(BITMAP *bmp)
{
    int left = SCREEN_W_PX / 5, right = (int)(SCREEN_W_PX / 1.5);
    if (drelk_button(bmp, left, (int)(SCREEN_H_PX * 0.6), "Single Mission"))
    {
        perform_search_for_maps();
        progress_note_maps();
        menu_goto(MENU_MAPS);
    }
    if (drelk_button(bmp, left, (int)(SCREEN_H_PX * 0.4), "Campaigns"))
    {
        perform_search_for_campaigns();
        progress_note_campaigns();
        menu_goto(MENU_CAMPAIGNS);
    }
    if (drelk_button(bmp, left, (int)(SCREEN_H_PX * 0.8), "Exit Davovaz"))
        menu_goto(MENU_LEAVE);
    if (drelk_button(bmp, right, (int)(SCREEN_H_PX * 0.8), "Random Radio"))
        radio_random_station();
    if (drelk_button(bmp, right, (int)(SCREEN_H_PX * 0.6), RADIO_FIXED_LABEL))
        radio_restart(RADIO_FIXED_STATION);
    if (drelk_button(bmp, right, (int)(SCREEN_H_PX * 0.4), "Settings"))
        settings_open();
}

// a briefing left with Escape comes back to the main page, over the
// default map again
static void started(int play)
{
    if (play)
    {
        menu_goto(MENU_PLAY);
        return;
    }
    menu_goto(MENU_MAIN);
    MISSION_NAME[0] = 0; // the menu's map is no mission
    load_map();
}

// an entry opens the folder it was found in: the user's or the data
// folder's
static void start_single_mission(int entry)
{
    // a single mission is not part of any campaign started before it
    IN_CAMPAIGN = false;
    CAMPAIGN_KEPT[0] = 0;
    copy_text(MISSION_PATH, sizeof MISSION_PATH, listed_map_folder(entry));
    copy_text(MISSION_NAME, sizeof MISSION_NAME, std::string("Maps/") + MAPS[entry]);
    started(Load_mission(BACKBUFFER2, BACKBUFFER, MISSION_PATH));
}

// a campaign resumes at its first mission not won
static void start_campaign(int entry)
{
    copy_text(CAMPAIGN_PATH, sizeof CAMPAIGN_PATH, listed_campaign_folder(entry));
    copy_text(CAMPAIGN_NAME, sizeof CAMPAIGN_NAME, std::string("Campaigns/") + CAMPAIGNS[entry]);
    CampaignProgress c = campaign_progress(PROGRESS, CAMPAIGN_NAME, CAMPAIGN_PATH);
    started(Load_campaign(c.resume));
}

// its missions are no longer won, and it begins at its first
static void start_campaign_over(int entry)
{
    copy_text(CAMPAIGN_NAME, sizeof CAMPAIGN_NAME, std::string("Campaigns/") + CAMPAIGNS[entry]);
    progress_forget_campaign(PROGRESS, CAMPAIGN_NAME);
    std::string why;
    if (progress_save(PROGRESS, &why) != 0)
        sys_say_once("Cannot keep your progress in " + sys_home_short(progress_path()) + ": " + why);
    CAMPAIGN_KEPT[0] = 0; // not the briefing it was left at either
    progress_note_campaigns();
    start_campaign(entry);
}

int list_button_width(const char *text)
{
    return dk_trunc(1.2 * alfont_text_length(DKFONT, text));
}

int list_row_x(const char *label, int beside)
{
    int half = list_button_width(label) / 2;
    int x = LIST_X;
    if (beside > 0 && x + half + LIST_GAP + beside > LIST_RIGHT)
        x = LIST_RIGHT - beside - LIST_GAP - half;
    return x;
}

// one row of a list at height y: the entry's button, and on its right the
// note (maps) or the button that starts a begun campaign over
static void list_row(BITMAP *bmp, int y, const char *name, const ListNote *note, bool campaign, int entry,
                     void (*start)(int))
{
    const char *label = campaign && note ? note->text : name;
    bool over = campaign && note && note->begun;
    const char *text = !campaign && note && note->text[0] ? note->text : nullptr;
    int beside = over ? list_button_width(LIST_START_OVER) : text ? alfont_text_length(DKFONTSM, text) : 0;
    int x = list_row_x(label, beside);
    int right = x + list_button_width(label) / 2 + LIST_GAP;
    if (drelk_button(bmp, x, y, label))
    {
        start(entry);
        return;
    }
    if (over && drelk_button(bmp, right + beside / 2, y, LIST_START_OVER))
    {
        RESTART_ASKED = entry + 1; // asked first: the wins are not lost to a slip
        page_turned();
    }
    else if (text)
        drelk_text(bmp, DKFONTSM, text, right, y - alfont_text_height(DKFONTSM) / 2);
}

// "Restart" asked about: the question, and its answers by mouse, keys and
// pad; "No" is the pad's first button
static void restart_question(BITMAP *bmp)
{
    int entry = RESTART_ASKED - 1;
    if (entry < 0 || entry >= CAMPAIGNSNB)
    {
        RESTART_ASKED = 0;
        return;
    }
    std::string ask = std::string("Start ") + CAMPAIGNS[entry] + " over?";
    center_drelk_text(bmp, DKFONT, ask.c_str(), LIST_X, LIST_TOP - alfont_text_height(DKFONT) / 2);
    center_drelk_text(bmp, DKFONTSM, "Its missions are no longer won; your best times stay.", LIST_X,
                      LIST_TOP + LIST_STEP - alfont_text_height(DKFONTSM) / 2);
    int y = LIST_TOP + 2 * LIST_STEP;
    bool no = drelk_button(bmp, LIST_X - QUESTION_GAP, y, MENU_QUESTION_NO);
    bool yes = drelk_button(bmp, LIST_X + QUESTION_GAP, y, MENU_QUESTION_YES);
    no |= key_event(KEY_N) | key_event(KEY_ESC) | pad_pressed(PAD_BACK);
    yes |= key_event(KEY_Y) | key_event(KEY_ENTER) | key_event(KEY_ENTER_PAD);
    if (no)
    {
        RESTART_ASKED = 0;
        page_turned();
    }
    else if (yes)
    {
        RESTART_ASKED = 0;
        start_campaign_over(entry);
    }
}

// The list scrolls one entry per arrow press, five entries at a time; the
// lines above and below the rows say how many more lie that way, and how
// many of the user's entries the list had no room for
static void list_page(BITMAP *bmp, char names[][MAP_NAME], const ListNote notes[], int count, int left_out,
                      bool campaigns, void (*start)(int))
{
    if (left_out > 0)
    {
        std::string said = std::to_string(left_out) + " of your " + (campaigns ? "campaigns" : "missions") +
                           " left out: a list holds " + std::to_string(MAX_MAPS);
        center_drelk_text(bmp, DKFONTSM, said.c_str(), LIST_X, LIST_LEFT_OUT_Y);
    }
    if (campaigns && RESTART_ASKED)
        restart_question(bmp);
    else
    {
        if (key_event(KEY_DOWN))
            MENU_PAGE++;
        if (key_event(KEY_UP))
            MENU_PAGE--;
        MENU_PAGE += pad_list_step;
        MENU_PAGE = wrapi(MENU_PAGE, 0, count - 1); // 0 for an empty list: "Back" alone

        for (int i = MENU_PAGE; i < count && i < MENU_PAGE + MENU_LIST_ROWS; i++)
        {
            list_row(bmp, LIST_TOP + LIST_STEP * (i - MENU_PAGE), names[i], list_note(notes, names, i), campaigns,
                     i, start);
            if (MENUMODE != MENU_MAPS && MENUMODE != MENU_CAMPAIGNS)
                return; // a mission started (or left for the menu): this list is gone
            if (RESTART_ASKED)
                break;
        }
        int below = count - MENU_PAGE - MENU_LIST_ROWS;
        if (MENU_PAGE > 0 && !RESTART_ASKED)
            center_drelk_text(bmp, DKFONTSM, (std::to_string(MENU_PAGE) + " more above (Up)").c_str(), LIST_X,
                              LIST_ABOVE_Y);
        if (below > 0 && !RESTART_ASKED)
            center_drelk_text(bmp, DKFONTSM, (std::to_string(below) + " more below (Down)").c_str(), LIST_X,
                              LIST_BELOW_Y);
    }

    if (drelk_button(bmp, SCREEN_W_PX / 5, (int)(SCREEN_H_PX / 5.0), "Back"))
        menu_goto(MENU_MAIN);
}

// the target walks a pixel a frame and turns at either end of the map; the
// camera follows a twentieth of the gap behind
void menu_camera_pan()
{
    CAMERA_TARGET += tdir;
    camera_follow();
    CAMERA_RATE = dk_trunc(std::abs((double)CAMERA_TARGET - CAMERA_POSITION) * 0.05);
    if (CAMERA_TARGET < 0)
    {
        CAMERA_TARGET = 0;
        tdir = 1;
    }
    if (CAMERA_TARGET > LEVEL_ENDING - SCREEN_W_PX)
    {
        CAMERA_TARGET = LEVEL_ENDING - SCREEN_W_PX;
        tdir = -1;
    }
}

void draw_menu(BITMAP *bmp)
{
    if (!(mouse_b & 1) || left_released)
    {
        BUTTONS_ARMED = true;
        left_released = 0;
    }
    pad_read();
    move_highlight();
    spot_count = 0;
    page_changed = false;

    // a pencil mark that lasts one frame, one frame in twenty
    randx = rand() % SCREEN_W_PX;
    randy = rand() % SCREEN_H_PX;
    if (rand() % 20 == 0)
    {
        int dx = rand() % 40;
        int dy = rand() % 40;
        drelk_curved_lines(bmp, randx, randy, randx + dx, randy + dy, 1);
    }

    Draw_Ground(bmp);
    Draw_CEIL(bmp);
    manage_GNMEs(bmp);
    manage_tevents(bmp);

    // from here every text and button of the page stands on white
    composed = bmp;
    MENU_TEXT_COUNT = 0;
    drelk_text_backing = back_text;

    draw_title_texts(bmp, TITLE_MENU);
    draw_radio_label(bmp);
    // M mutes the radio and brings it back (on the settings page it may be
    // a play key's new key)
    if (MENUMODE != MENU_SETTINGS && key_event(KEY_M))
        radio_toggle_mute();

    if (MENUMODE == MENU_MAIN)
        main_page(bmp);
    else if (MENUMODE == MENU_MAPS)
        list_page(bmp, MAPS, MAP_NOTES, MAPSNB, MAPS_LEFT_OUT, false, start_single_mission);
    else if (MENUMODE == MENU_CAMPAIGNS)
        list_page(bmp, CAMPAIGNS, CAMPAIGN_NOTES, CAMPAIGNSNB, CAMPAIGNS_LEFT_OUT, true, start_campaign);
    else if (MENUMODE == MENU_SETTINGS)
        settings_page(bmp);
    drelk_text_backing = nullptr;
    composed = nullptr;

    // the buttons as this page stood, for the next frame's moves; a page
    // changed in this frame (menu_goto) has none yet
    std::memcpy(shown_spots, spots, sizeof spots);
    shown_count = page_changed ? 0 : spot_count;
    page_changed = false;
    if (shown_count > 0 && MENU_FOCUS >= shown_count)
        MENU_FOCUS = shown_count - 1;
    menu_camera_pan();
}

/*
==============================================================================

BETWEEN MISSIONS

==============================================================================
*/

static void load_logo(Shape logo[LOGO_SHAPES])
{
    for (int i = 0; i < LOGO_SHAPES; i++)
    {
        char name[16];
        snprintf(name, sizeof name, "logo%d", i + 1);
        Load_Shape(logo[i], name);
    }
}

static void clear_both_pages()
{
    clear_to_color(BACKBUFFER, makecol(255, 255, 255));
    clear_to_color(BACKBUFFER2, makecol(255, 255, 255));
}

// A key, a mouse button or a pad's button skips the titles; the modifiers
// alone do not (Alt begins Alt+Enter, whose Enter the screen's switch
// takes), nor do the keys the switch takes.  The key that skipped is no
// press on the menu that follows, nor the mouse button a click on it (its
// buttons wait for it to be let go, menu_goto), nor the pad's button (the
// titles read the pad in each pass, and the menu takes a press of a button
// only when it was up at the read before).
static bool title_skipped()
{
    if (INTRO_PLAYED || sys_close_requested)
        return true;
    pad_read();
    bool skip = mouse_b != 0 || pad_any_held();
    for (int k = 1; k < KEY_MODIFIERS; k++)
        skip |= key[k] != 0;
    if (!skip)
        return false;
    for (int k = 0; k < KEYSW_COUNT; k++)
        keysw[k] |= key[k] != 0;
    return true;
}

// Two title screens, each standing TITLE_SECONDS before it is wiped over by
// the next.  Any key or click skips both.
static void title_screens(const Shape logo[LOGO_SHAPES])
{
    long until = title_clock() + TITLE_SECONDS;
    while (!title_skipped())
    {
        pace_frame();
        if (page_pass_hook)
            page_pass_hook();
        clear_both_pages();
        for (int i = 0; i < LOGO_SHAPES; i++)
            drelk_shape_inv(BACKBUFFER, logo[i], SCREEN_W_PX / 2, SCREEN_H_PX / 2);
        draw_title_texts(BACKBUFFER, TITLE_LOGO);
        if (title_clock() > until)
        {
            draw_title_texts(BACKBUFFER2, TITLE_PAGE);
            if (drelk_clear(BACKBUFFER, BACKBUFFER2))
                break;
        }
        show_page(BACKBUFFER);
    }

    until = title_clock() + TITLE_SECONDS;
    while (!title_skipped())
    {
        pace_frame();
        if (page_pass_hook)
            page_pass_hook();
        clear_both_pages();
        draw_title_texts(BACKBUFFER, TITLE_PAGE);
        if (title_clock() > until)
        {
            draw_title_texts(BACKBUFFER2, TITLE_BANNER);
            if (drelk_clear(BACKBUFFER, BACKBUFFER2))
                break;
        }
        show_page(BACKBUFFER);
    }
}

// where the last mission leads: a retry, the next campaign mission, or the
// menu over the default map (also when the briefing of the retry or of the
// next mission is left with Escape)
static void after_mission(int restart_mission)
{
    if (restart_mission == 1 && play_mission(BACKBUFFER, BACKBUFFER2))
    {
        menu_goto(MENU_PLAY);
        return;
    }
    if (restart_mission == 2 && next_campaign_mission())
    {
        menu_goto(MENU_PLAY);
        return;
    }
    IN_CAMPAIGN = false; // a campaign left, failed or finished is over
    MISSION_NAME[0] = 0;
    menu_goto(MENU_MAIN);
    MENU_PAGE = 0;
    CAMPAIGNSNB = 0;
    load_map();
}

void Main_Intro(int restart_mission)
{
    after_mission(restart_mission);
    pad_install(); // a pad plugged in since is picked up

    clear_line_X = SCREEN_W_PX;
    clear_step = 5;
    Shape logo[LOGO_SHAPES] = {};
    load_logo(logo);
    CLOCKS_PER_MSEC = 1;
    TEMPO = sys_clock_ms();
    title_screens(logo);

    tdir = 1;
    int sw = INTRO_PLAYED ? 0 : 1;
    INTRO_PLAYED = true;
    // 2 held flies the map in memory, but not from the settings page,
    // where it may be a play key's new key
    while (!key[KEY_2] || MENUMODE == MENU_SETTINGS)
    {
        pace_frame();
        if (page_pass_hook)
            page_pass_hook();
        clear_both_pages();
        draw_title_texts(BACKBUFFER, TITLE_BANNER);
        draw_menu(BACKBUFFER2);
        if (sys_close_requested)
            MENUMODE = MENU_LEAVE;
        if (MENUMODE == MENU_LEAVE || MENUMODE == MENU_PLAY)
            return;
        draw_pointer(BACKBUFFER2);
        if (sw)
        {
            if (drelk_clear(BACKBUFFER, BACKBUFFER2))
                sw = 0;
            show_page(BACKBUFFER);
        }
        else
            show_page(BACKBUFFER2);
    }
}
