// replay.cpp -- the start of recorded play, the world checksum, and
// playback of a replay's frames.
#include "replay.h"

#include <allegro.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "bullets.h"
#include "camp.h"
#include "drawing/drelkdraw.h"
#include "drawing/pages.h"
#include "explosions.h"
#include "gameframe.h"
#include "keypress.h"
#include "maps/cavedata.h"
#include "nmes.h"
#include "platform/dkfile.h"
#include "platform/sysrand.h"
#include "player.h"

// The key table play reads while a replay runs: replay_frame rewrites it from each recorded frame
// and play_start zeroes it, so a new replay never sees keys left over from the last one.
char replay_frame_keys[KEY_MAX];

/*
==============================================================================

PLAY

==============================================================================
*/

void play_start(uint32_t seed)
{
    initmap(); // the aircraft's hint counter, every shot
    CBULLET = ECBULLET = 0;
    for (int i = 0; i < MAX_EXPLOSIONS; i++)
        EXPLOSIONS[i].alive = false;
    CEXPLOSION = 0;
    // Clears the held key presses, so that nothing pressed before the mission carries into its
    // first frame.
    memset(keysw, 0, sizeof keysw);
    memset(replay_frame_keys, 0, sizeof replay_frame_keys);
    CAMERA_POSITION = 0;
    CAMERA_TARGET = 0;
    CAMERA_RATE = 0;
    // Seeded last, so that whatever the resets above draw, the first frame always sees the same
    // sequence for the same seed.
    srand(seed);
}

namespace {
// A 64-bit FNV-1a hash over raw bytes. Each byte is XORed in and then multiplied, so the same
// values fed in another order give a different sum.
struct Sum
{
    uint64_t h = 1469598103934665603ull;
    void bytes(const void *p, size_t n)
    {
        const unsigned char *b = (const unsigned char *)p;
        for (size_t i = 0; i < n; i++)
            h = (h ^ b[i]) * 1099511628211ull;
    }
    // Doubles are hashed by their bits, so 0.0 and -0.0 give different sums. Integers and flags
    // are widened to 64 bits first, so each value adds eight bytes whatever its type.
    void d(double v) { bytes(&v, sizeof v); }
    void i(int64_t v) { bytes(&v, sizeof v); }
};
} // namespace

// Values are fed in a fixed order. An entry that is not alive adds only its flags, so leftover
// fields of dead shots or enemies never change the sum.
uint64_t world_checksum()
{
    Sum s;
    const Ship &p = player;
    s.i(p.alive);
    for (double v : {p.angle, p.px, p.py, p.vx, p.vy, p.life, p.energy, p.MGUN_PERCENTAGE,
                     p.BOMB_PERCENTAGE})
        s.d(v);
    for (const ground_nme &n : GROUND_NMES)
    {
        // Packs the two flags into one number: alive and not dead gives 2, dead and not alive
        // gives 1.
        s.i(n.alive * 2 + n.dead);
        if (!n.alive)
            continue;
        s.i(n.life);
        s.d(n.position);
        s.d(n.turret.turret_angle);
        s.i(n.current_waypoint);
        s.i(n.waitcounter);
        s.i(n.turret.firing_counter);
    }
    for (const Bullet *table : {BULLETS, ENMBULLETS})
        for (int i = 0; i < MAX_BULLETS; i++)
        {
            const Bullet &b = table[i];
            s.i(b.alive);
            if (b.alive)
            {
                s.d(b.px);
                s.d(b.py);
                s.d(b.vx);
                s.d(b.vy);
                s.i(b.life);
            }
        }
    for (const Explosion &e : EXPLOSIONS)
    {
        s.i(e.alive);
        if (e.alive)
        {
            s.d(e.px);
            s.d(e.py);
            s.d(e.cradius);
        }
    }
    s.i(MISSION_COMPLETE);
    s.i(CAMERA_POSITION);
    s.i(CAMERA_TARGET);
    // the random generator: the next draws tell its state
    Draws d = draws_open();
    // When draws_open gives no word table, the generator adds nothing to the sum.
    if (d.word)
        s.bytes(d.word, (GEN_DEGREE + 1) * sizeof(int32_t));
    draws_close(d);
    return s.h;
}

// Always answers 1, so the briefing that Load_mission shows never waits for a key in headless
// play.
static int briefing_done()
{
    return 1;
}

// The map's CRC is checked before any game state is touched, so a refusal leaves the game as it
// was. The drawing settings are set before loading, because drawing draws random numbers too.
// play_start runs only after the map is loaded.
int replay_begin(const Replay &r, std::string *why)
{
    std::string map = r.mission + "map.zkm";
    uint32_t crc;
    std::string reason;
    if (file_crc32(map, &crc, &reason) != 0)
    {
        if (why)
            *why = "the mission's map " + map + " " + reason;
        return -1;
    }
    if (crc != r.map_crc)
    {
        if (why)
        {
            char text[160];
            snprintf(text, sizeof text, " has changed since the replay was recorded (CRC-32 %08x, recorded %08x)",
                     crc, r.map_crc);
            *why = "the mission's map " + map + text;
        }
        return -1;
    }
    drelk_grafitti = r.grey_step;
    drelk_error = r.stroke_jitter;
    drelk_text_error = r.text_jitter;
    drelk_curv = -0.05;
    copy_text(MISSION_PATH, sizeof MISSION_PATH, r.mission);
    IN_CAMPAIGN = false;
    // The original briefing hook is put back right after loading, so later interactive missions
    // wait for keys again.
    int (*was)(void) = briefing_key_waiting;
    briefing_key_waiting = briefing_done;
    Load_mission(BACKBUFFER2, BACKBUFFER, MISSION_PATH);
    briefing_key_waiting = was;
    play_start(r.seed);
    // From here on, play reads the keys that replay_frame writes rather than the live keyboard.
    play_keys = replay_frame_keys;
    return 0;
}

// The keys are written into the table before Escape is checked, so the table holds the last frame
// even when play stops there. An Escape frame never runs game_frame.
bool replay_frame(uint16_t keys)
{
    replay_keys_into(keys, replay_frame_keys);
    if (keys >> REPLAY_ESCAPE_BIT & 1)
        return false;
    return game_frame();
}

ReplayOutcome replay_outcome()
{
    return (ReplayOutcome)mission_outcome();
}

const char *replay_outcome_name(ReplayOutcome o)
{
    switch (o)
    {
    case OUTCOME_SUCCESS: return "success";
    case OUTCOME_FAILED: return "mission failed";
    // Any other value, OUTCOME_LEFT among them, is named "left".
    default: return "left";
    }
}
