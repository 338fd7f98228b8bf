// dksfx.cpp -- sound effects (being written).
#include "dksfx.h"

SAMPLE *MGUNSFX;
SAMPLE *FLAKSFX;
SAMPLE *NTMODSFX;
SAMPLE *RICOCHETSFX;
SAMPLE *EXITSFX;
SAMPLE *BOMBDROPSFX;
// Fixed banks of samples: four explosion sounds indexed 0 to 3, and two flak-explosion sounds
// indexed 0 and 1.
SAMPLE *EXPLOSION[4];
SAMPLE *FLAKEXSFX[2];
SAMPLE *THRUSTSFX;
int MAX_URL;
std::string URLS[MAX_STATIONS];
std::string RADIO_NAME;
uint32_t cthread;
uint32_t chan;

void dksfxinit() {} // TODO
void dksfx_play(SAMPLE *, int, int, int, int) {} // TODO
