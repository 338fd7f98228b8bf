// pause.h -- the pause of play, and one turn of the loop of play.
//
// P (or the pad's Start) pauses play and goes on again; so does the window losing the keyboard
// focus to another program (drawing/pageview.h tells such a loss from the
// moment a switch of screen mode takes it).  While play is paused no frame
// runs: nothing moves, no energy comes back, no random number is drawn, and
// the page shown is the last frame with "Paused" over it, the same page
// every turn.  The radio plays on.  Escape still ends the mission, as it
// does in play.  A pause is no frame of play: a recording holds the same
// commands whether or not the player paused, and P itself is no play key.
#ifndef PAUSE_H
#define PAUSE_H

#include <cstdint>
#include <vector>

#include "playcmd.h"

struct BITMAP;

// play is paused now
extern bool PLAY_PAUSED;

// the two lines of the paused page
#define PAUSE_TEXT "Paused"
#define PAUSE_HINT "P to go on, Escape ends the mission"

// Counts the presses of P on the keyboard's own thread, so that a tap
// shorter than a frame still pauses; the key's repeats are no presses.
// Chains to the low-level callback installed before (the screen switch's
// keys): call once, after screen_watch_keys.
void pause_watch_keys();
void pause_key_event(int scancode); // the chained callback, for the tests

// Play begins: not paused, and no press of P or loss of the focus from
// before is left to pause it.
void play_begin();

// The command of this frame: the play keys held, through the current
// binding (playcmd.h), and what the pad holds (game/gamepad.h) as of its
// last read.
PlayCmd play_input();

// One turn of the loop of play on the input of now: the pad read, the
// pause keys and the focus looked at, then either one frame of play on this frame's command
// (appended to rec when given) or, paused, the frozen page.  Returns the
// page to show, or null when play ends (Escape, in play or paused, or the
// goal reached).
BITMAP *play_turn(std::vector<uint16_t> *rec);

// One turn of watching a recorded mission (game --replay): the pause as in
// play, then the next recorded frame, *next counting the frames played.
// Null when watching ends: after the last frame, at a frame that ends
// play, or at Escape (or the pad's Back), paused or not.
BITMAP *watch_turn(const std::vector<uint16_t> &frames, size_t *next);

#endif
