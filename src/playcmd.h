// playcmd.h -- the input of one frame of play as one small record.
//
// A frame's command holds the twelve play keys and Escape as bits.  It is
// built once a frame -- from the keyboard, read back from a replay, or
// chosen by the autopilot -- and handed down through the frame to the
// controls; nothing in play reads the keyboard itself.  A press (a bomb, a
// price step) is a bit set now that was clear in the command of the frame
// before.  A replay stores each frame's command as it is, so these bits
// are the replay file's and never change their order.
#ifndef PLAYCMD_H
#define PLAYCMD_H

#include <cstdint>

// the bits of a command, and the key each one is read from
enum
{
    CMD_THRUST,       // W
    CMD_REVERSE,      // S
    CMD_TURN_LEFT,    // A
    CMD_TURN_RIGHT,   // D
    CMD_GUN,          // Space, held
    CMD_BOMB,         // B, pressed
    CMD_GUN_DEARER,   // Home, pressed
    CMD_GUN_CHEAPER,  // End, pressed
    CMD_BOMB_DEARER,  // Page Up, pressed
    CMD_BOMB_CHEAPER, // Page Down, pressed
    CMD_CAMERA_LEFT,  // keypad 4
    CMD_CAMERA_RIGHT, // keypad 6
    CMD_LEAVE,        // Escape: play ends before the frame runs
    PLAYCMD_KEYS
};

// the Allegro key of each bit
extern const int PLAYCMD_KEY_CODES[PLAYCMD_KEYS];

struct PlayCmd
{
    uint16_t keys; // bit b set: the key of CMD b is held
};

inline bool cmd_held(PlayCmd c, int bit)
{
    return (c.keys >> bit) & 1;
}

// held now and not in the command of the frame before
inline bool cmd_pressed(PlayCmd now, PlayCmd before, int bit)
{
    return cmd_held(now, bit) && !cmd_held(before, bit);
}

// the command of a key table (Allegro's key[], or a copy of it)
PlayCmd playcmd_of_keys(const volatile char *keys);

#endif
