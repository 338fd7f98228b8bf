// Replays: the keys of a frame as bits, the file and its reader's refusals,
// and headless playback that repeats itself exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <zlib.h>

#include "game/bullets.h"
#include "game/camp.h"
#include "game/explosions.h"
#include "game/player.h"
#include "game/replay.h"
#include "nmes.h"
#include "testutil.h"

namespace fs = std::filesystem;

namespace {

#define KEY_W_BIT 0
#define KEY_D_BIT 3
#define KEY_SPACE_BIT 4
#define RUN_BYTES 6 // keys (2 bytes) and frames (4)

Replay sample_replay()
{
    Replay r;
    r.mission = "Maps/Doodle/";
    r.map_crc = 0x12345678;
    r.seed = 99;
    r.grey_step = 64;
    r.stroke_jitter = 5;
    r.text_jitter = 2;
    r.gun_price = 0.07;
    r.bomb_price = 0.15 + 0.01 + 0.01; // a sum of steps, not quite 0.17
    for (int i = 0; i < 300; i++)
        r.frames.push_back(i < 120 ? 1 : i < 200 ? (1 | 1 << KEY_SPACE_BIT) : 1 << KEY_D_BIT);
    r.frames.push_back(1 << REPLAY_ESCAPE_BIT);
    return r;
}

void put32(std::vector<unsigned char> &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = (unsigned char)(v >> (8 * i));
}

// the image with its trailing CRC made right again after an edit
void reseal(std::vector<unsigned char> &b)
{
    put32(b, b.size() - 4, (uint32_t)crc32(0L, b.data(), (uInt)(b.size() - 4)));
}

// The bits of a frame's command are the replay file's: their order is fixed
// for good, whatever the code calls them.
TEST(PlayCommand, EveryPlayKeyAndEscapeHasItsOwnFixedBit)
{
    const struct { int key, bit; } bits[] = {
        {KEY_W, 0},     {KEY_S, 1},   {KEY_A, 2},    {KEY_D, 3},     {KEY_SPACE, 4},
        {KEY_B, 5},     {KEY_HOME, 6}, {KEY_END, 7}, {KEY_PGUP, 8},  {KEY_PGDN, 9},
        {KEY_4_PAD, 10}, {KEY_6_PAD, 11}, {KEY_ESC, 12},
    };
    char keys[KEY_MAX] = {};
    for (const auto &b : bits)
    {
        std::memset(keys, 0, sizeof keys);
        keys[b.key] = 1;
        EXPECT_EQ(playcmd_of_keys(keys).keys, 1u << b.bit) << b.key;
    }
    keys[KEY_1] = 1; // not a play key: not in the command
    EXPECT_EQ(playcmd_of_keys(keys).keys, 1u << 12);
    EXPECT_EQ(REPLAY_ESCAPE_BIT, 12);
    EXPECT_EQ(REPLAY_KEYS, 13);
}

TEST(ReplayFile, ReadsBackWhatWasWrittenAndStoresRunsCompactly)
{
    Replay r = sample_replay();
    std::vector<unsigned char> image;
    replay_encode(r, image);
    // header 4+4+2+12+4*7+8*2 bytes, four runs of 6 bytes, the CRC
    EXPECT_EQ(image.size(), 4u + 4 + 2 + r.mission.size() + 4 * 7 + 8 * 2 + 4 * 6 + 4);
    EXPECT_EQ(image[4], 2); // the format's version
    Replay back;
    std::string why;
    ASSERT_EQ(replay_decode(image.data(), image.size(), back, &why), 0) << why;
    EXPECT_EQ(back.mission, r.mission);
    EXPECT_EQ(back.map_crc, r.map_crc);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.grey_step, 64);
    EXPECT_EQ(back.stroke_jitter, 5);
    EXPECT_EQ(back.text_jitter, 2);
    EXPECT_EQ(back.gun_price, 0.07); // to the last bit
    EXPECT_EQ(back.bomb_price, 0.15 + 0.01 + 0.01);
    EXPECT_EQ(back.frames, r.frames);
}

// A file of the first version holds no prices: it is read with both 0, as
// the program's first mission had them.
TEST(ReplayFile, AFirstVersionFileIsReadWithThePricesOfAFirstMission)
{
    Replay r = sample_replay();
    std::vector<unsigned char> image;
    replay_encode(r, image);
    size_t prices_at = 4 + 4 + 2 + r.mission.size() + 4 * 5;
    image.erase(image.begin() + prices_at, image.begin() + prices_at + 16);
    put32(image, 4, 1);
    reseal(image);
    Replay back;
    std::string why;
    ASSERT_EQ(replay_decode(image.data(), image.size(), back, &why), 0) << why;
    EXPECT_EQ(back.gun_price, 0);
    EXPECT_EQ(back.bomb_price, 0);
    EXPECT_EQ(back.text_jitter, 2);
    EXPECT_EQ(back.frames, r.frames);
}

