// editor_select.cpp -- picking enemies, route stops and labels with the
// pointer, and the edits of what is picked.
#include "editor/editor_select.h"

#include <allegro.h>

#include <cstdio>
#include <string>

#include "drawing/camera.h"
#include "drawing/drelkdraw.h"
#include "editor/editor_modes.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/alfont.h"
#include "tevent.h"

/*
==============================================================================

PICKING

==============================================================================
*/

static bool in_box(int x, int y, double x0, double y0, double x1, double y1)
{
    // PICK_MARGIN widens the box on all four sides.
    return x >= x0 - PICK_MARGIN && x <= x1 + PICK_MARGIN && y >= y0 - PICK_MARGIN && y <= y1 + PICK_MARGIN;
}

// the enemy as draw_gnmes draws it: its outline's box with the foot on the
// ground row, or the name and question mark above it
static bool enemy_holds(const ground_nme &nme, int page_x, int page_y)
{
    double x = nme.position - CAMERA_POSITION;
    double g = GROUND[terrain_col(nme.position)];
    const Shape &s = nme.graph;
    if (s.vertnb > 0)
        return in_box(page_x, page_y, x + s.bbxmin, g - s.bbymax, x + s.bbxmax, g - s.bbymin);
    std::string shown = std::string(nme.name) + "?";
    double half = alfont_text_length(DKFONTSM, shown.c_str()) / 2.0;
    // This is the same spot draw_gnmes uses for the name, 24 rows above the ground line.
    return in_box(page_x, page_y, x - half, g - 24, x + half, g - 24 + alfont_text_height(DKFONTSM));
}

int enemy_at(int page_x, int page_y, int prefer)
{
    // The prefer slot is tested first, so a selected enemy stays picked where outlines overlap.
    if (prefer >= 0 && prefer < MAX_GNMES && GROUND_NMES[prefer].alive &&
        enemy_holds(GROUND_NMES[prefer], page_x, page_y))
        return prefer;
    // The search runs from the highest slot down, so the enemy drawn last, on top, wins.
    for (int i = MAX_GNMES - 1; i >= 0; i--)
        if (GROUND_NMES[i].alive && enemy_holds(GROUND_NMES[i], page_x, page_y))
            return i;
    return -1;
}

int stop_at(int slot, int page_x, int page_y)
{
    if (slot < 0 || slot >= MAX_GNMES || !GROUND_NMES[slot].alive)
        return -1;
    const ground_nme &nme = GROUND_NMES[slot];
    for (int i = ROUTE_STOPS - 1; i >= 0; i--)
    {
        double px = nme.waypoints[i].px;
        // An entry whose px is 0 or less is empty and has no label; any positive entry counts,
        // even after an empty one.
        if (!(px > 0))
            continue;
        // "W<i>" centred on the stop, its top on the ground line
        char text[16];
        // This must be the same text the label is drawn with, or its width would not match.
        std::snprintf(text, sizeof text, "W%d", i);
        double half = alfont_text_length(testfont, text) / 2.0;
        double x = px - CAMERA_POSITION;
        double g = GROUND[terrain_col(px)];
        // The label hangs below the ground line, with its top at g.
        if (in_box(page_x, page_y, x - half, g, x + half, g + alfont_text_height(testfont)))
            return i;
    }
    return -1;
}

static bool label_holds(const Tevent &t, int page_x, int page_y)
{
    double half = alfont_text_length(DKFONTSM, t.string) / 2.0;
    double x = t.position - CAMERA_POSITION;
    return in_box(page_x, page_y, x - half, t.py, x + half, t.py + alfont_text_height(DKFONTSM));
}

int label_at(int page_x, int page_y, int prefer)
{
    if (prefer >= 0 && prefer < MAX_TEVENTS && TEVENTS[prefer].active && label_holds(TEVENTS[prefer], page_x, page_y))
        return prefer;
    for (int i = MAX_TEVENTS - 1; i >= 0; i--)
        if (TEVENTS[i].active && label_holds(TEVENTS[i], page_x, page_y))
            return i;
    return -1;
}

/*
==============================================================================

SLOTS

==============================================================================
*/

int free_enemy_slot()
{
    for (int i = 0; i < MAX_GNMES; i++)
        if (!GROUND_NMES[i].alive)
            return i;
    return -1;
}

