// editor_select.h -- what a click picks out of the map, and the edits of
// what is picked: the placed enemy under the pointer, a stop of the
// selected enemy's route, a placed label; the lowest free slot, copying an
// enemy, taking one stop out of a route, dragging what was picked.
//
// Points are page points (the pointer as page_mouse_x/y give it); map x is
// the page x plus the camera.  Nothing here changes the selection globals
// itself unless it says so.
#ifndef EDITOR_SELECT_H
#define EDITOR_SELECT_H

#include "nmetypedef.h"

#define ROUTE_STOPS 10  // route entries the editor sets (entry 10 ends a route)
#define PICK_MARGIN 4   // pixels round an outline or a text that still pick it
#define COPY_OFFSET 60  // columns right of the original a copy stands

// The enemy whose outline (its box as drawn, standing on the ground line of
// its column) holds the page point, or -1.  Where outlines overlap, the
// slot prefer wins when it is one of them (a selected enemy stays picked),
// else the highest slot, the one drawn last.  An enemy without an outline
// is picked by the name the editor shows in its place.
int enemy_at(int page_x, int page_y, int prefer);

// the stop of slot's route whose label (W0..W9 under the ground line)
// holds the page point, or -1; stops past the route's end count too
int stop_at(int slot, int page_x, int page_y);

// the active label whose text box holds the page point, or -1 (the
// prefer rule as for enemies)
int label_at(int page_x, int page_y, int prefer);

// the lowest enemy slot not in use, or -1 when all are
int free_enemy_slot();
// the lowest label slot not in use, or -1 when all are
int free_label_slot();

// Copies the enemy of slot (type, route, objective flag) into the first
// free slot after it (counting on from 0 past the last), COPY_OFFSET
// columns to its right, its route stops moved with it, all kept inside
// the map.  The copy's slot, or -1 when slot holds no enemy or no slot is
// free.
int copy_enemy(int slot);

// Takes stop out of the route: the later stops move down one, and the
// last entry becomes empty, so the route keeps every other stop.  False
// when stop is outside 0..ROUTE_STOPS-1.
bool remove_route_stop(Waypoint *route, int stop);

/*
Dragging: the left button pressed on something grabs it; while the button
stays down, what is grabbed follows the pointer by as many columns (and,
for labels, rows) as the pointer has moved since the press.  A press that
never moves leaves it exactly where it was.
*/
enum
{
    GRAB_NONE,
    GRAB_ENEMY,
    GRAB_STOP,
    GRAB_LABEL,
};

void grab(int what, int slot, int stop, int page_x, int page_y);
// what is grabbed (GRAB_NONE when nothing)
int grabbed();
// moves what is grabbed to follow the pointer
void drag_to(int page_x, int page_y);
void release_grab();

#endif