TEST(ReplayFile, EveryCutAndEveryFlippedByteIsRefusedAndLeavesTheReplayAlone)
{
    std::vector<unsigned char> image;
    replay_encode(sample_replay(), image);
    Replay keep;
    keep.mission = "untouched/";
    std::string why;
    for (size_t n = 0; n < image.size(); n++)
    {
        EXPECT_EQ(replay_decode(image.data(), n, keep, &why), -1) << "cut at " << n;
        EXPECT_FALSE(why.empty());
    }
    for (size_t i = 0; i < image.size(); i++)
        for (int bit = 0; bit < 8; bit++)
        {
            std::vector<unsigned char> bad = image;
            bad[i] ^= (unsigned char)(1 << bit);
            EXPECT_EQ(replay_decode(bad.data(), bad.size(), keep, &why), -1) << "byte " << i;
        }
    EXPECT_EQ(keep.mission, "untouched/");
    EXPECT_TRUE(keep.frames.empty());
}

TEST(ReplayFile, WellSealedButHostileFieldsAreRefused)
{
    Replay r = sample_replay();
    std::vector<unsigned char> good;
    replay_encode(r, good);
    size_t after_folder = 4 + 4 + 2 + r.mission.size();
    size_t prices_at = after_folder + 4 * 5;
    size_t frames_at = prices_at + 8 * 2, runs_at = frames_at + 4, first_run = runs_at + 4;
    Replay out;
    std::string why;

    auto refused = [&](std::vector<unsigned char> b, const char *what) {
        reseal(b);
        EXPECT_EQ(replay_decode(b.data(), b.size(), out, &why), -1) << what;
        return why;
    };
    std::vector<unsigned char> b = good;
    put32(b, frames_at, REPLAY_MAX_FRAMES + 1);
    refused(b, "too many frames");
    b = good;
    put32(b, frames_at, 0xffffffffu);
    refused(b, "frames at the top of the range");
    b = good;
    put32(b, runs_at, 0x7fffffffu);
    refused(b, "runs past the end");
    b = good;
    put32(b, first_run + 2, 0xffffffffu);
    refused(b, "a run longer than every frame");
    b = good;
    put32(b, first_run + 2, 0);
    refused(b, "an empty run");
    b = good;
    b[first_run + RUN_BYTES] = b[first_run]; // the second run repeats the first's keys
    b[first_run + RUN_BYTES + 1] = b[first_run + 1];
    EXPECT_NE(refused(b, "two runs of the same keys").find("same keys"), std::string::npos);
    b = good;
    b[first_run + 1] = 0x40; // a key bit past the thirteen
    refused(b, "unknown keys");
    b = good;
    b[first_run] = (unsigned char)((1 << REPLAY_ESCAPE_BIT) & 0xff); // Escape on the first frame, frames after it
    b[first_run + 1] = (1 << REPLAY_ESCAPE_BIT) >> 8;
    refused(b, "frames after Escape");
    // the drawing settings the game itself accepts: grey step 0..255,
    // jitters 1..1000 (a jitter is a divisor)
    const struct { int field; uint32_t value; } settings[] = {
        {2, 0xffffffffu}, {2, 256}, {3, 0}, {3, 1001}, {4, 0}, {4, 1001}};
    for (const auto &bad : settings)
    {
        b = good;
        put32(b, after_folder + 4 * bad.field, bad.value);
        EXPECT_NE(refused(b, "drawing settings").find("drawing settings"), std::string::npos)
            << bad.field << " " << bad.value;
    }
    // prices the player cannot choose: below 0, past the dearest, no number
    const struct { int which; double price; } prices[] = {
        {0, -0.01}, {0, 0.11}, {1, -1e-300}, {1, 0.36}, {0, std::nan("")}, {1, HUGE_VAL}};
    for (const auto &bad : prices)
    {
        b = good;
        uint64_t bits;
        std::memcpy(&bits, &bad.price, 8);
        put32(b, prices_at + 8 * bad.which, (uint32_t)bits);
        put32(b, prices_at + 8 * bad.which + 4, (uint32_t)(bits >> 32));
        EXPECT_NE(refused(b, "prices").find("weapon prices"), std::string::npos) << bad.which << " " << bad.price;
    }
    for (uint32_t version : {0u, 3u})
    {
        b = good;
        put32(b, 4, version);
        EXPECT_NE(refused(b, "another version").find("version"), std::string::npos) << version;
    }
    for (const char *folder : {"../Maps/Doodle/", "/etc/", "Maps/./Doodle/", "Maps//Doodle/", "Maps/Doodle"})
    {
        Replay h = r;
        h.mission = folder;
        std::vector<unsigned char> img;
        replay_encode(h, img);
        EXPECT_EQ(replay_decode(img.data(), img.size(), out, &why), -1) << folder;
    }
    EXPECT_EQ(replay_decode(good.data(), good.size(), out, &why), 0) << why;
}

