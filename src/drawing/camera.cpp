// camera.cpp -- the view onto the map.
#include "drawing/camera.h"

#include "drawing/pages.h"

int CAMERA_POSITION;
int CAMERA_TARGET;
int CAMERA_RATE;

// the camera closes in on its target by whole pixels
void camera_follow()
{
    if (CAMERA_TARGET < CAMERA_POSITION)
        CAMERA_POSITION -= CAMERA_RATE;
    if (CAMERA_TARGET > CAMERA_POSITION)
        CAMERA_POSITION += CAMERA_RATE;
}

bool position_on_screen_error(double x, double error)
{
    return CAMERA_POSITION - error <= x && x <= CAMERA_POSITION + SCREEN_W_PX + error;
}

bool position_on_screen(double x)
{
    return CAMERA_POSITION <= x && x <= CAMERA_POSITION + SCREEN_W_PX;
}
