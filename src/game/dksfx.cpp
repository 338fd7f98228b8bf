// dksfx.cpp -- sound effects: the sound driver and the thirteen samples.
#include "game/dksfx.h"

#include <allegro.h>

#include "platform/dkfile.h"
#include "platform/sys.h"

SAMPLE *MGUNSFX;
SAMPLE *FLAKSFX;
SAMPLE *NTMODSFX;
SAMPLE *RICOCHETSFX;
SAMPLE *EXITSFX;
SAMPLE *BOMBDROPSFX;
SAMPLE *EXPLOSION[4];
SAMPLE *FLAKEXSFX[2];
SAMPLE *THRUSTSFX;
int EFFECTS_VOLUME = EFFECTS_VOLUME_FULL;

// Resolves the name through dk_path; Allegro's load_sample gives null when the file cannot be
// loaded, and dksfx_play then skips that sample.
static SAMPLE *load_sfx(const char *file)
{
    return load_sample(dk_path(file).c_str());
}

void dksfxinit()
{
    // Allegro's digital sound, with the driver probe's complaints about
    // every missing card silenced; nothing without a started Allegro
    sys_sound_start();

    MGUNSFX = load_sfx("sfx/mgun.wav");
    FLAKSFX = load_sfx("sfx/flak.wav");
    NTMODSFX = load_sfx("sfx/ntmod.wav");
    RICOCHETSFX = load_sfx("sfx/ricochet.wav");
    EXITSFX = load_sfx("sfx/exit.wav");
    BOMBDROPSFX = load_sfx("sfx/bombdrop.wav");
    EXPLOSION[0] = load_sfx("sfx/explosion.wav");
    EXPLOSION[1] = load_sfx("sfx/explosion2.wav");
    EXPLOSION[2] = load_sfx("sfx/explosion3.wav");
    EXPLOSION[3] = load_sfx("sfx/explosion4.wav");
    FLAKEXSFX[0] = load_sfx("sfx/flakex.wav");
    FLAKEXSFX[1] = load_sfx("sfx/flakex2.wav");
    THRUSTSFX = load_sfx("sfx/thrust.wav");
}

int dksfx_volume(int vol)
{
    // The setting is held within 0 .. EFFECTS_VOLUME_FULL here, so even an out-of-range value
    // never raises a sample above the volume play asked for.
    int v = EFFECTS_VOLUME < 0 ? 0 : EFFECTS_VOLUME > EFFECTS_VOLUME_FULL ? EFFECTS_VOLUME_FULL : EFFECTS_VOLUME;
    // Scales in whole numbers, truncating: vol 255 at an effects volume of 50 gives 255 * 50 / 100
    // = 127.
    return vol * v / EFFECTS_VOLUME_FULL;
}

void (*dksfx_play_hook)(SAMPLE *s, int vol, int pan, int freq, int loop);

void dksfx_play(SAMPLE *s, int vol, int pan, int freq, int loop)
{
    // The hook is called before the null test, so it also sees requests for a sample that failed
    // to load.
    if (dksfx_play_hook)
        dksfx_play_hook(s, vol, pan, freq, loop);
    if (s)
        play_sample(s, dksfx_volume(vol), pan, freq, loop);
}