// headless play of a shipped mission from the data folder
struct ReplayPlay : ::testing::Test
{
    fs::path before;
    void SetUp() override
    {
        dk_reset_world();
        before = fs::current_path();
        fs::current_path(DK_SOURCE_DIR "/data");
    }
    void TearDown() override
    {
        fs::current_path(before);
        dk_reset_world();
    }

    Replay doodle(uint32_t seed)
    {
        Replay r = sample_replay();
        r.seed = seed;
        EXPECT_EQ(file_crc32(r.mission + "map.zkm", &r.map_crc, nullptr), 0);
        r.frames.pop_back(); // no Escape: play runs to the last frame
        for (int i = 0; i < 400; i++)
            r.frames.push_back(i % 50 < 30 ? 1 | 1 << KEY_SPACE_BIT : 1 << KEY_D_BIT);
        return r;
    }

    // the world checksum after every 100th frame
    std::vector<uint64_t> sums(const Replay &r)
    {
        std::string why;
        EXPECT_EQ(replay_begin(r, &why), 0) << why;
        std::vector<uint64_t> s;
        for (size_t f = 0; f < r.frames.size(); f++)
        {
            if (!replay_frame(PlayCmd{r.frames[f]}))
                break;
            if ((f + 1) % 100 == 0)
                s.push_back(world_checksum());
        }
        return s;
    }
};

TEST_F(ReplayPlay, TwoRunsOfOneReplayAgreeAtEveryHundredthFrame)
{
    Replay r = doodle(7);
    std::vector<uint64_t> first = sums(r);
    double x_after_first = player.px;
    // something else runs between: the menu's random draws, other keys
    for (int i = 0; i < 1000; i++)
        rand();
    std::vector<uint64_t> second = sums(r);
    ASSERT_EQ(first.size(), r.frames.size() / 100);
    EXPECT_EQ(first, second);
    EXPECT_EQ(player.px, x_after_first);
    // the world did change from one hundred frames to the next
    for (size_t i = 1; i < first.size(); i++)
        EXPECT_NE(first[i], first[i - 1]);
}

// Nothing of one play reaches the next: a blast still growing and a bomb
// key held when the last play ended are gone, so the first press of the
// next play drops its bomb.
TEST_F(ReplayPlay, EachPlayStartsWithNoBlastAndNoKeyHeldFromTheLast)
{
    Replay r = doodle(7);
    std::string why;
    ASSERT_EQ(replay_begin(r, &why), 0) << why;
    const PlayCmd bomb{1 << CMD_BOMB};
    ASSERT_TRUE(replay_frame(bomb));
    explode(player.px + 300, player.py, 40, 1, 0, 0);
    ASSERT_EQ(replay_begin(r, &why), 0) << why;
    for (const Explosion &e : EXPLOSIONS)
        ASSERT_FALSE(e.alive);
    ASSERT_TRUE(replay_frame(bomb));
    int shots = 0;
    for (const Bullet &b : BULLETS)
        shots += b.alive;
    EXPECT_EQ(shots, 1);
}

// The weapon prices are the player's, kept from one mission to the next:
// a run recorded after the player chose dearer shots plays back the same
// in a program that has just started (prices 0).
TEST_F(ReplayPlay, TheWeaponPricesPlayBeganWithAreRecordedAndGivenBack)
{
    Replay r = doodle(7);
    std::string why;
    ASSERT_EQ(replay_begin(r, &why), 0) << why;
    player.MGUN_PERCENTAGE = 0.07; // as an earlier mission left them
    player.BOMB_PERCENTAGE = 0.3;
    replay_take_prices(r);
    for (uint16_t c : r.frames)
        ASSERT_TRUE(replay_frame(PlayCmd{c}));
    uint64_t recorded = world_checksum();

    std::vector<unsigned char> image;
    replay_encode(r, image);
    Replay back;
    ASSERT_EQ(replay_decode(image.data(), image.size(), back, &why), 0) << why;
    dk_reset_world(); // a program just started: prices 0
    ASSERT_EQ(player.MGUN_PERCENTAGE, 0);
    EXPECT_EQ(sums(back).size(), r.frames.size() / 100);
    EXPECT_EQ(world_checksum(), recorded);
    // and the prices matter: at the first mission's, play goes otherwise
    back.gun_price = back.bomb_price = 0;
    sums(back);
    EXPECT_NE(world_checksum(), recorded);
}

