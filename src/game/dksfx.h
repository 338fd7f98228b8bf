// dksfx.h -- sound effects.
#ifndef DKSFX_H
#define DKSFX_H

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

// installs sound and loads the thirteen samples (the radio starts after
// them: radio/radio.h)
void dksfxinit();

// The effects volume, a setting: 0 (silent) to 100 (each sample at the
// volume play asks for, as before there was a setting).  Every sample plays
// at dksfx_volume of its volume.
#define EFFECTS_VOLUME_FULL 100
extern int EFFECTS_VOLUME;

// a sample's volume (0 .. 255, as play_sample takes it) at EFFECTS_VOLUME
int dksfx_volume(int vol);

// play_sample, at dksfx_volume, that skips a sample which failed to load.
// Every sound of the game goes through here.
void dksfx_play(SAMPLE *s, int vol, int pan, int freq, int loop);

// The tests' window on what plays: when set, called first with every request
// made of dksfx_play, exactly as made -- a null sample (one that failed to
// load) included, though nothing is played for it.  It only watches: the
// sample then plays (or is skipped) just as without it.  Null, as it starts,
// in the game; whoever sets it puts it back to null.
extern void (*dksfx_play_hook)(SAMPLE *s, int vol, int pan, int freq, int loop);

#endif
