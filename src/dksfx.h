// dksfx.h -- sound effects and the radio station list.
#ifndef DKSFX_H
#define DKSFX_H

#include <cstdint>
#include <string>

struct SAMPLE;

extern SAMPLE *MGUNSFX;
extern SAMPLE *FLAKSFX;
extern SAMPLE *NTMODSFX;
extern SAMPLE *RICOCHETSFX;
extern SAMPLE *EXITSFX;
extern SAMPLE *BOMBDROPSFX;
extern SAMPLE *EXPLOSION[4];
extern SAMPLE *FLAKEXSFX[2];
extern SAMPLE *THRUSTSFX;

#define MAX_STATIONS 256

extern int MAX_URL;                  // number of radio stations, 0..256
extern std::string URLS[MAX_STATIONS];
extern std::string RADIO_NAME;
extern uint32_t cthread;
extern uint32_t chan;

// installs sound and loads the thirteen samples
void dksfxinit();

// play_sample that skips a sample which failed to load
void dksfx_play(SAMPLE *s, int vol, int pan, int freq, int loop);

// runs fn with the C stderr stream (fd 2) sent to /dev/null and gives back
// its result; stderr is the terminal again afterwards
int dksfx_quiet_call(int (*fn)());

#endif
