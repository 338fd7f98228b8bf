// editor_check.h -- the map's checks as the editor runs them: before S
// saves, and whenever F7 asks for them.  They are the checks of mapcheck
// and mapbuild (maps/mapcheck.h); the list is shown over the map in a box
// of its own with its answers.
#ifndef EDITOR_CHECK_H
#define EDITOR_CHECK_H

#include <string>
#include <vector>

struct BITMAP;

// runs the checks on the map as it is now and keeps their list; the
// number of problems found
int editor_check_map();
// the problems the last check found, one line each
const std::vector<std::string> &editor_problems();

// the box of the list: the problems, then its buttons
#define CHECK_X0 112
#define CHECK_X1 (SCREEN_W_PX - 112)
#define CHECK_Y0 70
#define CHECK_LINES 12 // problems listed; more are counted on one line
#define CHECK_LINE_H 26
#define CHECK_LIST_Y (CHECK_Y0 + 60)
#define CHECK_BUTTON_X0 (CHECK_X0 + 60)
#define CHECK_BUTTON_X1 (CHECK_X1 - 60)
#define CHECK_BUTTON_H 56
#define CHECK_BUTTON_Y(i) (CHECK_LIST_Y + (CHECK_LINES + 1) * CHECK_LINE_H + 10 + (i) * (CHECK_BUTTON_H + 16))
#define CHECK_Y1 (CHECK_BUTTON_Y(2) + 6)

// Draws the list over the page under its heading, with the buttons whose
// labels are given (a null label draws no button); button i stands at
// CHECK_BUTTON_Y(i).
void draw_check_box(BITMAP *page, const std::string &heading, const char *const labels[2]);

#endif
