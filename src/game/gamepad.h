// gamepad.h -- the gamepad: Allegro's first joystick, read once a pass, as
// the same play bits the keyboard sets (so the frame and replays need
// nothing of it), as the pause, and as the menu's and the briefing's moves
// and presses.
//
// Allegro numbers buttons and sticks only; the layout below is the one the
// Linux joystick driver gives the common pads (the Xbox layout and its
// copies): buttons A 0, B 1, X 2, Y 3, LB 4, RB 5, Back 6, Start 7; the
// left stick is stick 0; the d-pad, a hat of two axes that jump from end to
// end, comes as the pad's last stick of two axes.  An axis that rests at
// its full negative end when the pad is picked up (the analogue triggers)
// is a trigger: pulled past half way it is held, and it is never read as a
// direction.
//
//   stick or d-pad left / right   turn
//   stick or d-pad up / down      thrust / reverse thrust
//   A  machine gun     B  bomb     X / Y  look left / right
//   LB / RB  machine-gun price down / up
//   left / right trigger  bomb price down / up
//   Start  pause          Back  ends the mission
//   in the menu: the d-pad or stick moves the highlight, A presses it; a
//   briefing or debriefing is answered by A, a briefing left by Back
#ifndef GAMEPAD_H
#define GAMEPAD_H

#include <cstdint>

#define PAD_DEAD_ZONE 48      // of 128: a stick this near its middle is at rest
#define PAD_TRIGGER_REST (-96) // an axis resting at or below this is a trigger

// the buttons as the driver numbers them
enum
{
    PAD_A = 0,
    PAD_B = 1,
    PAD_X = 2,
    PAD_Y = 3,
    PAD_LB = 4,
    PAD_RB = 5,
    PAD_BACK = 6,
    PAD_START = 7
};

// a button and the play bit it sets while held
struct PadButtonBit
{
    int button;
    int bit;
};
#define PAD_BUTTON_BITS_COUNT 7
extern const PadButtonBit PAD_BUTTON_BITS[PAD_BUTTON_BITS_COUNT];

// the play bits of the triggers, in the order the pad lists them
#define PAD_TRIGGER_BITS_COUNT 2
extern const int PAD_TRIGGER_BITS[PAD_TRIGGER_BITS_COUNT];

// Installs Allegro's joystick driver and picks up a pad: true when there
// is one.  No pad, or no joystick support at all, is no fault: the game
// plays on the keyboard.  Called again (the menu does, each time it comes
// up) it lets go of the driver and looks afresh, so a pad plugged in while
// the game runs is picked up.
bool pad_install();

// whether a pad is there (Allegro's num_joysticks; the tests set it)
bool pad_present();

// Notes where each axis of the pad rests now: the triggers are told by it.
// pad_install does so; the tests, having set joy[], call it themselves.
void pad_take_rest();

// Reads the pad, once a pass of any loop (play, the menu, a briefing):
// what is held now, and as presses what is held now and was not at the read
// before.  Without a pad nothing is held.
void pad_read();

// the play bits the pad holds (playcmd.h), as of the last read
uint16_t pad_play_bits();

// the direction the pad points, each -1, 0 or 1 (y: -1 up), as of the last
// read, and its presses: a direction newly taken
int pad_dir_x();
int pad_dir_y();
int pad_moved_x();
int pad_moved_y();

// a button pressed at the last read (down now, up at the read before)
bool pad_pressed(int button);
// whether any button was held at the last read
bool pad_any_held();

#endif
