// pause.cpp -- the pause of play: its keys, the frozen page, and the turn of
// the loop of play that either plays a frame or shows that page.
#include "game/pause.h"

#include <allegro.h>

#include "drawing/drelkdraw.h"
#include "drawing/pages.h"
#include "game/gamepad.h"
#include "game/replay.h"
#include "keypress.h"
#include "platform/alfont.h"
#include "platform/sysrand.h"

bool PLAY_PAUSED;

/*
==============================================================================

THE KEY

==============================================================================
*/

static volatile int p_presses; // presses of P counted on the input thread
static volatile int p_down;    // P held since its press: a repeat is none
static void (*chained_key_event)(int scancode);

void pause_key_event(int scancode)
{
    if (chained_key_event)
        chained_key_event(scancode);
    if ((scancode & 0x7F) != KEY_P)
        return;
    bool up = scancode & 0x80;
    if (!up && !p_down)
        p_presses++;
    p_down = !up;
}
END_OF_FUNCTION(pause_key_event)

void pause_watch_keys()
{
    LOCK_FUNCTION(pause_key_event);
    LOCK_VARIABLE(p_presses);
    LOCK_VARIABLE(p_down);
    if (keyboard_lowlevel_callback == pause_key_event)
        return;
    chained_key_event = keyboard_lowlevel_callback;
    keyboard_lowlevel_callback = pause_key_event;
}

// The presses of P since the last turn: those the callback counted, or a
// press seen in key[] (where no callback runs, as in the tests).  The key's
// edge is taken first: a press the callback counts meanwhile is one of the
// count, never a second.
static int p_pressed()
{
    bool edge = key_event(KEY_P);
    int n = p_presses;
    p_presses = 0;
    if (n > 0)
        keysw[KEY_P] = key[KEY_P] != 0; // this press is counted: no edge later
    return n > 0 ? n : edge ? 1 : 0;
}

/*
==============================================================================

THE FROZEN PAGE

==============================================================================
*/

static BITMAP *paused_page;

// The last frame with the two lines over it, drawn once when the pause
// begins.  The pencil draws random numbers: the generator's state is put
// back afterwards, so play goes on as if no pause had been; where that
// state cannot be reached the lines are plain type, which draws none.
static void draw_paused_page()
{
    if (!paused_page)
        paused_page = create_bitmap_ex(8, SCREEN_W_PX, SCREEN_H_PX);
    if (!paused_page)
        return;
    blit(BACKBUFFER, paused_page, 0, 0, 0, 0, SCREEN_W_PX, SCREEN_H_PX);
    int y = SCREEN_H_PX / 2 - 60;
    int32_t state[RAND_STATE_WORDS];
    if (rand_state_take(state))
    {
        center_drelk_text(paused_page, DKFONT, PAUSE_TEXT, SCREEN_W_PX / 2, y);
        center_drelk_text(paused_page, DKFONTSM, PAUSE_HINT, SCREEN_W_PX / 2, y + 60);
        rand_state_give(state);
        return;
    }
    int black = makecol(0, 0, 0);
    alfont_textout_centre_ex(paused_page, DKFONT, PAUSE_TEXT, SCREEN_W_PX / 2, y, black, -1);
    alfont_textout_centre_ex(paused_page, DKFONTSM, PAUSE_HINT, SCREEN_W_PX / 2, y + 60, black, -1);
}

/*
==============================================================================

THE TURN

==============================================================================
*/

void play_begin()
{
    PLAY_PAUSED = false;
    p_presses = 0;
    keysw[KEY_P] = key[KEY_P] != 0;
    screen_focus_forget();
}

PlayCmd play_input()
{
    PlayCmd c = playcmd_of_keys(key);
    c.keys |= pad_play_bits();
    return c;
}

static void set_paused(bool on)
{
    if (on && !PLAY_PAUSED)
        draw_paused_page();
    PLAY_PAUSED = on;
}

// every press of P or of the pad's Start turns the pause over; a lost
// focus only pauses
static void look_at_pause_keys()
{
    if ((p_pressed() + pad_pressed(PAD_START)) % 2)
        set_paused(!PLAY_PAUSED);
    if (screen_focus_lost())
        set_paused(true);
}

BITMAP *play_turn(std::vector<uint16_t> *rec)
{
    pad_read();
    PlayCmd cmd = play_input();
    look_at_pause_keys();

    // Escape ends play paused or not, as the frame of play it would have
    // been: the recording ends alike
    if (PLAY_PAUSED && !cmd_held(cmd, CMD_LEAVE))
        return paused_page ? paused_page : BACKBUFFER;
    PLAY_PAUSED = false;
    if (rec)
        rec->push_back(cmd.keys);
    return replay_frame(cmd) ? BACKBUFFER : nullptr;
}

BITMAP *watch_turn(const std::vector<uint16_t> &frames, size_t *next)
{
    pad_read();
    look_at_pause_keys();
    if (key[KEY_ESC] || pad_play_bits() & (1u << CMD_LEAVE))
        return nullptr;
    if (PLAY_PAUSED)
        return paused_page ? paused_page : BACKBUFFER;
    if (*next >= frames.size())
        return nullptr;
    return replay_frame(PlayCmd{frames[(*next)++]}) ? BACKBUFFER : nullptr;
}
