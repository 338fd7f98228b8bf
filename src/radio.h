// radio.h -- the background radio: which station plays, and switching to
// another.  The station list (URLS, MAX_URL) and the name on show
// (RADIO_NAME) are the sound module's (dksfx.h).
#ifndef RADIO_H
#define RADIO_H

#include "dksfx.h"

// the menu's fixed station: its label and its one HTTP stream address
#define RADIO_FIXED_LABEL "Pencil Radio"
#define RADIO_FIXED_STATION "http://127.0.0.1:8000/pencil"

// the address of the station asked for last, ended by a NUL; guarded by
// the lock of platform/systhread.h
extern char RADIO_STATION[URL_CHARS];

// switches the radio to the station at address
void radio_restart(const char *address);

// switches to a station of the list chosen at random (rand() % MAX_URL);
// an empty list opens nothing
void radio_random_station();

#endif
