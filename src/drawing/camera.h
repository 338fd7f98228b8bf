// camera.h -- the view onto the map: the map x at the screen's left edge,
// the x it heads for and how fast.  Everything drawn in map coordinates
// (terrain, enemies, shots, labels) is drawn at x - CAMERA_POSITION.
#ifndef CAMERA_H
#define CAMERA_H

extern int CAMERA_POSITION; // map x at the left edge of the screen
extern int CAMERA_TARGET;   // map x the camera heads for
extern int CAMERA_RATE;     // pixels per frame toward it

// one step of CAMERA_RATE pixels toward CAMERA_TARGET
void camera_follow();

// map x lies in the view, or within error pixels of it
bool position_on_screen_error(double x, double error);
bool position_on_screen(double x);

#endif
