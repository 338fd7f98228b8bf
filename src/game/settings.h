// settings.h -- the settings page of the menu: the screen, the two
// volumes, the pencil and the play keys, each applied at once and kept in
// the user's config.ini (game/config.h).
//
// One line a setting.  Up and Down, or a click on a line, choose it; Left
// and Right, or a click on the arrows beside its value, change it.  Held,
// the arrow keys go on after a pause, as a key repeats.  On a play key's
// line Enter, or a click on its key, waits for the new key: the next key
// pressed is bound, or refused with the reason said under the lines (the
// wait goes on for another key); Escape, or a click, keeps the key.
// Escape, or "Back", goes back to the main page.  Beside the lines a few
// pencil strokes and a word show the pencil as it is now.
//
// A change is applied at once: the screen through screen_switch, the
// effects volume to every sample played from then on (a sample plays to be
// heard), the radio's through its mixer.  It is written to the user's
// config.ini once the settings have rested for SETTINGS_SAVE_FRAMES, when
// the page is left and when the window is closed.  A file that cannot be
// written is said under the lines, and the change stays marked until a
// write succeeds: it is written again at the next change, at the next try
// to leave (on this visit or a later one) and as the window closes.  When
// the write fails as the page is left, the page stays and says that
// leaving again leaves the settings unkept; a second Escape (or click on
// "Back") leaves.
#ifndef SETTINGS_H
#define SETTINGS_H

#include "playcmd.h"

struct BITMAP;

// the lines, top to bottom
enum
{
    SET_SCREEN,       // a window or the full screen
    SET_WINDOW_SCALE, // 1x, 2x, ... the largest that fits
    SET_EFFECTS,      // effects volume, 0 .. 100 in steps of 5
    SET_RADIO,        // radio volume, 0 .. 100 in steps of 5 (0: silent)
    SET_GREY,         // grey step, 0 .. 255 in steps of 4
    SET_STROKE,       // stroke jitter, 1 .. 30
    SET_TEXT,         // text jitter, 1 .. 12
    SET_KEY_FIRST,    // the play keys, in the order of their bits
    SETTINGS_LINES = SET_KEY_FIRST + PLAY_KEYS_BOUND
};

// where the page stands: line n's text has its top at SETTINGS_TOP + n *
// SETTINGS_STEP; its name begins at SETTINGS_NAME_X, its value is centred
// on SETTINGS_VALUE_X between the arrows "<" and ">" centred on
// SETTINGS_LESS_X and SETTINGS_MORE_X; what the page says stands at
// SETTINGS_SAYS_Y (a second line under it when it is wider than the page).  The preview fills the box SETTINGS_PREVIEW_*.
#define SETTINGS_TOP 96
#define SETTINGS_STEP 30
#define SETTINGS_NAME_X 420
#define SETTINGS_LESS_X 660
#define SETTINGS_VALUE_X 820
#define SETTINGS_MORE_X 980
#define SETTINGS_SAYS_Y 670
#define SETTINGS_PREVIEW_X0 30
#define SETTINGS_PREVIEW_Y0 240
#define SETTINGS_PREVIEW_X1 350
#define SETTINGS_PREVIEW_Y1 600

// frames of rest after a change before it is written (about half a
// second), and the frames an arrow key is held before it repeats, and
// between repeats
#define SETTINGS_SAVE_FRAMES 30
#define SETTINGS_REPEAT_DELAY 25
#define SETTINGS_REPEAT_EVERY 4

// the line chosen; whether the page waits for a play key's new key
extern int SETTINGS_LINE;
extern bool SETTINGS_WAITING;

// a change not written yet: set by every change, cleared only by a write
// that succeeds, kept across visits to the page
extern bool SETTINGS_UNKEPT;

// what the page says under the lines: a key refused and why, where the
// settings were kept, or why they could not be
#define SETTINGS_SAYS_CHARS 512
extern char SETTINGS_SAYS[SETTINGS_SAYS_CHARS];

// opens the page (the main page's "Settings"): the first line chosen,
// nothing said
void settings_open();

// one frame of the page on bmp, carrying out the keys and clicks of now
void settings_page(BITMAP *bmp);

// the text of a line's name and of its value, as the page shows them
const char *settings_name(int line);
void settings_value(int line, char *out, int size);

#endif
