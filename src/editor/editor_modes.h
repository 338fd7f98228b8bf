// editor_modes.h -- the editing modes: what the mouse and the editing keys
// do to the map in each mode, the markers and panel each mode draws, and
// the status line under the map.
#ifndef EDITOR_MODES_H
#define EDITOR_MODES_H

#include <cstddef>
#include <string>

struct BITMAP;
struct ALFONT_FONT;

enum
{
    MODE_PIXEL = 0,
    MODE_LINE = 1,
    MODE_END = 3,
    MODE_NMES = 4,
    MODE_WAYPOINTS = 5,
    MODE_POSITIONS = 6,
    MODE_TEXT = 7,
};

extern int SELECTED_MODE;
extern int SELECTED_WAYPOINT;
extern int edOldX, edOldY, edX, edY;
extern ALFONT_FONT *testfont; // every text the editor writes itself

// the panel of the enemy, waypoint and text modes
#define PANEL_X0 (SCREEN_W_PX - 300)
#define PANEL_Y0 100
#define PANEL_X1 (SCREEN_W_PX - 20)
#define PANEL_Y1 400

// the label shown after "Mode:", or null for a value without one
const char *mode_label(int mode);
// the number keys of the main keyboard, tested in a fixed order while held
void select_mode_keys();

// one pass of the current mode: its mouse and keys, then its drawing
void Edit_Level(BITMAP *bmp);
// the drawing alone, for passes in which the map must not change
void edit_draw(BITMAP *bmp);

// set by every pass that may have changed the map (a button held, an
// editing key, a text typed); the editor clears it when it has looked
extern bool edit_touched;
// the mouse buttons are ignored until all are released
void edit_ignore_mouse();

/*
Typing a text event: the right button in the text mode starts it on the
label under the pointer, or else on the slot CURRENT_TEVENT; an empty
slot is placed at the pointer.  A placed label is edited from its own
text; an empty slot, or a label that still holds the placeholder text,
starts empty.  The slot shows the text as it is typed; Enter keeps it on
the map (an empty text takes the label off the map), Escape puts the slot
back as it was.

Picking (editor_select.h): in the enemy mode a press on a placed enemy
selects its slot and a drag moves it (type, route and objective flag
kept); a press on open ground places the palette's type into the lowest
free slot.  Ctrl+D copies the selected enemy into the next free slot.  In
the route mode a press on a stop's label picks that stop and a drag moves
it, a press on an enemy selects it, open ground puts the selected stop
there; Backspace takes the selected stop out (the later ones move down
one), Del still removes the enemy.  In the text mode a press on a label
selects it and a drag moves it; open ground places the selected slot when
it is empty, else the lowest empty one, holding the placeholder text (not
the text of a label deleted from it).
*/
#define TEVENT_BYTES_MAX 253 // bytes of UTF-8 a typed text may hold

enum
{
    TYPING_GOES_ON,
    TYPING_ENDED,
    TYPING_CANCELLED,
};

bool typing_active();
// set when a text ends: the keys typed into it are still held and must not
// act as commands; the editor clears it once no key is held
extern bool keys_settling;
void typing_begin(int slot);
// one key from the keyboard buffer: its character code (Unicode) and its
// scancode
int typing_key(int ch, int scancode);
// the keys waiting in the keyboard buffer, while a text is typed
void typing_read_keys();
// the lines that show the text being typed, ending above page row bottom
// (the top of the overview strip when it is shown)
void typing_draw(BITMAP *bmp, int bottom);

// UTF-8 helpers of the typed text: append one character when it fits in
// limit bytes (true when appended); drop the last character
bool utf8_append(char *text, size_t limit, int codepoint);
void utf8_drop_last(char *text);

// the status line: a line under the map, shown for two seconds; the modes
// and the frame say what happened there.  A failure (editor_say_failure)
// stays until the next key or click after it, however long that takes.
void editor_say(const std::string &text);
void editor_say_failure(const std::string &text);
const std::string &editor_status();
#define STATUS_MS 2000

#endif