int free_label_slot()
{
    for (int i = 0; i < MAX_TEVENTS; i++)
        if (!TEVENTS[i].active)
            return i;
    return -1;
}

int copy_enemy(int slot)
{
    if (slot < 0 || slot >= MAX_GNMES || !GROUND_NMES[slot].alive)
        return -1;
    int to = -1;
    // The search starts at slot + 1 and wraps past the last slot; k starts at 1, so slot itself is
    // never chosen.
    for (int k = 1; k < MAX_GNMES && to < 0; k++)
        if (!GROUND_NMES[(slot + k) % MAX_GNMES].alive)
            to = (slot + k) % MAX_GNMES;
    if (to < 0)
        return -1;

    const ground_nme &from = GROUND_NMES[slot];
    ground_nme &copy = GROUND_NMES[to];
    copy_ground_nme(from, copy);
    // right of the original while that stays on the map, else left of it
    double last = (double)LEVEL_ENDING + 1023;
    // With the last column at 2047, an enemy at 100 is copied to 160 and one at 2000 to 1940; if
    // moving left would go below 0, the copy stands on the original.
    double shift = from.position + COPY_OFFSET <= last ? COPY_OFFSET : -COPY_OFFSET;
    if (from.position + shift < 0)
        shift = 0;
    copy.position = from.position + shift;
    for (int i = 0; i < ROUTE_STOPS; i++)
    {
        Waypoint &w = copy.waypoints[i];
        // Empty stops stay empty, and a stop that the shift would push out of 1..last stays where
        // it was.
        if (w.px > 0 && w.px + shift > 0 && w.px + shift <= last)
            w.px += shift;
    }
    return to;
}

bool remove_route_stop(Waypoint *route, int stop)
{
    if (stop < 0 || stop >= ROUTE_STOPS)
        return false;
    for (int i = stop; i < ROUTE_STOPS - 1; i++)
        route[i] = route[i + 1];
    // A px of -1 marks the freed last entry as empty, so the route ends there.
    route[ROUTE_STOPS - 1].px = -1;
    route[ROUTE_STOPS - 1].wait = 0;
    return true;
}

/*
==============================================================================

DRAGGING

==============================================================================
*/

static int grab_what = GRAB_NONE;
static int grab_slot, grab_stop;
static int grab_x, grab_y;         // the pointer at the press
static double grab_at_x, grab_at_y; // what was grabbed, at the press

void grab(int what, int slot, int stop, int page_x, int page_y)
{
    grab_what = what;
    grab_slot = slot;
    grab_stop = stop;
    grab_x = page_x;
    grab_y = page_y;
    // Only a label keeps a y at the press; enemies and stops move along columns only.
    switch (what)
    {
    case GRAB_ENEMY: grab_at_x = GROUND_NMES[slot].position; break;
    case GRAB_STOP: grab_at_x = GROUND_NMES[slot].waypoints[stop].px; break;
    case GRAB_LABEL:
        grab_at_x = TEVENTS[slot].position;
        grab_at_y = TEVENTS[slot].py;
        break;
    default: grab_what = GRAB_NONE; break;
    }
}

int grabbed()
{
    return grab_what;
}

void drag_to(int page_x, int page_y)
{
    // Offsets are measured from the press, not from the last pass, so the position does not drift,
    // and a press with no movement gives 0.
    int dx = page_x - grab_x, dy = page_y - grab_y;
    switch (grab_what)
    {
    case GRAB_ENEMY: GROUND_NMES[grab_slot].position = grab_at_x + dx; break;
    case GRAB_STOP:
    {
        // 0 or less would end the route here
        double px = grab_at_x + dx;
        // Clamped so a stop dragged far left stays at column 1: dragging 300 columns left from 200
        // gives 1.
        GROUND_NMES[grab_slot].waypoints[grab_stop].px = px > 1 ? px : 1;
        break;
    }
    case GRAB_LABEL:
        TEVENTS[grab_slot].position = grab_at_x + dx;
        TEVENTS[grab_slot].py = grab_at_y + dy;
        break;
    default: break;
    }
}

void release_grab()
{
    grab_what = GRAB_NONE;
}
