// keypress.h -- the edge-triggered key test.
#ifndef KEYPRESS_H
#define KEYPRESS_H

#define KEYSW_COUNT 101

extern bool keysw[KEYSW_COUNT];

// true once per press of key k (0..100)
bool key_event(int k);

// the same test on another key table (the frame's copy of the keys)
bool key_event_in(const volatile char *keys, int k);

#endif
