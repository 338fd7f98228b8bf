// tevent.h -- text events: labels placed along the cave.
#ifndef TEVENT_H
#define TEVENT_H

struct BITMAP;

#define MAX_TEVENTS 100
#define TEVENT_TEXT 256

struct Tevent
{
    bool active;
    double position; // map x of the centre of the text
    double py;       // screen row of the top of the text
    char string[TEVENT_TEXT];
};

// the text every slot holds until one is typed into it
#define TEVENT_PLACEHOLDER "TEST"

extern Tevent TEVENTS[MAX_TEVENTS];
extern int CURRENT_TEVENT;

void deactivate_tevents();
void manage_tevents(BITMAP *bmp);

// true when any part of the text, in the small font, lies in the view
bool tevent_visible(const Tevent &t);

#endif
