// GameMenu.h -- the menu over the live map, its hand-drawn buttons, and the
// state between missions: title screens, retry, the next campaign mission.
#ifndef GAMEMENU_H
#define GAMEMENU_H

struct BITMAP;
struct ALFONT_FONT;

// what the menu asks for: 0 main page, 1 single-mission list, 2 campaign
// list, 3 leave the game, 4 a mission is loaded and play begins, 5 the
// settings page (game/settings.h)
#define MENU_MAIN 0
#define MENU_MAPS 1
#define MENU_CAMPAIGNS 2
#define MENU_LEAVE 3
#define MENU_PLAY 4
#define MENU_SETTINGS 5

#define MENU_LIST_ROWS 5 // list entries shown at once

// A list row: the entry's button, and on its right, in the small font, what
// the player has done of it (a single mission: "won  best 00:21.60  par
// 00:25.92") or, for a campaign with a mission won, the button that starts
// it over.  The campaign's own button says how far it has come
// ("Sketchbook 3/6").  A row stands in the middle of the page, or further
// left when what is beside its button would reach past the page's right
// edge.
#define LIST_START_OVER "Restart"
int list_button_width(const char *text);
// the middle of a row's button whose label is label, with beside pixels of
// text or button (and the gap before it) on its right; 0: nothing beside
int list_row_x(const char *label, int beside);

// Beside a list, what is not in view: "3 more above (Up)", "12 more
// below (Down)", and when the user's own folders hold more than the list
// has room for, how many of them were left out (game/camp.h).
//
// "Restart" asks first: the question stands in place of the list's rows;
// "Yes" (or Y, Enter) forgets the campaign's wins and starts it over, "No"
// (or N, Escape, the pad's Back) keeps them and shows the list again.
#define MENU_QUESTION_YES "Yes"
#define MENU_QUESTION_NO "No"
extern int RESTART_ASKED; // the campaign list entry asked about, plus one; 0: none

// The cave behind the menu is drawn first; every text and button of the
// page stands on white over it: the box each text's strokes may fall in
// (its jitter included), and each button's box, are made white just
// before it is drawn.  The texts of this frame's page (on the page being
// composed, MENU_TEXT_COUNT of them, the first MENU_TEXTS kept), where each
// stands and the box held white behind it; a button's own box is an entry
// with no font.
#define MENU_TEXTS 64
#define MENU_TEXT_CHARS 128
struct MenuText
{
    ALFONT_FONT *font; // null: a button's box, text its label
    int left, top;     // a text's left end and top, without jitter; a button's middle
    int x0, y0, x1, y1; // the box held white, bounds included
    char text[MENU_TEXT_CHARS];
};
extern MenuText MENU_TEXT[MENU_TEXTS];
extern int MENU_TEXT_COUNT;

extern int MENUMODE;
extern int MENU_PAGE;     // first list entry shown
extern bool INTRO_PLAYED; // the title screens have been shown
extern int randx, randy;  // this frame's pencil scribble
extern int tdir;          // the camera pan: +1 right, -1 left
extern bool BUTTONS_ARMED; // false from a change of page until the left
                           // mouse button has been seen up

// the texts of the title screens and of the menu's head, where each stands
#define TITLE_LOGO 1   // the first screen, under the logo
#define TITLE_PAGE 2   // the second: title, dedication, author
#define TITLE_BANNER 3 // the third, which the menu is wiped in over
#define TITLE_MENU 4   // the head of every menu page
struct TitleText
{
    int screen;
    bool small;   // DKFONTSM, else DKFONT
    bool centred; // x is the middle of the text, else its left end
    int x, y;     // y is the top of the text
    const char *text;
};
#define TITLE_TEXTS 7
extern const TitleText TITLE_TEXT[TITLE_TEXTS];

// the texts of one screen, hand-drawn
void draw_title_texts(BITMAP *bmp, int screen);

// the calendar seconds the title screens stand by (sys_calendar_seconds;
// the tests give their own)
extern long (*title_clock)(void);

// a button centred on (x, y); 1 while the left mouse button is held on it,
// or in the pass the pad's A is pressed while the highlight is on it
int drelk_button(BITMAP *bmp, int x, int y, const char *string);

// The pad's highlight, while a pad is there: the button it is on, counted
// in the order the page draws its buttons (0 the first).  The pad's
// directions move it to the nearest button that way, as the page stood the
// frame before; a page begins on its first button.
extern int MENU_FOCUS;

// lets the menu see a release of the left button between two frames (after
// install_mouse)
void menu_watch_mouse();

// the presses of the left button since the last call: a release and a new
// press quicker than a frame are seen too (through the same watch)
int menu_left_presses();

// goes to a menu page (or play, or leave); the buttons wait for the
// mouse button to be let go
void menu_goto(int mode);

// one frame of the menu on bmp, carrying out what is clicked in it
void draw_menu(BITMAP *bmp);

// the camera's slow pan behind the menu, one frame of it
void menu_camera_pan();

// The state between missions.  restart_mission is the outcome of the last
// one: 0 the menu, 1 retry MISSION_PATH, 2 won (the next campaign mission,
// or the menu).  Returns with MENUMODE 4 (play), 3 (leave), or with the key
// 2 held (play on the map in memory).
void Main_Intro(int restart_mission);

#endif
