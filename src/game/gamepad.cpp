// gamepad.cpp -- joystick 0 read through Allegro into play bits, directions
// and presses.
#include "game/gamepad.h"

#include <allegro.h>

#include "playcmd.h"

const PadButtonBit PAD_BUTTON_BITS[PAD_BUTTON_BITS_COUNT] = {
    {PAD_A, CMD_GUN},          {PAD_B, CMD_BOMB},          {PAD_X, CMD_CAMERA_LEFT},
    {PAD_Y, CMD_CAMERA_RIGHT}, {PAD_LB, CMD_GUN_CHEAPER}, {PAD_RB, CMD_GUN_DEARER},
    {PAD_BACK, CMD_LEAVE},
};

const int PAD_TRIGGER_BITS[PAD_TRIGGER_BITS_COUNT] = {CMD_BOMB_CHEAPER, CMD_BOMB_DEARER};

static bool driver_installed;
static int rest_at[MAX_JOYSTICK_STICKS][MAX_JOYSTICK_AXIS]; // where each axis rests

// what a read found
struct PadRead
{
    uint32_t buttons; // bit b: button b held
    int dx, dy;
    uint16_t bits;
};
static PadRead now_read, before_read;

bool pad_install()
{
    if (driver_installed)
        remove_joystick();
    driver_installed = install_joystick(JOY_TYPE_AUTODETECT) == 0;
    if (!driver_installed)
        num_joysticks = 0;
    if (pad_present())
    {
        poll_joystick(); // the positions the driver has at start
        pad_take_rest();
    }
    // a button held through the pick-up is no press
    pad_read();
    before_read = now_read;
    return pad_present();
}

bool pad_present()
{
    return num_joysticks > 0;
}

void pad_take_rest()
{
    for (int s = 0; s < MAX_JOYSTICK_STICKS; s++)
        for (int a = 0; a < MAX_JOYSTICK_AXIS; a++)
            rest_at[s][a] = pad_present() && s < joy[0].num_sticks && a < joy[0].stick[s].num_axis
                             ? joy[0].stick[s].axis[a].pos
                             : 0;
}

static bool is_trigger(int s, int a)
{
    return rest_at[s][a] <= PAD_TRIGGER_REST;
}

// -1, 0 or 1 for an axis of a stick, a trigger never pointing
static int axis_dir(int s, int a)
{
    const JOYSTICK_STICK_INFO &st = joy[0].stick[s];
    if (a >= st.num_axis || is_trigger(s, a))
        return 0;
    int pos = st.axis[a].pos;
    return pos > PAD_DEAD_ZONE ? 1 : pos < -PAD_DEAD_ZONE ? -1 : 0;
}

// the d-pad: the last stick of two axes, when it is not the left stick
static int hat_stick()
{
    int sticks = joy[0].num_sticks < MAX_JOYSTICK_STICKS ? joy[0].num_sticks : MAX_JOYSTICK_STICKS;
    for (int s = sticks - 1; s > 0; s--)
        if (joy[0].stick[s].num_axis == 2)
            return s;
    return -1;
}

// a direction from the stick, else from the d-pad
static int either(int stick_dir, int hat_dir)
{
    return stick_dir ? stick_dir : hat_dir;
}

static PadRead read_pad()
{
    PadRead r = {0, 0, 0, 0};
    if (!pad_present())
        return r;
    const JOYSTICK_INFO &j = joy[0];
    int buttons = j.num_buttons < MAX_JOYSTICK_BUTTONS ? j.num_buttons : MAX_JOYSTICK_BUTTONS;
    for (int b = 0; b < buttons && b < 32; b++)
        if (j.button[b].b)
            r.buttons |= 1u << b;

    int sticks = j.num_sticks < MAX_JOYSTICK_STICKS ? j.num_sticks : MAX_JOYSTICK_STICKS;
    int hat = hat_stick();
    if (sticks > 0)
    {
        r.dx = either(axis_dir(0, 0), hat >= 0 ? axis_dir(hat, 0) : 0);
        r.dy = either(axis_dir(0, 1), hat >= 0 ? axis_dir(hat, 1) : 0);
    }
    if (r.dx)
        r.bits |= (uint16_t)(1u << (r.dx < 0 ? CMD_TURN_LEFT : CMD_TURN_RIGHT));
    if (r.dy)
        r.bits |= (uint16_t)(1u << (r.dy < 0 ? CMD_THRUST : CMD_REVERSE));

    for (const PadButtonBit &m : PAD_BUTTON_BITS)
        if (r.buttons & (1u << m.button))
            r.bits |= (uint16_t)(1u << m.bit);

    // the triggers in the order the pad lists them, pulled past half way
    int found = 0;
    for (int s = 0; s < sticks; s++)
        for (int a = 0; a < j.stick[s].num_axis && a < MAX_JOYSTICK_AXIS; a++)
        {
            if (!is_trigger(s, a) || found >= PAD_TRIGGER_BITS_COUNT)
                continue;
            int pulled = j.stick[s].axis[a].pos - rest_at[s][a];
            if (pulled * 2 > 127 - rest_at[s][a])
                r.bits |= (uint16_t)(1u << PAD_TRIGGER_BITS[found]);
            found++;
        }
    return r;
}

void pad_read()
{
    if (driver_installed && pad_present())
        poll_joystick();
    before_read = now_read;
    now_read = read_pad();
}

uint16_t pad_play_bits()
{
    return now_read.bits;
}

int pad_dir_x()
{
    return now_read.dx;
}

int pad_dir_y()
{
    return now_read.dy;
}

int pad_moved_x()
{
    return now_read.dx != before_read.dx ? now_read.dx : 0;
}

int pad_moved_y()
{
    return now_read.dy != before_read.dy ? now_read.dy : 0;
}

bool pad_any_held()
{
    return now_read.buttons != 0;
}

bool pad_pressed(int button)
{
    if (button < 0 || button >= 32)
        return false;
    uint32_t m = 1u << button;
    return (now_read.buttons & m) && !(before_read.buttons & m);
}
