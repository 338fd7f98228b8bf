// dksfx.h -- sound effects and the radio station list.
#ifndef DKSFX_H
#define DKSFX_H

#include <cstdint>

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
#define URL_CHARS 1024      // one line of config.ini and its NUL
#define RADIO_NAME_CHARS 256

// Texts the radio thread shares with the main thread are fixed arrays,
// copied whole under the lock: never torn, and nothing to destroy at exit
// while a thread may still write.
extern int MAX_URL; // number of radio stations, 0..256
extern char URLS[MAX_STATIONS][URL_CHARS];
extern char RADIO_NAME[RADIO_NAME_CHARS];
extern uint32_t cthread;
extern uint32_t chan;

// installs sound and loads the thirteen samples
void dksfxinit();

// play_sample that skips a sample which failed to load.  Every sound of the
// game goes through here.
void dksfx_play(SAMPLE *s, int vol, int pan, int freq, int loop);

// The tests' window on what plays: when set, called first with every request
// made of dksfx_play, exactly as made -- a null sample (one that failed to
// load) included, though nothing is played for it.  It only watches: the
// sample then plays (or is skipped) just as without it.  Null, as it starts,
// in the game; whoever sets it puts it back to null.
extern void (*dksfx_play_hook)(SAMPLE *s, int vol, int pan, int freq, int loop);

#endif
