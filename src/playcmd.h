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
#include <string>

// the bits of a command, and the key each one is read from by default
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

// the Allegro key of each bit by default
extern const int PLAYCMD_KEY_CODES[PLAYCMD_KEYS];

// The current binding: the twelve play keys can be bound to other keys (a
// player on an AZERTY keyboard flies with Z, Q, S, D); Escape stays.  A
// rebound key plays and records as the bit it stands for, so replays need
// nothing of the binding.  The settings page reads and writes it.
#define PLAY_KEYS_BOUND CMD_LEAVE // bits 0 .. 11 can be rebound

// the Allegro key of a bit now; 0 for a bit out of range
int play_key(int bit);

// Binds a play key (bit 0 .. 11) to an Allegro key.  Refused, with the
// reason in why and the binding unchanged: a bit out of range or Escape's,
// a key out of range, a key another bit has, and the keys the program
// keeps for itself (Escape, P the pause, F11 and both Enter keys the
// screen switch) or that are no play keys (Alt and AltGr, which switch the
// screen with Enter, and the Super keys, the desktop's; Shift and Ctrl can
// be bound).  Binding a bit to the key it has already is no change.
bool set_play_key(int bit, int allegro_key, std::string *why);

// every bit back to its default key
void play_keys_default();

// whether a key can stand for a play key at all: an Allegro key (1 ..
// KEY_MAX - 1) that the program does not keep for itself
bool play_key_allowed(int allegro_key);

// Binds the twelve play keys at once (keys[b] for bit b), as config.ini
// holds them: a swap of two keys is one change here.  Refused, with the
// reason in why and the binding unchanged, when a key is not allowed or
// two bits have the same key.
bool set_play_keys(const int keys[PLAY_KEYS_BOUND], std::string *why);

// the name of the key a bit is bound to ("W", "Keypad 4", "Page Up"), and
// of any Allegro key ("Key 93" for one without a name); what a bit does
// ("Thrust", "Machine-gun price down")
const char *play_key_name(int bit);
const char *key_name(int allegro_key);
const char *play_bit_name(int bit);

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

// the command of a key table (Allegro's key[], or a copy of it) through
// the current binding
PlayCmd playcmd_of_keys(const volatile char *keys);

#endif
