// gamemain.h -- the game program: configuration, start-up and shutdown, the
// pages and fonts, and the paced frame loop.
#ifndef GAMEMAIN_H
#define GAMEMAIN_H

#include <cstdio>

struct BITMAP;
struct ALFONT_FONT;

#define SCREEN_W_PX 1024
#define SCREEN_H_PX 768

extern BITMAP *BACKBUFFER;
extern BITMAP *BACKBUFFER2;
extern int CLOCKS_PER_MSEC;
extern int TEMPO;
extern int OTEMPO;
extern ALFONT_FONT *DKFONT;   // "fonts\test.ttf" at 40 pixels
extern ALFONT_FONT *DKFONTSM; // the same face at 20 pixels

// reads config.ini values in order; returns the screen mode
int read_config(FILE *f);

// Allegro graphics driver of a screen mode 0..4; -1 for any other value
int screen_mode_driver(int screen_mode);

void init();
void deinit();
void initmap();

// busy-waits until more than 15 ms have passed since the last frame began
void pace_frame();

// the stages of one frame of play, drawn into BACKBUFFER; false when the
// goal test ended play (the page is then not shown)
bool game_frame();

// the whole program: start-up, play, shutdown; returns the exit status
int game_main();

#endif
