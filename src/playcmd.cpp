// playcmd.cpp -- a frame's command from the keys held, through the binding
// of the play keys, and the names of keys and bits.
#include "playcmd.h"

#include <allegro.h>

#include <cstdio>

// These are the default keys in bit order: entry i sets bit i of PlayCmd.keys.
const int PLAYCMD_KEY_CODES[PLAYCMD_KEYS] = {KEY_W,    KEY_S,    KEY_A,    KEY_D,     KEY_SPACE,
                                             KEY_B,    KEY_HOME, KEY_END,  KEY_PGUP,  KEY_PGDN,
                                             KEY_4_PAD, KEY_6_PAD, KEY_ESC};

// This is the live binding, which starts equal to the defaults. Its order must match BIT_NAMES and
// PLAYCMD_KEY_CODES.
static int binding[PLAYCMD_KEYS] = {KEY_W,    KEY_S,    KEY_A,    KEY_D,     KEY_SPACE,
                                    KEY_B,    KEY_HOME, KEY_END,  KEY_PGUP,  KEY_PGDN,
                                    KEY_4_PAD, KEY_6_PAD, KEY_ESC};

// the keys the program keeps for itself, and the keys that are no play
// keys: Alt and AltGr switch the screen with Enter (and AltGr types), the
// Super keys are the desktop's
static const int RESERVED_KEYS[] = {KEY_ESC,   KEY_P,     KEY_F11,  KEY_ENTER, KEY_ENTER_PAD,
                                    KEY_ALT,   KEY_ALTGR, KEY_LWIN, KEY_RWIN};

// why a reserved key is kept
static const char *kept_for(int k)
{
    // This is called only with a reserved key. The default case covers F11, both Enter keys, Alt
    // and AltGr.
    switch (k)
    {
    case KEY_ESC: return "ending the mission";
    case KEY_P: return "the pause";
    case KEY_LWIN:
    case KEY_RWIN: return "the desktop";
    default: return "the full screen";
    }
}

static const char *const BIT_NAMES[PLAYCMD_KEYS] = {
    "Thrust",           "Reverse thrust",   "Turn left",    "Turn right",           "Machine gun",
    "Bomb",             "Machine-gun price up", "Machine-gun price down", "Bomb price up", "Bomb price down",
    "Look left",        "Look right",       "End the mission"};

struct KeyName
{
    int key;
    const char *name;
};

// every key Allegro knows by a name a player reads on the keyboard
static const KeyName KEY_NAMES[] = {
    {KEY_A, "A"}, {KEY_B, "B"}, {KEY_C, "C"}, {KEY_D, "D"}, {KEY_E, "E"}, {KEY_F, "F"}, {KEY_G, "G"},
    {KEY_H, "H"}, {KEY_I, "I"}, {KEY_J, "J"}, {KEY_K, "K"}, {KEY_L, "L"}, {KEY_M, "M"}, {KEY_N, "N"},
    {KEY_O, "O"}, {KEY_P, "P"}, {KEY_Q, "Q"}, {KEY_R, "R"}, {KEY_S, "S"}, {KEY_T, "T"}, {KEY_U, "U"},
    {KEY_V, "V"}, {KEY_W, "W"}, {KEY_X, "X"}, {KEY_Y, "Y"}, {KEY_Z, "Z"},
    {KEY_0, "0"}, {KEY_1, "1"}, {KEY_2, "2"}, {KEY_3, "3"}, {KEY_4, "4"}, {KEY_5, "5"}, {KEY_6, "6"},
    {KEY_7, "7"}, {KEY_8, "8"}, {KEY_9, "9"},
    {KEY_0_PAD, "Keypad 0"}, {KEY_1_PAD, "Keypad 1"}, {KEY_2_PAD, "Keypad 2"}, {KEY_3_PAD, "Keypad 3"},
    {KEY_4_PAD, "Keypad 4"}, {KEY_5_PAD, "Keypad 5"}, {KEY_6_PAD, "Keypad 6"}, {KEY_7_PAD, "Keypad 7"},
    {KEY_8_PAD, "Keypad 8"}, {KEY_9_PAD, "Keypad 9"},
    {KEY_F1, "F1"}, {KEY_F2, "F2"}, {KEY_F3, "F3"}, {KEY_F4, "F4"}, {KEY_F5, "F5"}, {KEY_F6, "F6"},
    {KEY_F7, "F7"}, {KEY_F8, "F8"}, {KEY_F9, "F9"}, {KEY_F10, "F10"}, {KEY_F11, "F11"}, {KEY_F12, "F12"},
    {KEY_ESC, "Escape"}, {KEY_TILDE, "`"}, {KEY_MINUS, "-"}, {KEY_EQUALS, "="},
    {KEY_BACKSPACE, "Backspace"}, {KEY_TAB, "Tab"}, {KEY_OPENBRACE, "["}, {KEY_CLOSEBRACE, "]"},
    {KEY_ENTER, "Enter"}, {KEY_COLON, ";"}, {KEY_QUOTE, "'"}, {KEY_BACKSLASH, "\\"},
    {KEY_BACKSLASH2, "<"}, {KEY_COMMA, ","}, {KEY_STOP, "."}, {KEY_SLASH, "/"}, {KEY_SPACE, "Space"},
    {KEY_INSERT, "Insert"}, {KEY_DEL, "Delete"}, {KEY_HOME, "Home"}, {KEY_END, "End"},
    {KEY_PGUP, "Page Up"}, {KEY_PGDN, "Page Down"}, {KEY_LEFT, "Left"}, {KEY_RIGHT, "Right"},
    {KEY_UP, "Up"}, {KEY_DOWN, "Down"}, {KEY_SLASH_PAD, "Keypad /"}, {KEY_ASTERISK, "Keypad *"},
    {KEY_MINUS_PAD, "Keypad -"}, {KEY_PLUS_PAD, "Keypad +"}, {KEY_DEL_PAD, "Keypad ."},
    {KEY_ENTER_PAD, "Keypad Enter"}, {KEY_PRTSCR, "Print Screen"}, {KEY_PAUSE, "Pause"},
    {KEY_LSHIFT, "Left Shift"}, {KEY_RSHIFT, "Right Shift"}, {KEY_LCONTROL, "Left Ctrl"},
    {KEY_RCONTROL, "Right Ctrl"}, {KEY_ALT, "Alt"}, {KEY_ALTGR, "AltGr"}, {KEY_LWIN, "Left Windows"},
    {KEY_RWIN, "Right Windows"}, {KEY_MENU, "Menu"}, {KEY_SCRLOCK, "Scroll Lock"},
    {KEY_NUMLOCK, "Num Lock"}, {KEY_CAPSLOCK, "Caps Lock"},
};