// Runs recorded at the ends of both price ranges, the cheapest and the
// dearest shots and bombs a player can choose, read back from the file
// image with the very same prices and play back to the very same world.
TEST_F(ReplayPlay, RunsAtTheEndsOfThePriceRangesPlayBackTheSame)
{
    const struct { double gun, bomb; } ends[] = {
        {MGUN_SHARE_MIN, BOMB_SHARE_MIN},
        {MGUN_SHARE_MIN, BOMB_SHARE_MAX},
        {MGUN_SHARE_MAX, BOMB_SHARE_MIN},
        {MGUN_SHARE_MAX, BOMB_SHARE_MAX},
    };
    ASSERT_EQ(MGUN_SHARE_MIN, 0.01);
    ASSERT_EQ(MGUN_SHARE_MAX, 0.1);
    ASSERT_EQ(BOMB_SHARE_MIN, 0.15);
    ASSERT_EQ(BOMB_SHARE_MAX, 0.35);
    std::vector<uint64_t> recorded;
    for (const auto &end : ends)
    {
        SCOPED_TRACE(testing::Message() << end.gun << " " << end.bomb);
        Replay r = doodle(7);
        std::string why;
        dk_reset_world();
        ASSERT_EQ(replay_begin(r, &why), 0) << why;
        player.MGUN_PERCENTAGE = end.gun; // as the player chose them before
        player.BOMB_PERCENTAGE = end.bomb;
        replay_take_prices(r);
        for (uint16_t c : r.frames)
            ASSERT_TRUE(replay_frame(PlayCmd{c}));
        recorded.push_back(world_checksum());

        std::vector<unsigned char> image;
        replay_encode(r, image);
        Replay back;
        ASSERT_EQ(replay_decode(image.data(), image.size(), back, &why), 0) << why;
        EXPECT_EQ(std::memcmp(&back.gun_price, &end.gun, sizeof(double)), 0) << back.gun_price;
        EXPECT_EQ(std::memcmp(&back.bomb_price, &end.bomb, sizeof(double)), 0) << back.bomb_price;

        dk_reset_world(); // a program just started: prices 0
        ASSERT_EQ(replay_begin(back, &why), 0) << why;
        EXPECT_EQ(player.MGUN_PERCENTAGE, end.gun);
        EXPECT_EQ(player.BOMB_PERCENTAGE, end.bomb);
        for (uint16_t c : back.frames)
            ASSERT_TRUE(replay_frame(PlayCmd{c}));
        EXPECT_EQ(world_checksum(), recorded.back());
    }
    // each end plays its own game: the prices are not lost on the way
    for (size_t i = 0; i < recorded.size(); i++)
        for (size_t j = i + 1; j < recorded.size(); j++)
            EXPECT_NE(recorded[i], recorded[j]) << i << " " << j;
}

TEST_F(ReplayPlay, AnotherSeedPlaysAnotherGame)
{
    EXPECT_NE(sums(doodle(7)), sums(doodle(8)));
}

TEST_F(ReplayPlay, AChangedMapIsRefusedWithTheReason)
{
    Replay r = doodle(7);
    r.map_crc ^= 1;
    std::string why;
    EXPECT_EQ(replay_begin(r, &why), -1);
    EXPECT_NE(why.find("has changed"), std::string::npos) << why;
    r.mission = "Maps/NoSuchMission/";
    EXPECT_EQ(replay_begin(r, &why), -1);
    EXPECT_NE(why.find("NoSuchMission"), std::string::npos) << why;
}

TEST_F(ReplayPlay, EscapeEndsPlayBeforeTheFrameRuns)
{
    Replay r = doodle(7);
    std::string why;
    ASSERT_EQ(replay_begin(r, &why), 0) << why;
    ASSERT_TRUE(replay_frame(PlayCmd{1}));
    uint64_t before_escape = world_checksum();
    EXPECT_FALSE(replay_frame(PlayCmd{1 << REPLAY_ESCAPE_BIT | 1}));
    EXPECT_EQ(world_checksum(), before_escape);
    EXPECT_EQ(replay_outcome(), OUTCOME_LEFT);
}

} // namespace
