// keypress.h -- the edge-triggered key test.
#ifndef KEYPRESS_H
#define KEYPRESS_H

#define KEYSW_COUNT 101

extern bool keysw[KEYSW_COUNT];

// true once per press of key k (0..100): the menu's and the editor's keys
// (play tells its presses from the frame's command, playcmd.h)
bool key_event(int k);

#endif