// Out of range gives 0, which no bit can hold, since set_play_key and set_play_keys refuse keys at
// or below 0.
int play_key(int bit)
{
    return bit >= 0 && bit < PLAYCMD_KEYS ? binding[bit] : 0;
}

// The checks run in order, and the !text[0] guards keep the first failure's message. For example,
// with the defaults, binding Thrust to S gives "S is already Reverse thrust". A taken key is
// refused, never swapped. Rebinding a bit to its own key passes because b != bit.
bool set_play_key(int bit, int k, std::string *why)
{
    char text[160];
    text[0] = 0;
    if (bit < 0 || bit >= PLAY_KEYS_BOUND)
        snprintf(text, sizeof text, "%s", bit == CMD_LEAVE ? "Escape always ends the mission" : "no such play key");
    else if (k <= 0 || k >= KEY_MAX)
        snprintf(text, sizeof text, "no such key (%d)", k);
    // These two loops still run after a failed range check, but they write nothing once text holds
    // a message.
    for (int r : RESERVED_KEYS)
        if (!text[0] && k == r)
            snprintf(text, sizeof text, "%s is kept for %s", key_name(k), kept_for(k));
    for (int b = 0; b < PLAYCMD_KEYS && !text[0]; b++)
        if (b != bit && binding[b] == k)
            snprintf(text, sizeof text, "%s is already %s", key_name(k), BIT_NAMES[b]);
    if (text[0])
    {
        if (why)
            *why = text;
        return false;
    }
    // This is reached only with bit in [0, PLAY_KEYS_BOUND), so Escape's bit never changes here.
    binding[bit] = k;
    if (why)
        why->clear();
    return true;
}

bool play_key_allowed(int k)
{
    if (k <= 0 || k >= KEY_MAX)
        return false;
    for (int r : RESERVED_KEYS)
        if (k == r)
            return false;
    return true;
}

// Every key is checked before any is copied, so a failed call leaves the whole binding as it was.
// For example, keys[2] == keys[0] gives "... is both Thrust and Turn left". Duplicates are sought
// only among the keys given, and bits from PLAY_KEYS_BOUND up keep their binding.
bool set_play_keys(const int keys[PLAY_KEYS_BOUND], std::string *why)
{
    char text[160];
    text[0] = 0;
    for (int b = 0; b < PLAY_KEYS_BOUND && !text[0]; b++)
    {
        if (!play_key_allowed(keys[b]))
            snprintf(text, sizeof text, "%s cannot be %s", key_name(keys[b]), BIT_NAMES[b]);
        for (int o = 0; o < b && !text[0]; o++)
            if (keys[o] == keys[b])
                snprintf(text, sizeof text, "%s is both %s and %s", key_name(keys[b]), BIT_NAMES[o], BIT_NAMES[b]);
    }
    if (text[0])
    {
        if (why)
            *why = text;
        return false;
    }
    for (int b = 0; b < PLAY_KEYS_BOUND; b++)
        binding[b] = keys[b];
    if (why)
        why->clear();
    return true;
}

void play_keys_default()
{
    for (int b = 0; b < PLAYCMD_KEYS; b++)
        binding[b] = PLAYCMD_KEY_CODES[b];
}

// The search is linear over KEY_NAMES. An unnamed key gets "Key N" in one static buffer, which the
// next such call overwrites.
const char *key_name(int k)
{
    for (const KeyName &n : KEY_NAMES)
        if (n.key == k)
            return n.name;
    // one at a time: the settings page copies what it shows
    static char unnamed[24];
    snprintf(unnamed, sizeof unnamed, "Key %d", k);
    return unnamed;
}

const char *play_key_name(int bit)
{
    // Out-of-range bits give an empty string rather than null, so callers can print the result
    // directly.
    return bit >= 0 && bit < PLAYCMD_KEYS ? key_name(binding[bit]) : "";
}

const char *play_bit_name(int bit)
{
    return bit >= 0 && bit < PLAYCMD_KEYS ? BIT_NAMES[bit] : "";
}

// keys is indexed by Allegro key code and read once per bit. With the defaults, holding W and
// Space sets bits 0 and 4, giving 0x11. All 13 bits fit in uint16_t.
PlayCmd playcmd_of_keys(const volatile char *keys)
{
    PlayCmd c = {0};
    for (int i = 0; i < PLAYCMD_KEYS; i++)
        if (keys[binding[i]])
            c.keys |= (uint16_t)(1u << i);
    return c;
}
