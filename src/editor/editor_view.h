// editor_view.h -- finding one's way round the map in the editor: moving
// the view (arrow keys that speed up while held, keypad 4 and 6, Page Up
// and Page Down, the wheel, dragging with the middle button or with Space
// held), the jumps (Home, End, the aircraft's start, the goal), the line
// that says where the pointer is, the grid, the page of keys (F1) and the
// overview strip of the whole map.  None of it changes the map.
#ifndef EDITOR_VIEW_H
#define EDITOR_VIEW_H

#include <string>
#include <vector>

#include "drawing/pages.h"

struct BITMAP;

// Held arrow keys: the first pass moves PAN_START_SPEED pixels, every
// further pass PAN_GROWTH times the one before, up to PAN_TOP_SPEED.  A key
// seen up for fewer than PAN_KEEP_PASSES passes keeps its speed: the key
// repeat of X lets a held key go for a moment at every repeat.
#define PAN_START_SPEED 16.0
#define PAN_GROWTH 1.12
#define PAN_TOP_SPEED 8192.0
#define PAN_KEEP_PASSES 3
#define WHEEL_STEP 256 // pixels one notch of the wheel moves the view

// The overview strip across the bottom of the page: the whole map from
// column 0 to the end of its last screen, MINIMAP_H rows of the page
// standing for its 768
#define MINIMAP_H 64
#define MINIMAP_Y0 (SCREEN_H_PX - MINIMAP_H)

// the grid's spacing in map columns and page rows
#define GRID_STEP 100

// what the view shows besides the map; the editor starts with the strip
// and the grid hidden
struct ViewState
{
    bool minimap;   // Tab
    bool grid;      // F2
    bool help;      // F1 or ?
    double speed;   // of the arrow key held, pixels per pass (0: none)
    int direction;  // -1, 0 or 1
    int released;   // passes since the arrow key was seen up
};
extern ViewState VIEW;

// back to the start-up state: strip, grid and key page hidden, nothing held
void view_reset();

// One pass of the view, before the mode edits: keys (unless keys is false,
// while the keys that ended a text or skipped the title screens are still
// held), the wheel, the drags and the strip's button.  A button the view
// takes is ignored by the mode until it is let go.  In a pass that does
// not edit (editing false: a question, a text typed) nothing acts: the
// wheel turned and the buttons pressed then move nothing afterwards.  No
// button edits through the strip: one held over it edits nothing until
// every button is up again.
void view_input(bool keys, bool editing);

// '?' typed (the character, whatever key of the layout gives it)
void view_typed(int ch);

// Escape pressed in an editing pass: closes the key page when it is shown
// and then counts as no Escape
bool view_escape(bool pressed);

// the row above which the lines under the map are written: the strip's
// top when the strip is shown, else the page's bottom
int view_page_bottom();

// the grid, drawn under the terrain
void view_draw_grid(BITMAP *page);
// "F1: keys" at the right of the mode's line, under the header the line of
// where the pointer is and the line of the mode's state, and the strip
// when shown
void view_draw(BITMAP *page);
// the key page, over everything but the question
void view_draw_help(BITMAP *page);

// where the pointer is: its map x and row, the ground and ceiling rows of
// its column, then after "  |  " the state of the mode, if it has one
std::string view_pointer_line();

// every key and mouse action of a mode, one line each, as the key page
// lists them
std::vector<std::string> view_help_lines(int mode);

// the strip's picture: redrawn only when the map differs from the one it
// shows (terrain, map end, enemies, texts, start, goal); the count of
// redraws, for the tests and the benchmarks
void minimap_draw(BITMAP *page);
extern long MINIMAP_REDRAWS;
// the map x a point of the strip stands for
int minimap_map_x(int strip_x);

// The title screens: any key but a modifier alone, or any button, skips
// them (the window's close button too).  Once skipped, the key or button
// that did it acts on nothing until let go: the mode stays as it was.
bool title_skip_wanted();
void title_skipped();

#endif
