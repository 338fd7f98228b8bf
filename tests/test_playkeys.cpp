// The binding of the play keys: a rebound key sets the bit it stands for
// (and so records as that bit), the old key no longer does, and the keys
// the program keeps, keys another bit has and bits out of range are refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "playcmd.h"
#include "testutil.h"

namespace {

struct PlayKeys : ::testing::Test
{
    void SetUp() override { play_keys_default(); }
    void TearDown() override { play_keys_default(); }
};

// the command of one key held alone
uint16_t alone(int k)
{
    char keys[KEY_MAX] = {};
    keys[k] = 1;
    return playcmd_of_keys(keys).keys;
}

// an AZERTY player's keys: Z thrust, Q left; the bits are the replay file's
TEST_F(PlayKeys, AReboundKeySetsItsBitAndTheOldKeyNoLonger)
{
    std::string why;
    ASSERT_TRUE(set_play_key(CMD_THRUST, KEY_Z, &why)) << why;
    ASSERT_TRUE(set_play_key(CMD_TURN_LEFT, KEY_Q, &why)) << why;
    ASSERT_TRUE(set_play_key(CMD_GUN, KEY_LCONTROL, &why)) << why;
    EXPECT_TRUE(why.empty());
    EXPECT_EQ(alone(KEY_Z), 1u << 0);
    EXPECT_EQ(alone(KEY_Q), 1u << 2);
    EXPECT_EQ(alone(KEY_LCONTROL), 1u << 4);
    EXPECT_EQ(alone(KEY_W), 0u);
    EXPECT_EQ(alone(KEY_A), 0u);
    EXPECT_EQ(alone(KEY_SPACE), 0u);
    EXPECT_EQ(alone(KEY_D), 1u << 3); // the others keep theirs
    EXPECT_EQ(alone(KEY_ESC), 1u << 12);
    EXPECT_EQ(play_key(CMD_THRUST), KEY_Z);
    EXPECT_STREQ(play_key_name(CMD_THRUST), "Z");
    EXPECT_STREQ(play_key_name(CMD_GUN), "Left Ctrl");

    // the freed key can be bound again, and a bit to its own key is no change
    ASSERT_TRUE(set_play_key(CMD_REVERSE, KEY_W, &why)) << why;
    EXPECT_EQ(alone(KEY_W), 1u << 1);
    EXPECT_TRUE(set_play_key(CMD_REVERSE, KEY_W, &why)) << why;

    play_keys_default();
    for (int b = 0; b < PLAYCMD_KEYS; b++)
        EXPECT_EQ(alone(PLAYCMD_KEY_CODES[b]), 1u << b) << b;
}

TEST_F(PlayKeys, TheProgramsKeysTakenKeysAndStrangeBitsAreRefused)
{
    const struct
    {
        int bit, key;
        const char *says;
    } refused[] = {
        {CMD_THRUST, KEY_ESC, "Escape is kept"},
        {CMD_THRUST, KEY_P, "P is kept for the pause"},
        {CMD_GUN, KEY_F11, "F11 is kept"},
        {CMD_BOMB, KEY_ENTER, "Enter is kept"},
        {CMD_BOMB, KEY_ENTER_PAD, "Keypad Enter is kept"},
        {CMD_THRUST, KEY_S, "S is already Reverse thrust"},
        {CMD_CAMERA_LEFT, KEY_SPACE, "Space is already Machine gun"},
        {CMD_LEAVE, KEY_Q, "Escape always ends the mission"},
        {-1, KEY_Q, "no such play key"},
        {PLAYCMD_KEYS, KEY_Q, "no such play key"},
        {CMD_THRUST, 0, "no such key"},
        {CMD_THRUST, KEY_MAX, "no such key"},
        {CMD_THRUST, -5, "no such key"},
    };
    for (const auto &r : refused)
    {
        std::string why;
        EXPECT_FALSE(set_play_key(r.bit, r.key, &why)) << r.says;
        EXPECT_NE(why.find(r.says), std::string::npos) << why;
    }
    // nothing changed
    for (int b = 0; b < PLAYCMD_KEYS; b++)
        EXPECT_EQ(play_key(b), PLAYCMD_KEY_CODES[b]) << b;
    EXPECT_EQ(play_key(-1), 0);
    EXPECT_EQ(play_key(PLAYCMD_KEYS), 0);
}

TEST_F(PlayKeys, EveryKeyAndBitHasAName)
{
    const struct
    {
        int key;
        const char *name;
    } names[] = {{KEY_W, "W"},          {KEY_4_PAD, "Keypad 4"}, {KEY_PGUP, "Page Up"},
                 {KEY_SPACE, "Space"},  {KEY_RCONTROL, "Right Ctrl"}, {KEY_UNKNOWN3, "Key 109"}};
    for (const auto &n : names)
        EXPECT_STREQ(key_name(n.key), n.name);
    EXPECT_EQ(KEY_UNKNOWN3, 109); // the number the name above gives
    EXPECT_STREQ(play_bit_name(CMD_BOMB_CHEAPER), "Bomb price down");
    EXPECT_STREQ(play_bit_name(PLAYCMD_KEYS), "");
    for (int b = 0; b < PLAYCMD_KEYS; b++)
        EXPECT_STRNE(play_key_name(b), "") << b;
}

} // namespace
